// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/transitions.h"

namespace quovel {

namespace {

// Both file operations leave the document naming the file, with nothing unsaved.
void namesFile(CaseDocument& doc, const std::string& path) {
    doc.filePath = path;  // path may be doc.filePath itself
    doc.untitled = false;
    doc.modified = false;
}

}  // namespace

void startNewCase(CaseDocument& doc) {
    doc.filePath.clear();
    doc.preconditions = Preconditions{};
    doc.details = CaseDetails{};
    doc.detailsIgnored = false;
    doc.untitled = true;
    doc.modified = false;
}

void dialogConfirmed(CaseDocument& doc, const Preconditions& texts) {
    doc.preconditions = texts;
    doc.modified = true;
}

void detailsEdited(CaseDocument& doc, const CaseDetails& details) {
    if (doc.details == details) return;
    doc.details = details;
    doc.modified = true;
}

void openSucceeded(CaseDocument& doc, const std::string& path) { namesFile(doc, path); }

void saveSucceeded(CaseDocument& doc, const std::string& path) { namesFile(doc, path); }

void recoveredCase(CaseDocument& doc, const Preconditions& texts, const std::string& filePath) {
    doc.preconditions = texts;
    doc.filePath = filePath;
    doc.untitled = filePath.empty();
    doc.modified = true;
}

void computeResults(CaseDocument& doc) {
    doc.grid = fillResultGrid(computeScenarios(doc.preconditions));
    doc.noResults = false;
}

}  // namespace quovel

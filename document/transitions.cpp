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
    doc.unreadDetails.clear();
    doc.untitled = true;
    doc.modified = false;
}

void dialogConfirmed(CaseDocument& doc, const Preconditions& texts) {
    doc.preconditions = texts;
    doc.modified = true;
}

DetailsEdit detailsEdited(CaseDocument& doc, const CaseDetails& details) {
    if (doc.details == details) return DetailsEdit::Unchanged;
    doc.details = details;
    doc.modified = true;
    if (doc.unreadDetails.empty()) return DetailsEdit::Changed;
    doc.unreadDetails.clear();
    return DetailsEdit::UnreadReplaced;
}

void openSucceeded(CaseDocument& doc, const std::string& path) { namesFile(doc, path); }

void saveSucceeded(CaseDocument& doc, const std::string& path) { namesFile(doc, path); }

void recoveredCase(CaseDocument& doc, const RecoveredCase& recovered) {
    doc.preconditions = recovered.preconditions;
    doc.details = recovered.details;
    doc.unreadDetails = recovered.unreadDetails;
    doc.detailsIgnored = false;
    doc.filePath = recovered.filePath;
    doc.untitled = recovered.filePath.empty();
    doc.modified = true;
}

void safeCopyOpened(CaseDocument& doc, const std::string& path) {
    doc.filePath = path;
    doc.untitled = false;
    doc.modified = true;
}

void computeResults(CaseDocument& doc) {
    doc.grid = fillResultGrid(computeScenarios(doc.preconditions));
    doc.noResults = false;
}

}  // namespace quovel

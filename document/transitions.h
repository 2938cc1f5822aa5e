// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves of the case document, one function for each event that changes it. The caption is
// the window's and is set by the caller (document/captions.h).

#include <string>

#include "document/case_document.h"

namespace quovel {

// New case, before its dialog runs: no file, five empty texts, no details, not modified. The
// results stay.
void startNewCase(CaseDocument& doc);

// The new-case or preconditions dialog ended with OK and its texts passed the checks.
// Confirming unchanged texts still counts as a change.
void dialogConfirmed(CaseDocument& doc, const Preconditions& texts);

// The comparison window's details were edited; only a real change marks the case modified.
void detailsEdited(CaseDocument& doc, const CaseDetails& details);

// readCaseFile and writeCaseFile call these once the file has been read or written in full.
void openSucceeded(CaseDocument& doc, const std::string& path);
void saveSucceeded(CaseDocument& doc, const std::string& path);

// Texts brought back from a recovery file: the case is modified, as it was when it was left.
void recoveredCase(CaseDocument& doc, const Preconditions& texts, const std::string& filePath);

// The results command: the twenty cells from the current texts. Results never go away again.
void computeResults(CaseDocument& doc);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves of the case document, one function for each event that changes it. The caption is
// the window's and is set by the caller (document/captions.h).

#include <string>

#include "document/case_document.h"
#include "document/recovery_file.h"

namespace quovel {

// New case, before its dialog runs: no file, five empty texts, no details, not modified. The
// results stay.
void startNewCase(CaseDocument& doc);

// The new-case or preconditions dialog ended with OK and its texts passed the checks.
// Confirming unchanged texts still counts as a change.
void dialogConfirmed(CaseDocument& doc, const Preconditions& texts);

// The comparison window's details were edited; only a real change marks the case modified,
// and it replaces a details line the open could not read.
enum class DetailsEdit { Unchanged, Changed, UnreadReplaced };
DetailsEdit detailsEdited(CaseDocument& doc, const CaseDetails& details);

// readCaseFile and writeCaseFile call these once the file has been read or written in full.
void openSucceeded(CaseDocument& doc, const std::string& path);
void saveSucceeded(CaseDocument& doc, const std::string& path);

// A case brought back from a recovery file: the case is modified, as it was when it was left.
void recoveredCase(CaseDocument& doc, const RecoveredCase& recovered);

// The safe copy an interrupted save left was opened in place of the file at path: the case
// names that file and is modified, so that saving puts the copy's content back there.
void safeCopyOpened(CaseDocument& doc, const std::string& path);

// The results command: the twenty cells from the current texts. Results never go away again.
void computeResults(CaseDocument& doc);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All the main window knows of the analysis part, which it opens only when the analysis menu
// is first used (app/analysis_menu.cpp): the commands the part responds to, and the one
// function the part exports, which makes the responses for a main window. The main window
// includes this header alone and links none of the part's libraries.

#include <functional>

#include "document/case_document.h"
#include "engine/message.h"
#include "resources/menu.h"

class QWidget;

namespace quovel {

// The analysis menu's items that have a response; any other analysis item is shown greyed.
// A new window or output: its command here, its response in AnalysisWindows' table.
inline constexpr Command kAnalysisResponses[] = {
    Command::ShowComparison,
    Command::ShowWhatIf,
    Command::PrintReport,
    Command::SaveReportPdf,
};

// The analysis menu's commands are numbered from 301 (resources/menu.h).
constexpr bool isAnalysisCommand(Command command) {
    return static_cast<int>(command) > 300 && static_cast<int>(command) < 400;
}

// The windows of one main window: they open over it and follow its case.
class AnalysisSession {
public:
    virtual ~AnalysisSession() = default;
    // Runs the response of one of kAnalysisResponses.
    virtual void respond(Command command) = 0;
    // The open case changed: every window that is open shows it again.
    virtual void caseChanged() = 0;
};

// The part's entry, found by name once it is loaded; the caller owns what it returns.
// caseEdited is called when a window changed the case (the comparison window's details), so
// that the main window keeps it.
using OpenAnalysisSession = AnalysisSession* (*)(CaseDocument& document, Language language, QWidget* owner,
                                                 std::function<void()> caseEdited);
inline constexpr char kOpenAnalysisSessionName[] = "quovel_open_analysis_session";

// The part's file, in QUOVEL_PRIVATE_LIBDIR beside the shared layers.
inline constexpr char kAnalysisPartFile[] = "libquovel_analysis.so";

}  // namespace quovel

#pragma once
// The analysis menu's responses and the windows they open: one of each per main window,
// following the open case. An item whose response is not there yet is shown greyed.

#include <QObject>

#include "document/case_document.h"
#include "resources/menu.h"

class QWidget;

namespace quovel {

class ComparisonWindow;

class AnalysisWindows : public QObject {
    Q_OBJECT
public:
    // The windows open over owner and work on document.
    AnalysisWindows(CaseDocument& document, QWidget* owner);

    // Whether command is the analysis menu's, and whether its item has a response to enable.
    static bool isAnalysisCommand(Command command);
    static bool hasResponse(Command command);

    // Runs command's response; false for a command that is not the analysis menu's.
    bool respond(Command command);

    // The open case changed: every window that is open shows it again.
    void caseChanged();

    ComparisonWindow* comparisonWindow() const { return comparison_; }

private:
    void showComparison();

    struct Response {
        Command command;
        void (AnalysisWindows::*run)();  // null: not built yet, the item is greyed
    };
    // The what-if window and the report plug in here: a member function and its entry.
    static constexpr Response kResponses[] = {
        {Command::ShowComparison, &AnalysisWindows::showComparison},
        {Command::ShowWhatIf, nullptr},
        {Command::PrintReport, nullptr},
    };
    static const Response* responseFor(Command command);

    CaseDocument& doc_;
    QWidget* owner_;
    ComparisonWindow* comparison_ = nullptr;  // made on first use, a child of owner_
};

}  // namespace quovel

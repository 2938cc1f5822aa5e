// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis menu's responses and the windows they open: one of each per main window,
// following the open case. An item whose response is not there yet is shown greyed.

#include <QObject>
#include <QPointer>

#include "display/labels.h"
#include "document/case_document.h"
#include "resources/menu.h"

class QWidget;

namespace quovel {

class ComparisonWindow;
class TWhatIfWindow;
struct ReportCase;

class AnalysisWindows : public QObject {
    Q_OBJECT
public:
    // The windows open over owner, work on document and speak language.
    AnalysisWindows(CaseDocument& document, Language language, QWidget* owner);

    // Whether command is the analysis menu's, and whether its item has a response to enable.
    static bool isAnalysisCommand(Command command);
    static bool hasResponse(Command command);

    // Runs command's response; false for a command that is not the analysis menu's.
    bool respond(Command command);

    // The open case changed: every window that is open shows it again.
    void caseChanged();

    ComparisonWindow* comparisonWindow() const { return comparison_; }
    TWhatIfWindow* whatIfWindow() const;

signals:
    // A window changed the case (the comparison window's details): the main window keeps it.
    void caseEdited();

private:
    void showComparison();
    // The what-if window, if open, computes the case as it now is.
    void whatIfFollows();
    void showWhatIf();
    void printReport();
    void saveReportPdf();
    ReportCase reportCase() const;
    void reportFailure(const QString& message);

    struct Response {
        Command command;
        void (AnalysisWindows::*run)();  // null: not built yet, the item is greyed
    };
    // A new window or output plugs in here: a member function and its entry.
    static constexpr Response kResponses[] = {
        {Command::ShowComparison, &AnalysisWindows::showComparison},
        {Command::ShowWhatIf, &AnalysisWindows::showWhatIf},
        {Command::PrintReport, &AnalysisWindows::printReport},
        {Command::SaveReportPdf, &AnalysisWindows::saveReportPdf},
    };
    static const Response* responseFor(Command command);

    CaseDocument& doc_;
    Language language_;
    QWidget* owner_;
    ComparisonWindow* comparison_ = nullptr;  // made on first use, a child of owner_
    QPointer<TWhatIfWindow> whatIf_;           // it deletes itself when closed
};

}  // namespace quovel

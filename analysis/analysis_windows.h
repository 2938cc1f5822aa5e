// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis menu's responses and the windows they open: one of each per main window,
// following the open case. The main window reaches it through AnalysisSession alone.

#include <QObject>
#include <QPointer>

#include <functional>

#include "analysis/analysis_part.h"

class QWidget;

namespace quovel {

class ComparisonWindow;
class WhatIfWindow;
struct ReportCase;

class AnalysisWindows : public QObject, public AnalysisSession {
    Q_OBJECT
public:
    // The windows open over owner, work on document and speak language; caseEdited is
    // called when one of them changes the case.
    AnalysisWindows(CaseDocument& document, Language language, QWidget* owner, std::function<void()> caseEdited);

    void respond(Command command) override;
    void caseChanged() override;

    // Whether command has a response here (every one of kAnalysisResponses must).
    static bool hasResponse(Command command);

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
        void (AnalysisWindows::*run)();
    };
    // A new window or output plugs in here: a member function and its entry (and its command
    // in kAnalysisResponses).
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
    std::function<void()> caseEdited_;
    ComparisonWindow* comparison_ = nullptr;  // made on first use, a child of owner_
    QPointer<WhatIfWindow> whatIf_;           // it deletes itself when closed
};

}  // namespace quovel

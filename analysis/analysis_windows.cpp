// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/analysis_windows.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include <type_traits>
#include <utility>

#include "analysis/comparison_window.h"
#include "analysis/export_dialog.h"
#include "analysis/report.h"
#include "analysis/whatif_window.h"
#include "display/table_layout.h"
#include "document/case_answer.h"
#include "document/case_details.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace quovel {

namespace {

// The main window's table, which an analysis window should not cover: its figures are
// what the analysis is about.
QRect tableOf(const QWidget& owner) {
    const auto* main = qobject_cast<const QMainWindow*>(&owner);
    const QWidget* client = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : &owner;
    const QPoint at = client == &owner ? QPoint() : client->mapTo(&owner, QPoint());
    return QRect(at + QPoint(kTableBand.left, kTableBand.top),
                 QSize(kTableBand.right - kTableBand.left, kTableBand.bottom - kTableBand.top));
}

// The case's details as the computations take them, asked today; none when it has none.
std::optional<SaleDetails> detailsOf(const CaseDocument& doc, Date asked) {
    if (doc.details.empty()) return std::nullopt;
    return saleDetails(doc.details, asked);
}

// The same for a sweep, which needs the day asked even without details.
SaleDetails sweptDetails(const CaseDocument& doc) { return saleDetails(doc.details, today()); }

// The new home whose loan the what-if window can sweep: a sole owner's, as the comparison
// computes the move only for him.
std::optional<NewHome> sweptHome(const CaseDocument& doc) {
    if (!doc.details.owners.empty()) return std::nullopt;
    return newHomeOf(doc.details);
}

}  // namespace

AnalysisWindows::AnalysisWindows(CaseDocument& document, Language language, QWidget* owner,
                                 std::function<void()> caseEdited)
    : doc_(document), language_(language), owner_(owner), caseEdited_(std::move(caseEdited)) {}

const AnalysisWindows::Response* AnalysisWindows::responseFor(Command command) {
    for (const Response& r : kResponses) {
        if (r.command == command) return &r;
    }
    return nullptr;
}

bool AnalysisWindows::hasResponse(Command command) { return responseFor(command) != nullptr; }

void AnalysisWindows::respond(Command command) {
    if (const Response* r = responseFor(command)) (this->*(r->run))();
}

void AnalysisWindows::caseChanged() {
    if (comparison_ != nullptr && comparison_->isVisible()) comparison_->refresh();
    whatIfFollows();
}

void AnalysisWindows::whatIfFollows() {
    if (whatIf_ != nullptr) whatIf_->setCase(doc_.preconditions, sweptDetails(doc_), sweptHome(doc_));
}

void AnalysisWindows::showComparison() {
    if (comparison_ == nullptr) {
        comparison_ = new ComparisonWindow(doc_, language_, owner_);
        // Its own entries stay as typed: only the others follow, and the main window keeps the case.
        connect(comparison_, &ComparisonWindow::caseEdited, this, [this] {
            whatIfFollows();
            if (caseEdited_) caseEdited_();
        });
        placeBeside(*comparison_, *owner_, tableOf(*owner_));
    } else {
        comparison_->refresh();  // it did not follow the case while hidden
    }
    comparison_->show();
    comparison_->raise();
    comparison_->activateWindow();
}

void AnalysisWindows::showWhatIf() {
    if (whatIf_ == nullptr) {
        whatIf_ = openWhatIfWindow(owner_, doc_.preconditions, sweptDetails(doc_), language_, tableOf(*owner_), sweptHome(doc_));
    } else {
        whatIf_->setCase(doc_.preconditions, sweptDetails(doc_), sweptHome(doc_));
    }
    whatIf_->show();
    whatIf_->raise();
    whatIf_->activateWindow();
}

ReportCase AnalysisWindows::reportCase() const {
    ReportCase report;
    if (!doc_.untitled) report.fileName = QFileInfo(QFile::decodeName(doc_.filePath.c_str())).fileName().toStdString();
    report.texts = doc_.preconditions;
    report.madeOn = today();  // also the day the report's question is asked
    report.details = detailsOf(doc_, report.madeOn);
    report.language = language_;
    // Answered here, once: the report paints the answer it is given.
    report.answer = caseAnswer(caseQuestion(doc_.preconditions, doc_.details, RuleSetId::Current, report.madeOn));
    if (comparison_ != nullptr && comparison_->returnPageWanted())
        report.returnFigures = returnAnswer(report.answer, comparison_->returnRegime());
    return report;
}

void AnalysisWindows::reportFailure(const QString& message) {
    showMessageBox(owner_, message.toStdString(), tr("報告書").toStdString(), MessageStyle::OkExclamation);
}

void AnalysisWindows::printReport() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, owner_);
    if (dialog.exec() != QDialog::Accepted) return;
    if (const auto failure = quovel::printReport(reportCase(), printer)) reportFailure(*failure);
}

void AnalysisWindows::saveReportPdf() {
    const ReportCase report = reportCase();
    const QString suggested =
        report.fileName.empty() ? tr("報告書.pdf") : QFileInfo(QString::fromStdString(report.fileName)).completeBaseName() + ".pdf";
    const QString path = chooseExportPath(owner_, tr("PDFに保存"), suggested, {tr("PDF (*.pdf)")});
    if (path.isEmpty()) return;
    if (const auto failure = writeReportPdf(report, path)) reportFailure(*failure);
}

}  // namespace quovel

// The part's entry (analysis_part.h), looked up by name when the part is opened.
extern "C" Q_DECL_EXPORT quovel::AnalysisSession* quovel_open_analysis_session(quovel::CaseDocument& document,
                                                                               quovel::Language language, QWidget* owner,
                                                                               std::function<void()> caseEdited);
static_assert(std::is_same_v<decltype(&quovel_open_analysis_session), quovel::OpenAnalysisSession>);

extern "C" quovel::AnalysisSession* quovel_open_analysis_session(quovel::CaseDocument& document,
                                                                 quovel::Language language, QWidget* owner,
                                                                 std::function<void()> caseEdited) {
    return new quovel::AnalysisWindows(document, language, owner, std::move(caseEdited));
}

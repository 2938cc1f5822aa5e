#include "tools/quovel-calc/pdf_report.h"

#include <QFileInfo>

#include <cstdio>

#include "app/report.h"
#include "tools/quovel-calc/exit_status.h"

namespace quovel {

int runPdfReport(const CaseInput& input, const std::string& pdfPath, const std::optional<SaleDetails>& details) {
    int status = kExitOk;
    const std::optional<Preconditions> texts = readCaseInput(input, status);
    if (!texts) return status;
    ReportCase report;
    if (input.caseFile) report.fileName = QFileInfo(QString::fromStdString(*input.caseFile)).fileName().toStdString();
    report.texts = *texts;
    report.details = details;
    report.madeOn = today();
    if (const auto error = writeReportPdf(report, QString::fromStdString(pdfPath))) {
        std::fprintf(stderr, "quovel-calc: %s\n", error->toUtf8().constData());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/pdf_report.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "analysis/report.h"
#include "analysis/report_return.h"
#include "document/case_answer.h"
#include "platform/translation.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/output_file.h"
#include "platform/printable_text.h"

namespace quovel {

int runPdfReport(const CaseInput& input, const std::string& pdfPath, const CaseRules& rules,
                 const std::optional<ReturnPage>& returnPage) {
    int status = kExitOk;
    const std::optional<InputCase> read = readCaseInput(input, rules, status);
    if (!read) return status;
    const bool dated = rules.id != RuleSetId::Original;
    // Details that contradict each other are refused as in every other mode; a case file's
    // are known only now.
    if (const auto refusal = dated ? detailsError(read->rules) : std::nullopt) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(saleErrorText(*refusal)).c_str());
        return kExitUsage;
    }
    ReportCase report;
    // The name is only shown.
    if (input.caseFile) report.fileName = QFileInfo(QFile::decodeName(input.caseFile->c_str())).fileName().toStdString();
    report.texts = read->texts;
    if (dated) report.details = read->rules.details;
    report.madeOn = rules.askedOn;
    report.language = sessionLanguage();
    // Today's law whatever the rules asked: the report's comparison is always today's. The
    // original rules bring no details, so the sale is on the day asked.
    report.answer = caseAnswer(caseQuestion(report.texts, askedDetails(report), read->owners,
                                            dated ? read->rules.newHome : std::nullopt, RuleSetId::Current));
    if (returnPage) {
        report.returnFigures = returnAnswer(report.answer, returnPage->regime);
        if (const auto* refused = std::get_if<Message>(&*report.returnFigures)) {
            std::fprintf(stderr, "quovel-calc: %s\n", printable(refused->en).c_str());
            return kExitUsage;
        }
    }
    return drawOutputFile("report", pdfPath, [&](QIODevice& device) { return writeReportPdf(report, device); });
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/sweep.h"

#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/sweep_chart.h"
#include "engine/strict_amounts.h"
#include "platform/translation.h"
#include "tools/quovel-calc/case_rules.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/output_file.h"
#include "platform/printable_text.h"

namespace quovel {

namespace {

int refuse(const SweepError& e, int status) {
    std::fprintf(stderr, "quovel-calc: %s\n", printable(e.message.en).c_str());
    return status;
}

int plot(const SweepRequest& request, std::int64_t rows, const std::string& path) {
    // The name's own bytes pick the format; a stray byte in it decodes to no letter.
    const std::optional<ChartFormat> format = chartFormatOf(QFile::decodeName(path.c_str()));
    if (!format) {
        std::fprintf(stderr, "quovel-calc: a chart is a .png or .svg file, by its extension: %s\n",
                     printable(path).c_str());
        return kExitFailed;
    }
    if (rows > kMaxChartRows) {
        std::fprintf(stderr, "quovel-calc: a chart takes at most %lld rows, the sweep has %lld; use a larger step\n",
                     static_cast<long long>(kMaxChartRows), static_cast<long long>(rows));
        return kExitUsage;
    }
    auto table = sweep(request);
    if (const auto* e = std::get_if<SweepError>(&table)) return refuse(*e, kExitFailed);
    return drawOutputFile("chart", path, [&](QIODevice& device) {
        return writeSweepPicture(std::get<SweepTable>(table), request.field, request.rules, *format, device,
                                 kChartPictureSize, sessionLanguage());
    });
}

int outputFailed(const FdWriter& out) {
    std::fprintf(stderr, "quovel-calc: cannot write the standard output: %s\n", std::strerror(out.error()));
    return kExitFailed;
}

int print(const SweepRequest& request, const SweepFormat& format) {
    FdWriter out(STDOUT_FILENO);
    format.appendHeader(out.buffer(), request.field);
    auto crossings = runSweep(request, [&](const SweepRow& row) {
        format.appendRow(out.buffer(), request.field, row);
        out.flushIfFull();
    }, [&out] { return !out.failed(); });
    if (out.failed()) return outputFailed(out);
    if (const auto* e = std::get_if<SweepError>(&crossings)) {
        out.flush();
        return refuse(*e, kExitFailed);
    }
    format.appendCrossings(out.buffer(), request.field, std::get<std::vector<SweepCrossing>>(crossings));
    if (!out.flush()) return outputFailed(out);
    return kExitOk;
}

}  // namespace

int runSweepCommand(const CaseInput& input, const SweepCommand& command) {
    int status = kExitOk;
    const std::optional<InputCase> read = readCaseInput(input, command.rules, status);
    if (!read) return status;
    SweepRequest request;
    request.rules = read->rules.id;
    const auto amounts = amountsUnder(read->rules.id, read->texts);
    if (const auto* refusal = std::get_if<SaleError>(&amounts)) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(saleErrorText(*refusal)).c_str());
        return kExitUsage;
    }
    request.amounts = std::get<SaleAmounts>(amounts);
    request.details = read->rules.details;
    request.home = read->rules.newHome;
    if (const auto problem = parseSweepOption(command.option, request)) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(problem->en).c_str());
        return kExitUsage;
    }
    // A sweep computes the whole property, and the move is one borrower's.
    if (request.field == SweepField::Loan && !read->owners.empty()) {
        std::fprintf(stderr, "quovel-calc: the loan is one borrower's and a sweep computes the whole property: "
                             "a case with co-owners has no sweep of the loan amount\n");
        return kExitUsage;
    }
    const auto checked = checkSweep(request);
    if (const auto* e = std::get_if<SweepError>(&checked)) return refuse(*e, kExitUsage);
    if (command.plotPath) return plot(request, std::get<std::int64_t>(checked), *command.plotPath);
    const SweepFormat* rows = formatOf(command.format).sweep();
    if (rows == nullptr) {  // the command line refuses it first
        std::fprintf(stderr, "quovel-calc: this format has no sweep; use csv or json\n");
        return kExitUsage;
    }
    return print(request, *rows);
}

}  // namespace quovel

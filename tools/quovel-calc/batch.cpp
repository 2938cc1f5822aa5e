// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/batch.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"

namespace quovel {

namespace {

constexpr std::size_t kMaxTexts = Preconditions::kFieldCount;

// The texts of one line, or a message saying why there are none.
std::optional<std::string> readTexts(std::string_view line, Preconditions& texts) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on Windows
    std::array<std::string_view, kMaxTexts> fields;
    std::size_t count = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (count == kMaxTexts) return "the line holds more than " + std::to_string(kMaxTexts) + " texts";
        fields[count++] = line.substr(0, tab);
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return textsToPreconditions(std::span(fields.data(), count), texts);
}

}  // namespace

int runBatch(int inFd, int outFd, std::FILE* err, OutputFormat format, const CaseRules& rules) {
    FdWriter out(outFd);
    LineReader in(inFd, kMaxBatchLineBytes, [&out] { out.flush(); });
    const CaseFormat& print = formatOf(format);

    print.appendHeader(out.buffer(), true, rules.id);
    bool refused = false;
    long lineNumber = 0;
    std::string_view line;
    for (LineReader::Status status; (status = in.next(line)) != LineReader::Status::End;) {
        ++lineNumber;
        if (lineNumber > 1) print.appendSeparator(out.buffer());

        std::optional<std::string> problem;
        Preconditions texts;
        if (status == LineReader::Status::TooLong) {
            problem = "the line is longer than " + std::to_string(kMaxBatchLineBytes) + " bytes";
        } else {
            problem = readTexts(line, texts);
        }
        std::variant<CalcResult, SaleError> computed;
        if (!problem) {
            computed = calculate(texts, rules, print.showsCells());
            if (const auto* refusal = std::get_if<SaleError>(&computed)) problem = saleErrorText(*refusal);
        }
        // A case its format cannot print (a return whose regime does not apply) is refused too.
        if (!problem) {
            const std::size_t before = out.buffer().size();
            if (auto cannot = print.appendCase(out.buffer(), std::get<CalcResult>(computed), CaseChoice{lineNumber, {}})) {
                out.buffer().resize(before);
                problem = cannot->en;
            }
        }
        if (problem) {
            std::fprintf(err, "quovel-calc: line %ld: %s\n", lineNumber, problem->c_str());
            print.appendError(out.buffer(), *problem, lineNumber, rules.id);
            refused = true;
        }
        out.flushIfFull();
        if (out.failed()) break;
    }
    out.flush();

    if (in.failed()) {
        std::fprintf(err, "quovel-calc: cannot read the standard input: %s\n", std::strerror(in.error()));
    }
    if (out.failed()) {
        std::fprintf(err, "quovel-calc: cannot write the standard output: %s\n", std::strerror(out.error()));
    }
    return refused || in.failed() || out.failed() ? kExitFailed : kExitOk;
}

}  // namespace quovel

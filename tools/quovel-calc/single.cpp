// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/single.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "document/case_file.h"
#include "platform/client_picture.h"
#include "platform/translation.h"
#include "tools/quovel-calc/calc_result.h"
#include "tools/quovel-calc/case_input.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/household_output.h"
#include "tools/quovel-calc/output_file.h"
#include "platform/printable_text.h"

namespace quovel {

namespace {

int printText(const std::string& out) {
    if (const int error = writeAll(STDOUT_FILENO, out)) {
        std::fprintf(stderr, "quovel-calc: cannot write the standard output: %s\n", std::strerror(error));
        return kExitFailed;
    }
    return kExitOk;
}

// A case its format cannot print (a return whose regime does not apply) is refused as the
// rules refuse a text.
int print(const CalcResult& result, const CaseOutput& output) {
    const CaseFormat& format = formatOf(output.format);
    std::string out;
    format.appendHeader(out, false, output.rules.id);
    if (const auto refused = format.appendCase(out, result, CaseChoice{std::nullopt, output.regime})) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(refused->en).c_str());
        return kExitUsage;
    }
    return printText(out);
}

// The client area after the results command and then the graph command.
int draw(const CalcResult& result, const std::string& path) {
    CaseDocument doc;
    doc.preconditions = result.texts;
    doc.grid = result.grid;
    doc.noResults = false;
    // The labels in the window's language for this session.
    return drawOutputFile("picture", path, [&](QIODevice& device) {
        return renderClientPicture(doc, sessionLanguage()).save(&device, "PNG");
    });
}

int printOrDraw(const CalcResult& result, const CaseOutput& output) {
    return output.picturePath ? draw(result, *output.picturePath) : print(result, output);
}

int produce(const Preconditions& texts, const CaseOutput& output) {
    const auto computed = calculate(texts, output.rules);
    if (const auto* refusal = std::get_if<SaleError>(&computed)) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(saleErrorText(*refusal)).c_str());
        return kExitUsage;
    }
    return printOrDraw(std::get<CalcResult>(computed), output);
}

// The case read, under the rules it brings.
int produce(const CaseInput& input, const CaseOutput& output) {
    int status = kExitOk;
    const std::optional<InputCase> read = readCaseInput(input, output.rules, status);
    if (!read) return status;
    if (!read->owners.empty())
        return runHousehold(*read, output, [&](const CalcResult& owner) { return printOrDraw(owner, output); });
    CaseOutput withDetails = output;
    withDetails.rules = read->rules;
    return produce(read->texts, withDetails);
}

}  // namespace

int runSingle(const CommandLineTexts& utf8Texts, const CaseOutput& output) {
    return produce(CaseInput{utf8Texts, std::nullopt}, output);
}

int runCaseFile(const std::string& path, const CaseOutput& output) {
    return produce(CaseInput{std::nullopt, path}, output);
}

int runWrite(const std::string& path, const CommandLineTexts& utf8Texts) {
    int status = kExitOk;
    const std::optional<InputCase> read = readCaseInput(CaseInput{utf8Texts, std::nullopt}, CaseRules{}, status);
    if (!read) return status;
    CaseDocument doc;
    doc.preconditions = read->texts;
    const CaseFileResult written = writeCaseFile(doc, path);
    if (written == CaseFileResult::Failed) {
        std::fprintf(stderr, "%s を\n作成できません.\n", printable(path).c_str());
        return kExitFailed;
    }
    if (written == CaseFileResult::SavedNotSynced) {
        std::fprintf(stderr, "%s に保管しましたが、ディスクに書き込まれたかはまだ確かめられません。\n（フォルダを同期できませんでした）\n",
                     printable(path).c_str());
    }
    return kExitOk;
}

}  // namespace quovel

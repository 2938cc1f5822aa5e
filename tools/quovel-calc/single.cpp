#include "tools/quovel-calc/single.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QBuffer>
#include <QByteArray>

#include "document/case_file.h"
#include "document/replace_file.h"
#include "platform/client_picture.h"
#include "platform/translation.h"
#include "tools/quovel-calc/calc_result.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/utf8.h"

namespace quovel {

namespace {

// The texts in their fields, or the usage message for the one that does not fit.
std::optional<Preconditions> fieldsOf(const CommandLineTexts& utf8Texts) {
    std::array<std::string_view, Preconditions::kFieldCount> views;
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = utf8Texts[i];
    Preconditions texts;
    if (const auto problem = textsToPreconditions(views, texts)) {
        std::fprintf(stderr, "quovel-calc: %s\n", problem->c_str());
        return std::nullopt;
    }
    return texts;
}

int print(const CalcResult& result, OutputFormat format, RuleSetId rules) {
    std::string out;
    appendHeader(out, format, false, rules);
    appendCase(out, format, result, std::nullopt);
    if (const int error = writeAll(STDOUT_FILENO, out)) {
        std::fprintf(stderr, "quovel-calc: cannot write the standard output: %s\n", std::strerror(error));
        return kExitFailed;
    }
    return kExitOk;
}

// A picture is saved as a case file is, whole or not at all; what is no regular file (a pipe,
// /dev/stdout, a device) takes it as a stream. 0, or the errno of what failed.
int writePicture(const std::string& path, std::string_view png) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = writeAll(fd, png);
        if (::close(fd) != 0 && error == 0) error = errno;
        return error;
    }
    errno = 0;
    if (replaceFile(path, png)) return 0;
    return errno != 0 ? errno : EACCES;  // refused: a file that may not be replaced
}

// The client area after the results command and then the graph command.
int draw(const CalcResult& result, const std::string& path) {
    CaseDocument doc;
    doc.preconditions = result.texts;
    doc.grid = result.grid;
    doc.noResults = false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The labels in the window's language for this session.
    if (!renderClientPicture(doc, sessionLanguage()).save(&buffer, "PNG")) {
        std::fprintf(stderr, "quovel-calc: cannot encode the picture as PNG\n");
        return kExitFailed;
    }
    // Encoded first and then written whole, so a failure leaves no part of a picture behind.
    if (const int error = writePicture(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
        std::fprintf(stderr, "quovel-calc: cannot write the picture to %s: %s\n", printable(path).c_str(),
                     std::strerror(error));
        return kExitFailed;
    }
    return kExitOk;
}

int produce(const Preconditions& texts, const CaseOutput& output) {
    const auto computed = calculate(texts, output.rules);
    if (const auto* refusal = std::get_if<SaleError>(&computed)) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(saleErrorText(*refusal)).c_str());
        return kExitUsage;
    }
    const CalcResult& result = std::get<CalcResult>(computed);
    return output.picturePath ? draw(result, *output.picturePath) : print(result, output.format, output.rules.id);
}

}  // namespace

int runSingle(const CommandLineTexts& utf8Texts, const CaseOutput& output) {
    const auto texts = fieldsOf(utf8Texts);
    return texts ? produce(*texts, output) : kExitUsage;
}

int runCaseFile(const std::string& path, const CaseOutput& output) {
    CaseDocument doc;
    if (readCaseFile(doc, path) == CaseFileResult::Failed) {
        std::fprintf(stderr, "%s が\n見つかりません.\n", printable(path).c_str());
        return kExitFailed;
    }
    if (output.rules.id == RuleSetId::Original) return produce(doc.preconditions, output);
    // Today's law takes the dates and the building the case keeps, as the window does.
    if (doc.detailsIgnored) {
        std::fprintf(stderr,
                     "quovel-calc: %s: its details line (dates, building) cannot be read and is left out; "
                     "the amounts were read\n",
                     printable(path).c_str());
    }
    CaseOutput withDetails = output;
    withDetails.rules.details = detailsOf(doc.details, output.rules.details);
    return produce(doc.preconditions, withDetails);
}

int runWrite(const std::string& path, const CommandLineTexts& utf8Texts) {
    const auto texts = fieldsOf(utf8Texts);
    if (!texts) return kExitUsage;
    CaseDocument doc;
    doc.preconditions = *texts;
    if (writeCaseFile(doc, path) == CaseFileResult::Failed) {
        std::fprintf(stderr, "%s を\n作成できません.\n", printable(path).c_str());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quovel

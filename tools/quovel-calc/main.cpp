// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc: computes cases without the window. Parses the command line and hands over.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QApplication>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/translation.h"
#include "tools/quovel-calc/batch.h"
#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/pdf_report.h"
#include "tools/quovel-calc/return_output.h"
#include "tools/quovel-calc/sweep.h"
#include "tools/quovel-calc/rule_options.h"
#include "tools/quovel-calc/single.h"
#include "platform/printable_text.h"

namespace quovel {
namespace {

enum class Mode { Texts, Batch, Case, Write };

struct Request {
    Mode mode = Mode::Texts;
    CaseOutput output;
    std::string file;  // the case file of --case and --write
    CommandLineTexts texts;
    std::optional<std::string> sweep, plot, pdf;  // the what-if and report outputs
    bool pdfReturn = false;                       // the report's second page
};

// Every option that picks a mode other than the five texts; at most one may be given.
struct ModeOption {
    QCommandLineOption option;
    Mode mode;
    bool takesTexts;
};

constexpr const char* kPictureOption = "png";

struct CommandLine {
    QCommandLineParser parser;
    // Not addHelpOption(): it also lists --help-all for Qt's own options, and Qt sees none.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                            QStringLiteral("Displays help on commandline options.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays version information.")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Output: table (the default), csv or json; with --rules current also "
                                             "return or return-json, the figures for the return of one "
                                             "regime (five texts or --case)."),
                              QStringLiteral("format"), QStringLiteral("table")};
    std::vector<ModeOption> modes{
        {QCommandLineOption(QStringLiteral("batch"),
                            QStringLiteral("Read cases from the standard input, one per line: five "
                                           "texts separated by tabs, missing ones empty.")),
         Mode::Batch, false},
        {QCommandLineOption(QStringLiteral("case"),
                            QStringLiteral("Compute the case that FILE holds, read as the open "
                                           "command reads it."),
                            QStringLiteral("FILE")),
         Mode::Case, false},
        {QCommandLineOption(QStringLiteral("write"),
                            QStringLiteral("Write the five texts to FILE as the save command does."),
                            QStringLiteral("FILE")),
         Mode::Write, true},
    };
    QCommandLineOption picture{QString::fromLatin1(kPictureOption),
                               QStringLiteral("Draw the window's client area after the results and "
                                              "graph commands into FILE (PNG) instead of printing."),
                               QStringLiteral("FILE")};
    RuleOptions rules;
    QCommandLineOption regime{QStringLiteral("regime"),
                              QStringLiteral("With --format return or return-json: the regime to file (%1); "
                                             "the best applicable one by default.")
                                  .arg(QString::fromLatin1(kRegimeNames)),
                              QStringLiteral("NAME")};

    QCommandLineOption sweep{QStringLiteral("sweep"),
                             QStringLiteral("Sweep one amount (income, revenue, cost, expenses, replacement, "
                                            "building, or the new home's loan) from FROM to TO in steps of STEP "
                                            "thousand yen: a row per step (CSV, or JSON Lines with --format json), "
                                            "then the amounts where the best regime (for the loan, the best "
                                            "treatment of the sale) changes."),
                             QStringLiteral("FIELD=FROM:TO:STEP")};
    QCommandLineOption plot{QStringLiteral("plot"),
                            QStringLiteral("With --sweep: draw the chart into FILE (.png or .svg) instead."),
                            QStringLiteral("FILE")};
    QCommandLineOption pdf{QStringLiteral("pdf"), QStringLiteral("Write the one-page report of the case to FILE."),
                           QStringLiteral("FILE")};
    QCommandLineOption pdfReturn{QStringLiteral("pdf-return"),
                                 QStringLiteral("With --pdf and --rules current: add a second page with the figures for "
                                                "the return (as --format return; --regime picks the regime).")};

    CommandLine() {
        parser.setApplicationDescription(QStringLiteral(
            "Computes a Quovel case as the results command does and prints its results.\n"
            "  quovel-calc [--format table|csv|json] TEXT1 TEXT2 TEXT3 TEXT4 TEXT5\n"
            "  quovel-calc --batch [--format table|csv|json] < cases.tsv\n"
            "  quovel-calc --case FILE [--format table|csv|json]\n"
            "  quovel-calc --png PICTURE (TEXT1 ... TEXT5 | --case FILE)\n"
            "  quovel-calc --write FILE TEXT1 TEXT2 TEXT3 TEXT4 TEXT5\n"
            "  quovel-calc --sweep FIELD=FROM:TO:STEP [--format csv|json | --plot CHART.png|CHART.svg]\n"
            "              (TEXT1 ... TEXT5 | --case FILE)\n"
            "  quovel-calc --pdf REPORT.pdf [--rules current --pdf-return [--regime NAME]] (TEXT1 ... TEXT5 | --case FILE)\n"
            "  quovel-calc --rules current [--today DATE] [--acquired DATE] [--sold DATE] [--moved-in DATE]\n"
            "              [--moved-out DATE]\n"
            "              [--building-cost N --structure KIND | --building-built YEAR --building-area M2\n"
            "              --structure KIND [--bought-used]] [--related-buyer] [--claimed-in YEAR] [--claimed P:YEAR]...\n"
            "              [--no-special-deduction] [--share N/D] [--acquired-by HOW] [--inherited DATE\n"
            "              [--inheritance-tax-addition N | --vacant-inherited-home [--heirs N]]]\n"
            "              [--designated-city] [--replacement-loan] [--loan-balance N] [--taxable-income N]\n"
            "              (TEXT1 ... TEXT5 | --batch | --case FILE)\n"
            "  quovel-calc --rules current --format return|return-json [--regime NAME] (TEXT1 ... TEXT5 | --case FILE)\n"
            "  quovel-calc --rules current --new-home-moved-in DATE [--new-home-class CLASS] [--new-home-existing]\n"
            "              [--new-home-family] --loan-amount N --loan-rate PERCENT --loan-years N [--income-tax N]\n"
            "              (TEXT1 ... TEXT5 | --case FILE)"));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(format);
        for (const ModeOption& m : modes) parser.addOption(m.option);
        parser.addOption(picture);
        for (const QCommandLineOption* o : {&sweep, &plot, &pdf, &pdfReturn}) parser.addOption(*o);
        rules.addTo(parser);
        parser.addOption(regime);
        parser.addPositionalArgument(
            QStringLiteral("texts"),
            QStringLiteral("The five amounts in thousands of yen, in field order (total income, "
                           "transfer revenue, acquisition cost, transfer expenses, replacement "
                           "price), each at most 7 bytes of code page 932. Put -- before them if "
                           "one begins with a dash other than a negative number."),
            QStringLiteral("TEXT1 TEXT2 TEXT3 TEXT4 TEXT5"));
    }
};

// Arguments are bytes: a file name need not be UTF-8, and a text that is not must be named
// as such. Each byte becomes the character of the same number for the parser (whose options
// are ASCII) and turns back into the same byte after it.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);
    return arguments;
}

std::string bytesOf(const QString& argument) { return argument.toLatin1().toStdString(); }

// "-5" is an amount, not an option: no option of ours begins with a digit. Such arguments
// pass the parser as placeholders that no real argument can spell (argv holds no zero).
QStringList shieldNegativeAmounts(const QStringList& arguments, QStringList& shielded) {
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QString utf8 = QString::fromUtf8(a.toLatin1());  // a full-width digit counts too
        if (i > 0 && utf8.size() > 1 && utf8[0] == u'-' && utf8[1].isDigit()) {
            out << QChar(u'\0') + QString::number(shielded.size());
            shielded << a;
        } else {
            out << a;
        }
    }
    return out;
}

QString unshield(const QString& argument, const QStringList& shielded) {
    if (argument.isEmpty() || argument[0] != u'\0') return argument;
    return shielded.value(argument.mid(1).toInt());
}

// The message quotes arguments, so it is made printable before it reaches the terminal.
int usageError(const CommandLine& cl, const QString& message) {
    std::fprintf(stderr, "quovel-calc: %s\n\n%s", printable(bytesOf(message)).c_str(),
                 qPrintable(cl.parser.helpText()));
    return kExitUsage;
}

// Help and version go to the standard output like any result, and failing to write them fails.
int printText(const QString& text) {
    if (const int error = writeAll(STDOUT_FILENO, text.toStdString())) {
        std::fprintf(stderr, "quovel-calc: cannot write the standard output: %s\n", std::strerror(error));
        return kExitFailed;
    }
    return kExitOk;
}

// A request, or the exit status when there is nothing to run.
std::optional<Request> parse(CommandLine& cl, const QStringList& arguments, int& status) {
    QStringList shielded;
    if (!cl.parser.parse(shieldNegativeAmounts(arguments, shielded))) {
        status = usageError(cl, cl.parser.errorText());
        return std::nullopt;
    }
    if (cl.parser.isSet(cl.help) || cl.parser.isSet(cl.version)) {
        status = printText(cl.parser.isSet(cl.help) ? cl.parser.helpText()
                                                    : QCoreApplication::applicationName() + u' ' +
                                                          QCoreApplication::applicationVersion() + u'\n');
        return std::nullopt;
    }

    Request request;
    const QString formatName = unshield(cl.parser.value(cl.format), shielded);
    const auto format = parseOutputFormat(bytesOf(formatName));
    if (!format) {
        status = usageError(cl, QStringLiteral("unknown format \"%1\"; use %2")
                                    .arg(formatName, QString::fromLatin1(kOutputFormatNames)));
        return std::nullopt;
    }
    request.output.format = *format;
    const bool returnFigures = formatOf(*format).returnFigures();
    if (cl.parser.isSet(cl.regime)) {
        const QString name = unshield(cl.parser.value(cl.regime), shielded);
        request.output.regime = parseRegime(bytesOf(name));
        if (!request.output.regime) {
            status = usageError(cl, QStringLiteral("unknown regime \"%1\"; use %2").arg(name, QString::fromLatin1(kRegimeNames)));
            return std::nullopt;
        }
        if (!returnFigures && !cl.parser.isSet(cl.pdfReturn)) {
            status = usageError(cl, QStringLiteral("--regime goes with --format return or return-json, or --pdf-return"));
            return std::nullopt;
        }
    }

    QStringList chosen;
    bool takesTexts = true;
    for (const ModeOption& m : cl.modes) {
        if (!cl.parser.isSet(m.option)) continue;
        chosen << QStringLiteral("--") + m.option.names().constFirst();
        request.mode = m.mode;
        takesTexts = m.takesTexts;
        if (!m.option.valueName().isEmpty()) request.file = bytesOf(unshield(cl.parser.value(m.option), shielded));
    }
    if (chosen.size() > 1) {
        status = usageError(cl, chosen.join(QStringLiteral(" and ")) + QStringLiteral(" exclude each other"));
        return std::nullopt;
    }

    const QStringList positional = cl.parser.positionalArguments();
    if (cl.parser.isSet(cl.picture)) {
        if (request.mode != Mode::Texts && request.mode != Mode::Case) {
            status = usageError(cl, QStringLiteral("--png goes with five texts or --case"));
            return std::nullopt;
        }
        request.output.picturePath = bytesOf(unshield(cl.parser.value(cl.picture), shielded));
    }

    for (auto [option, target] : {std::pair{&cl.sweep, &request.sweep}, {&cl.plot, &request.plot}, {&cl.pdf, &request.pdf}}) {
        if (cl.parser.isSet(*option)) *target = bytesOf(unshield(cl.parser.value(*option), shielded));
    }
    const char* whatIfProblem = nullptr;
    if ((request.sweep || request.pdf) && request.mode != Mode::Texts && request.mode != Mode::Case)
        whatIfProblem = "--sweep and --pdf go with five texts or --case";
    else if (request.plot && !request.sweep)
        whatIfProblem = "--plot goes with --sweep";
    else if (int(request.sweep.has_value()) + int(request.pdf.has_value()) + int(request.output.picturePath.has_value()) > 1)
        whatIfProblem = "--sweep, --pdf and --png exclude each other";
    if (whatIfProblem != nullptr) {
        status = usageError(cl, QString::fromLatin1(whatIfProblem));
        return std::nullopt;
    }
    // The format is that of what is printed; an output that is a file has its own.
    if (cl.parser.isSet(cl.format)) {
        const char* file = request.plot                  ? "--plot"
                           : request.pdf                 ? "--pdf"
                           : request.output.picturePath  ? "--png"
                           : request.mode == Mode::Write ? "--write"
                                                         : nullptr;
        if (file != nullptr) {
            status = usageError(cl, QStringLiteral("--format does not go with %1").arg(QString::fromLatin1(file)));
            return std::nullopt;
        }
    }

    auto rules = cl.rules.read(cl.parser, [&](const QCommandLineOption& o) {
        return bytesOf(unshield(cl.parser.value(o), shielded));
    });
    if (const auto* problem = std::get_if<std::string>(&rules)) {
        status = usageError(cl, QString::fromLatin1(*problem));
        return std::nullopt;
    }
    request.output.rules = std::get<CaseRules>(std::move(rules));
    request.pdfReturn = cl.parser.isSet(cl.pdfReturn);
    if (request.pdfReturn && (!request.pdf || request.output.rules.id == RuleSetId::Original)) {
        status = usageError(cl, request.pdf ? QStringLiteral("--pdf-return needs today's law (--rules current); the original rules have no return")
                                            : QStringLiteral("--pdf-return goes with --pdf"));
        return std::nullopt;
    }
    // The return is filed under today's law, one case at a time, as text.
    if (returnFigures) {
        const char* problem = nullptr;
        if (request.output.rules.id == RuleSetId::Original)
            problem = "--format return and return-json need today's law (--rules current); the original rules have no return";
        else if (request.mode != Mode::Texts && request.mode != Mode::Case)
            problem = "--format return and return-json go with five texts or --case";
        else if (request.sweep)
            problem = "--format return and return-json do not go with --sweep";  // a file output has refused --format
        if (problem != nullptr) {
            status = usageError(cl, QString::fromLatin1(problem));
            return std::nullopt;
        }
    }
    // The move is shown in the table and JSON formats and the report; no other output has room.
    if (request.output.rules.newHome) {
        const char* problem = nullptr;
        if (request.sweep && !request.sweep->starts_with("loan="))
            problem = "--new-home-moved-in goes with --sweep only for loan=FROM:TO:STEP";
        else if (returnFigures) problem = "--new-home-moved-in does not go with --format return or return-json";
        else if (!formatOf(request.output.format).showsMove() && !request.pdf && !request.sweep)
            problem = "--new-home-moved-in goes with --format table or json (CSV has no room for the move)";
        if (problem != nullptr) {
            status = usageError(cl, QString::fromLatin1(problem));
            return std::nullopt;
        }
    }
    // The picture is the classic window's and a written case holds texts only.
    const bool drawsOrWrites = request.output.picturePath || request.mode == Mode::Write;
    if (request.output.rules.id != RuleSetId::Original && drawsOrWrites) {
        const QString other = request.output.picturePath ? QStringLiteral("--png") : QStringLiteral("--write");
        status = usageError(cl, QStringLiteral("--rules %1 does not go with %2")
                                    .arg(QString::fromLatin1(ruleSet(request.output.rules.id).key), other));
        return std::nullopt;
    }

    const qsizetype wanted = takesTexts ? Preconditions::kFieldCount : 0;
    if (positional.size() != wanted) {
        status = usageError(cl, wanted == 0 ? QStringLiteral("%1 takes no texts").arg(chosen.constFirst())
                                            : QStringLiteral("expected %1 texts, got %2")
                                                  .arg(wanted)
                                                  .arg(positional.size()));
        return std::nullopt;
    }
    for (qsizetype i = 0; i < positional.size(); ++i) {
        request.texts[static_cast<std::size_t>(i)] = bytesOf(unshield(positional[i], shielded));
    }
    // Details that contradict each other are refused before any case, also in a batch; a case
    // file may add what the options lack, so its case checks them together with its own.
    if (const auto refusal = request.mode == Mode::Case ? std::nullopt : detailsError(request.output.rules)) {
        std::fprintf(stderr, "quovel-calc: %s\n", printable(saleErrorText(*refusal)).c_str());
        status = kExitUsage;
        return std::nullopt;
    }
    return request;
}

// A closed standard descriptor would be handed to the next file opened, and what is printed
// would land in that file. Each is held with /dev/null opened the other way round, so that
// using it still fails as it would have.
void holdClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace
}  // namespace quovel

int main(int argc, char** argv) {
    using namespace quovel;
    holdClosedStandardDescriptors();
    // Drawing needs the GUI side of Qt (the chart needs widgets), never a display: the
    // offscreen platform draws in memory whatever QT_QPA_PLATFORM names. Qt is shown no
    // argument to act on either.
    const bool drawing = std::any_of(argv + 1, argv + argc, [](const char* a) {
        for (std::string_view option : {"--png", "--plot", "--pdf"}) {
            const std::string_view arg(a);
            if (arg == option || (arg.size() > option.size() && arg.substr(0, option.size() + 1) == std::string(option) + '=')) return true;
        }
        return false;
    });
    if (drawing) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const std::unique_ptr<QCoreApplication> app = drawing ? std::make_unique<QApplication>(qtArgc, qtArgv)
                                                          : std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    QCoreApplication::setApplicationName(QStringLiteral("quovel-calc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUOVEL_VERSION));
    // The pictures, the chart and the report speak the session's language, as the window would.
    if (drawing && !installTranslation(*app, sessionLanguage()))
        std::fprintf(stderr, "quovel-calc: the English translation cannot be loaded; the texts stay Japanese\n");

    CommandLine commandLine;
    int status = kExitOk;
    const std::optional<Request> request = parse(commandLine, argumentsOf(argc, argv), status);
    if (!request) return status;

    if (request->sweep || request->pdf) {
        CaseInput input;
        if (request->mode == Mode::Case) {
            input.caseFile = request->file;
        } else {
            input.texts = request->texts;
        }
        if (request->pdf) {
            const std::optional<ReturnPage> page =
                request->pdfReturn ? std::optional<ReturnPage>(ReturnPage{request->output.regime}) : std::nullopt;
            return runPdfReport(input, *request->pdf, request->output.rules, page);
        }
        SweepCommand sweep;
        sweep.option = *request->sweep;
        sweep.format = request->output.format;
        sweep.plotPath = request->plot;
        sweep.rules = request->output.rules;
        return runSweepCommand(input, sweep);
    }

    switch (request->mode) {
        case Mode::Texts: return runSingle(request->texts, request->output);
        case Mode::Batch:
            return runBatch(STDIN_FILENO, STDOUT_FILENO, stderr, request->output.format, request->output.rules);
        case Mode::Case: return runCaseFile(request->file, request->output);
        case Mode::Write: return runWrite(request->file, request->texts);
    }
    return kExitUsage;
}

// quovel-calc: computes cases without the window. Parses the command line and hands over.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/quovel-calc/batch.h"
#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/single.h"

namespace quovel {
namespace {

enum class Mode { Texts, Batch };

struct Request {
    Mode mode = Mode::Texts;
    OutputFormat format = OutputFormat::Table;
    std::array<std::string, Preconditions::kFieldCount> texts;
};

// Every option that picks a mode other than the five texts; at most one may be given.
struct ModeOption {
    QCommandLineOption option;
    Mode mode;
};

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Output: table (the default), csv or json."),
                              QStringLiteral("format"), QStringLiteral("table")};
    std::vector<ModeOption> modes{
        {QCommandLineOption(QStringLiteral("batch"),
                            QStringLiteral("Read cases from the standard input, one per line: five "
                                           "texts separated by tabs, missing ones empty.")),
         Mode::Batch},
    };

    CommandLine() {
        parser.setApplicationDescription(QStringLiteral(
            "Computes a Quovel case as the results command does and prints its results.\n"
            "  quovel-calc [--format table|csv|json] TEXT1 TEXT2 TEXT3 TEXT4 TEXT5\n"
            "  quovel-calc --batch [--format table|csv|json] < cases.tsv"));
        parser.addOption(format);
        for (const ModeOption& m : modes) parser.addOption(m.option);
        parser.addPositionalArgument(
            QStringLiteral("texts"),
            QStringLiteral("The five amounts in thousands of yen, in field order (total income, "
                           "transfer revenue, acquisition cost, transfer expenses, replacement "
                           "price), each at most 7 bytes of code page 932. Put -- before them if "
                           "one begins with a dash other than a negative number."),
            QStringLiteral("TEXT1 TEXT2 TEXT3 TEXT4 TEXT5"));
    }
};

// "-5" is an amount, not an option: no option of ours begins with a digit. Such arguments
// pass the parser as placeholders that no real argument can spell (argv holds no zero).
QStringList shieldNegativeAmounts(const QStringList& arguments, QStringList& shielded) {
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (i > 0 && a.size() > 1 && a[0] == u'-' && a[1].isDigit()) {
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

int usageError(const CommandLine& cl, const QString& message) {
    std::fprintf(stderr, "quovel-calc: %s\n\n%s", qPrintable(message), qPrintable(cl.parser.helpText()));
    return kExitUsage;
}

// A request, or the exit status when there is nothing to run.
std::optional<Request> parse(CommandLine& cl, const QStringList& arguments, int& status) {
    QStringList shielded;
    if (!cl.parser.parse(shieldNegativeAmounts(arguments, shielded))) {
        status = usageError(cl, cl.parser.errorText());
        return std::nullopt;
    }
    if (cl.parser.isSet(cl.help) || cl.parser.isSet(cl.version)) {
        const QString text = cl.parser.isSet(cl.help)
                                 ? cl.parser.helpText()
                                 : QCoreApplication::applicationName() + u' ' +
                                       QCoreApplication::applicationVersion() + u'\n';
        std::fputs(qPrintable(text), stdout);
        status = kExitOk;
        return std::nullopt;
    }

    Request request;
    const QString formatName = unshield(cl.parser.value(cl.format), shielded);
    const auto format = parseOutputFormat(formatName.toStdString());
    if (!format) {
        status = usageError(cl, QStringLiteral("unknown format \"%1\"; use %2")
                                    .arg(formatName, QString::fromLatin1(kOutputFormatNames)));
        return std::nullopt;
    }
    request.format = *format;

    QStringList chosen;
    for (const ModeOption& m : cl.modes) {
        if (!cl.parser.isSet(m.option)) continue;
        chosen << QStringLiteral("--") + m.option.names().constFirst();
        request.mode = m.mode;
    }
    if (chosen.size() > 1) {
        status = usageError(cl, chosen.join(QStringLiteral(" and ")) + QStringLiteral(" exclude each other"));
        return std::nullopt;
    }

    const QStringList positional = cl.parser.positionalArguments();
    const qsizetype wanted = request.mode == Mode::Texts ? Preconditions::kFieldCount : 0;
    if (positional.size() != wanted) {
        status = usageError(cl, wanted == 0 ? QStringLiteral("%1 takes no texts").arg(chosen.constFirst())
                                            : QStringLiteral("expected %1 texts, got %2")
                                                  .arg(wanted)
                                                  .arg(positional.size()));
        return std::nullopt;
    }
    for (qsizetype i = 0; i < positional.size(); ++i) {
        request.texts[static_cast<std::size_t>(i)] = unshield(positional[i], shielded).toStdString();
    }
    return request;
}

}  // namespace
}  // namespace quovel

int main(int argc, char** argv) {
    using namespace quovel;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quovel-calc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUOVEL_VERSION));

    CommandLine commandLine;
    int status = kExitOk;
    const std::optional<Request> request = parse(commandLine, QCoreApplication::arguments(), status);
    if (!request) return status;

    switch (request->mode) {
        case Mode::Texts: return runSingle(request->texts, request->format);
        case Mode::Batch: return runBatch(STDIN_FILENO, STDOUT_FILENO, stderr, request->format);
    }
    return kExitUsage;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printable_text.h"
#include "platform/translation.h"

namespace quovel {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Qt's own options, which QGuiApplication and QApplication take out of the arguments. They are
// read here only so that their values are not taken for a case file; the first ones are listed
// in --help and on the manual page, the rest are accepted unlisted.
struct QtOption {
    const char* name;
    const char* valueName;    // nullptr: a switch
    const char* description;  // nullptr: not listed
};
constexpr QtOption kQtOptions[] = {
    {"platform", "NAME", "The windowing platform: xcb (X11), wayland or offscreen; as QT_QPA_PLATFORM."},
    {"display", "DISPLAY", "The X11 display to open the window on (with the xcb platform)."},
    {"style", "STYLE", "The widget style of the windows and dialogs, such as Fusion."},
    {"reverse", nullptr, "Lay the windows out from right to left."},
    {"platformpluginpath", "PATH", nullptr},
    {"platformtheme", "NAME", nullptr},
    {"plugin", "NAME", nullptr},
    {"qwindowgeometry", "GEOMETRY", nullptr},
    {"geometry", "GEOMETRY", nullptr},
    {"qwindowtitle", "TITLE", nullptr},
    {"title", "TITLE", nullptr},
    {"qwindowicon", "ICON", nullptr},
    {"icon", "ICON", nullptr},
    {"session", "ID", nullptr},
    {"name", "NAME", nullptr},
    {"visual", "VISUAL", nullptr},
    {"stylesheet", "FILE", nullptr},
    {"qmljsdebugger", "OPTIONS", nullptr},
    {"widgetcount", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"sync", nullptr, nullptr},
    {"testability", nullptr, nullptr},
};

// Arguments are bytes: a file name need not be UTF-8. Each byte becomes the character of the
// same number for the parser (whose options are ASCII) and turns back into the same byte.
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLatin1(argv[i]);
    return arguments;
}

std::string bytesOf(const QString& argument) { return argument.toLatin1().toStdString(); }

// Help and version go to the standard output like any result, and failing to write them fails.
int printText(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    if (std::fflush(stdout) == 0 && written) return kExitOk;
    std::fprintf(stderr, "quovel: cannot write the standard output: %s\n", std::strerror(errno ? errno : EIO));
    return kExitFailed;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "quovel: %s\nquovel --help lists the options.\n", printable(message).c_str());
    return kExitUsage;
}

}  // namespace

std::variant<StartRequest, int> readCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    // Qt's own options take one dash; so may ours.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the tax due when a residential property in Japan is sold: the window "
        "居住用譲渡税額 (Residential Transfer Tax)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language of the window: ja (Japanese) or en (English). "
                                                 "Without it, English when the desktop's language is English, "
                                                 "else Japanese."),
                                  QStringLiteral("ja|en"));
    for (const QCommandLineOption* option : {&help, &version, &lang}) parser.addOption(*option);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description ? qt.description : ""));
        if (qt.valueName) option.setValueName(QString::fromLatin1(qt.valueName));
        if (!qt.description) option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A case file (.kjy) to open, as the open command opens it."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(argumentsOf(argc, argv))) return usageError(bytesOf(parser.errorText()));
    if (parser.isSet(help) || parser.isSet(version)) {
        // No application exists yet (it could take a closed standard output's descriptor), so
        // the usage line is given the program's name here.
        if (parser.isSet(help))
            return printText(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("quovel")).toStdString());
        return printText("quovel " QUOVEL_VERSION "\n");
    }

    StartRequest request;
    if (parser.isSet(lang)) {
        const std::string value = bytesOf(parser.value(lang));
        request.language = parseLanguage(value);
        if (!request.language) return usageError("unknown language \"" + value + "\"; use ja or en");
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return usageError("one case file at a time; got " + std::to_string(files.size()));
    if (!files.isEmpty()) request.caseFile = bytesOf(files.constFirst());
    // Where Qt is told to show the window, the environment need not say it.
    request.platformNamed = parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
    return request;
}

}  // namespace quovel

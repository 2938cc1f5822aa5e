#include "app/simulation_app.h"

#include <QCommandLineParser>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

#include "platform/client_picture.h"
#include "platform/program_icon.h"
#include "platform/translation.h"

namespace quovel {

namespace {

constexpr int kUsageStatus = 2;

// The language from --lang, else from the session; no value after a usage error.
std::optional<Language> languageFromCommandLine(const QApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulates the tax due when a home in Japan is sold."));
    parser.addHelpOption();
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language of the window: ja (Japanese) or en (English). "
                                                 "Without it, English when the desktop's language is English, "
                                                 "else Japanese."),
                                  QStringLiteral("ja|en"));
    parser.addOption(lang);
    parser.process(application);  // --help and unknown options end the program here
    if (!parser.isSet(lang)) return sessionLanguage();
    const QString value = parser.value(lang);
    const auto chosen = parseLanguage(value.toStdString());
    if (!chosen) {
        std::fprintf(stderr, "quovel: unknown language \"%s\"; use ja or en\n", qPrintable(value));
        return std::nullopt;
    }
    return chosen;
}

}  // namespace

TSimulationApp::TSimulationApp(const char* name, int& argc, char** argv) : application_(argc, argv) {
    QApplication::setApplicationName(QString::fromUtf8(name));
    QApplication::setWindowIcon(programIcon());
    const std::optional<Language> language = languageFromCommandLine(application_);
    if (!language) {
        status_ = kUsageStatus;
        return;
    }
    language_ = *language;
    if (!installTranslation(application_, language_)) {
        std::fprintf(stderr, "quovel: the English translation is missing; showing Japanese\n");
        language_ = Language::Japanese;
    }
}

void TSimulationApp::createMainWindow() {
    mainWindow_ = std::make_unique<TSimulationWindow>(language_);
    // Logging out asks the same question as closing; No cancels the logout.
    QObject::connect(
        &application_, &QGuiApplication::commitDataRequest, mainWindow_.get(),
        [window = mainWindow_.get()](QSessionManager& manager) {
            if (manager.allowsInteraction()) {
                if (!window->confirmClose()) manager.cancel();
                manager.release();
            }
        },
        Qt::DirectConnection);
}

int TSimulationApp::run() {
    if (status_ != 0) return status_;
    createMainWindow();
    mainWindow_->show();
    // Soon after the window appears, not before: it must not delay the first paint.
    QTimer::singleShot(250, &application_, [language = language_] { warmScreenGlyphs(language); });
    return QApplication::exec();
}

}  // namespace quovel

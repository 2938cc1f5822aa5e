// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/simulation_app.h"

#include <QCommandLineParser>
#include <QMenu>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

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
    // Wayland matches the window to its desktop entry (and so to its AppStream metadata) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quovel.Quovel"));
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
    // Logging out asks the close question once; No cancels the logout.
    QObject::connect(
        &application_, &QGuiApplication::commitDataRequest, mainWindow_.get(),
        [window = mainWindow_.get()](QSessionManager& manager) {
            const bool mayAsk = manager.allowsInteraction();
            if (!window->sessionMayEnd(mayAsk)) manager.cancel();
            if (mayAsk) manager.release();
        },
        Qt::DirectConnection);
}

// Every command starts from a menu: the screen font is loaded and its glyphs drawn once, off
// screen, as a menu first opens. The window that only shows needs neither, and the first
// results command then paints at full speed.
void TSimulationApp::warmGlyphsOnFirstMenu() {
    auto warmed = std::make_shared<bool>(false);
    ClientArea& client = mainWindow_->clientArea();
    for (QMenu* menu : mainWindow_->findChildren<QMenu*>()) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [warmed, &client] {
            if (!std::exchange(*warmed, true)) client.warmUp();
        });
    }
}

int TSimulationApp::run() {
    if (status_ != 0) return status_;
    createMainWindow();
    warmGlyphsOnFirstMenu();
    mainWindow_->show();
    // Once the window is up: a case left behind by a run that did not end normally.
    QTimer::singleShot(0, mainWindow_.get(), &TSimulationWindow::offerRecovery);
    return QApplication::exec();
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/simulation_app.h"

#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/program_icon.h"
#include "platform/translation.h"

namespace quovel {

TSimulationApp::TSimulationApp(const char* name, int& argc, char** argv, StartRequest request)
    : application_(argc, argv), caseFile_(std::move(request.caseFile)) {
    QApplication::setApplicationName(QString::fromUtf8(name));
    // Wayland matches the window to its desktop entry (and so to its AppStream metadata) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quovel.Quovel"));
    QApplication::setWindowIcon(programIcon());
    language_ = request.language.value_or(sessionLanguage());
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

int TSimulationApp::run() {
    createMainWindow();
    mainWindow_->show();
    // Once the window is up: the case asked for, then a case left behind by a run that did not
    // end normally (taking it replaces the file's case, which is still on disk).
    QTimer::singleShot(0, mainWindow_.get(), [this] {
        if (caseFile_) mainWindow_->openCaseFile(*caseFile_);
        mainWindow_->offerRecovery();
    });
    return QApplication::exec();
}

}  // namespace quovel

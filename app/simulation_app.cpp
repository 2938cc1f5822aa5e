#include "app/simulation_app.h"

#include <QSessionManager>
#include <QTimer>

#include "platform/client_picture.h"
#include "platform/program_icon.h"

namespace quovel {

TSimulationApp::TSimulationApp(const char* name, int& argc, char** argv) : application_(argc, argv) {
    QApplication::setApplicationName(QString::fromUtf8(name));
    QApplication::setWindowIcon(programIcon());
}

void TSimulationApp::createMainWindow() {
    mainWindow_ = std::make_unique<TSimulationWindow>();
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
    // Soon after the window appears, not before: it must not delay the first paint.
    QTimer::singleShot(250, &application_, [] { warmScreenGlyphs(); });
    // Once the window is up: a case left behind by a run that did not end normally.
    QTimer::singleShot(0, mainWindow_.get(), &TSimulationWindow::offerRecovery);
    return QApplication::exec();
}

}  // namespace quovel

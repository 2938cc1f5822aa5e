#include "app/simulation_app.h"

#include <QSessionManager>
#include <QTimer>

#include "platform/client_picture.h"
#include "platform/program_icon.h"

namespace quovel {

TSimulationApp::TSimulationApp(const char* name, int& argc, char** argv) : application_(argc, argv) {
    QApplication::setApplicationName(QString::fromUtf8(name));
    // Wayland matches the window to its desktop entry (and so to its AppStream metadata) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quovel.Quovel"));
    QApplication::setWindowIcon(programIcon());
}

void TSimulationApp::createMainWindow() {
    mainWindow_ = std::make_unique<TSimulationWindow>();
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
    createMainWindow();
    mainWindow_->show();
    // Soon after the window appears, not before: it must not delay the first paint.
    QTimer::singleShot(250, &application_, [] { warmScreenGlyphs(); });
    return QApplication::exec();
}

}  // namespace quovel

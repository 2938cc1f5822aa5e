// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "app/simulation_app.h"

namespace {

constexpr const char* kUseInstead = "Start it from a desktop session, or use quovel-calc on the command line.\n";

// Without a display Qt would abort with a terse message; say what is wrong instead.
bool displayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

QtMessageHandler qtHandler = nullptr;

// A display that is named but cannot be reached ends Qt's start with a fatal message and an
// abort; while the application starts, that becomes our message and exit status 1.
void reportUnreachableDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (qtHandler) qtHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "quovel: cannot reach the display (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM).\n%s",
                 kUseInstead);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fprintf(stderr, "quovel: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n%s",
                     kUseInstead);
        return 1;
    }
    qtHandler = qInstallMessageHandler(reportUnreachableDisplay);
    quovel::TSimulationApp app("QuovelApp", argc, argv);
    qInstallMessageHandler(qtHandler);
    return app.run();
}

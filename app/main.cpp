#include <cstdio>
#include <cstdlib>

#include "app/simulation_app.h"

namespace {

// Without a display Qt would abort with a terse message; say what is wrong instead.
bool displayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "quovel: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or use quovel-calc on the command line.\n");
        return 1;
    }
    quovel::TSimulationApp app("QuovelApp", argc, argv);
    return app.run();
}

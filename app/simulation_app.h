#pragma once
// The application: one main window and the event loop until it closes.

#include <QApplication>

#include <memory>

#include "app/simulation_window.h"

namespace quovel {

class TSimulationApp {
public:
    TSimulationApp(const char* name, int& argc, char** argv);

    // Shows the main window and runs until it closes; the exit status.
    int run();

private:
    void createMainWindow();
    void warmGlyphsOnFirstMenu();

    QApplication application_;
    std::unique_ptr<TSimulationWindow> mainWindow_;
};

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application: one main window and the event loop until it closes.

#include <QApplication>

#include <memory>

#include "app/simulation_window.h"

namespace quovel {

class TSimulationApp {
public:
    TSimulationApp(const char* name, int& argc, char** argv);

    // Takes --lang ja|en (else the session's language) and installs its translation.
    // Shows the main window and runs until it closes; the exit status.
    int run();

private:
    void createMainWindow();
    void warmGlyphsOnFirstMenu();

    QApplication application_;
    Language language_ = Language::Japanese;  // from --lang or the session
    int status_ = 0;                           // non-zero: a usage error, nothing to run
    std::unique_ptr<TSimulationWindow> mainWindow_;
};

}  // namespace quovel

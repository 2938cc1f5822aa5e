// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application: one main window and the event loop until it closes.

#include <QApplication>

#include <memory>

#include "app/command_line.h"
#include "app/simulation_window.h"

namespace quovel {

class TSimulationApp {
public:
    // Qt takes its own options out of argc and argv; the rest were read into request (its
    // language, else the session's, is installed).
    TSimulationApp(const char* name, int& argc, char** argv, StartRequest request);

    // Shows the main window, opens the requested case file, and runs until it closes; the exit
    // status.
    int run();

private:
    void createMainWindow();

    QApplication application_;
    Language language_ = Language::Japanese;  // from --lang or the session
    std::optional<std::string> caseFile_;
    std::unique_ptr<TSimulationWindow> mainWindow_;
};

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis benchmarks run offscreen on a screen the size of a common desktop, 1920 by 1080
// at 96 dpi, unless QT_QPA_PLATFORM says otherwise: on the offscreen platform's own 800 by 800
// screen the comparison window scrolls, and what is scrolled away is never painted.

#include <QTemporaryFile>
#include <QtGlobal>

namespace quovel::bench {

// Call before the application is made; the screen's description lasts as long as the process,
// and processes it starts inherit the platform.
inline void useDesktopScreen() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    static QTemporaryFile description;
    if (!description.open()) qFatal("cannot describe the benchmark's screen: %s", qPrintable(description.errorString()));
    description.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    description.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + description.fileName().toLocal8Bit());
}

}  // namespace quovel::bench

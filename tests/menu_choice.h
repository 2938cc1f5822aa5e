// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window's menu as a test chooses from it, and the analysis windows that opens, found
// among the window's children by their object names.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QtTest>

#include "analysis/comparison_window.h"
#include "analysis/whatif_window.h"
#include "resources/menu.h"

namespace quovel::testing {

inline void choose(QMainWindow& window, Command command) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (!action->menu() && action->data().toInt() == static_cast<int>(command)) {
            action->trigger();
            return;
        }
    }
    QFAIL("no menu item for the command");
}

inline ComparisonWindow* comparisonWindowOf(const QMainWindow& window) {
    return window.findChild<ComparisonWindow*>(QStringLiteral("comparison"));
}

inline WhatIfWindow* whatIfWindowOf(const QMainWindow& window) {
    return window.findChild<WhatIfWindow*>(QStringLiteral("whatIf"));
}

}  // namespace quovel::testing

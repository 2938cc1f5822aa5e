// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis windows a main window's menu opens, found among the window's children by their
// object names.

#include <QMainWindow>

#include "analysis/comparison_window.h"
#include "analysis/whatif_window.h"
#include "main_window.h"

namespace quovel::testing {

inline ComparisonWindow* comparisonWindowOf(const QMainWindow& window) {
    return window.findChild<ComparisonWindow*>(QStringLiteral("comparison"));
}

inline WhatIfWindow* whatIfWindowOf(const QMainWindow& window) {
    return window.findChild<WhatIfWindow*>(QStringLiteral("whatIf"));
}

}  // namespace quovel::testing

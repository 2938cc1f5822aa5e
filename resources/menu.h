// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's menu bar, as data.

#include <array>
#include <span>
#include <string_view>

namespace quovel {

enum class Command : int {
    NewCase = 24329,
    OpenCase = 24330,
    SaveCase = 24333,
    SaveCaseAs = 24334,
    Exit = 24340,
    EditPreconditions = 201,
    ShowResults = 202,
    ShowAbout = 203,
    ShowGraph = 204,
    // The analysis menu, beyond the classic five.
    ShowComparison = 301,
    ShowWhatIf = 302,
    PrintReport = 303,
    SaveReportPdf = 304,
};

struct MenuItem {
    std::string_view text;  // UTF-8, "&" before the mnemonic; empty for a separator
    Command command;
    bool separator = false;
};

struct MenuPopup {
    std::string_view text;
    std::span<const MenuItem> items;
    bool atRightEnd = false;  // the help pop-up
};

// Menu 200, pop-ups in menu-bar order: the classic five with the analysis menu before help.
std::span<const MenuPopup> mainMenu();

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every user-visible text of the Qt-free tables (the menu, the dialog templates, the input
// checks' messages, the captions' words) with the context it is translated in. The tables
// hold no Qt, so lupdate cannot find these texts there: translations/ writes them out for it,
// and a test checks that each has an English translation.

#include <string>
#include <vector>

namespace quovel {

struct TableText {
    std::string context;
    std::string source;  // UTF-8, as the table holds it
};

// Texts of ASCII only are English already and are left out, as are icon names.
std::vector<TableText> tableTexts();

}  // namespace quovel

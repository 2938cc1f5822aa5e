// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's two languages, and a text in both: the engine writes each text it makes as a
// Message, and the windows, the painted labels and quovel-calc pick one half by the session's
// Language.

#include <string>

namespace quovel {

enum class Language { Japanese, English };

// Every text the user may see, in both languages.
struct Message {
    std::string ja;
    std::string en;
    bool operator==(const Message&) const = default;
};

}  // namespace quovel

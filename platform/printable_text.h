// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 as the programs meet it: arguments and input lines are bytes that may not be UTF-8,
// and whatever they print of them must neither lie about them nor drive the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace quovel {

// The length of the well-formed UTF-8 character that text begins with, 0 if it begins with
// none (an empty text, a stray or missing continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF).
std::size_t utf8CharLength(std::string_view text);

bool isUtf8(std::string_view text);

// The text as a message may quote it: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 become \xNN, one per byte, so the bytes can still be told apart; the rest is kept.
std::string printable(std::string_view bytes);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 932 <-> UTF-8 at the edge of the program: edit fields, captions, message boxes,
// drawing and the terminal. The only file that knows how the conversion is done.

#include <optional>
#include <string>
#include <string_view>

namespace quovel {

// No value when the text holds a character that code page 932 cannot encode, or is not UTF-8.
std::optional<std::string> encodeCp932(std::string_view utf8);

// Bytes that are not code page 932 come out as U+FFFD, one per byte.
std::string decodeCp932(std::string_view cp932);

}  // namespace quovel

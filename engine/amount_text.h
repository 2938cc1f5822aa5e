// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed 8-byte text field: at most 7 bytes of code page 932 and a terminating zero.

#include <array>
#include <cstddef>
#include <string_view>

namespace quovel {

inline constexpr std::size_t kFieldBytes = 8;
inline constexpr std::size_t kMaxTextBytes = kFieldBytes - 1;

using FieldText = std::array<char, kFieldBytes>;

// The text up to the first zero byte (never past the field).
std::string_view textOf(const FieldText& field);

// Stores text, cut at a character boundary to at most 7 bytes, and zero-fills the rest.
void assignText(FieldText& field, std::string_view text);

// True when byte b opens a double-byte character of code page 932.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The longest prefix of text of at most maxBytes bytes that does not split a double-byte
// character. A lead byte with nothing after it counts as one byte.
std::string_view cp932Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace quovel

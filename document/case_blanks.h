// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blanks between a case file's tokens: a zero byte, a space, and tab to carriage return.

namespace quovel {

// Bitwise rather than short-circuit, so that a loop over many bytes becomes vector code.
constexpr bool isCaseFileBlank(unsigned char b) {
    return static_cast<bool>((b == 0) | (b == ' ') | (static_cast<unsigned char>(b - '\t') <= '\r' - '\t'));
}

}  // namespace quovel

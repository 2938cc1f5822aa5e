// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printable_text.h"

namespace quovel {

namespace {

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The code point of a character that utf8CharLength has found well formed.
char32_t codePoint(std::string_view text, std::size_t length) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    switch (length) {
        case 1: return b(0);
        case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
        case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

void appendHexByte(std::string& out, unsigned char b) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
}

}  // namespace

std::size_t utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    // The range the second byte must lie in rules out overlong forms, surrogates and code
    // points past U+10FFFF (the table of well-formed sequences in the Unicode standard).
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) return 0;
    }
    return length;
}

bool isUtf8(std::string_view text) {
    for (std::size_t n; !text.empty(); text.remove_prefix(n)) {
        if ((n = utf8CharLength(text)) == 0) return false;
    }
    return true;
}

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t n = utf8CharLength(bytes);
        const std::size_t take = n == 0 ? 1 : n;
        if (n == 0 || isControl(codePoint(bytes, n))) {
            for (std::size_t i = 0; i < take; ++i) appendHexByte(out, static_cast<unsigned char>(bytes[i]));
        } else {
            out += bytes.substr(0, take);
        }
        bytes.remove_prefix(take);
    }
    return out;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/calc_texts.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/printable_text.h"

namespace quovel {

namespace {

// ASCII is the same in UTF-8 and code page 932; most texts are plain digits, so skip iconv.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string refusal(std::size_t index, std::string_view text) {
    const std::string name = "text " + std::to_string(index + 1);
    if (text.find('\0') != std::string_view::npos) return name + " holds a zero byte";
    if (!isUtf8(text)) return name + " is not valid UTF-8";
    return name + " (\"" + printable(text) + "\") holds a character that code page 932 cannot encode";
}

}  // namespace

std::optional<std::string> textsToPreconditions(std::span<const std::string_view> utf8,
                                                Preconditions& out) {
    out = Preconditions{};
    Preconditions texts;
    for (std::size_t i = 0; i < utf8.size() && i < Preconditions::kFieldCount; ++i) {
        const std::string_view text = utf8[i];
        std::optional<std::string> bytes;
        if (isAscii(text)) {
            bytes.emplace(text);
        } else {
            bytes = encodeCp932(text);
        }
        if (!bytes || bytes->find('\0') != std::string::npos) return refusal(i, text);
        if (bytes->size() > kMaxTextBytes) {
            return "text " + std::to_string(i + 1) + " (\"" + printable(text) + "\") is " +
                   std::to_string(bytes->size()) + " bytes in code page 932; at most " +
                   std::to_string(kMaxTextBytes) + " fit (a full-width character takes 2)";
        }
        assignText(texts.field(static_cast<int>(i)), *bytes);
    }
    out = texts;
    return std::nullopt;
}

std::string fieldToUtf8(const FieldText& field) {
    const std::string_view text = textOf(field);
    return isAscii(text) ? std::string(text) : decodeCp932(text);
}

}  // namespace quovel

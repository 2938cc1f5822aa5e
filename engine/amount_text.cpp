// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/amount_text.h"

#include <algorithm>
#include <cstring>

namespace quovel {

std::string_view textOf(const FieldText& field) {
    const auto end = std::find(field.begin(), field.end(), '\0');
    return {field.data(), static_cast<std::size_t>(end - field.begin())};
}

void assignText(FieldText& field, std::string_view text) {
    const std::string_view kept = cp932Prefix(text, kMaxTextBytes);
    field.fill('\0');
    std::memcpy(field.data(), kept.data(), kept.size());
}

std::string_view cp932Prefix(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width =
            isCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + width > maxBytes) break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <limits>

#include "engine/simulation.h"

namespace quovel {

namespace {

constexpr FieldText Preconditions::*kFields[Preconditions::kFieldCount] = {
    &Preconditions::totalIncome,     &Preconditions::transferRevenue,
    &Preconditions::acquisitionCost, &Preconditions::transferExpenses,
    &Preconditions::replacementPrice,
};

constexpr std::string_view kFieldNames[Preconditions::kFieldCount] = {
    "総所得金額", "譲渡収入", "取得費", "譲渡費用", "買換資産取得価額",
};

constexpr std::string_view kErrorCaption = "入力エラー";
constexpr std::string_view kIncompleteText = "全ての項目を入力してください";

constexpr bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

FieldText& Preconditions::field(int index) { return this->*kFields[index]; }
const FieldText& Preconditions::field(int index) const { return this->*kFields[index]; }

std::string_view fieldName(int index) { return kFieldNames[index]; }

std::int32_t parseAmount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // The magnitude saturates at 2^31, so that -2^31 is still reachable with a sign.
    constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, kLimit - 1));
}

std::optional<InputError> validatePreconditions(const Preconditions& texts) {
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        if (texts.field(i)[0] == '\0') {
            return InputError{std::string(kIncompleteText), std::string(kErrorCaption)};
        }
    }
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const std::int32_t value = parseAmount(texts.field(i));
        if (value < 0 || value > kMaxAmount) {
            return InputError{std::string(kFieldNames[i]), std::string(kErrorCaption)};
        }
    }
    return std::nullopt;
}

}  // namespace quovel

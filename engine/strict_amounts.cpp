// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/strict_amounts.h"

#include <array>
#include <string>

namespace quovel {

namespace {

struct TextField {
    std::string_view key, ja, en;
    Yen SaleAmounts::*member;
};

constexpr std::array<TextField, Preconditions::kFieldCount> kFields = {{
    {"totalIncome", "総所得金額", "the total income", &SaleAmounts::totalIncome},
    {"revenue", "譲渡収入", "the revenue", &SaleAmounts::revenue},
    {"acquisitionCost", "取得費", "the acquisition cost", &SaleAmounts::acquisitionCost},
    {"expenses", "譲渡費用", "the expenses", &SaleAmounts::expenses},
    {"replacementPrice", "買換資産取得価額", "the replacement price", &SaleAmounts::replacementPrice},
}};

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::optional<long long> plainNumber(std::string_view t) {
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    if (t.empty()) return 0;
    const bool negative = t.front() == '-';
    if (negative) t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    long long value = 0;
    for (char c : t) {
        if (!digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');  // at most 7 bytes
    }
    return negative ? -value : value;
}

bool printableAscii(std::string_view t) {
    for (char c : t) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

}  // namespace

std::variant<SaleAmounts, SaleError> strictAmountsOf(const Preconditions& texts) {
    SaleAmounts out;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const std::string_view text = textOf(texts.field(i));
        const TextField& f = kFields[std::size_t(i)];
        if (const auto n = plainNumber(text)) {
            out.*f.member = Yen(*n) * 1000;
            continue;
        }
        // A CP932 text could not be quoted in UTF-8 here; its field names it.
        const bool quote = printableAscii(text);
        const std::string ja = std::string(f.ja) + (quote ? "「" + std::string(text) + "」" : "") +
                               "は半角数字だけの整数（千円）で入力してください（カンマ・空白・文字・全角数字は使えません）";
        const std::string en = std::string(f.en) + (quote ? " \"" + std::string(text) + "\"" : "") +
                               " is not a plain whole number of thousand yen (no commas, blanks, letters or "
                               "full-width digits)";
        return SaleError{f.key, {ja, en}};
    }
    return out;
}

std::variant<SaleAmounts, SaleError> amountsUnder(RuleSetId rules, const Preconditions& texts) {
    if (rules == RuleSetId::Original) return amountsOf(texts);
    return strictAmountsOf(texts);
}

}  // namespace quovel

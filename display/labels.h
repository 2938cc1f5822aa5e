// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts that the painters draw, in the code page 932 bytes they pass to the device
// context. Each is written out byte by byte; the comment gives its characters. The English
// set keeps every label's byte count, so each covers the same cells as its Japanese one.

#include <array>
#include <string_view>

#include "engine/message.h"

namespace quovel {

// Labels 0-10 are the column headings (two lines for the short-term column, three for the
// others); 11-15 are the row labels, in row order.
inline constexpr std::array<std::string_view, 16> kTableLabels = {
    "\x92\x5A\x8A\xFA\x8F\xF7\x93\x6E",                  // 短期譲渡
    "\x82\x54\x94\x4E\x88\xC8\x89\xBA",                  // ５年以下
    "\x92\xB7\x8A\xFA\x8F\xF7\x93\x6E",                  // 長期譲渡
    "\x82\x54\x20\x94\x4E\x20\x92\xB4",                  // ５ 年 超
    "\x31\x30\x94\x4E\x88\xC8\x89\xBA",                  // 10年以下
    "\x8C\x79\x8C\xB8\x90\xC5\x97\xA6",                  // 軽減税率
    "\x92\xB7\x8A\xFA\x8F\xF7\x93\x6E",                  // 長期譲渡
    "\x31\x30\x20\x94\x4E\x20\x92\xB4",                  // 10 年 超
    "\x94\x83\x8A\xB7\x93\x4B\x97\x70",                  // 買換適用
    "\x92\xB7\x8A\xFA\x8F\xF7\x93\x6E",                  // 長期譲渡
    "\x31\x30\x20\x94\x4E\x20\x92\xB4",                  // 10 年 超
    "\x8F\xF7\x93\x6E\x8F\x8A\x93\xBE\x8B\xE0\x8A\x7A",  // 譲渡所得金額
    "\x8F\xF7\x93\x6E\x8E\xFB\x93\xFC",                  // 譲渡収入
    "\x8F\xF7\x93\x6E\x94\xEF\x97\x70",                  // 譲渡費用
    "\x8F\xF7\x93\x6E\x90\xC5\x8A\x7A",                  // 譲渡税額
    "\x90\xC5\x88\xF8\x8C\xE3\x8E\xE8\x8E\xE6\x8A\x7A",  // 税引後手取額
};

inline constexpr std::string_view kUnitLabel = "\x92\x50\x88\xCA\x81\x46\x90\xE7\x89\x7E";  // 単位：千円

// Under the revenue bar and under the four tax bars.
inline constexpr std::string_view kRevenueCaption = "\x8F\xF7\x93\x6E\x8E\xFB\x93\xFC";  // 譲渡収入
inline constexpr std::string_view kTaxCaption = "\x8F\xF7\x93\x6E\x90\xC5\x8A\x7A";      // 譲渡税額

// One short name per scenario, under its tax bar.
inline constexpr std::array<std::string_view, 4> kScenarioShortNames = {
    "\x92\x5A\x8A\xFA",  // 短期
    "\x92\xB7\x8A\xFA",  // 長期
    "\x8C\x79\x8C\xB8",  // 軽減
    "\x94\x83\x8A\xB7",  // 買換
};

struct PainterLabels {
    std::array<std::string_view, 16> table;  // as kTableLabels
    std::string_view unit;
    std::string_view revenueCaption;
    std::string_view taxCaption;
    std::array<std::string_view, 4> scenarioShortNames;
};

inline constexpr PainterLabels kJapaneseLabels{kTableLabels, kUnitLabel, kRevenueCaption, kTaxCaption,
                                               kScenarioShortNames};

// Half-width letters, padded with blanks to the Japanese byte counts.
inline constexpr PainterLabels kEnglishLabels{
    {
        "Short   ", "<=5 yrs ",                // short-term, 5 years or less
        "Long    ", "> 5 yrs ", "<=10 yrs",    // long-term, over 5 and up to 10 years
        "Reduced ", "Long    ", ">10 yrs ",    // the reduced rate, long-term over 10 years
        "Replace ", "Long    ", ">10 yrs ",    // the replacement provision, over 10 years
        "Taxable gain", "Revenue ", "Expenses", "Tax     ", "Net proceeds",
    },
    "x1,000 yen",
    "Revenue ",
    "  Taxes ",
    {"Shrt", "Long", "Redu", "Repl"},
};

constexpr const PainterLabels& painterLabels(Language language) {
    return language == Language::English ? kEnglishLabels : kJapaneseLabels;
}

constexpr bool sameWidths(const PainterLabels& a, const PainterLabels& b) {
    for (std::size_t i = 0; i < a.table.size(); ++i)
        if (a.table[i].size() != b.table[i].size()) return false;
    for (std::size_t i = 0; i < a.scenarioShortNames.size(); ++i)
        if (a.scenarioShortNames[i].size() != b.scenarioShortNames[i].size()) return false;
    return a.unit.size() == b.unit.size() && a.revenueCaption.size() == b.revenueCaption.size() &&
           a.taxCaption.size() == b.taxCaption.size();
}
static_assert(sameWidths(kEnglishLabels, kJapaneseLabels), "an English label must cover its Japanese one's cells");

}  // namespace quovel

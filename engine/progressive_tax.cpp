// SPDX-License-Identifier: GPL-3.0-or-later
// 所得税法89条1項 as dated tables: each band's upper end and its rate.

#include "engine/progressive_tax.h"

#include <span>

#include "engine/rule_tables.h"
#include "engine/sale_parts.h"

namespace quovel {

using namespace sale;

namespace {

struct Band {
    Yen upTo;  // 0: no upper end
    Decimal rate;
};

struct RateTable {
    Date from;
    std::span<const Band> bands;
    std::string_view source;
};

constexpr Band kFrom2007[] = {
    {1'950'000, dec("0.05")}, {3'300'000, dec("0.10")},  {6'950'000, dec("0.20")},
    {9'000'000, dec("0.23")}, {18'000'000, dec("0.33")}, {0, dec("0.40")},
};
// From 2015 a band of 45 % above 40,000 thousand yen.
constexpr Band kFrom2015[] = {
    {1'950'000, dec("0.05")},  {3'300'000, dec("0.10")},  {6'950'000, dec("0.20")}, {9'000'000, dec("0.23")},
    {18'000'000, dec("0.33")}, {40'000'000, dec("0.40")}, {0, dec("0.45")},
};

constexpr RateTable kTables[] = {
    {on(2007, 1, 1), kFrom2007, "所得税法89条1項（平成18年改正）、タックスアンサーNo.2260 所得税の税率"},
    {on(2015, 1, 1), kFrom2015, "所得税法89条1項（平成25年改正、平成27年分以後）、タックスアンサーNo.2260 所得税の税率"},
};

}  // namespace

std::optional<Yen> progressiveIncomeTax(Yen taxableIncome, Date day) {
    const RateTable* table = nullptr;
    for (const RateTable& t : kTables) {
        if (t.from <= day) table = &t;
    }
    if (!table) return std::nullopt;
    const Yen income = cutDown(std::max<Yen>(0, taxableIncome), 1000);
    Yen tax = 0, below = 0;
    for (const Band& b : table->bands) {
        const Yen top = b.upTo == 0 ? income : std::min(income, b.upTo);
        if (top > below) tax += times(top - below, b.rate);
        if (b.upTo == 0 || income <= b.upTo) break;
        below = b.upTo;
    }
    return tax;
}

}  // namespace quovel

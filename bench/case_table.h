// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A varied, reproducible table of cases: mostly what the dialog accepts, and the odd texts,
// losses, zero revenues and huge figures that case files can bring.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "platform/cp932.h"

namespace quovel::bench {

using CaseTexts = std::array<std::string, 5>;  // UTF-8, field order

inline std::vector<CaseTexts> caseTable(std::size_t count) {
    std::mt19937 random(20240601);
    const auto between = [&random](std::int64_t low, std::int64_t high) {
        return std::to_string(std::uniform_int_distribution<std::int64_t>(low, high)(random));
    };
    std::vector<CaseTexts> table;
    table.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t revenue = std::uniform_int_distribution<std::int64_t>(1'000, 500'000)(random);
        const std::string r = std::to_string(revenue);
        switch (i % 16) {
            case 10: table.push_back({between(0, 30'000), "0", between(0, 9'000), between(0, 900), "0"}); break;
            case 11:  // a loss: cost and expenses eat the revenue
                table.push_back({between(0, 30'000), r, between(revenue * 9 / 10, revenue), between(0, revenue / 10), "0"});
                break;
            case 12: table.push_back({"", r, "", between(0, 99), ""}); break;
            case 13: table.push_back({" 12", "12abc", "abc", "+7", "１２３"}); break;
            case 14: table.push_back({"-999999", r, "-5", "-0", between(0, 9'999'999)}); break;
            case 15:  // revenue 1 against huge costs: cells in exponent form
                table.push_back({"0", "1", between(1'000'000, 9'999'999), between(1'000'000, 9'999'999), "9999999"});
                break;
            default:
                table.push_back({between(0, 30'000), r, between(0, revenue), between(0, revenue / 10),
                                 between(0, 2 * revenue)});
        }
    }
    return table;
}

// The same cases as the program holds them, in code page 932.
inline std::vector<Preconditions> preconditionsTable(std::size_t count) {
    std::vector<Preconditions> table;
    for (const auto& texts : caseTable(count)) {
        Preconditions& p = table.emplace_back();
        for (int i = 0; i < Preconditions::kFieldCount; ++i) {
            assignText(p.field(i), encodeCp932(texts[static_cast<std::size_t>(i)]).value_or(""));
        }
    }
    return table;
}

}  // namespace quovel::bench

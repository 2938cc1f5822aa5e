// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables behind ruleSets(); each lives in its own file.

#include "engine/rule_set.h"

namespace quovel {

const RuleSet& originalRules();
const RuleSet& currentRules();

consteval Date on(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}
consteval Decimal dec(std::string_view text) { return Decimal::parse(text); }

}  // namespace quovel

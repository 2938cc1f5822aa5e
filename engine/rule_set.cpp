// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_set.h"

#include "engine/rule_tables.h"

#include <cstdlib>

namespace quovel {

const RuleEntry* RuleSet::find(std::string_view name, Date day) const {
    const RuleEntry* found = nullptr;
    for (const RuleEntry& e : entries) {
        if (e.name == name && e.inForce(day) && (found == nullptr || found->appliesFrom < e.appliesFrom))
            found = &e;
    }
    return found;
}

std::optional<Date> RuleSet::endedBefore(std::string_view name, Date day) const {
    if (find(name, day)) return std::nullopt;
    std::optional<Date> end;
    for (const RuleEntry& e : entries) {
        if (e.name == name && e.until && *e.until < day && (!end || *end < *e.until)) end = e.until;
    }
    return end;
}

std::string decimalText(Decimal d) {
    std::string digits = std::to_string(d.units < 0 ? -d.units : d.units);
    if (d.scale > 0) {
        if (int(digits.size()) <= d.scale) digits.insert(0, std::size_t(d.scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - std::size_t(d.scale), 1, '.');
    }
    return d.units < 0 ? '-' + digits : digits;
}

std::span<const RuleSet* const> ruleSets() {
    // Made on first use: the tables are other files' constants.
    static const RuleSet* const registry[] = {
        &originalRules(),
        &currentRules(),
    };
    return registry;
}

const RuleSet& ruleSet(RuleSetId id) {
    for (const RuleSet* set : ruleSets()) {
        if (set->id == id) return *set;
    }
    std::abort();  // every RuleSetId has its line in the registry (RuleSets tests)
}

std::optional<RuleSetId> parseRuleSetId(std::string_view key) {
    for (const RuleSet* set : ruleSets()) {
        if (set->key == key || (!set->alias.empty() && set->alias == key)) return set->id;
    }
    return std::nullopt;
}

}  // namespace quovel

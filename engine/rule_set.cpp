// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_set.h"

#include "engine/rule_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace quovel {

namespace {

const RuleEntry* findIn(std::span<const RuleEntry> entries, std::string_view name, Date day) {
    const RuleEntry* found = nullptr;
    for (const RuleEntry& e : entries) {
        if (e.name == name && e.inForce(day) && (found == nullptr || found->appliesFrom < e.appliesFrom)) found = &e;
    }
    return found;
}

bool registered(const RuleSet* set) {
    const auto sets = ruleSets();
    return std::find(sets.begin(), sets.end(), set) != sets.end();
}

// The entries found lately, per thread: a sweep or a batch asks for the same few entries on
// the same day for every sale, so each is looked up once per run. Only for the registered sets,
// which live as long as the program (a test's own table may come and go at one address).
struct Found {
    const RuleSet* set = nullptr;
    Date day{};
    std::string name;
    const RuleEntry* entry = nullptr;
};

}  // namespace

const RuleEntry* RuleSet::find(std::string_view name, Date day) const {
    if (!registered(this)) return findIn(entries, name, day);
    thread_local std::array<Found, 64> found;
    // Placed by where the name lies (a literal mostly, the same every call) rather than by a
    // hash of its bytes, which would cost more than the compare; four places to look in, so
    // that two names of one place do not take turns.
    const std::size_t home = (reinterpret_cast<std::uintptr_t>(name.data()) >> 3) ^ name.size();
    Found* free = nullptr;
    for (std::size_t i = 0; i < 4; ++i) {
        Found& slot = found[(home + i) % found.size()];
        if (slot.set == this && slot.day == day && slot.name == name) return slot.entry;
        if (!free && !slot.set) free = &slot;
    }
    Found& slot = free ? *free : found[home % found.size()];
    slot.entry = findIn(entries, name, day);
    slot.set = this;
    slot.day = day;
    slot.name = name;
    return slot.entry;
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

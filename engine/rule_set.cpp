// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_set.h"

#include "engine/rule_tables.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quovel {

namespace {

// The entries of one name, in table order.
using Entries = std::span<const RuleEntry* const>;

// Each registered set's entries sorted by name (table order kept within a name), made once: a
// sweep or a batch finds a few entries for every sale.
struct NameIndex {
    const RuleSet* set;
    std::vector<const RuleEntry*> byName;
};

const std::vector<NameIndex>& nameIndexes() {
    static const std::vector<NameIndex> indexes = [] {
        std::vector<NameIndex> out;
        for (const RuleSet* set : ruleSets()) {
            NameIndex& index = out.emplace_back(NameIndex{set, {}});
            for (const RuleEntry& e : set->entries) index.byName.push_back(&e);
            std::stable_sort(index.byName.begin(), index.byName.end(),
                             [](const RuleEntry* a, const RuleEntry* b) { return a->name < b->name; });
        }
        return out;
    }();
    return indexes;
}

// The entries named so, or none when the set is not a registered one (a test's own table).
std::optional<Entries> indexed(const RuleSet& set, std::string_view name) {
    for (const NameIndex& index : nameIndexes()) {
        if (index.set != &set) continue;
        const auto first = std::lower_bound(index.byName.begin(), index.byName.end(), name,
                                            [](const RuleEntry* e, std::string_view n) { return e->name < n; });
        const auto last = std::upper_bound(first, index.byName.end(), name,
                                           [](std::string_view n, const RuleEntry* e) { return n < e->name; });
        return Entries(std::to_address(first), static_cast<std::size_t>(last - first));
    }
    return std::nullopt;
}

// Calls f with each entry of that name, in table order.
template <class F>
void forEachNamed(const RuleSet& set, std::string_view name, F f) {
    if (const auto entries = indexed(set, name)) {
        for (const RuleEntry* e : *entries) f(*e);
        return;
    }
    for (const RuleEntry& e : set.entries) {
        if (e.name == name) f(e);
    }
}

}  // namespace

const RuleEntry* RuleSet::find(std::string_view name, Date day) const {
    const RuleEntry* found = nullptr;
    forEachNamed(*this, name, [&](const RuleEntry& e) {
        if (e.inForce(day) && (found == nullptr || found->appliesFrom < e.appliesFrom)) found = &e;
    });
    return found;
}

std::optional<Date> RuleSet::endedBefore(std::string_view name, Date day) const {
    if (find(name, day)) return std::nullopt;
    std::optional<Date> end;
    forEachNamed(*this, name, [&](const RuleEntry& e) {
        if (e.until && *e.until < day && (!end || *end < *e.until)) end = e.until;
    });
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

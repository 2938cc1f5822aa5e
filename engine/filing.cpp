// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/filing.h"

#include "engine/rule_tables.h"

namespace quovel {

namespace {

struct DeadlineRule {
    Date from;  // for sales in this year and later
    unsigned month, day;
    std::string_view source;
};

// 15 March never falls on a national holiday, so only the weekend moves it.
constexpr DeadlineRule kDeadlines[] = {
    {on(1989, 1, 1), 3, 15, "所得税法120条1項（2月16日から3月15日まで）、国税通則法10条2項、同法施行令2条2項（土曜日）"},
};

}  // namespace

std::optional<Date> filingDeadline(Date sold) {
    const DeadlineRule* rule = nullptr;
    for (const DeadlineRule& r : kDeadlines) {
        if (r.from <= sold) rule = &r;
    }
    if (!rule) return std::nullopt;
    const Date nominal{sold.year() + std::chrono::years(1), std::chrono::month(rule->month), std::chrono::day(rule->day)};
    std::chrono::sys_days day(nominal);
    const std::chrono::weekday w(day);
    if (w == std::chrono::Saturday) day += std::chrono::days(2);
    if (w == std::chrono::Sunday) day += std::chrono::days(1);
    return Date(day);
}

Filing filingFor(const SaleResult& r, std::optional<Date> sold) {
    Filing f;
    if (const auto best = bestRegime(r)) {
        const RegimeResult& x = r.regime(*best);
        f.required = x.tax > 0 || x.specialDeduction > 0 || (*best == Scenario::ReducedRate && x.taxableGain > 0) ||
                     (x.deferral && x.deferral->deferredGain > 0);
    } else {
        f.required = r.regime(Scenario::ShortTerm).gain > 0;
    }
    if (r.loss && r.loss->provision) f.required = true;
    if (sold) f.deadline = filingDeadline(*sold);
    return f;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
// Holding and living periods; the holding is counted at 1 January of the year of sale.

#include "engine/sale_parts.h"

namespace quovel::sale {

namespace {

Date january1(std::chrono::year y) { return Date{y, std::chrono::January, std::chrono::day(1)}; }

}  // namespace

int fullYears(Date from, Date to) {
    if (to < from) return 0;
    int n = int(to.year()) - int(from.year());
    if (addYears(from, n) > to) --n;
    return n;
}

HoldingPeriod holdingPeriod(Date acquired, Date sold) {
    HoldingPeriod h;
    h.january1 = january1(sold.year());
    // From the day after acquisition to 1 January, both counted: as many days as between them.
    if (acquired < h.january1) {
        h.years = fullYears(acquired, h.january1);
        h.days = int((std::chrono::sys_days(h.january1) - std::chrono::sys_days(addYears(acquired, h.years))).count());
    }
    return h;
}

Date firstJanuaryHeldOver(Date acquired, int years) {
    return january1(addYears(acquired, years).year() + std::chrono::years(1));
}

}  // namespace quovel::sale

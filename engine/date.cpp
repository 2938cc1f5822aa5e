// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/date.h"

#include <algorithm>
#include <cstdio>

namespace quovel {

namespace {

// Digits only; no sign, no blank.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<Date> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = digits(text.substr(0, 4));
    const auto m = digits(text.substr(5, 2));
    const auto d = digits(text.substr(8, 2));
    if (!y || !m || !d || *y < 1000) return std::nullopt;
    const Date date{std::chrono::year(*y), std::chrono::month(unsigned(*m)), std::chrono::day(unsigned(*d))};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string isoText(Date d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return buffer;
}

std::string japaneseDateText(Date d) {
    return std::to_string(int(d.year())) + "年" + std::to_string(unsigned(d.month())) + "月" +
           std::to_string(unsigned(d.day())) + "日";
}

Date addYears(Date d, int years) {
    const Date moved = d + std::chrono::years(years);
    return moved.ok() ? moved : Date(std::chrono::sys_days(moved));
}

Date addMonths(Date d, int months) {
    const std::chrono::year_month ym = std::chrono::year_month(d.year(), d.month()) + std::chrono::months(months);
    const std::chrono::day last = std::chrono::year_month_day_last(ym.year(), std::chrono::month_day_last(ym.month())).day();
    return Date{ym.year(), ym.month(), std::min(d.day(), last)};
}

Date december31(std::chrono::year y) { return Date{y, std::chrono::December, std::chrono::day(31)}; }

int fullMonthsBetween(Date from, Date to) {
    int months = (int(to.year()) - int(from.year())) * 12 + (int(unsigned(to.month())) - int(unsigned(from.month())));
    const bool monthEnd = to.day() == std::chrono::year_month_day_last(to.year(), std::chrono::month_day_last(to.month())).day();
    if (to.day() < from.day() && !monthEnd) --months;
    return months;
}

}  // namespace quovel

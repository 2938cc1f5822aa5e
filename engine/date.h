// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calendar date without a clock or time zone, and the ISO form the user types.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quovel {

using Date = std::chrono::year_month_day;

// "YYYY-MM-DD" exactly, years 1000 to 9999; an impossible day (2026-02-30) gives no value.
std::optional<Date> parseIsoDate(std::string_view text);

std::string isoText(Date d);                   // 2027-01-01
std::string japaneseDateText(Date d);          // 2027年1月1日

// The same day n years on; 29 February falls on 1 March in a common year.
Date addYears(Date d, int years);

// The same day n months on, or the last day of a shorter month (2023-05-31 + 9 = 2024-02-29).
Date addMonths(Date d, int months);

// 31 December of the year.
Date december31(std::chrono::year y);

// Whole months from `from` to `to` (to >= from); the month is full on the same day of the
// month, or on the last day of a shorter month.
int fullMonthsBetween(Date from, Date to);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the current-law tests share: a date from its ISO text and a sale that must compute.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <variant>

#include "engine/home_loan_credit.h"
#include "engine/sale_tax.h"

namespace quovel {

// A failed comparison says the figure: 1234567 (and finer).
inline void PrintTo(const Exact& e, std::ostream* os) { *os << e.units << (e.finer ? " and finer" : ""); }

}  // namespace quovel

namespace quovel::testing {

inline Date date(const char* iso) {
    const auto d = parseIsoDate(iso);
    EXPECT_TRUE(d.has_value()) << iso;
    return d.value_or(Date{});
}

// The day these tests ask their questions on, unless one says another: an undated sale is a
// sale on it.
inline constexpr Date kAskedOn{std::chrono::year(2026), std::chrono::month(1), std::chrono::day(1)};

inline SaleDetails asked(SaleDetails d) {
    if (!d.askedOn.ok()) d.askedOn = kAskedOn;
    return d;
}

// An amount as the tests write it: whole thousands of yen, or yen through yen(). A double is
// refused: a binary fraction is no amount.
struct Thousands {
    Yen yen = 0;
    template <std::integral I>
    constexpr Thousands(I thousands) : yen(Yen(thousands) * 1000) {}
    Thousands(double) = delete;
    static constexpr Thousands ofYen(Yen y) {
        Thousands t(0);
        t.yen = y;
        return t;
    }
};
constexpr Thousands yen(Yen y) { return Thousands::ofYen(y); }

// A figure of the details from whole thousands of yen, or from an amount.
constexpr Exact thousands(std::int64_t n) { return Exact{n * 1000}; }
constexpr Exact exact(Thousands t) { return Exact{t.yen}; }

// A refusal fails the test where it is asked for and gives an empty result.
inline SaleResult sale(const SaleAmounts& a, const SaleDetails& d = {}) {
    const SaleOutcome out = computeSale(RuleSetId::Current, a, asked(d));
    if (const auto* e = std::get_if<SaleError>(&out)) {
        ADD_FAILURE() << e->message.en;
        return {};
    }
    return std::get<SaleResult>(out);
}

// A new certified home moved into on 2025-12-20 with a loan of 39,000 thousand at 0 % over 39
// years repaid in equal principal, and 300 thousand of income tax a year.
inline NewHome december2025() {
    NewHome h;
    h.movedIn = date("2025-12-20");
    h.homeClass = HomeClass::Certified;
    h.loanAmount = thousands(39'000);
    h.loanRate = 0;
    h.loanYears = 39;
    h.repayment = Repayment::EqualPrincipal;
    h.incomeTax = {thousands(300)};
    return h;
}

}  // namespace quovel::testing

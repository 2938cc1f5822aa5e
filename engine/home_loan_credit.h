// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The new home's housing-loan credit (住宅借入金等特別控除, 措置法41条): its limits and terms by
// the year of moving in as dated data, the loan's year-end balances and the credit's schedule,
// taken from income tax first and then from resident tax.

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/sale_tax.h"

namespace quovel {

// The home's energy class: 認定住宅 (long-life or low-carbon), ZEH水準, 省エネ基準適合, その他.
enum class HomeClass { Certified, Zeh, Energy, Other };
std::optional<HomeClass> parseHomeClass(std::string_view key);  // certified|zeh|energy|other
std::string_view homeClassKey(HomeClass c);
Message homeClassName(HomeClass c);

// How the loan is repaid, monthly: equal payments (元利均等) or equal principal (元金均等).
enum class Repayment { EqualPayments, EqualPrincipal };
std::optional<Repayment> parseRepayment(std::string_view key);  // equal|principal
std::string_view repaymentKey(Repayment r);

// The amounts written in thousands of yen, held in yen as written (Exact); the floor area in
// hundredths of a square metre.
struct NewHome {
    Date movedIn{};
    HomeClass homeClass = HomeClass::Other;
    bool existing = false;         // 既存住宅 (bought used); otherwise new or bought from a reseller
    bool family = false;           // 子育て・若者夫婦世帯 (特例対象個人)
    std::optional<Exact> floorArea{};  // hundredths of a square metre; unchecked when unset
    // The loan, from which the year-end balances follow; or the balances typed, one per year
    // from the year of moving in.
    std::optional<Exact> loanAmount{};
    std::optional<double> loanRate{};    // percent a year, the double nearest its text
    std::optional<int> loanYears{};      // the repayment period
    Repayment repayment = Repayment::EqualPayments;
    std::vector<Exact> balances{};
    // Each year's income tax before the credit (one figure: every year); without it, the
    // progressive tax on the taxable income.
    std::vector<Exact> incomeTax{};
    std::optional<Exact> taxableIncome{};  // 課税総所得金額等, for the resident-tax cap
    std::optional<Yen> totalIncome{};      // 合計所得金額, for the income condition
};

// The limit and term for one move-in.
struct CreditTerm {
    Yen limit = 0;         // 0: the home gets no credit
    int years = 0;
    Decimal rate{};
    Decimal residentShare{};
    Yen residentCap = 0;
    bool outline = false;  // rests on the FY2026 reform outline, not yet enacted
    std::string_view source;
    Message condition;     // what the seller must confirm himself, when anything
};

// The first and last years of moving in the data covers.
int firstCreditYear();
int lastCreditYear();

// The term for a move-in; none outside the years covered.
std::optional<CreditTerm> creditTerm(int movedInYear, HomeClass c, bool existing, bool family);

// Year-end balances of a loan taken in the month of moving in and repaid monthly from the next
// month, in whole yen, one per year from that year for `count` years (0 once repaid).
std::vector<Yen> yearEndBalances(Yen amount, double annualPercent, int years, Repayment r, Date movedIn, int count);

struct CreditYear {
    int year = 0;
    Yen balance = 0;
    Yen credit = 0;
    Yen fromIncomeTax = 0;
    Yen fromResidentTax = 0;
    Yen lost = 0;  // to the caps
    bool operator==(const CreditYear&) const = default;
};

struct CreditSchedule {
    CreditTerm term;
    std::vector<CreditYear> years;   // empty when a condition is not met
    Yen total = 0;                   // taken from income tax and resident tax over the term
    std::optional<Message> notMet;   // the condition that is not met (term, floor area, income)
    std::vector<Message> restsOn;    // what the figures assume
};

// The schedule, or a SaleError naming the entry that is wrong.
std::variant<CreditSchedule, SaleError> creditSchedule(const NewHome& home);

}  // namespace quovel

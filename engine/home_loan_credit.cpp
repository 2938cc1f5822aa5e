// SPDX-License-Identifier: GPL-3.0-or-later
// The housing-loan credit's limits and terms by the year of moving in. 2022 to 2025 are the
// law (措置法41条, tax answers No.1211, 1213 new homes, 1214 existing homes); 2026 to 2030 rest
// on the FY2026 reform outline (令和8年度税制改正大綱) until it is enacted.

#include "engine/home_loan_credit.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/progressive_tax.h"
#include "engine/rule_tables.h"
#include "engine/sale_parts.h"

namespace quovel {

using namespace sale;

namespace {

struct ClassName {
    HomeClass c;
    std::string_view key;
    std::string_view ja, en;
};

constexpr ClassName kClasses[] = {
    {HomeClass::Certified, "certified", "認定住宅", "a certified home"},
    {HomeClass::Zeh, "zeh", "ZEH水準省エネ住宅", "a ZEH-level home"},
    {HomeClass::Energy, "energy", "省エネ基準適合住宅", "an energy-standard home"},
    {HomeClass::Other, "other", "その他の住宅", "another home"},
};

// One row: the years of moving in, the home, its limit (with the household's, 0 when the same)
// and the term.
struct TermRow {
    int from, until;
    bool existing;
    HomeClass c;
    Yen limit, familyLimit;
    int years;
    bool outline;
    std::string_view source;
};

constexpr std::string_view kLaw2022 = "措置法41条（令和4年改正）、タックスアンサーNo.1211・No.1213";
constexpr std::string_view kLaw2024 = "措置法41条（令和6年・令和7年改正、子育て特例対象個人）、タックスアンサーNo.1211・No.1213";
constexpr std::string_view kLawExisting = "措置法41条（令和4年改正）、タックスアンサーNo.1211・No.1214";
constexpr std::string_view kOutline = "令和8年度税制改正大綱（未成立）";

using C = HomeClass;
constexpr TermRow kTerms[] = {
    // New homes (新築・買取再販).
    {2022, 2023, false, C::Certified, 50'000'000, 0, 13, false, kLaw2022},
    {2022, 2023, false, C::Zeh, 45'000'000, 0, 13, false, kLaw2022},
    {2022, 2023, false, C::Energy, 40'000'000, 0, 13, false, kLaw2022},
    {2022, 2023, false, C::Other, 30'000'000, 0, 13, false, kLaw2022},
    {2024, 2025, false, C::Certified, 45'000'000, 50'000'000, 13, false, kLaw2024},
    {2024, 2025, false, C::Zeh, 35'000'000, 45'000'000, 13, false, kLaw2024},
    {2024, 2025, false, C::Energy, 30'000'000, 40'000'000, 13, false, kLaw2024},
    {2024, 2025, false, C::Other, 20'000'000, 0, 10, false, kLaw2024},  // only with a building permit by 2023
    {2026, 2030, false, C::Certified, 45'000'000, 50'000'000, 13, true, kOutline},
    {2026, 2030, false, C::Zeh, 35'000'000, 45'000'000, 13, true, kOutline},
    {2026, 2027, false, C::Energy, 20'000'000, 30'000'000, 13, true, kOutline},
    {2028, 2030, false, C::Energy, 0, 0, 0, true, kOutline},  // new energy-standard homes leave the credit in 2028
    {2026, 2027, false, C::Other, 20'000'000, 0, 10, true, kOutline},  // only with a building permit by 2023
    {2028, 2030, false, C::Other, 0, 0, 0, true, kOutline},
    // Existing homes (既存住宅).
    {2022, 2025, true, C::Certified, 30'000'000, 0, 10, false, kLawExisting},
    {2022, 2025, true, C::Zeh, 30'000'000, 0, 10, false, kLawExisting},
    {2022, 2025, true, C::Energy, 30'000'000, 0, 10, false, kLawExisting},
    {2022, 2025, true, C::Other, 20'000'000, 0, 10, false, kLawExisting},
    {2026, 2030, true, C::Certified, 35'000'000, 45'000'000, 13, true, kOutline},
    {2026, 2030, true, C::Zeh, 35'000'000, 45'000'000, 13, true, kOutline},
    {2026, 2030, true, C::Energy, 20'000'000, 30'000'000, 13, true, kOutline},
    {2026, 2030, true, C::Other, 20'000'000, 0, 10, true, kOutline},
};

// What every move-in of a span shares: the rate, the resident-tax cap (5 %, at most 97,500 yen
// of 所得税の課税総所得金額等), the 2,000万 income condition and the floor areas.
struct CreditLaw {
    int from, until;
    Decimal rate, residentShare;
    Yen residentCap, incomeLimit;
    int floorArea, smallFloorArea;  // square metres; the smaller one with income up to smallIncome
    Yen smallIncome;
    bool smallForExisting;          // the smaller area also for existing homes
    bool outline;
};

constexpr CreditLaw kLaws[] = {
    {2022, 2025, dec("0.007"), dec("0.05"), 97'500, 20'000'000, 50, 40, 10'000'000, false, false},
    {2026, 2030, dec("0.007"), dec("0.05"), 97'500, 20'000'000, 50, 40, 10'000'000, true, true},
};

const CreditLaw* lawFor(int year) {
    for (const CreditLaw& l : kLaws) {
        if (year >= l.from && year <= l.until) return &l;
    }
    return nullptr;
}

const TermRow* rowFor(int year, HomeClass c, bool existing) {
    for (const TermRow& t : kTerms) {
        if (year >= t.from && year <= t.until && t.c == c && t.existing == existing) return &t;
    }
    return nullptr;
}

SaleError entryError(std::string_view field, std::string ja, std::string en) { return saleError(field, std::move(ja), std::move(en)); }

// A figure in thousands of yen to whole yen: from 0 to the largest amount.
std::variant<Yen, SaleError> amountOf(Exact yen, std::string_view field, std::string_view ja, std::string_view en) {
    if (yen < 0)
        return entryError(field, std::string(ja) + "は0以上で入力してください", std::string(en) + " must not be negative");
    return readAmount(yen, field, ja, en);
}

}  // namespace

std::optional<HomeClass> parseHomeClass(std::string_view key) {
    for (const ClassName& n : kClasses) {
        if (n.key == key) return n.c;
    }
    return std::nullopt;
}

std::string_view homeClassKey(HomeClass c) { return kClasses[static_cast<int>(c)].key; }

Message homeClassName(HomeClass c) {
    const ClassName& n = kClasses[static_cast<int>(c)];
    return {std::string(n.ja), std::string(n.en)};
}

std::optional<Repayment> parseRepayment(std::string_view key) {
    if (key == "equal") return Repayment::EqualPayments;
    if (key == "principal") return Repayment::EqualPrincipal;
    return std::nullopt;
}

std::string_view repaymentKey(Repayment r) { return r == Repayment::EqualPayments ? "equal" : "principal"; }

int firstCreditYear() { return kLaws[0].from; }
int lastCreditYear() { return std::end(kLaws)[-1].until; }

std::optional<CreditTerm> creditTerm(int year, HomeClass c, bool existing, bool family) {
    const CreditLaw* law = lawFor(year);
    const TermRow* row = rowFor(year, c, existing);
    if (!law || !row) return std::nullopt;
    CreditTerm t;
    t.limit = family && row->familyLimit > 0 ? row->familyLimit : row->limit;
    t.years = row->years;
    t.rate = law->rate;
    t.residentShare = law->residentShare;
    t.residentCap = law->residentCap;
    t.outline = row->outline || law->outline;
    t.source = row->source;
    if (!existing && c == HomeClass::Other && t.limit > 0)
        t.condition = {"省エネ基準に適合しない新築住宅は2023年12月31日までに建築確認を受けたもの（または2024年6月30日までに建築されたもの）に限る",
                       "a new home below the energy standard needs a building permit by 2023-12-31 (or to be built by 2024-06-30)"};
    return t;
}

std::vector<Yen> yearEndBalances(Yen amount, double annualPercent, int years, Repayment r, Date movedIn, int count) {
    std::vector<Yen> out;
    const int payments = years * 12;
    const long double i = static_cast<long double>(annualPercent) / 1200.0L;
    const long double l = static_cast<long double>(amount);
    const long double payment = i == 0 ? l / payments : l * i / (1 - std::pow(1 + i, -static_cast<long double>(payments)));
    int made = 12 - static_cast<int>(static_cast<unsigned>(movedIn.month()));  // from the month after moving in
    for (int y = 0; y < count; ++y, made += 12) {
        const int k = std::min(made, payments);
        long double balance;
        if (r == Repayment::EqualPrincipal || i == 0) {
            balance = l - l * k / payments;
        } else {
            const long double grown = std::pow(1 + i, static_cast<long double>(k));
            balance = l * grown - payment * (grown - 1) / i;
        }
        out.push_back(k >= payments ? 0 : std::max<Yen>(0, std::llround(balance)));
    }
    return out;
}

std::variant<CreditSchedule, SaleError> creditSchedule(const NewHome& h) {
    if (!h.movedIn.ok())
        return entryError("newHomeMovedIn", "新居の入居日を入力してください", "the new home's moved-in date is needed");
    const int year = static_cast<int>(h.movedIn.year());
    const std::string covered = std::to_string(firstCreditYear()) + "年から" + std::to_string(lastCreditYear()) + "年まで";
    const std::string coveredEn = std::to_string(firstCreditYear()) + " to " + std::to_string(lastCreditYear());
    const auto term = creditTerm(year, h.homeClass, h.existing, h.family);
    if (!term)
        return entryError("newHomeMovedIn", "新居の入居年は" + covered + "で入力してください（住宅ローン控除のデータがある年）",
                          "the new home's moved-in year must be from " + coveredEn + " (the years the loan credit's data covers)");
    const CreditLaw& law = *lawFor(year);

    // The loan and the balances.
    std::optional<Yen> loan;
    if (h.loanAmount) {
        auto read = amountOf(*h.loanAmount, "loanAmount", "借入金額", "the loan amount");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        loan = std::get<Yen>(read);
    }
    if (h.loanRate && !(*h.loanRate >= 0 && *h.loanRate <= 100))
        return entryError("loanRate", "借入金利は0から100（%）までで入力してください", "the loan rate must be from 0 to 100 (percent)");
    if (h.loanYears && (*h.loanYears < 1 || *h.loanYears > 50))
        return entryError("loanYears", "返済期間は1年から50年までで入力してください", "the loan's term must be from 1 to 50 years");
    std::vector<Yen> typed;
    for (Exact b : h.balances) {
        auto read = amountOf(b, "loanBalances", "年末残高", "a year-end balance");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        typed.push_back(std::get<Yen>(read));
        if (loan && typed.back() > *loan)
            return entryError("loanBalances", "年末残高が借入金額を超えています", "a year-end balance exceeds the loan amount");
    }
    if (typed.empty() && !loan)
        return entryError("loanAmount", "借入金額か年末残高を入力してください", "give the loan amount or the year-end balances");
    if (typed.empty() && !h.loanYears)
        return entryError("loanYears", "借入金額には返済期間も入力してください", "a loan amount needs its term in years");
    std::vector<Yen> incomeTax;
    for (Exact t : h.incomeTax) {
        auto read = amountOf(t, "incomeTax", "所得税額", "the income tax");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        incomeTax.push_back(std::get<Yen>(read));
    }
    std::optional<Yen> taxable, total;
    if (h.taxableIncome) {
        auto read = amountOf(*h.taxableIncome, "taxableIncome", "課税所得金額", "the taxable income");
        if (auto* e = std::get_if<SaleError>(&read)) return *e;
        taxable = std::get<Yen>(read);
    }
    if (h.totalIncome) total = *h.totalIncome;
    if (h.floorArea && !(*h.floorArea > 0 && *h.floorArea <= 100000 * 100))
        return entryError("floorArea", "床面積は0より大きく100000（㎡）までで入力してください", "the floor area must be above 0 and at most 100000 (square metres)");

    CreditSchedule out;
    out.term = *term;
    if (term->outline)
        out.restsOn.push_back({"住宅ローン控除の限度額・期間は令和8年度税制改正大綱によります（未成立）",
                               "the loan credit's limit and term rest on the FY2026 reform outline (not yet enacted)"});
    if (!term->condition.ja.empty()) out.restsOn.push_back(term->condition);

    // Conditions that leave no credit: reasons, not errors.
    const bool small = !h.existing || law.smallForExisting;
    if (term->limit == 0) {
        out.notMet = Message{homeClassName(h.homeClass).ja + "の新築は" + std::to_string(year) + "年入居では住宅ローン控除の対象外",
                             homeClassName(h.homeClass).en + ", new, gets no loan credit for a move-in in " + std::to_string(year)};
    } else if (typed.empty() && *h.loanYears < 10) {
        out.notMet = Message{"返済期間が10年未満", "the loan's term is under 10 years"};
    } else if (total && *total > law.incomeLimit) {
        out.notMet = Message{"合計所得金額が" + yenText(law.incomeLimit) + "円を超える", "the total income is above " + yenText(law.incomeLimit) + " yen"};
    } else if (h.floorArea && *h.floorArea < law.floorArea * 100) {
        const bool smallAllowed = small && *h.floorArea >= law.smallFloorArea * 100 && total && *total <= law.smallIncome;
        if (!smallAllowed) {
            out.notMet = Message{"床面積が" + std::to_string(law.floorArea) + "㎡未満", "the floor area is under " + std::to_string(law.floorArea) + " m²"};
        } else if (h.family && law.smallForExisting) {
            // The household's higher limit is not for a home under the ordinary area.
            out.term.limit = creditTerm(year, h.homeClass, h.existing, false)->limit;
        }
    }
    if (out.notMet) return out;
    if (!h.floorArea)
        out.restsOn.push_back({"床面積は" + std::to_string(law.floorArea) + "㎡以上として計算", "the floor area is taken as " + std::to_string(law.floorArea) + " m² or more"});
    if (!total)
        out.restsOn.push_back({"合計所得金額は2,000万円以下として計算", "the total income is taken as 20,000,000 yen or less"});

    const int count = typed.empty() ? term->years : std::min<int>(term->years, static_cast<int>(typed.size()));
    const std::vector<Yen> balances =
        typed.empty() ? yearEndBalances(*loan, h.loanRate.value_or(0), *h.loanYears, h.repayment, h.movedIn, count) : typed;
    const Yen residentCap = taxable ? std::min(times(*taxable, law.residentShare), law.residentCap) : law.residentCap;
    if (!taxable)
        out.restsOn.push_back({"住民税からの控除は上限の97,500円まで差し引けるものとして計算",
                               "the resident tax is taken to bear the credit up to its cap of 97,500 yen"});
    if (incomeTax.empty() && !taxable)
        out.restsOn.push_back({"所得税額の入力がないため控除額を全額所得税から差し引けるものとして計算",
                               "with no income tax given, the whole credit is taken from income tax"});
    for (int i = 0; i < count; ++i) {
        CreditYear y;
        y.year = year + i;
        y.balance = balances[static_cast<std::size_t>(i)];
        y.credit = cutDown(times(std::min(y.balance, out.term.limit), law.rate), 100);
        Yen tax = y.credit;
        if (!incomeTax.empty()) {
            tax = incomeTax[std::min<std::size_t>(static_cast<std::size_t>(i), incomeTax.size() - 1)];
        } else if (taxable) {
            tax = progressiveIncomeTax(*taxable, december31(std::chrono::year(y.year))).value_or(0);
        }
        y.fromIncomeTax = std::min(y.credit, tax);
        y.fromResidentTax = std::min(y.credit - y.fromIncomeTax, residentCap);
        y.lost = y.credit - y.fromIncomeTax - y.fromResidentTax;
        out.total += y.fromIncomeTax + y.fromResidentTax;
        out.years.push_back(y);
    }
    return out;
}

}  // namespace quovel

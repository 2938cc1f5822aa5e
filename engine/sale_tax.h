// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tax on a home sale under a dated rule set (today's law), in exact integer yen: the
// holding period, each regime's eligibility and breakdown, building depreciation and the
// best applicable regime. The original rules stay with computeScenarios (simulation.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/date.h"
#include "engine/rule_set.h"
#include "engine/simulation.h"

namespace quovel {

using Yen = std::int64_t;

// Exact thousands of yen as text: 4831400 -> "4831.4", -500 -> "-0.5", 30000000 -> "30000".
std::string thousandsText(Yen yen);
// The double nearest to yen / 1000, whose shortest text is thousandsText's.
double toThousands(Yen yen);

// Every text the user may see, in both languages.
struct Message {
    std::string ja;
    std::string en;
    bool operator==(const Message&) const = default;
};

// ---- Inputs ----------------------------------------------------------------------------------

// Thousands of yen, in the order of the five texts. Each must be 0 to kMaxSaleAmount and whole
// yen: the double's shortest decimal text has at most three decimals (1234.567 is accepted,
// 0.0005 or 0.30000000000000004 is refused, never rounded). Build computed amounts with
// toThousands(yen). The total income is unused (the gain is taxed separately).
struct SaleAmounts {
    double totalIncome = 0;
    double revenue = 0;
    double acquisitionCost = 0;
    double expenses = 0;
    double replacementPrice = 0;
};
inline constexpr double kMaxSaleAmount = 1e12;  // thousands of yen

// parseAmount of each text, as the original rules read them.
SaleAmounts amountsOf(const Preconditions& texts);

enum class Structure { Wood, Mortar, ReinforcedConcrete, Brick, Steel4, Steel3, Steel };
inline constexpr int kStructureCount = 7;

std::optional<Structure> parseStructure(std::string_view key);  // wood|mortar|rc|brick|steel4|steel3|steel
std::string_view structureKey(Structure s);
std::string_view structureName(Structure s);  // Japanese: 木造, 鉄筋コンクリート造, ...
std::string_view structureEnglishName(Structure s);  // wood, reinforced concrete, ...

// How the seller came to own the home. After an inheritance or a gift the acquisition date
// and cost are the decedent's or the donor's.
enum class AcquiredBy { Purchase, Inheritance, Gift };
std::optional<AcquiredBy> parseAcquiredBy(std::string_view key);  // purchase|inheritance|gift
std::string_view acquiredByKey(AcquiredBy a);

// One owner's part of a home held in shares: numerator / denominator, above 0 and at most 1.
struct Share {
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;
    bool operator==(const Share&) const = default;
};
std::optional<Share> parseShare(std::string_view text);  // "1/2"; any N/D with D > 0
std::string shareText(Share s);                          // "1/2"

// All optional. Dates need the sale date; the building cost needs its structure and both dates.
struct SaleDetails {
    std::optional<Date> acquired{};
    std::optional<Date> sold{};
    std::optional<Date> movedIn{};
    std::optional<int> yearsLived{};       // instead of movedIn
    std::optional<double> buildingCost{};  // thousands of yen, part of the acquisition cost
    std::optional<Structure> structure{};

    // The conditions of the home-sale provisions (35, 31の3, 36の2).
    bool relatedBuyer = false;             // spouse, lineal relative or another related person
    std::optional<int> claimedIn{};        // the last year one of them or a loss provision was used
    std::optional<Date> movedOut{};        // also ends the years lived
    bool noSpecialDeduction = false;       // the seller does not claim 35

    // One owner's share; the amounts are the whole property's.
    std::optional<Share> share{};

    // Inherited and gifted homes.
    AcquiredBy acquiredBy = AcquiredBy::Purchase;
    std::optional<Date> inherited{};                 // the day the inheritance began
    std::optional<double> inheritanceTaxAddition{};  // thousands of yen, this owner's own
    bool vacantInheritedHome = false;                // 35③ instead of the ordinary deduction
    std::optional<int> heirs{};                      // heirs of the vacant home, 1 when unset
};

// ---- Results ---------------------------------------------------------------------------------

// Why a regime does not apply.
enum class Reason {
    None,
    HeldOverFiveYears,    // short-term: the sale is long-term
    HeldFiveYearsOrLess,  // long-term: the sale is short-term
    HeldTenYearsOrLess,   // reduced rate, replacement
    LivedUnderTenYears,   // replacement
    RevenueOverLimit,     // replacement
    RelatedBuyer,         // reduced rate, replacement: sold to a related person
    ClaimedRecently,      // reduced rate, replacement: a provision used in the two previous years
    MovedOutTooLong,      // reduced rate, replacement: sold after the third 31 December
    ProvisionEnded,       // replacement: sold after the provision's end
    NotLivedIn,           // reduced rate, replacement: an inherited vacant home
};

// The special deduction the short-term, long-term and reduced-rate figures take.
enum class Deduction { Ordinary, VacantHome, None };

struct RegimeResult {
    Scenario regime{};
    Yen gain = 0;              // before the special deduction; negative is a loss
    Yen specialDeduction = 0;
    Yen taxableGain = 0;       // cut down to 1,000 yen, never negative
    Yen incomeTax = 0;         // before the surtax
    Yen incomeTaxWithSurtax = 0;
    Yen prefectureTax = 0;
    Yen cityTax = 0;
    Yen residentTax = 0;       // prefecture + city
    Yen tax = 0;               // incomeTaxWithSurtax + residentTax
    Yen netProceeds = 0;       // revenue - expenses - tax
    bool applies = true;
    Reason reason = Reason::None;
    Message reasonText;        // empty when it applies
    std::optional<Date> appliesFrom;  // earliest sale day it would apply, when only time stands in the way
};

// Counted from the day after acquisition to 1 January of the year of sale.
struct HoldingPeriod {
    Date january1;
    int years = 0;
    int days = 0;  // beyond the whole years
    bool over(int y) const { return years > y || (years == y && days > 0); }
};

struct NextRegime {
    Scenario regime{};
    Date from;
    Message hint;  // 2027年1月1日以後の譲渡なら長期譲渡 / sell on or after 2027-01-01 for the long-term rate
};

struct SaleResult {
    RuleSetId rules = RuleSetId::Current;
    Date valuesOn;         // the sale date, or the rule set's first sale day without one
    Yen revenue = 0;
    Yen expenses = 0;
    Yen acquisitionCost = 0;
    Yen depreciation = 0;
    Yen cost = 0;          // max(acquisition cost - depreciation, 5 % of revenue)
    Yen replacementPrice = 0;
    std::optional<HoldingPeriod> holding;
    std::optional<int> yearsLived;
    std::array<RegimeResult, kScenarioCount> regimes{};
    std::optional<NextRegime> next;  // the earliest later day a regime that does not apply now would

    std::optional<Share> share;      // the owner's part the figures are for
    AcquiredBy acquiredBy = AcquiredBy::Purchase;
    Deduction deduction = Deduction::Ordinary;
    Yen deductionLimit = 0;          // the most the deduction takes
    Message deductionText;           // why there is none, or which one it is when not the ordinary
    Yen inheritanceTaxAddition = 0;  // added to the cost
    Message additionText;            // why an addition given was not added
    std::vector<Message> toConfirm;  // conditions the program cannot check

    const RegimeResult& regime(Scenario s) const { return regimes[static_cast<int>(s)]; }
};

struct SaleError {
    std::string_view field;  // "revenue", "acquired", "sold", "movedIn", "yearsLived", "buildingCost", "structure", "rules",
                             // "claimedIn", "movedOut", "share", "inherited", "inheritanceTaxAddition", "vacantHome", "heirs"
    Message message;
};

using SaleOutcome = std::variant<SaleResult, SaleError>;

// The four regimes under a dated rule set (Current). Never throws; bad input is a SaleError.
SaleOutcome computeSale(RuleSetId rules, const SaleAmounts& amounts, const SaleDetails& details = {});

// The applicable regime with the lowest tax; a tie goes to the earlier regime. None when no
// regime applies.
std::optional<Scenario> bestRegime(const SaleResult& r);
// The original rule set's lowest tax (it has no eligibility); a tie goes to the earlier regime.
Scenario lowestTaxRegime(const ScenarioValues& v);

// ---- Texts -----------------------------------------------------------------------------------

Message regimeName(Scenario s);  // 短期譲渡 / short-term, ...

}  // namespace quovel

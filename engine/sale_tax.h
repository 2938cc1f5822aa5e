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
#include "engine/exact.h"
#include "engine/message.h"
#include "engine/rule_set.h"
#include "engine/simulation.h"

namespace quovel {

using Yen = std::int64_t;

// Exact thousands of yen as text: 4831400 -> "4831.4", -500 -> "-0.5", 30000000 -> "30000".
std::string thousandsText(Yen yen);
// Whole yen with thousands separators: 4831400 -> "4,831,400", -1000 -> "-1,000".
std::string yenText(Yen yen);
// Exact thousands of yen with thousands separators: 64000000 -> "64,000", 1234567 -> "1,234.567".
std::string thousandsGrouped(Yen yen);
// The double nearest to yen / 1000, whose shortest text is thousandsText's: for a figure shown
// or drawn, never for one computed on.
double toThousands(Yen yen);

// ---- Inputs ----------------------------------------------------------------------------------

// Whole yen, in the order of the five texts (each written as whole thousands). Each must be 0
// to kMaxSaleYen. The total income is unused (the gain is taxed separately).
struct SaleAmounts {
    Yen totalIncome = 0;
    Yen revenue = 0;
    Yen acquisitionCost = 0;
    Yen expenses = 0;
    Yen replacementPrice = 0;
};
inline constexpr Yen kMaxSaleYen = 1'000'000'000'000'000;  // 1,000,000,000,000 thousand yen

// A figure of the details in thousands of yen as written, held in yen (3 decimals).
inline constexpr int kYenDecimals = 3;

// parseAmount of each text, as the original rules read them, in yen.
SaleAmounts amountsOf(const Preconditions& texts);

enum class Structure { Wood, Mortar, ReinforcedConcrete, Brick, Steel4, Steel3, Steel };
inline constexpr int kStructureCount = 7;

std::optional<Structure> parseStructure(std::string_view key);  // wood|mortar|rc|brick|steel4|steel3|steel
std::string_view structureKey(Structure s);
std::string_view structureName(Structure s);  // Japanese: 木造, 鉄筋コンクリート造, ...
std::string_view structureEnglishName(Structure s);  // wood, reinforced concrete, ...

// What the loss provisions need to know beyond the amounts; all optional.
// Each is the seller's own; a co-owner has his own.
struct LossDetails {
    bool replacementLoan = false;            // the replacement home is bought with a loan of 10 years or more
    std::optional<Exact> loanBalance{};      // the sold home's loan on the day before the contract, yen
    std::optional<Exact> taxableIncome{};    // this year's taxable income before the offset, yen
    std::optional<Yen> totalIncome{};        // a co-owner's own total income, in place of the first text
    bool noIncomeGiven = false;              // a co-owner whose income is not known: none is offset this year
    bool wholeLoanBalance = false;           // loanBalance is the whole home's: his part is taken by his share
};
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

// The provisions an earlier sale may have used; each rules some of them out for this sale for a
// number of years (措法35②, 31の3①, 36の2①, 41の5⑦, 41の5の2⑦).
enum class Provision { SpecialDeduction, ReducedRate, Replacement, Exchange, LossReplacement, LossSpecific };
inline constexpr int kProvisionCount = 6;
// 35 | 31の3 | 36の2 | 36の5 | 41の5 | 41の5の2, also written with a hyphen (36-2).
std::optional<Provision> parseProvision(std::string_view key);
std::string_view provisionKey(Provision p);     // 36の2
std::string_view provisionAscii(Provision p);   // 36-2
Message provisionName(Provision p, const RuleSet& rules, Date day);  // 買換えの特例（措法36条の2）; the deduction's amount from rules

struct Claimed {
    Provision provision{};
    int year = 0;
    bool operator==(const Claimed&) const = default;
};

// All optional. Dates need the sale date; the building cost needs its structure and both dates.
struct SaleDetails {
    std::optional<Date> acquired{};
    std::optional<Date> sold{};            // unset: a sale on askedOn
    std::optional<Date> movedIn{};
    std::optional<int> yearsLived{};       // instead of movedIn
    std::optional<Exact> buildingCost{};   // yen, part of the acquisition cost
    std::optional<Structure> structure{};
    // Without a building cost: the building's part of the price paid for land and building
    // together, estimated from the standard construction price of its year and structure.
    std::optional<int> buildingBuilt{};     // the year built
    std::optional<Exact> buildingArea{};    // hundredths of a square metre, the whole building's floor area
    bool boughtUsed = false;                // bought used: less the depreciation to the purchase

    // The conditions of the home-sale provisions (35, 31の3, 36の2).
    bool relatedBuyer = false;             // spouse, lineal relative or another related person
    std::optional<int> claimedIn{};        // the last year the special deduction (35) was used
    std::vector<Claimed> claimed{};        // other years and provisions (the special deduction's too)
    std::optional<Date> movedOut{};        // also ends the years lived
    bool noSpecialDeduction = false;       // the seller does not claim 35

    // One owner's share; the amounts are the whole property's.
    std::optional<Share> share{};

    // Inherited and gifted homes.
    AcquiredBy acquiredBy = AcquiredBy::Purchase;
    std::optional<Date> inherited{};                 // the day the inheritance began
    std::optional<Exact> inheritanceTaxAddition{};   // yen, this owner's own
    bool vacantInheritedHome = false;                // 35③ instead of the ordinary deduction
    std::optional<int> heirs{};                      // heirs of the vacant home, 1 when unset

    bool designatedCity = false;           // the seller lives in a designated city (政令指定都市)
    LossDetails loss{};

    // The day the question is asked, handed down from the program's one clock: a sale without a
    // date is a sale on that day, under that day's law.
    Date askedOn{};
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
    ClaimedRecently,      // reduced rate, replacement: a provision used within its look-back
    MovedOutTooLong,      // reduced rate, replacement: sold after the third 31 December
    ProvisionEnded,       // replacement: sold after the provision's end
    NotLivedIn,           // reduced rate, replacement: an inherited vacant home
    NoReplacementHome,    // replacement: a replacement price of 0
    LossNotDeferred,      // replacement: a loss leaves no gain to defer
};

// The income tax and the resident tax in the parts the return asks for, in whole yen: the
// income tax's before the cut to 100 yen of their sum, the resident tax's as taxed, each cut
// to 100 yen.
struct TaxParts {
    Yen incomeTaxBase = 0;         // before the surtaxes
    Yen reconstructionSurtax = 0;
    Yen defenceSurtax = 0;         // sales from 2027
    Yen prefectureTax = 0;
    Yen cityTax = 0;
    bool operator==(const TaxParts&) const = default;
};

// What the replacement provision carries into the new home instead of taxing it now.
struct Deferral {
    Yen deferredGain = 0;
    Yen carriedCost = 0;  // the replacement home's acquisition cost for its own sale later
    bool operator==(const Deferral&) const = default;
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
    TaxParts parts;
    std::optional<Deferral> deferral;  // the replacement provision only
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
    Message hint;  // 2027年1月1日以後の譲渡なら長期譲渡: 税額 1,523,600円少ない
    Yen taxSaved = 0;  // below the best applicable regime's tax today
};

// What the figures could not check for want of a date.
enum class NotChecked { Holding, Residence };

enum class LossProvision { ReplacementHome, LoanBalance };  // 措法41の5, 41の5の2

struct LossRelief {
    Yen amount = 0;                          // the loss, as a positive figure
    std::optional<LossProvision> provision;  // none: the loss is set against nothing
    Message reason;                          // why no provision, when none
    Yen offsetThisYear = 0;
    Yen carryForward = 0;                    // to the next three years, in years of total income up to the limit
    Yen incomeLimit = 0;                     // that limit
    int carryYears = 0;                      // how many years the rest is carried forward
    std::optional<Yen> taxSaved;             // this year, with the taxable income given
    std::vector<Message> notes;              // what the figures took in place of an entry not given
};

struct Filing {
    bool required = false;
    std::optional<Date> deadline;  // with a sale date
};

// What the cost rests on.
enum class CostMethod {
    PurchasePrice,  // the price paid, with no building to depreciate
    BuildingCost,   // the building's part as given (the contract's split)
    StandardPrice,  // the building's part from the standard construction price
    Deemed,         // 5 % of the revenue, larger than the price paid less depreciation
};
std::string_view costMethodKey(CostMethod m);  // purchasePrice | buildingCost | standardPrice | deemed5percent

// The building's part estimated from the standard construction price, for the whole property.
struct BuildingEstimate {
    int year = 0;
    Structure structure{};
    std::int64_t areaHundredths = 0;  // square metres x 100
    Yen unitPrice = 0;                // per square metre
    Yen newCost = 0;                  // unitPrice x area
    bool boughtUsed = false;
    int yearsToPurchase = 0;          // from the year built to the year bought
    Yen depreciationToPurchase = 0;
    bool capped = false;              // the estimate exceeded the price paid
    Yen building = 0;                 // what the building is taken at
    Yen land = 0;                     // the price paid less the building
};

struct SaleResult {
    RuleSetId rules = RuleSetId::Current;
    Date valuesOn;         // the sale date, or the day asked without one
    bool soldOnAskedDay = false;  // no sale date was given: the sale is taken as on the day asked
    Yen revenue = 0;
    Yen expenses = 0;
    Yen acquisitionCost = 0;
    Yen depreciation = 0;
    Yen cost = 0;          // max(acquisition cost - depreciation, 5 % of revenue)
    Yen buildingCost = 0;  // the building's part the depreciation is on (this owner's)
    CostMethod costMethod = CostMethod::PurchasePrice;
    std::optional<BuildingEstimate> estimate;
    Yen replacementPrice = 0;
    std::optional<HoldingPeriod> holding;
    std::optional<int> yearsLived;
    std::array<RegimeResult, kScenarioCount> regimes{};
    std::optional<NextRegime> next;  // the earliest later day a regime with a lower tax would apply
    std::vector<NotChecked> notChecked;
    bool designatedCity = false;
    bool defenceSurtax = false;      // the day's law has one (sales from 2027)
    std::optional<LossRelief> loss;  // when the gain before the special deduction is negative
    Filing filing;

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
                             // "buildingBuilt", "buildingArea", "claimedIn", "movedOut", "share", "inherited", "inheritanceTaxAddition", "vacantHome", "heirs",
                             // "loanBalance", "taxableIncome", "totalIncome"
    Message message;
    int owner = -1;  // the co-owner (from 0) it is about, in a household's computation; -1 for the case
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
std::string_view notCheckedKey(NotChecked n);        // holding | residence
std::string_view lossProvisionKey(LossProvision p);  // 41の5 | 41の5の2

}  // namespace quovel

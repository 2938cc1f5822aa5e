// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What-if: one amount of a case swept over a range of whole thousands of yen under either rule
// set, every regime's tax at each step, and the exact amounts at which the best regime changes.
// The new home's loan amount is swept as the move as a whole: each treatment of the sale's net
// after the loan credit, and the amounts at which the best treatment changes.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/move.h"

namespace quovel {

enum class SweepField { Income, Revenue, Cost, Expenses, Replacement, BuildingCost, Loan };
inline constexpr int kSweepFieldCount = 7;

std::optional<SweepField> parseSweepField(std::string_view key);  // income|revenue|cost|expenses|replacement|building|loan
std::string_view sweepFieldKey(SweepField f);
Message sweepFieldName(SweepField f);  // 総所得金額 / total income, ...

inline constexpr std::int64_t kMaxSweepSteps = 10'000'000;

struct SweepRequest {
    RuleSetId rules = RuleSetId::Current;
    SaleAmounts amounts;  // the case; the swept field's value is replaced at each step
    SaleDetails details;  // the current rules only
    std::optional<NewHome> home;  // the move's new home: needed to sweep its loan amount
    SweepField field = SweepField::Revenue;
    std::int64_t from = 0;  // thousands of yen; from <= to
    std::int64_t to = 0;
    std::int64_t step = 1;  // > 0; the last row is `to` even when the steps miss it
};

// FIELD=FROM:TO:STEP as the user writes it; fills field and range of a request.
std::optional<Message> parseSweepOption(std::string_view option, SweepRequest& request);

// Figures in thousands of yen; under the current rules the double of exact yen (toThousands).
struct SweepFigures {
    double tax = 0;
    double netProceeds = 0;
    bool applies = true;
};

// A treatment of the sale at a loan amount, as computeMove gives it, in thousands of yen.
struct SweepTreatment {
    std::string_view key;  // one of kTreatmentKeys
    Scenario regime{};
    bool saleRelief = false;
    double saleTax = 0;
    double creditTotal = 0;
    double net = 0;  // saleTax - creditTotal
};

struct SweepRow {
    std::int64_t value = 0;  // the swept amount
    std::array<SweepFigures, kScenarioCount> regimes{};  // not for the loan amount
    std::optional<Scenario> best;  // none when no regime applies; the best treatment's regime
    // The loan amount only: the treatments in computeMove's order, and the key of the best.
    std::vector<SweepTreatment> treatments;
    std::string_view bestTreatment;
};

// At `value` the best regime (treatment) is `after`; one thousand yen below it was `before`.
struct SweepCrossing {
    std::int64_t value = 0;
    std::optional<Scenario> before;
    std::optional<Scenario> after;
    std::string_view beforeTreatment{};  // the loan amount only
    std::string_view afterTreatment{};
    bool operator==(const SweepCrossing&) const = default;
};

// The part of a request a refusal is about, for a window to say it beside its entry.
enum class SweepPart { From, To, Step, Choice };  // Choice: the swept field with the rule set

struct SweepError {
    Message message;
    SweepPart part = SweepPart::From;
};

// The number of rows the request gives, or why it cannot run (a bad range, too many steps,
// an amount the rule set cannot take).
std::variant<std::int64_t, SweepError> checkSweep(const SweepRequest& request);

// The one row at a swept amount.
std::variant<SweepRow, SweepError> sweepRow(const SweepRequest& request, std::int64_t value);

// Streams the rows in order, then returns the crossings. Each change of the best regime
// between two rows is found by bisection; a change and back within one step is not seen.
// keepGoing, when given, is asked after each row: false ends the sweep there, with the
// crossings found so far (the sink's output failed: nothing more can be shown).
using SweepSink = std::function<void(const SweepRow&)>;
std::variant<std::vector<SweepCrossing>, SweepError> runSweep(const SweepRequest& request, const SweepSink& sink,
                                                              const std::function<bool()>& keepGoing = {});

struct SweepTable {
    std::vector<SweepRow> rows;
    std::vector<SweepCrossing> crossings;
};
std::variant<SweepTable, SweepError> sweep(const SweepRequest& request);

// The swept amount of a case as it stands, in yen.
std::optional<Exact> sweptAmount(const SweepRequest& request);

// A range around the case's amount, from half of it to one and a half times it (0 to 5,000
// for none), in 100 to 200 steps of 1, 2 or 5 times a power of ten, within what the rule set
// takes.
void setRangeAroundAmount(SweepRequest& request);

}  // namespace quovel

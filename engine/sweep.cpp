// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep runs the one computation of its rule set at each step: computeScenarios on the
// five texts for the original rules, computeSale for the 2026 rules, computeMove for the loan.

#include "engine/sweep.h"

#include <algorithm>
#include <charconv>
#include <thread>

namespace quovel {

namespace {

struct FieldRow {
    std::string_view key;
    Message name;
    Yen SaleAmounts::*amount;  // none for the building cost and the loan
};

const FieldRow kFields[kSweepFieldCount] = {
    {"income", {"総所得金額", "total income"}, &SaleAmounts::totalIncome},
    {"revenue", {"譲渡収入", "transfer revenue"}, &SaleAmounts::revenue},
    {"cost", {"取得費", "acquisition cost"}, &SaleAmounts::acquisitionCost},
    {"expenses", {"譲渡費用", "transfer expenses"}, &SaleAmounts::expenses},
    {"replacement", {"買換資産取得価額", "replacement price"}, &SaleAmounts::replacementPrice},
    {"building", {"建物の取得費", "building cost"}, nullptr},
    {"loan", {"借入金額", "loan amount"}, nullptr},
};


const FieldRow& rowOf(SweepField f) { return kFields[static_cast<int>(f)]; }

// What a 7-byte field of the original rules can hold.
constexpr std::int64_t kOriginalLowest = -999'999;
constexpr std::int64_t kOriginalHighest = kMaxAmount;
constexpr std::int64_t kLawHighest = kMaxSaleYen / 1000;

SweepError failure(std::string ja, std::string en, SweepPart part = SweepPart::From) {
    return {{std::move(ja), std::move(en)}, part};
}

std::string number(std::int64_t v) { return std::to_string(v); }

bool originalHolds(std::int64_t thousands) { return thousands >= kOriginalLowest && thousands <= kOriginalHighest; }

// The five texts of the original rules; none when an amount is no whole number a field holds.
std::optional<Preconditions> textsOf(const SaleAmounts& a) {
    Preconditions p;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const Yen v = a.*kFields[i].amount;
        if (v % 1000 != 0 || !originalHolds(v / 1000)) return std::nullopt;
        assignText(p.field(i), number(v / 1000));
    }
    return p;
}

std::variant<SweepRow, SweepError> originalRow(const SweepRequest& request, std::int64_t value) {
    SaleAmounts amounts = request.amounts;
    std::optional<Preconditions> texts;
    if (originalHolds(value)) {
        amounts.*rowOf(request.field).amount = value * 1000;
        texts = textsOf(amounts);
    }
    if (!texts)
        return failure("当初の税制の金額は-999999から9999999までの整数です",
                       "amounts under the original rules are whole numbers from -999999 to 9999999");
    const ScenarioValues v = computeScenarios(*texts);
    SweepRow row;
    row.value = value;
    for (int i = 0; i < kScenarioCount; ++i) {
        const auto s = static_cast<Scenario>(i);
        row.regimes[i] = {v.at(s, ResultRow::Tax), v.at(s, ResultRow::NetProceeds), true};
    }
    row.best = lowestTaxRegime(v);
    return row;
}

std::variant<SweepRow, SweepError> lawRow(const SweepRequest& request, std::int64_t value) {
    if (value < 0 || value > kLawHighest)
        return failure("現行の税制の金額は0から" + number(kLawHighest) + "（千円）までです",
                       "amounts under the current rules are from 0 to " + number(kLawHighest) + " (thousand yen)");
    SaleAmounts amounts = request.amounts;
    SaleDetails details = request.details;
    if (request.field == SweepField::BuildingCost) {
        details.buildingCost = Exact{value * 1000};
    } else {
        amounts.*rowOf(request.field).amount = value * 1000;
    }
    const SaleOutcome out = computeSale(request.rules, amounts, details);
    if (const auto* e = std::get_if<SaleError>(&out)) {
        const Message& name = rowOf(request.field).name;
        return failure(name.ja + " " + number(value) + ": " + e->message.ja,
                       name.en + " " + number(value) + ": " + e->message.en);
    }
    const SaleResult& r = std::get<SaleResult>(out);
    SweepRow row;
    row.value = value;
    for (int i = 0; i < kScenarioCount; ++i) {
        const RegimeResult& x = r.regimes[i];
        row.regimes[i] = {toThousands(x.tax), toThousands(x.netProceeds), x.applies};
    }
    row.best = bestRegime(r);
    return row;
}

// Why the loan amount cannot be swept at all.
std::optional<SweepError> loanRefusal(const SweepRequest& r) {
    if (r.rules == RuleSetId::Original)
        return failure("当初の税制には住宅ローン控除との比較がありません", "the original rules have no comparison with the loan credit",
                       SweepPart::Choice);
    if (!r.home)
        return failure("借入金額を変えるには新居（入居日と借入れ）を入力してください",
                       "sweeping the loan amount needs the new home (its moved-in date and loan)", SweepPart::Choice);
    if (!r.home->balances.empty())
        return failure("年末残高を入力した新居では借入金額を変えられません",
                       "the loan amount is not swept where the year-end balances are typed", SweepPart::Choice);
    return std::nullopt;
}

// The move at each loan amount: the sale is the same at every step, only the credit changes.
std::variant<SweepRow, SweepError> loanRow(const SweepRequest& request, std::int64_t value) {
    if (auto refusal = loanRefusal(request)) return *refusal;
    if (value < 0 || value > kLawHighest)
        return failure("現行の税制の金額は0から" + number(kLawHighest) + "（千円）までです",
                       "amounts under the current rules are from 0 to " + number(kLawHighest) + " (thousand yen)");
    NewHome home = *request.home;
    home.loanAmount = Exact{value * 1000};
    // The incomes the credit's caps and conditions read are the case's, as in the comparison.
    home.taxableIncome = request.details.loss.taxableIncome;
    home.totalIncome = request.amounts.totalIncome;
    const auto out = computeMove(request.rules, request.amounts, request.details, home);
    if (const auto* e = std::get_if<SaleError>(&out)) {
        const Message& name = rowOf(request.field).name;
        return failure(name.ja + " " + number(value) + ": " + e->message.ja,
                       name.en + " " + number(value) + ": " + e->message.en);
    }
    const MoveAnswer& a = std::get<MoveAnswer>(out);
    if (a.treatments.empty())
        return failure("譲渡に適用できる区分がありません", "no way of treating the sale applies");
    SweepRow row;
    row.value = value;
    row.treatments.reserve(a.treatments.size());
    for (const MoveTreatment& t : a.treatments)
        row.treatments.push_back({t.key, t.regime, t.saleRelief, toThousands(t.saleTax), toThousands(t.creditTotal),
                                  toThousands(t.net)});
    row.best = a.treatments[a.best].regime;
    row.bestTreatment = a.treatments[a.best].key;
    return row;
}

// What a crossing is a change of: the best regime, or the best treatment.
struct Best {
    std::optional<Scenario> regime;
    std::string_view treatment;
    bool operator==(const Best&) const = default;
};

Best bestOf(const SweepRow& row) { return {row.best, row.bestTreatment}; }

std::optional<std::int64_t> parseWhole(std::string_view text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || at != end) return std::nullopt;
    return v;
}

// Finds every change of the best regime from lo to hi (best at lo known) by bisection.
std::optional<SweepError> bisect(const SweepRequest& request, std::int64_t lo, Best bestLo, std::int64_t hi, Best bestHi,
                                 std::vector<SweepCrossing>& out) {
    while (bestLo != bestHi) {
        std::int64_t a = lo, b = hi;
        Best bestB = bestHi;
        while (b - a > 1) {
            const std::int64_t mid = a + (b - a) / 2;
            auto row = sweepRow(request, mid);
            if (auto* e = std::get_if<SweepError>(&row)) return *e;
            const Best bestMid = bestOf(std::get<SweepRow>(row));
            if (bestMid == bestLo) {
                a = mid;
            } else {
                b = mid;
                bestB = bestMid;
            }
        }
        out.push_back({b, bestLo.regime, bestB.regime, bestLo.treatment, bestB.treatment});
        lo = b;
        bestLo = bestB;
    }
    return std::nullopt;
}

// 1, 2 or 5 times a power of ten: the least that is at least `wanted` (and at least 1).
std::int64_t niceStep(std::int64_t wanted) {
    for (std::int64_t power = 1;; power *= 10) {
        for (std::int64_t m : {1, 2, 5}) {
            if (m * power >= wanted) return m * power;
        }
    }
}

// The multiple of step at or below v.
std::int64_t floorTo(std::int64_t v, std::int64_t step) {
    const std::int64_t q = v / step;
    return (q - (v % step < 0 ? 1 : 0)) * step;
}

}  // namespace

std::optional<SweepField> parseSweepField(std::string_view key) {
    for (int i = 0; i < kSweepFieldCount; ++i) {
        if (kFields[i].key == key) return static_cast<SweepField>(i);
    }
    return std::nullopt;
}

std::string_view sweepFieldKey(SweepField f) { return rowOf(f).key; }
Message sweepFieldName(SweepField f) { return rowOf(f).name; }

std::optional<Message> parseSweepOption(std::string_view option, SweepRequest& request) {
    const auto equals = option.find('=');
    const std::string_view key = option.substr(0, equals);
    const std::optional<SweepField> field = parseSweepField(key);
    if (!field)
        return Message{"掃引する項目は income, revenue, cost, expenses, replacement, building, loan のどれかです: " +
                           std::string(option),
                       "the swept field is one of income, revenue, cost, expenses, replacement, building, loan: " +
                           std::string(option)};
    // Exactly three whole numbers after the "=", split by two colons.
    const std::string_view range = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
    const auto first = range.find(':');
    const auto second = first == std::string_view::npos ? first : range.find(':', first + 1);
    std::optional<std::int64_t> parts[3];
    if (second != std::string_view::npos && range.find(':', second + 1) == std::string_view::npos) {
        parts[0] = parseWhole(range.substr(0, first));
        parts[1] = parseWhole(range.substr(first + 1, second - first - 1));
        parts[2] = parseWhole(range.substr(second + 1));
    }
    if (!parts[0] || !parts[1] || !parts[2])
        return Message{"範囲は 項目=開始:終了:刻み（千円単位の整数）で指定してください: " + std::string(option),
                       "give the range as FIELD=FROM:TO:STEP in whole thousands of yen: " + std::string(option)};
    request.field = *field;
    request.from = *parts[0];
    request.to = *parts[1];
    request.step = *parts[2];
    return std::nullopt;
}

std::variant<std::int64_t, SweepError> checkSweep(const SweepRequest& r) {
    if (r.step <= 0) return failure("刻みは1以上です", "the step must be 1 or more", SweepPart::Step);
    if (r.from > r.to) return failure("開始が終了より大きい範囲です", "the range starts above its end");
    const bool original = r.rules == RuleSetId::Original;
    if (original && r.field == SweepField::BuildingCost)
        return failure("当初の税制には建物の取得費がありません", "the original rules have no building cost", SweepPart::Choice);
    if (r.field == SweepField::Loan) {
        if (auto refusal = loanRefusal(r)) return *refusal;
    }
    const std::int64_t lowest = original ? kOriginalLowest : 0;
    const std::int64_t highest = original ? kOriginalHighest : kLawHighest;
    if (r.from < lowest || r.to > highest)
        return failure("範囲は" + number(lowest) + "から" + number(highest) + "（千円）までです",
                       "the range must lie from " + number(lowest) + " to " + number(highest) + " (thousand yen)",
                       r.from < lowest ? SweepPart::From : SweepPart::To);
    const std::int64_t span = r.to - r.from;
    const std::int64_t rows = span / r.step + 1 + (span % r.step != 0 ? 1 : 0);
    if (rows > kMaxSweepSteps)
        return failure("刻みの数が多すぎます: " + number(rows) + "（最大" + number(kMaxSweepSteps) + "）",
                       "too many steps: " + number(rows) + " (at most " + number(kMaxSweepSteps) + ")", SweepPart::Step);
    // The refusals of the rule sets grow with the amount, so both ends tell.
    for (std::int64_t end : {r.from, r.to}) {
        auto row = sweepRow(r, end);
        if (auto* e = std::get_if<SweepError>(&row)) return SweepError{e->message, end == r.from ? SweepPart::From : SweepPart::To};
    }
    return rows;
}

std::variant<SweepRow, SweepError> sweepRow(const SweepRequest& request, std::int64_t value) {
    if (request.field == SweepField::Loan) return loanRow(request, value);
    return request.rules == RuleSetId::Original ? originalRow(request, value) : lawRow(request, value);
}

namespace {

// The swept amount of row k of rows: from in steps, the last at to.
std::int64_t valueAt(const SweepRequest& request, std::int64_t rows, std::int64_t k) {
    return k == rows - 1 ? request.to : request.from + k * request.step;
}

// Hands rowAt(0) ... rowAt(rows - 1) to sink in order and finds the crossings between them;
// the first error ends it.
template <class RowAt>
std::variant<std::vector<SweepCrossing>, SweepError> followRows(const SweepRequest& request, std::int64_t rows,
                                                                RowAt rowAt, const SweepSink& sink,
                                                                const std::function<bool()>& keepGoing) {
    std::vector<SweepCrossing> crossings;
    std::optional<SweepRow> previous;
    for (std::int64_t k = 0; k < rows; ++k) {
        auto computed = rowAt(k);
        if (auto* e = std::get_if<SweepError>(&computed)) return *e;
        const SweepRow& row = std::get<SweepRow>(computed);
        sink(row);
        if (keepGoing && !keepGoing()) break;
        if (previous && bestOf(*previous) != bestOf(row)) {
            if (auto e = bisect(request, previous->value, bestOf(*previous), row.value, bestOf(row), crossings)) return *e;
        }
        previous = row;
    }
    return crossings;
}

}  // namespace

std::variant<std::vector<SweepCrossing>, SweepError> runSweep(const SweepRequest& request, const SweepSink& sink,
                                                              const std::function<bool()>& keepGoing) {
    const auto checked = checkSweep(request);
    if (const auto* e = std::get_if<SweepError>(&checked)) return *e;
    const std::int64_t rows = std::get<std::int64_t>(checked);
    return followRows(request, rows, [&](std::int64_t k) { return sweepRow(request, valueAt(request, rows, k)); }, sink,
                      keepGoing);
}

std::variant<SweepTable, SweepError> sweep(const SweepRequest& request) {
    const auto checked = checkSweep(request);
    if (const auto* e = std::get_if<SweepError>(&checked)) return *e;
    const std::int64_t rows = std::get<std::int64_t>(checked);

    // Every row is a computation of its own: a long sweep is shared among the processor's
    // cores, in runs of rows, and then read in order as runSweep reads them.
    std::vector<std::variant<SweepRow, SweepError>> computed(static_cast<std::size_t>(rows));
    constexpr std::int64_t kRowsPerThread = 1024;
    const std::int64_t threads =
        std::clamp<std::int64_t>(rows / kRowsPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    const auto computeRun = [&](std::int64_t first, std::int64_t end) {
        for (std::int64_t k = first; k < end; ++k) computed[std::size_t(k)] = sweepRow(request, valueAt(request, rows, k));
    };
    {
        std::vector<std::jthread> helpers;
        for (std::int64_t t = 1; t < threads; ++t) helpers.emplace_back(computeRun, rows * t / threads, rows * (t + 1) / threads);
        computeRun(0, rows / threads);
    }

    SweepTable table;
    table.rows.reserve(computed.size());
    auto crossings = followRows(
        request, rows, [&](std::int64_t k) { return std::move(computed[std::size_t(k)]); },
        [&table](const SweepRow& row) { table.rows.push_back(row); }, {});
    if (auto* e = std::get_if<SweepError>(&crossings)) return *e;
    table.crossings = std::move(std::get<std::vector<SweepCrossing>>(crossings));
    return table;
}

void setRangeAroundAmount(SweepRequest& r) {
    const bool original = r.rules == RuleSetId::Original;
    const Exact amount = sweptAmount(r).value_or(Exact{});
    const std::int64_t highest = original ? kOriginalHighest : kLawHighest;
    const std::int64_t allowed = original ? kOriginalLowest : 0;
    // The nearest whole thousand, a half away from 0.
    const std::int64_t below = floorTo(amount.units, 1000) / 1000;
    const std::int64_t rest = amount.units - below * 1000;
    const bool up = rest > 500 || (rest == 500 && (amount.finer || below >= 0));
    const std::int64_t value = std::clamp<std::int64_t>(below + (up ? 1 : 0), allowed, highest);
    // Negative amounts only where the case has one.
    const std::int64_t lowest = value < 0 ? allowed : 0;
    const std::int64_t half = value == 0 ? 5'000 : std::max<std::int64_t>(100, (value < 0 ? -value : value) / 2);
    r.step = niceStep(2 * half / 200);
    r.from = std::max(lowest, floorTo(value - half, r.step));
    r.to = std::min(highest, floorTo(value + half + r.step - 1, r.step));
}

std::optional<Exact> sweptAmount(const SweepRequest& request) {
    if (request.field == SweepField::BuildingCost) return request.details.buildingCost;
    if (request.field == SweepField::Loan) return request.home ? request.home->loanAmount : std::nullopt;
    return Exact{request.amounts.*rowOf(request.field).amount};
}

}  // namespace quovel

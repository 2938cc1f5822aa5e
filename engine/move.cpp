// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/move.h"

#include <string>

#include "engine/rule_tables.h"
#include "engine/sale_parts.h"

namespace quovel {

using namespace sale;

namespace {

// The years around moving in within which the sale's relief bars the credit (措置法41条24項,
// sales from 2020-04-01; before, only the two years before moving in and that year).
constexpr int kBarredBefore = 2;
constexpr int kBarredAfter = 3;
constexpr Date kBarFrom = on(2020, 4, 1);

// Whether the regime's figure claims 35①, 31の3 or 36の2.
bool claimsRelief(const SaleResult& s, const RegimeResult& r) {
    switch (r.regime) {
    case Scenario::ReducedRate: return r.gain > 0;
    case Scenario::Replacement: return r.deferral.has_value();
    default: return r.specialDeduction > 0 && s.deduction == Deduction::Ordinary;
    }
}

}  // namespace

Date firstMoveSale() { return kBarFrom; }

Message treatmentName(std::string_view key, Scenario regime) {
    const Message name = regimeName(regime);
    if (key != kTreatmentKeys.back()) return name;
    return {"特別控除を受けない（" + name.ja + "）", "declining the special deduction (" + name.en + ")"};
}

namespace {

std::variant<MoveAnswer, SaleError> moveOf(RuleSetId rules, const SaleAmounts& amounts, const SaleDetails& details,
                                           const NewHome& home, bool ownLoan) {
    SaleDetails claimed = details;
    claimed.noSpecialDeduction = false;
    SaleOutcome with = computeSale(rules, amounts, claimed);
    if (auto* e = std::get_if<SaleError>(&with)) return *e;
    const SaleResult& sale = std::get<SaleResult>(with);
    if (sale.valuesOn < kBarFrom)
        return saleError("sold", "住宅ローン控除との比較は" + japaneseDateText(kBarFrom) + "以後の譲渡に使います",
                         "the comparison with the loan credit is for sales on or after " + isoText(kBarFrom));
    MoveAnswer a;
    a.home = home;
    a.ownLoan = ownLoan;
    if (ownLoan) {
        auto schedule = creditSchedule(home);
        if (auto* e = std::get_if<SaleError>(&schedule)) return *e;
        a.credit = std::get<CreditSchedule>(std::move(schedule));
    } else {
        // The home's limit and term stand; he has no loan for them to apply to.
        if (auto term = creditTerm(static_cast<int>(home.movedIn.year()), home.homeClass, home.existing, home.family))
            a.credit.term = *term;
        a.credit.notMet = Message{"本人の借入金がない", "no loan of his own"};
    }
    const int movedIn = static_cast<int>(home.movedIn.year());
    a.barredFrom = movedIn - kBarredBefore;
    a.barredTo = movedIn + kBarredAfter;
    a.saleYear = static_cast<int>(sale.valuesOn.year());
    a.saleBars = a.saleYear >= a.barredFrom && a.saleYear <= a.barredTo;
    a.specialDeduction = thousandsToYen(lawValue(ruleSet(rules), "specialDeduction", sale.valuesOn));

    auto add = [&a](std::string_view key, const RegimeResult& r, bool relief, Message name) {
        MoveTreatment t{key, r.regime, std::move(name), relief, r.tax, relief ? 0 : a.credit.total, 0};
        t.net = t.saleTax - t.creditTotal;
        a.treatments.push_back(std::move(t));
    };
    bool declinable = false;
    for (const RegimeResult& r : sale.regimes) {
        if (!r.applies) continue;
        const bool relief = claimsRelief(sale, r);
        if (relief && a.saleBars && r.regime != Scenario::ReducedRate && r.regime != Scenario::Replacement) declinable = true;
        const std::string_view key = kTreatmentKeys[static_cast<std::size_t>(r.regime)];
        add(key, r, relief && a.saleBars, treatmentName(key, r.regime));
    }
    if (declinable) {
        SaleDetails declined = details;
        declined.noSpecialDeduction = true;
        SaleOutcome without = computeSale(rules, amounts, declined);
        if (auto* e = std::get_if<SaleError>(&without)) return *e;
        const SaleResult& plain = std::get<SaleResult>(without);
        const RegimeResult* best = nullptr;
        for (Scenario s : {Scenario::ShortTerm, Scenario::LongTerm}) {
            const RegimeResult& r = plain.regime(s);
            if (r.applies && (!best || r.tax < best->tax)) best = &r;
        }
        if (best) add(kTreatmentKeys.back(), *best, false, treatmentName(kTreatmentKeys.back(), best->regime));
    }
    for (std::size_t i = 1; i < a.treatments.size(); ++i) {
        if (a.treatments[i].net < a.treatments[a.best].net) a.best = i;
    }
    return a;
}

}  // namespace

std::variant<MoveAnswer, SaleError> computeMove(RuleSetId rules, const SaleAmounts& amounts, const SaleDetails& details,
                                                const NewHome& home) {
    return moveOf(rules, amounts, details, home, true);
}

std::variant<HouseholdMove, SaleError> computeHouseholdMove(RuleSetId rules, const SaleAmounts& amounts,
                                                            std::span<const OwnerMove> owners) {
    // The shares and each owner's sale are checked as the household's sale checks them.
    std::vector<Owner> sellers;
    for (const OwnerMove& o : owners) sellers.push_back({o.share, o.details});
    const HouseholdOutcome sale = computeHousehold(rules, amounts, sellers);
    if (auto* e = std::get_if<SaleError>(&sale)) return *e;

    HouseholdMove out;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const OwnerMove& o = owners[i];
        SaleDetails d = o.details;
        d.share = o.share;
        NewHome home = o.home;
        if (!home.taxableIncome) home.taxableIncome = d.loss.taxableIncome;
        if (!home.totalIncome && !d.loss.noIncomeGiven) home.totalIncome = d.loss.totalIncome.value_or(amounts.totalIncome);
        auto one = moveOf(rules, amounts, d, home, o.ownLoan);
        if (auto* e = std::get_if<SaleError>(&one)) {
            e->owner = int(i);
            return *e;
        }
        MoveAnswer& a = std::get<MoveAnswer>(one);
        if (!a.treatments.empty()) out.totalNet += a.treatments[a.best].net;
        out.owners.push_back(std::move(a));
        out.shares.push_back(o.share);
    }
    return out;
}

namespace {

Message yenCell(Yen y) { return {yenText(y), yenText(y)}; }

}  // namespace

MoveTable treatmentTable(const MoveAnswer& a) {
    MoveTable t;
    t.headings = {{"譲渡の扱い", "treatment"},
                  {"譲渡の税額", "sale tax"},
                  {"住宅ローン控除", "loan credit"},
                  {"差引", "net"},
                  {"控除を妨げる", "bars the credit"}};
    for (std::size_t i = 0; i < a.treatments.size(); ++i) {
        const MoveTreatment& m = a.treatments[i];
        Message name = m.name;
        if (i == a.best) {
            name.ja += " ＊";
            name.en += " *";
        }
        t.rows.push_back({name, yenCell(m.saleTax), yenCell(m.creditTotal), yenCell(m.net),
                          m.saleRelief ? Message{"はい", "yes"} : Message{"いいえ", "no"}});
    }
    return t;
}

MoveTable scheduleTable(const MoveAnswer& a) {
    MoveTable t;
    t.headings = {{"年", "year"},
                  {"年末残高", "balance"},
                  {"控除額", "credit"},
                  {"所得税から", "from income tax"},
                  {"住民税から", "from resident tax"},
                  {"控除しきれない額", "lost to the caps"}};
    for (const CreditYear& y : a.credit.years) {
        const std::string year = std::to_string(y.year);
        t.rows.push_back({{year + "年", year}, yenCell(y.balance), yenCell(y.credit), yenCell(y.fromIncomeTax),
                          yenCell(y.fromResidentTax), yenCell(y.lost)});
    }
    return t;
}

std::vector<Message> moveLines(const MoveAnswer& a) {
    std::vector<Message> out;
    if (!a.treatments.empty()) {
        const MoveTreatment& b = a.treatments[a.best];
        out.push_back({"有利な扱い: " + b.name.ja + "（譲渡の税額 " + yenText(b.saleTax) + "円 − 住宅ローン控除 " + yenText(b.creditTotal) +
                           "円 = " + yenText(b.net) + "円）",
                       "best treatment: " + b.name.en + " (the sale's tax " + yenText(b.saleTax) + " yen − the loan credit " +
                           yenText(b.creditTotal) + " yen = " + yenText(b.net) + " yen)"});
    }
    const std::string from = std::to_string(a.barredFrom), to = std::to_string(a.barredTo);
    if (a.saleBars) {
        out.push_back({"譲渡の特例（" + lawAmount(a.specialDeduction).ja + "控除・軽減税率・買換え）を受けると、" + from + "年から" + to +
                           "年の譲渡では住宅ローン控除を受けられない",
                       "claiming the sale's relief (the " + yenText(a.specialDeduction) +
                           " yen deduction, the reduced rate, the replacement) on a sale from " + from + " to " + to +
                           " bars the loan credit"});
    } else {
        out.push_back({"譲渡年（" + std::to_string(a.saleYear) + "年）は" + from + "年から" + to + "年の外にあり、譲渡の特例と住宅ローン控除は両方受けられる",
                       "the year of sale (" + std::to_string(a.saleYear) + ") is outside " + from + " to " + to +
                           ": the sale's relief and the loan credit are both allowed"});
    }
    if (a.credit.notMet) out.push_back({"住宅ローン控除なし: " + a.credit.notMet->ja, "no loan credit: " + a.credit.notMet->en});
    for (const Message& m : a.credit.restsOn) out.push_back(m);
    return out;
}

std::vector<Message> householdMoveLines(const HouseholdMove& h) {
    std::vector<Message> out;
    for (std::size_t i = 0; i < h.owners.size(); ++i) {
        const std::string n = std::to_string(i + 1), share = shareText(h.shares[i]);
        const std::vector<Message> lines = moveLines(h.owners[i]);
        if (!lines.empty())
            out.push_back({"共有者" + n + "（持分 " + share + "）の" + lines.front().ja,
                           "owner " + n + " (share " + share + "), " + lines.front().en});
        if (!h.owners[i].ownLoan)
            out.push_back({"共有者" + n + ": 住宅ローン控除なし（本人の借入金がない）", "owner " + n + ": no loan credit (no loan of his own)"});
    }
    if (!h.owners.empty()) {
        const std::vector<Message> lines = moveLines(h.owners.front());
        if (lines.size() > 1) out.push_back(lines[1]);  // the years barred: the home is the household's
    }
    out.push_back({"世帯の合計（各自の有利な扱い）: 差引 " + yenText(h.totalNet) + "円",
                   "the household (each owner's best treatment): net " + yenText(h.totalNet) + " yen"});
    return out;
}

}  // namespace quovel

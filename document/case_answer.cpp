// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/case_answer.h"

#include <string_view>
#include <utility>

#include "engine/answer_lines.h"
#include "engine/comparison_table.h"
#include "engine/strict_amounts.h"

namespace quovel {

namespace {

// Whether field, the computation's name of an entry, is one a co-owner's row gives himself.
bool ownEntry(const OwnerDetails& o, std::string_view field) {
    return (field == "acquired" && o.acquired) || (field == "movedIn" && o.movedIn) || (field == "movedOut" && o.movedOut) ||
           (field == "claimedIn" && o.claimedIn);
}

CaseError errorOf(SaleError e, const std::vector<OwnerDetails>& kept) {
    CaseError out;
    out.unnamed = e.message;
    const OwnerDetails* his = e.owner >= 0 && e.owner < int(kept.size()) ? &kept[std::size_t(e.owner)] : nullptr;
    if (his && e.field != "share") {
        out.ownersRow = ownEntry(*his, e.field);
        // The whole property's entry, which every owner without his own shares: no name needed.
        out.sharedEntry = !his->ownEntries();
    }
    e.message = ownerError(e);
    out.error = std::move(e);
    return out;
}

// Made in place: a SaleResult is large, and a batch answers many.
SellerAnswer& addSeller(CaseAnswer& a, SaleResult&& sale, Message owner, bool said) {
    SellerAnswer& s = a.sellers.emplace_back();
    s.owner = std::move(owner);
    s.sale = std::move(sale);
    if (said) {
        s.lines = answerLines(s.sale);
        s.notChecked = notCheckedLine(s.sale);
        if (s.sale.next) s.hint = s.sale.next->hint;
        s.filing = filingLine(s.sale);
    }
    return s;
}

Message ownerName(std::size_t i, Share share) {
    const std::string n = std::to_string(i + 1), s = shareText(share);
    return {"共有者" + n + "（持分 " + s + "）", "owner " + n + " (share " + s + ")"};
}

void answerSole(CaseAnswer& a, const CaseQuestion& q, const SaleAmounts& amounts) {
    SaleOutcome outcome = computeSale(q.rules, amounts, q.details);
    if (auto* e = std::get_if<SaleError>(&outcome)) {
        a.error = errorOf(std::move(*e), q.kept);
        return;
    }
    addSeller(a, std::get<SaleResult>(std::move(outcome)), {}, !q.figuresOnly);
    if (!q.home) return;
    // The sale's own incomes stand for the new home's where it gives none.
    NewHome home = *q.home;
    home.taxableIncome = q.details.loss.taxableIncome;
    home.totalIncome = amounts.totalIncome;
    auto move = computeMove(q.rules, amounts, q.details, home);
    if (auto* e = std::get_if<SaleError>(&move)) {
        a.moveError = errorOf(std::move(*e), q.kept);
        return;
    }
    a.sellers.front().move = std::get<MoveAnswer>(std::move(move));
}

void answerHousehold(CaseAnswer& a, const CaseQuestion& q, const SaleAmounts& amounts) {
    HouseholdOutcome outcome = computeHousehold(q.rules, amounts, q.owners);
    if (auto* e = std::get_if<SaleError>(&outcome)) {
        a.error = errorOf(std::move(*e), q.kept);
        return;
    }
    HouseholdResult& h = std::get<HouseholdResult>(outcome);
    a.sellers.reserve(h.owners.size());
    for (std::size_t i = 0; i < h.owners.size(); ++i)
        addSeller(a, SaleResult(h.owners[i]), ownerName(i, q.owners[i].share), !q.figuresOnly).best = h.best[i];
    a.household = std::move(h);
    if (!q.home) return;
    auto move = computeHouseholdMove(q.rules, amounts, q.ownerMoves);
    if (auto* e = std::get_if<SaleError>(&move)) {
        a.moveError = errorOf(std::move(*e), q.kept);
        return;
    }
    HouseholdMove& m = std::get<HouseholdMove>(move);
    for (std::size_t i = 0; i < a.sellers.size() && i < m.owners.size(); ++i) a.sellers[i].move = m.owners[i];
    a.householdMove = std::move(m);
}

}  // namespace

CaseQuestion caseQuestion(const Preconditions& texts, const CaseDetails& details, RuleSetId rules, Date askedOn) {
    return caseQuestion(texts, saleDetails(details, askedOn), details.owners, newHomeOf(details), rules);
}

CaseQuestion caseQuestion(const Preconditions& texts, const SaleDetails& details, const std::vector<OwnerDetails>& owners,
                          const std::optional<NewHome>& home, RuleSetId rules) {
    CaseQuestion q{rules, texts, details};
    q.owners = ownersOver(owners, details);
    q.kept = owners;
    q.home = home;
    if (home && !q.owners.empty()) q.ownerMoves = ownerMovesOver(q.owners, owners, *home);
    return q;
}

CaseAnswer caseAnswer(const CaseQuestion& q) {
    CaseAnswer a;
    a.rules = q.rules;
    if (!q.figuresOnly) a.original = computeScenarios(q.texts);
    a.home = q.home;
    // A dated rule set reads the texts strictly: «70,000» is refused, never read as 70.
    const auto amounts = amountsUnder(q.rules, q.texts);
    if (const auto* refused = std::get_if<SaleError>(&amounts)) {
        a.error = errorOf(*refused, q.kept);
        return a;
    }
    if (q.owners.empty()) {
        answerSole(a, q, std::get<SaleAmounts>(amounts));
    } else {
        answerHousehold(a, q, std::get<SaleAmounts>(amounts));
    }
    return a;
}

std::vector<OwnerSale> sellerSales(const CaseAnswer& answer) {
    std::vector<OwnerSale> out;
    if (!answer.ok()) return out;
    for (const SellerAnswer& s : answer.sellers) out.push_back({s.owner, s.sale});
    return out;
}

ReturnAnswer returnAnswer(const CaseAnswer& answer, std::optional<Scenario> regime) {
    if (!answer.ok()) return answer.error ? answer.error->unnamed : Message{};
    std::vector<ReturnFigures> out;
    for (const OwnerSale& o : sellerSales(answer)) {
        auto figures = returnFigures(o.sale, regime, o.owner);
        if (auto* refused = std::get_if<Message>(&figures)) {
            if (o.owner.ja.empty()) return std::move(*refused);
            return Message{o.owner.ja + ": " + refused->ja, o.owner.en + ": " + refused->en};
        }
        out.push_back(std::get<ReturnFigures>(std::move(figures)));
    }
    return out;
}

}  // namespace quovel

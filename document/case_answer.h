// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one answer to a case: its five texts and details under a rule set, asked on a day. The
// comparison window, the report, the return's figures, the what-if window and quovel-calc take
// it from here, so that each says the same of an error, a co-owner and a move.

#include <optional>
#include <variant>
#include <vector>

#include "document/case_details.h"
#include "engine/move.h"
#include "engine/owners.h"
#include "engine/return_figures.h"
#include "engine/sale_tax.h"
#include "engine/simulation.h"

namespace quovel {

// The case as the computation takes it.
struct CaseQuestion {
    RuleSetId rules = RuleSetId::Current;
    Preconditions texts;
    SaleDetails details;                // a sole seller's, or what co-owners share; askedOn set
    std::vector<Owner> owners{};        // co-owners as computeHousehold takes them; none for a sole seller
    std::vector<OwnerDetails> kept{};   // their entries as the case keeps them: whose entry an error is
    std::optional<NewHome> home{};      // the new home bought with a loan: the move as a whole
    std::vector<OwnerMove> ownerMoves{};  // co-owners with a new home: each one's part of the move
    // The sales and moves alone, without each seller's lines and the original rules' figures:
    // quovel-calc's formats write their own, and a batch of many cases goes faster without.
    bool figuresOnly = false;
};

// The case's details, asked on askedOn: an undated sale is a sale on that day.
CaseQuestion caseQuestion(const Preconditions& texts, const CaseDetails& details, RuleSetId rules, Date askedOn);

// The same over details put together elsewhere (quovel-calc: the file's with the command
// line's in their place), the co-owners' entries as the file keeps them.
CaseQuestion caseQuestion(const Preconditions& texts, const SaleDetails& details, const std::vector<OwnerDetails>& owners,
                          const std::optional<NewHome>& home, RuleSetId rules);

// Why the case, or its move, cannot be computed.
struct CaseError {
    SaleError error;          // the engine's, its message naming the co-owner it is about («共有者2: …»)
    Message unnamed;          // the engine's message alone
    bool ownersRow = false;   // about an entry the co-owner gives himself: said under his row
    bool sharedEntry = false; // about an entry of the case's that the co-owner takes as it is: said as the case's
};

// One seller's answer: the sole seller's, or one co-owner's on his share.
struct SellerAnswer {
    Message owner;                     // 共有者1（持分 1/2）; empty for a sole seller
    SaleResult sale;
    std::optional<Scenario> best;      // a co-owner's applicable regime with the lowest tax
    std::optional<MoveAnswer> move;    // with a new home: his move
    // Unless the question asks for figures only:
    std::vector<Message> lines;        // answerLines: what the figures rest on, under the table
    std::optional<Message> notChecked; // what the dates left unchecked
    std::optional<Message> hint;       // the later day that would lower the tax
    Message filing;                    // whether a return is needed, and by when
};

struct CaseAnswer {
    RuleSetId rules = RuleSetId::Current;
    ScenarioValues original{};          // the original rules' figures of the texts (not for figures only)
    std::optional<CaseError> error{};   // the case cannot be computed: no seller
    std::vector<SellerAnswer> sellers{};  // the sole seller, or each co-owner in the case's order
    std::optional<HouseholdResult> household{};  // co-owners: each regime's total, and each one's best
    std::optional<NewHome> home{};      // the case's new home, asked about even when it cannot be answered
    std::optional<HouseholdMove> householdMove{};  // co-owners with a new home
    std::optional<CaseError> moveError{};  // the sale is answered, its move not

    bool ok() const { return !error && !sellers.empty(); }
    // The one the table shows: the sole seller, or the first co-owner.
    const SellerAnswer& seller() const { return sellers.front(); }
};

// Computes everything once: the sale (each co-owner's and the household's), its move, and the
// lines said about them. Never throws; what cannot be computed is a CaseError.
CaseAnswer caseAnswer(const CaseQuestion& question);

// Each seller's sale, named as its return is (OwnerSale); empty while the case has no answer.
std::vector<OwnerSale> sellerSales(const CaseAnswer& answer);

// The figures for each seller's return, under the regime or each one's best applicable, or
// why there are none: the case has no answer, or the first refusal, naming its co-owner.
using ReturnAnswer = std::variant<std::vector<ReturnFigures>, Message>;
ReturnAnswer returnAnswer(const CaseAnswer& answer, std::optional<Scenario> regime);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/case_rules.h"

#include <array>
#include <string_view>

#include "document/case_answer.h"
#include "document/detail_table.h"

namespace quovel {

std::variant<CalcResult, SaleError> calculate(const Preconditions& texts, const CaseRules& rules, bool withCells) {
    if (rules.id == RuleSetId::Original) return calculate(texts, withCells);
    CaseQuestion question = caseQuestion(texts, rules.details, {}, rules.newHome, rules.id);
    question.figuresOnly = true;  // the formats write their own lines
    CaseAnswer answer = caseAnswer(question);
    if (answer.error) return answer.error->error;
    if (answer.moveError) return answer.moveError->error;
    SellerAnswer& seller = answer.sellers.front();
    return CalcResult{texts, {}, {}, std::move(seller.sale), std::move(seller.move)};
}

SaleDetails detailsOf(const CaseDetails& kept, const SaleDetails& given) {
    SaleDetails out = saleDetails(kept, given.askedOn);
    // Each detail as its row combines them: replaced, added to, or a condition either sets.
    for (const DetailRow& row : detailRows()) {
        if (row.merge) row.merge(out, given);
    }
    // What only the command line gives.
    if (given.yearsLived) out.yearsLived = given.yearsLived;
    if (given.share) out.share = given.share;
    return out;
}

std::optional<SaleError> detailsError(const CaseRules& rules) {
    if (rules.id == RuleSetId::Original) return std::nullopt;
    // The largest acquisition cost holds any building cost; every other amount is 0.
    const SaleAmounts any{0, 0, kMaxSaleYen, 0, 0};
    SaleOutcome outcome = computeSale(rules.id, any, rules.details);
    if (auto* error = std::get_if<SaleError>(&outcome)) return *error;
    return std::nullopt;
}

std::string saleErrorText(const SaleError& error) {
    // The engine's names of the amounts, in the order of the five texts.
    constexpr std::array<std::string_view, 5> kTextFields = {"totalIncome", "revenue", "acquisitionCost", "expenses",
                                                             "replacementPrice"};
    for (std::size_t i = 0; i < kTextFields.size(); ++i) {
        if (error.field == kTextFields[i]) return "text " + std::to_string(i + 1) + ": " + error.message.en;
    }
    return error.message.en;
}

}  // namespace quovel

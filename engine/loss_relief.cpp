// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/loss_relief.h"

#include <algorithm>

#include "engine/progressive_tax.h"
#include "engine/sale_parts.h"

namespace quovel {

using namespace sale;

namespace {

struct LossLaw {
    int heldOver = 0;
    Yen incomeLimit = 0;
    Decimal residentRate;
    Yen taxStep = 0;
};

std::optional<LossLaw> lossLawOn(const RuleSet& rules, Date day) {
    const RuleEntry* held = rules.find("loss.heldOver", day);
    const RuleEntry* limit = rules.find("loss.incomeLimit", day);
    const RuleEntry* resident = rules.find("ordinary.residentTax", day);
    const RuleEntry* step = rules.find("rounding.tax", day);
    if (!held || !limit || !resident || !step) return std::nullopt;
    return LossLaw{static_cast<int>(held->value.units / pow10(held->value.scale)), thousandsToYen(limit->value),
                   resident->value, thousandsToYen(step->value)};
}

// Income tax with its surtax and the resident tax on ordinary taxable income, each cut to
// 100 yen.
std::optional<Yen> ordinaryTax(Yen taxable, Date day, Decimal withSurtax, const LossLaw& law) {
    const auto income = progressiveIncomeTax(taxable, day);
    if (!income) return std::nullopt;
    return cutDown(times(*income, withSurtax), law.taxStep) +
           cutDown(times(cutDown(std::max<Yen>(0, taxable), 1000), law.residentRate), law.taxStep);
}

}  // namespace

LossRelief lossRelief(const LossCase& c, const RuleSet& rules, Date day, Decimal withSurtax) {
    LossRelief out;
    out.amount = c.loss;
    const auto law = lossLawOn(rules, day);
    if (!law) {
        out.reason = {"損失の特例がこの譲渡日にありません", "the loss provisions do not cover this sale date"};
        return out;
    }
    out.incomeLimit = law->incomeLimit;
    out.carryYears = lawWhole(rules, "loss.carryYears", day);
    Yen usable = 0;
    if (c.holding && !c.holding->over(law->heldOver)) {
        const std::string y = std::to_string(law->heldOver);
        out.reason = {"1月1日現在の所有期間が" + y + "年以下", "held " + y + " years or less at 1 January"};
    } else if (c.blocked) {
        out.reason = *c.blocked;
    } else if (c.replacementLoan && c.replacementPrice > 0) {
        out.provision = LossProvision::ReplacementHome;
        usable = c.loss;
    } else if (c.loanBalance && *c.loanBalance > c.revenue) {
        // Only what the revenue leaves of the loan.
        out.provision = LossProvision::LoanBalance;
        usable = std::min(c.loss, *c.loanBalance - c.revenue);
    } else if (c.loanBalance) {
        out.reason = {"住宅ローン残高が譲渡収入以下", "the loan balance is not above the revenue"};
    } else if (c.replacementLoan) {
        out.reason = {"買換資産がない", "no replacement home"};
    } else {
        out.reason = {"買換資産の住宅ローンも売った家の住宅ローン残高もない",
                      "no loan on a replacement home and no loan balance on the home sold"};
    }
    if (out.provision) {
        if (const auto& claimed = c.claimed[static_cast<int>(*out.provision)]) {
            out.provision.reset();
            out.reason = *claimed;
            usable = 0;
        }
    }
    if (out.provision) {
        const char* entry = *out.provision == LossProvision::ReplacementHome ? "provision.lossReplacement" : "provision.lossSpecific";
        if (const auto end = rules.endedBefore(entry, day)) {
            out.provision.reset();
            out.reason = provisionEnded(*end).text;
            usable = 0;
        }
    }
    out.offsetThisYear = std::clamp<Yen>(c.totalIncome, 0, usable);
    out.carryForward = usable - out.offsetThisYear;
    if (out.provision && c.taxableIncome) {
        const auto before = ordinaryTax(*c.taxableIncome, day, withSurtax, *law);
        const auto after = ordinaryTax(*c.taxableIncome - out.offsetThisYear, day, withSurtax, *law);
        if (before && after) out.taxSaved = *before - *after;
    }
    return out;
}

}  // namespace quovel

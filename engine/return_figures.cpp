// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/return_figures.h"

#include <algorithm>

#include "engine/answer_lines.h"
#include "engine/owners.h"
#include "engine/return_forms.h"
#include "engine/standard_price.h"

namespace quovel {

using namespace returns;

namespace {

ReturnLine figure(std::string_view key, Yen yen, Message note = {}) { return {key, lineName(key), yen, std::move(note)}; }
ReturnLine text(std::string_view key, Message value) { return {key, lineName(key), std::nullopt, std::move(value)}; }

ReturnPart part(std::string_view key) {
    const PartName& name = partName(key);
    return {key, name.shortTitle, name.title, {}, {}, name.source};
}

ReturnSection sectionOf(Scenario s) {
    switch (s) {
    case Scenario::ShortTerm: return ReturnSection::ShortTermGeneral;
    case Scenario::ReducedRate: return ReturnSection::LongTermReduced;
    default: return ReturnSection::LongTermGeneral;  // the replacement's part taxed now is long-term
    }
}

// The part of the revenue not reinvested and the cost and expenses set against it; what the
// engine taxes now is their difference, so the cost is taken from it and the lines add up.
struct TaxedNow {
    Yen revenue = 0, cost = 0;
};

TaxedNow taxedNow(const SaleResult& sale, const RegimeResult& r) {
    const Yen revenue = std::max<Yen>(0, sale.revenue - sale.replacementPrice);
    return {revenue, revenue - r.gain};
}

// The deduction the figures took: the ordinary one, or the inherited vacant home's.
std::string_view deductionProvision(const SaleResult& sale) {
    return sale.deduction == Deduction::VacantHome ? kVacantHome : kSpecialDeduction;
}

ReturnPart statement(const ReturnFigures& f, const SaleResult& sale, const RegimeResult& r) {
    ReturnPart p = part("statement");
    p.lines.push_back(figure("revenue", sale.revenue));
    if (f.costBasis == CostBasis::PurchasePrice) {
        p.lines.push_back(figure("purchasePrice", sale.acquisitionCost));
        if (sale.estimate) {
            p.lines.push_back(figure("landPart", sale.acquisitionCost - sale.buildingCost));
            p.lines.push_back(figure("buildingPart", sale.buildingCost));
        }
        p.lines.push_back(figure("depreciation", sale.depreciation));
    }
    if (sale.inheritanceTaxAddition > 0)
        p.lines.push_back(figure("inheritanceTaxAddition", sale.inheritanceTaxAddition,
                                 {std::string(kInheritanceTax), std::string(kInheritanceTax)}));
    p.lines.push_back(figure("cost", sale.cost));
    Message basis = costBasisText(f.costBasis, ruleSet(sale.rules), sale.valuesOn);
    if (sale.estimate && f.costBasis == CostBasis::PurchasePrice) {
        const std::string year = std::to_string(sale.estimate->year), area = areaText(sale.estimate->areaHundredths);
        basis.ja += "（建物は建物の標準的な建築価額表の" + year + "年・" + area + "㎡による見積り）";
        basis.en += " (the building from the table of standard construction prices, " + year + ", " + area + " m2)";
    }
    p.lines.push_back(text("costBasis", basis));
    // What the building's part was estimated from, whichever cost was taken.
    if (auto line = estimateLine(sale)) p.notes.push_back(std::move(*line));
    p.lines.push_back(figure("expenses", sale.expenses));
    if (r.regime == Scenario::Replacement) {
        const TaxedNow now = taxedNow(sale, r);
        p.lines.push_back(figure("replacementPrice", sale.replacementPrice));
        p.lines.push_back(figure("revenuePart", now.revenue));
        p.lines.push_back(figure("costPart", now.cost));
        p.lines.push_back(figure("replacementGain", r.gain));
        if (r.deferral) {
            p.lines.push_back(figure("deferredGain", r.deferral->deferredGain));
            p.lines.push_back(figure("carriedCost", r.deferral->carriedCost, {"措法36条の4", "措法36条の4"}));
        }
        p.notes.push_back({"買換えの特例では特別控除は受けられません。残りの譲渡益は買換資産の取得費を通じて繰り延べられます。",
                           "The replacement provision takes no special deduction; the rest of the gain is deferred "
                           "into the replacement home's acquisition cost."});
    } else {
        if (!sale.deductionText.ja.empty()) p.notes.push_back(sale.deductionText);
        p.lines.push_back(figure("gain", r.gain));
        const std::string_view provision = deductionProvision(sale);
        p.lines.push_back(figure("specialDeduction", r.specialDeduction,
                                 r.specialDeduction > 0 ? Message{std::string(provision), std::string(provision)} : Message{}));
        p.lines.push_back(figure("taxableGain", r.gain - r.specialDeduction));
    }
    return p;
}

ReturnPart schedule(const ReturnFigures& f, const SaleResult& sale, const RegimeResult& r) {
    ReturnPart p = part("schedule");
    const bool replacement = r.regime == Scenario::Replacement;
    const TaxedNow now = replacement ? taxedNow(sale, r) : TaxedNow{sale.revenue, sale.cost + sale.expenses};
    p.lines.push_back(text("section", sectionName(f.section)));
    p.lines.push_back(figure("scheduleRevenue", now.revenue));
    p.lines.push_back(figure("scheduleIncome", r.gain - r.specialDeduction));
    const std::string provisions = provisionsText(f);
    p.lines.push_back(text("provisions", {provisions, provisions}));
    p.lines.push_back(figure("necessaryExpenses", now.cost));
    p.lines.push_back(figure("difference", now.revenue - now.cost));
    p.lines.push_back(figure("scheduleDeduction", r.specialDeduction));
    p.lines.push_back(figure("taxableAmount", r.taxableGain));
    p.lines.push_back(figure("incomeTax", r.parts.incomeTaxBase));
    p.lines.push_back(figure("reconstructionSurtax", r.parts.reconstructionSurtax));
    if (sale.defenceSurtax) p.lines.push_back(figure("defenceSurtax", r.parts.defenceSurtax));
    ReturnLine withSurtax = figure("incomeTaxWithSurtax", r.incomeTaxWithSurtax);
    if (sale.defenceSurtax) withSurtax.label = lineName("incomeTaxWithSurtaxes");
    p.lines.push_back(std::move(withSurtax));
    p.lines.push_back(figure("prefectureTax", r.prefectureTax));
    p.lines.push_back(figure("cityTax", r.cityTax));
    p.lines.push_back(figure("residentTax", r.residentTax));
    p.lines.push_back(figure("tax", r.tax));
    p.notes = {surtaxCutNote(), residentTaxNote(), unmodelledSectionsNote()};
    if (sale.defenceSurtax) p.notes.push_back(defenceSurtaxNote());
    if (sale.designatedCity)
        p.notes.push_back({"住民税は政令指定都市の税率（道府県民税と市民税の割合）で計算しています。",
                           "The resident tax is split at a designated city's rates."});
    return p;
}

ReturnPart checklist(const ReturnFigures& f, const SaleResult& sale) {
    ReturnPart p = part("checklist");
    for (const Document& d : documents(ruleSet(sale.rules), sale.valuesOn)) {
        if (!d.provision.empty() && std::find(f.provisions.begin(), f.provisions.end(), d.provision) == f.provisions.end())
            continue;
        const Message keep = d.keep == Keep::Attach ? Message{"添付", "attach"} : Message{"保管", "keep"};
        p.lines.push_back({d.key, d.text, std::nullopt, keep, d.provision, d.keep});
    }
    // When to file, then what the program could not check and is the seller's to confirm.
    p.notes.push_back(filingLine(sale));
    p.notes.insert(p.notes.end(), sale.toConfirm.begin(), sale.toConfirm.end());
    return p;
}

}  // namespace

const ReturnLine* ReturnPart::line(std::string_view key) const {
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const ReturnLine& l) { return l.key == key; });
    return found != lines.end() ? &*found : nullptr;
}

std::variant<ReturnFigures, Message> returnFigures(const SaleResult& sale, std::optional<Scenario> regime, Message owner) {
    if (!regime) regime = bestRegime(sale);
    if (!regime) return Message{"適用できる方式がありません", "no regime applies"};
    const RegimeResult& r = sale.regime(*regime);
    if (!r.applies)
        return Message{regimeName(*regime).ja + "は適用できません: " + r.reasonText.ja,
                       regimeName(*regime).en + " does not apply: " + r.reasonText.en};

    ReturnFigures f;
    f.regime = *regime;
    if (owner.ja.empty() && sale.share)
        owner = {"持分 " + shareText(*sale.share), "share " + shareText(*sale.share)};
    f.owner = std::move(owner);
    f.section = sectionOf(*regime);
    const Yen costBefore = sale.cost - sale.inheritanceTaxAddition;  // the addition comes on top of either
    f.costBasis = costBefore > sale.acquisitionCost - sale.depreciation ? CostBasis::Deemed : CostBasis::PurchasePrice;
    if (*regime == Scenario::ReducedRate) f.provisions.push_back(kReducedRate);
    if (*regime == Scenario::Replacement) f.provisions.push_back(kReplacement);
    if (r.specialDeduction > 0) f.provisions.push_back(deductionProvision(sale));
    if (sale.inheritanceTaxAddition > 0) f.provisions.push_back(kInheritanceTax);
    f.statement = statement(f, sale, r);
    f.schedule = schedule(f, sale, r);
    f.checklist = checklist(f, sale);
    f.notForm = notFormNote();
    if (auto line = notCheckedLine(sale)) f.unchecked.push_back(std::move(*line));
    if (auto line = lossLine(sale)) f.statement.notes.push_back(std::move(*line));
    return f;
}

std::string provisionsText(const ReturnFigures& f) {
    std::string out;
    for (std::string_view p : f.provisions) {
        if (!out.empty()) out += "、";
        out += p;
    }
    return out;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/sale_output.h"

#include <algorithm>
#include <limits>

#include "engine/answer_lines.h"
#include "engine/standard_price.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/json_writer.h"
#include "tools/quovel-calc/move_output.h"

namespace quovel {

namespace {

// ---- table ----

struct TableRow {
    std::string_view label;
    Yen RegimeResult::*figure;
};

constexpr TableRow kTableRows[] = {
    {"Gain", &RegimeResult::gain},
    {"Special deduction", &RegimeResult::specialDeduction},
    {"Taxable gain", &RegimeResult::taxableGain},
    {"Income tax with surtax", &RegimeResult::incomeTaxWithSurtax},
    {"Resident tax", &RegimeResult::residentTax},
    {"Tax", &RegimeResult::tax},
    {"Net proceeds", &RegimeResult::netProceeds},
};
constexpr std::string_view kAppliesLabel = "Applies";
constexpr std::size_t kLabelWidth = 22;     // the longest label
constexpr std::size_t kMinColumnWidth = 14;  // room for a ten-digit figure with three decimals

void appendPadded(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

void appendTableLine(std::string& out, std::string_view label, const std::array<std::string, kScenarioCount>& cells,
                     std::size_t width) {
    out += label;
    out.append(kLabelWidth - label.size(), ' ');
    for (const std::string& cell : cells) appendPadded(out, cell, width);
    out += '\n';
}

// The seller's situation the figures rest on, where it is not a sole buyer's ordinary case.
void appendSituation(std::string& out, const SaleResult& sale) {
    if (sale.share) out += "Share " + shareText(*sale.share) + ": the figures are this owner's part of the amounts\n";
    if (sale.acquiredBy == AcquiredBy::Inheritance)
        out += "Acquired by inheritance: the acquisition date and cost are the decedent's\n";
    if (sale.acquiredBy == AcquiredBy::Gift) out += "Acquired by gift: the acquisition date and cost are the donor's\n";
    if (sale.inheritanceTaxAddition > 0)
        out += "Inheritance tax added to the cost " + thousandsText(sale.inheritanceTaxAddition) + '\n';
    if (!sale.additionText.en.empty()) out += "Inheritance tax not added: " + sale.additionText.en + '\n';
    if (sale.deduction == Deduction::None) out += "No special deduction: " + sale.deductionText.en + '\n';
    if (sale.deduction == Deduction::VacantHome) out += "Special deduction: " + sale.deductionText.en + '\n';
    for (const Message& m : sale.toConfirm) out += "To confirm: " + m.en + '\n';
}

void appendTable(std::string& out, const SaleResult& sale) {
    out += "Rules " + std::string(ruleSet(sale.rules).key) + ", law of " + isoText(sale.valuesOn) + "; thousands of yen\n";
    out += "Revenue " + thousandsText(sale.revenue) + ", expenses " + thousandsText(sale.expenses) +
           ", acquisition cost " + thousandsText(sale.acquisitionCost) + ", depreciation " +
           thousandsText(sale.depreciation) + ", cost used " + thousandsText(sale.cost) + '\n';
    appendSituation(out, sale);

    // Every column as wide as the widest text in any of them, and two more.
    std::array<std::string, kScenarioCount> headings, applies;
    std::array<std::array<std::string, kScenarioCount>, std::size(kTableRows)> figures;
    std::size_t width = kMinColumnWidth;
    for (int s = 0; s < kScenarioCount; ++s) {
        const RegimeResult& r = sale.regimes[s];
        headings[s] = regimeName(r.regime).en;
        applies[s] = r.applies ? "yes" : "no";
        width = std::max(width, headings[s].size() + 2);
        for (std::size_t row = 0; row < std::size(kTableRows); ++row) {
            figures[row][s] = thousandsText(r.*kTableRows[row].figure);
            width = std::max(width, figures[row][s].size() + 2);
        }
    }
    appendTableLine(out, "", headings, width);
    for (std::size_t row = 0; row < std::size(kTableRows); ++row) {
        appendTableLine(out, kTableRows[row].label, figures[row], width);
    }
    appendTableLine(out, kAppliesLabel, applies, width);

    for (const RegimeResult& r : sale.regimes) {
        if (!r.applies) out += regimeName(r.regime).en + " does not apply: " + r.reasonText.en + '\n';
    }
    if (sale.next) out += "Next: " + sale.next->hint.en + '\n';
    for (const Message& line : answerLines(sale)) out += line.en + '\n';
}

}  // namespace

// ---- csv ----

void appendSaleCsvRows(std::string& out, const SaleResult& sale, CaseNumber number) {
    for (const RegimeResult& r : sale.regimes) {
        if (number) out += std::to_string(*number) + ',';
        out += scenarioKey(r.regime);
        for (Yen figure : {r.gain, sale.revenue, sale.expenses, r.tax, r.netProceeds, r.specialDeduction,
                           r.taxableGain, r.incomeTaxWithSurtax, r.residentTax}) {
            out += ',' + thousandsText(figure);
        }
        out += r.applies ? ",true," : ",false,";
        appendCsvField(out, r.reasonText.en);
        out += ',';
        if (r.appliesFrom) out += isoText(*r.appliesFrom);
        out += '\n';
    }
}

namespace {

// ---- json ----

void appendFigure(JsonWriter& json, JsonLiteral key, Yen yen) { json.key(key).number(thousandsText(yen)); }

// What the cost rests on where there is a building: its part typed or estimated from the
// standard construction price, or 5 % of the revenue where that is larger.
void appendCostBasis(JsonWriter& json, const SaleResult& sale) {
    const auto& e = sale.estimate;
    if (!e && sale.buildingCost == 0) return;
    json.key("costBasis").beginObject();
    if (e) json.key("area").number(areaText(e->areaHundredths));
    appendFigure(json, "buildingCost", sale.buildingCost);
    if (e && e->capped) json.key("capped").boolean(true);
    if (e && e->boughtUsed) appendFigure(json, "depreciationToPurchase", e->depreciationToPurchase);
    if (e) appendFigure(json, "land", e->land);
    json.member("method", costMethodKey(sale.costMethod));
    if (const auto line = estimateLine(sale)) json.member("note", line->en);
    if (e) {
        appendFigure(json, "unitPrice", e->unitPrice);
        json.key("year").number(std::to_string(e->year));
    }
    json.endObject();
}

void appendLoss(JsonWriter& json, const LossRelief& loss) {
    json.key("loss").beginObject();
    appendFigure(json, "amount", loss.amount);
    appendFigure(json, "carryForward", loss.carryForward);
    if (!loss.notes.empty()) {
        json.key("notes").beginArray();
        for (const Message& note : loss.notes) json.value(note.en);
        json.endArray();
    }
    appendFigure(json, "offsetThisYear", loss.offsetThisYear);
    if (loss.provision) json.member("provision", lossProvisionKey(*loss.provision));
    if (!loss.provision) json.member("reason", loss.reason.en);
    if (loss.taxSaved) appendFigure(json, "taxSaved", *loss.taxSaved);
    json.endObject();
}

}  // namespace

// Keys in sorted order, as in the original rules' objects.
void writeSaleJson(JsonWriter& json, const CalcResult& result, const OwnerBest* best) {
    const SaleResult& sale = *result.sale;
    json.beginObject();
    if (sale.acquiredBy != AcquiredBy::Purchase) json.member("acquiredBy", acquiredByKey(sale.acquiredBy));
    if (!sale.additionText.en.empty()) json.member("additionRefused", sale.additionText.en);
    if (const auto outline = outlineLine(sale)) json.member("basis", outline->en);
    if (best) {
        // null when no regime applies to him
        if (best->regime) json.member("best", scenarioKey(*best->regime));
        else json.key("best").value(std::numeric_limits<double>::quiet_NaN());
    }
    appendFigure(json, "cost", sale.cost);
    appendCostBasis(json, sale);
    if (sale.deduction != Deduction::Ordinary) json.member("deduction", sale.deductionText.en);
    appendFigure(json, "depreciation", sale.depreciation);
    if (sale.designatedCity) json.key("designatedCity").boolean(true);
    json.key("filing").beginObject();
    if (sale.filing.deadline) json.member("deadline", isoText(*sale.filing.deadline));
    json.key("required").boolean(sale.filing.required).endObject();
    if (sale.inheritanceTaxAddition > 0) appendFigure(json, "inheritanceTaxAddition", sale.inheritanceTaxAddition);
    json.member("lawDate", isoText(sale.valuesOn));
    if (sale.loss) appendLoss(json, *sale.loss);
    if (result.move) writeMoveJson(json, *result.move);
    if (sale.next) {
        json.key("next").beginObject().member("from", isoText(sale.next->from)).member("hint", sale.next->hint.en);
        json.member("scenario", scenarioKey(sale.next->regime));
        appendFigure(json, "taxSaved", sale.next->taxSaved);
        json.endObject();
    }
    if (!sale.notChecked.empty()) {
        json.key("notChecked").beginArray();
        for (NotChecked n : sale.notChecked) json.value(notCheckedKey(n));
        json.endArray();
    }
    json.key("preconditions").beginArray();
    for (int i = 0; i < Preconditions::kFieldCount; ++i) json.value(fieldToUtf8(result.texts.field(i)));
    json.endArray().member("rules", ruleSet(sale.rules).key).key("scenarios").beginArray();
    for (const RegimeResult& r : sale.regimes) {
        json.beginObject().key("applies").boolean(r.applies);
        if (r.appliesFrom) json.member("appliesFrom", isoText(*r.appliesFrom));
        if (r.deferral) appendFigure(json, "carriedCost", r.deferral->carriedCost);
        appendFigure(json, "cityTax", r.parts.cityTax);
        if (sale.defenceSurtax) appendFigure(json, "defenceSurtax", r.parts.defenceSurtax);
        if (r.deferral) appendFigure(json, "deferredGain", r.deferral->deferredGain);
        appendFigure(json, "expenses", sale.expenses);
        appendFigure(json, "gain", r.gain);
        appendFigure(json, "incomeTax", r.incomeTaxWithSurtax);
        appendFigure(json, "incomeTaxBase", r.parts.incomeTaxBase);
        appendFigure(json, "netProceeds", r.netProceeds);
        appendFigure(json, "prefectureTax", r.parts.prefectureTax);
        if (!r.applies) json.member("reason", r.reasonText.en);
        appendFigure(json, "reconstructionSurtax", r.parts.reconstructionSurtax);
        appendFigure(json, "residentTax", r.residentTax);
        appendFigure(json, "revenue", sale.revenue);
        json.member("scenario", scenarioKey(r.regime));
        appendFigure(json, "specialDeduction", r.specialDeduction);
        appendFigure(json, "tax", r.tax);
        appendFigure(json, "taxableGain", r.taxableGain);
        json.endObject();
    }
    json.endArray();
    if (sale.share) json.member("share", shareText(*sale.share));
    if (!sale.toConfirm.empty()) {
        json.key("toConfirm").beginArray();
        for (const Message& m : sale.toConfirm) json.value(m.en);
        json.endArray();
    }
    json.endObject();
}

void appendSaleJson(std::string& out, const CalcResult& result) {
    JsonWriter json(out);
    writeSaleJson(json, result, nullptr);
    json.flush();  // the writer holds its text until then
    out += '\n';
}

void appendSaleTable(std::string& out, const CalcResult& result) {
    appendTable(out, *result.sale);
    if (result.move) appendMoveTable(out, *result.move);
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/comparison_table.h"

#include <algorithm>
#include <cmath>

namespace quovel {

namespace {

// A regime's name and the holding it is for, in both languages.
struct RegimeLabel {
    Message name;
    Message holding;
};

// The tables of texts are built on first use, not by every program at every start.
const RegimeLabel& regimeLabel(Scenario s) {
    static const RegimeLabel labels[kScenarioCount] = {
        {{"短期譲渡", "short-term"}, {"5年以下", "5 years or less"}},
        {{"長期譲渡", "long-term"}, {"5年超", "over 5 years"}},
        {{"軽減税率", "reduced rate"}, {"10年超", "over 10 years"}},
        {{"買換特例", "replacement"}, {"10年超", "over 10 years"}},
    };
    return labels[static_cast<int>(s)];
}

const Message& rowHeadingText(ComparisonRow r) {
    static const Message headings[kComparisonRowCount] = {
        {"譲渡所得（特別控除前）", "gain before the special deduction"},
        {"特別控除額", "special deduction"},
        {"課税譲渡所得金額", "taxable gain"},
        {"所得税（復興特別所得税を含む）", "income tax with surtax"},
        {"うち所得税（基準所得税額）", "of which income tax"},
        {"うち復興特別所得税", "of which reconstruction surtax"},
        {"うち防衛特別所得税", "of which defence surtax"},
        {"住民税", "resident tax"},
        {"うち道府県民税", "of which prefecture tax"},
        {"うち市町村民税", "of which city tax"},
        {"税額合計", "total tax"},
        {"税額（当初の税制）", "total tax, original rules"},
        {"税引後手取額", "net proceeds"},
        {"繰延べる譲渡益", "gain deferred"},
        {"買換資産が引き継ぐ取得費", "cost carried into the new home"},
        {"適用", "applies"},
    };
    return headings[static_cast<int>(r)];
}

Message appliesText(const RegimeResult& r) {
    if (r.applies) return {"適用", "applies"};
    return {"適用なし: " + r.reasonText.ja, "does not apply: " + r.reasonText.en};
}

// The original rules' figure in whole yen; none for a figure that is not finite.
std::optional<Yen> originalYen(double thousands) {
    const double yen = std::round(thousands * 1000);
    if (!std::isfinite(yen) || std::fabs(yen) > 9e18) return std::nullopt;
    return static_cast<Yen>(yen);
}

std::string headingLine(const std::string& heading) {
    std::string line = heading;
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    return line;
}

}  // namespace

Message columnHeading(Scenario s) {
    const RegimeLabel& l = regimeLabel(s);
    return {l.name.ja + "\n" + l.holding.ja, l.name.en + "\n" + l.holding.en};
}

Message rowHeading(ComparisonRow r) { return rowHeadingText(r); }

Message rowHeading(const ComparisonTable& t, ComparisonRow r) {
    // The original rules know no shares: beside one owner's figures theirs is the whole property's.
    if (r == ComparisonRow::OriginalTax && t.originalWhole)
        return {"税額（当初の税制・物件全体）", "total tax, original rules (whole property)"};
    return rowHeading(r);
}

ComparisonTable comparisonTable(const SaleResult& today, const ScenarioValues& original) {
    ComparisonTable t;
    for (const RegimeResult& x : today.regimes) {
        const int s = static_cast<int>(x.regime);
        auto set = [&](ComparisonRow row, std::optional<Yen> yen) { t.cells[static_cast<int>(row)][s].yen = yen; };
        set(ComparisonRow::Gain, x.gain);
        set(ComparisonRow::SpecialDeduction, x.specialDeduction);
        set(ComparisonRow::TaxableGain, x.taxableGain);
        set(ComparisonRow::IncomeTax, x.incomeTaxWithSurtax);
        set(ComparisonRow::IncomeTaxBase, x.parts.incomeTaxBase);
        set(ComparisonRow::ReconstructionSurtax, x.parts.reconstructionSurtax);
        if (today.defenceSurtax) set(ComparisonRow::DefenceSurtax, x.parts.defenceSurtax);
        set(ComparisonRow::ResidentTax, x.residentTax);
        set(ComparisonRow::PrefectureTax, x.parts.prefectureTax);
        set(ComparisonRow::CityTax, x.parts.cityTax);
        if (x.deferral) {
            set(ComparisonRow::DeferredGain, x.deferral->deferredGain);
            set(ComparisonRow::CarriedCost, x.deferral->carriedCost);
        }
        set(ComparisonRow::Tax, x.tax);
        set(ComparisonRow::OriginalTax, originalYen(original.at(x.regime, ResultRow::Tax)));
        set(ComparisonRow::NetProceeds, x.netProceeds);
        t.cells[static_cast<int>(ComparisonRow::Applies)][s].text = appliesText(x);
        t.applies[s] = x.applies;
    }
    t.best = bestRegime(today);
    for (const RegimeResult& x : today.regimes) {
        if (x.applies && x.regime != Scenario::Replacement && (!t.bestTaxedNow || x.tax < today.regime(*t.bestTaxedNow).tax))
            t.bestTaxedNow = x.regime;
    }
    if (t.best == Scenario::Replacement) {
        const auto& d = today.regime(Scenario::Replacement).deferral;
        t.deferredGain = d ? d->deferredGain : 0;
    }
    if (today.loss) t.loss = today.loss->amount;
    t.holdingChecked = std::find(today.notChecked.begin(), today.notChecked.end(), NotChecked::Holding) == today.notChecked.end();
    t.originalWhole = today.share.has_value();
    return t;
}

std::string cellText(const ComparisonCell& cell) { return cell.yen ? yenText(*cell.yen) : cell.text.ja; }

Message bestLine(const ComparisonTable& table) {
    if (!table.best) return {"適用できる区分がありません", "no regime applies"};
    Message line;
    if (table.loss) {
        const std::string loss = yenText(*table.loss);
        line = {"譲渡損失 " + loss + "円のため、どの区分でも税額 0円", "a loss of " + loss + " yen: tax 0 yen under every regime"};
    } else if (table.deferredGain) {
        const std::string tax = yenText(table.at(ComparisonRow::Tax, Scenario::Replacement).yen.value_or(0));
        const std::string gain = yenText(*table.deferredGain);
        line = {"買換特例で課税を繰延べ: 今回の税額 " + tax + "円、繰延べた譲渡益 " + gain + "円",
                "the replacement provision defers the tax: tax now " + tax + " yen, gain deferred " + gain + " yen"};
        if (table.bestTaxedNow) {
            const RegimeLabel& l = regimeLabel(*table.bestTaxedNow);
            const std::string now = yenText(table.at(ComparisonRow::Tax, *table.bestTaxedNow).yen.value_or(0));
            line.ja += "。今課税される区分では" + l.holding.ja + "の" + l.name.ja + "が最も有利: 税額 " + now + "円";
            line.en += "; of the regimes that tax it now, " + l.name.en + " (" + l.holding.en +
                       ") is the best choice: tax " + now + " yen";
        }
    } else {
        const RegimeLabel& l = regimeLabel(*table.best);
        const std::string tax = yenText(table.at(ComparisonRow::Tax, *table.best).yen.value_or(0));
        line = {l.holding.ja + "の" + l.name.ja + "が最も有利: 税額 " + tax + "円",
                l.name.en + " (" + l.holding.en + ") is the best choice: tax " + tax + " yen"};
    }
    if (!table.holdingChecked && !table.loss) {
        line.ja += "（取得日が未入力のため所有期間は未確認）";
        line.en += " (holding period not checked: no acquisition date)";
    }
    return line;
}

bool rowShown(const ComparisonTable& table, ComparisonRow r) {
    for (const ComparisonCell& cell : table.cells[static_cast<int>(r)]) {
        if (cell.yen || !cell.text.ja.empty()) return true;
    }
    return false;
}

std::optional<ComparisonRow> partOf(ComparisonRow r) {
    switch (r) {
    case ComparisonRow::IncomeTaxBase:
    case ComparisonRow::ReconstructionSurtax:
    case ComparisonRow::DefenceSurtax: return ComparisonRow::IncomeTax;
    case ComparisonRow::PrefectureTax:
    case ComparisonRow::CityTax: return ComparisonRow::ResidentTax;
    default: return std::nullopt;
    }
}

Message basisLine(const SaleResult& r) {
    const RuleSet& rules = ruleSet(r.rules);
    Message line{std::string(rules.title) + "・" + japaneseDateText(r.valuesOn) + "の譲渡",
                 std::string(rules.key) + " rules, sale on " + isoText(r.valuesOn)};
    auto add = [&line](const std::string& ja, const std::string& en) {
        line.ja += "・" + ja;
        line.en += ", " + en;
    };
    if (r.holding) {
        const std::string y = std::to_string(r.holding->years), d = std::to_string(r.holding->days);
        add("所有期間 " + y + "年と" + d + "日（" + japaneseDateText(r.holding->january1) + "現在）",
            "held " + y + " years " + d + " days at " + isoText(r.holding->january1));
    }
    if (r.yearsLived) add("居住 " + std::to_string(*r.yearsLived) + "年", "lived " + std::to_string(*r.yearsLived) + " years");
    if (r.designatedCity) add("政令指定都市の住民税", "resident tax of a designated city");
    if (r.depreciation > 0)
        add("建物の減価償却費 " + yenText(r.depreciation) + "円", "building depreciation " + yenText(r.depreciation) + " yen");
    return line;
}

std::vector<Message> situationLines(const SaleResult& r) {
    std::vector<Message> lines;
    if (r.share)
        lines.push_back({"持分 " + shareText(*r.share) + " の共有者の分（金額は物件全体の持分相当額）",
                         "the figures are one co-owner's share of " + shareText(*r.share) + " of the amounts"});
    if (r.acquiredBy == AcquiredBy::Inheritance)
        lines.push_back({"相続で取得: 取得日と取得費は被相続人のもの", "inherited: the acquisition date and cost are the decedent's"});
    if (r.acquiredBy == AcquiredBy::Gift)
        lines.push_back({"贈与で取得: 取得日と取得費は贈与者のもの", "a gift: the acquisition date and cost are the donor's"});
    if (r.deduction == Deduction::None)
        lines.push_back({"特別控除なし: " + r.deductionText.ja, "no special deduction: " + r.deductionText.en});
    if (r.deduction == Deduction::VacantHome) lines.push_back(r.deductionText);
    if (r.inheritanceTaxAddition > 0)
        lines.push_back({"取得費に加算した相続税額 " + yenText(r.inheritanceTaxAddition) + "円",
                         "inheritance tax added to the cost " + yenText(r.inheritanceTaxAddition) + " yen"});
    if (!r.additionText.ja.empty()) lines.push_back(r.additionText);
    for (const Message& m : r.toConfirm) lines.push_back({"要確認: " + m.ja, "to confirm: " + m.en});
    return lines;
}

std::vector<Message> householdLines(const HouseholdResult& h) {
    std::vector<Message> lines;
    for (std::size_t i = 0; i < h.owners.size(); ++i) {
        const SaleResult& o = h.owners[i];
        const std::string n = std::to_string(i + 1);
        const std::string share = o.share ? shareText(*o.share) : "1/1";
        Message line{"共有者" + n + "（持分 " + share + "）: ", "owner " + n + " (share " + share + "): "};
        if (const auto best = h.best[i]) {
            const RegimeLabel& l = regimeLabel(*best);
            const std::string tax = yenText(o.regime(*best).tax);
            const RegimeResult& x = o.regime(*best);
            const std::string gain = yenText(x.gain), deduction = yenText(x.specialDeduction),
                              taxable = yenText(x.taxableGain), net = yenText(x.netProceeds);
            line.ja += l.holding.ja + "の" + l.name.ja + "が最も有利 譲渡所得 " + gain + "円 特別控除 " + deduction +
                       "円 課税譲渡所得 " + taxable + "円 税額 " + tax + "円 手取額 " + net + "円";
            line.en += l.name.en + " (" + l.holding.en + ") is the best choice, gain " + gain + " yen, deduction " +
                       deduction + " yen, taxable " + taxable + " yen, tax " + tax + " yen, net " + net + " yen";
        } else {
            line.ja += "適用できる区分がありません";
            line.en += "no regime applies";
        }
        lines.push_back(std::move(line));
        // The table and its basis are the first owner's; another with his own dates says his.
        if (i > 0) {
            const Message basis = basisLine(o), first = basisLine(h.owners.front());
            if (basis != first) lines.push_back({"　共有者" + n + "の前提: " + basis.ja, "  owner " + n + "'s basis: " + basis.en});
        }
    }
    // Owners on bases of their own: the table is the first's, and says so.
    const bool apart = std::any_of(h.owners.begin(), h.owners.end(),
                                   [&](const SaleResult& o) { return basisLine(o) != basisLine(h.owners.front()); });
    if (apart) {
        const std::string share = h.owners.front().share ? shareText(*h.owners.front().share) : "1/1";
        lines.insert(lines.begin(), {"上の表は共有者1（持分 " + share + "）の数字", "the table above is owner 1's (share " + share + ")"});
    }
    const std::string total = yenText(h.bestTax);
    lines.push_back({"共有者の合計（各自の最も有利な区分）: 税額 " + total + "円",
                     "the owners together (each his best choice): tax " + total + " yen"});
    return lines;
}

Message ownerError(const SaleError& e) {
    if (e.owner < 0) return e.message;
    const std::string n = std::to_string(e.owner + 1);
    return {"共有者" + n + ": " + e.message.ja, "owner " + n + ": " + e.message.en};
}

std::string comparisonTsv(const ComparisonTable& table, std::string Message::*language) {
    std::string tsv;
    for (int s = 0; s < kScenarioCount; ++s) tsv += '\t' + headingLine(columnHeading(static_cast<Scenario>(s)).*language);
    tsv += '\n';
    for (int r = 0; r < kComparisonRowCount; ++r) {
        if (!rowShown(table, static_cast<ComparisonRow>(r))) continue;
        tsv += rowHeading(table, static_cast<ComparisonRow>(r)).*language;
        for (const ComparisonCell& cell : table.cells[r]) {
            tsv += '\t';
            tsv += cell.yen ? std::to_string(*cell.yen) : cell.text.*language;
        }
        tsv += '\n';
    }
    return tsv;
}

}  // namespace quovel

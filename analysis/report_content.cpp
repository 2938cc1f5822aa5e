// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/report_content.h"

#include <QCoreApplication>

#include <array>

#include "engine/comparison_table.h"
#include "engine/standard_price.h"
#include "platform/cp932.h"
#include "platform/language_text.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

// The page's own words, translated in this context.
struct Report {
    Q_DECLARE_TR_FUNCTIONS(Report)
};

// One part of the page and what it is made from.
class Builder {
public:
    Builder(ReportContent& content, Language language) : content_(content), language_(language) {}

    // Made in place: a block moved in through a temporary variant has GCC 12 warn of its
    // other alternatives' members as uninitialised.
    void heading(const QString& text) { content_.blocks.emplace_back(std::in_place_type<ReportHeading>, ReportHeading{text}); }
    void text(const QString& text, int size, bool bold = false) {
        content_.blocks.emplace_back(std::in_place_type<ReportText>, ReportText{text, size, bold});
    }
    void gap(double points) { content_.blocks.emplace_back(std::in_place_type<ReportGap>, ReportGap{points}); }
    void add(ReportBlock block) { content_.blocks.push_back(std::move(block)); }

    Language language() const { return language_; }
    QString line(const Message& m) const { return lineIn(m, language_); }
    QString words(const Message& m) const { return textIn(m, language_); }

private:
    ReportContent& content_;
    Language language_;
};

// The value the computation reads, and the text as typed when it says something else.
QString amountCell(const FieldText& field) {
    const std::int32_t value = parseAmount(field);
    const QString typed = utf8(decodeCp932(textOf(field)));
    const QString shown = amountText(std::int64_t(value));
    if (typed.isEmpty()) return Report::tr("%1（空欄）").arg(shown);
    return typed == QString::number(value) ? shown : Report::tr("%1（「%2」）").arg(shown, typed);
}

void addAmounts(Builder& b, const Preconditions& texts) {
    b.heading(Report::tr("前提条件（単位：千円）"));
    ReportTable table;
    table.columns.assign(Preconditions::kFieldCount,
                         {kReportContentWidth / Preconditions::kFieldCount, Qt::AlignHCenter});
    ReportTable::Row names{{}, 9}, values{{}, 10, true};
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        names.cells << amountName(i, b.language());
        values.cells << amountCell(texts.field(i));
    }
    table.rows = {names, values};
    b.add(std::move(table));
}

void addClassic(Builder& b, const Preconditions& texts, const ScenarioValues& values) {
    b.heading(Report::tr("当初の税制による計算結果（単位：千円）"));
    ReportClassic classic{{}, b.language()};
    classic.document.preconditions = texts;
    classic.document.grid = fillResultGrid(values);
    classic.document.noResults = false;
    b.add(std::move(classic));
    b.gap(2);
    b.text(Report::tr("税額が最も低い区分: %1").arg(b.line(regimeName(lowestTaxRegime(values)))), 9);
}

// The comparison's columns: the table's rows that the page shows, in its order.
constexpr std::array kFigureRows = {ComparisonRow::Gain,      ComparisonRow::SpecialDeduction, ComparisonRow::TaxableGain,
                                    ComparisonRow::IncomeTax, ComparisonRow::ResidentTax,      ComparisonRow::Tax,
                                    ComparisonRow::NetProceeds};

ReportTable comparisonRows(const Builder& b, const ComparisonTable& t) {
    // Whole yen, as the window shows them: wide enough for the largest figures seven-character
    // amounts give (-9,999,999,000 in bold).
    constexpr double kWidths[] = {52, 68, 52, 66, 66, 62, 66, 68};
    ReportTable table;
    double used = 0;
    for (double w : kWidths) {
        table.columns.push_back({w, table.columns.empty() ? Qt::AlignLeft : Qt::AlignRight});
        used += w;
    }
    table.columns.push_back({kReportContentWidth - used, Qt::AlignHCenter});
    table.rows.push_back({{Report::tr("区分"), Report::tr("譲渡所得"), Report::tr("特別控除"), Report::tr("課税譲渡所得"),
                           Report::tr("所得税・復興税"), Report::tr("住民税"), Report::tr("税額"), Report::tr("手取額"),
                           Report::tr("適用")},
                          8, true});
    for (int s = 0; s < kScenarioCount; ++s) {
        const auto regime = static_cast<Scenario>(s);
        const bool best = t.best == regime;
        ReportTable::Row row{{b.line(regimeName(regime))}, 8, best, best};
        for (ComparisonRow r : kFigureRows) row.cells << utf8(yenText(t.at(r, regime).yen.value_or(0)));
        row.cells << (t.applies[s] ? (best ? QStringLiteral("◎") : QStringLiteral("○")) : QStringLiteral("×"));
        table.rows.push_back(std::move(row));
    }
    return table;
}

// The best regime's tax in the parts the return asks for, in one line: the page has no room
// for a table of every regime's.
constexpr std::array kPartRows = {ComparisonRow::IncomeTaxBase, ComparisonRow::ReconstructionSurtax,
                                  ComparisonRow::DefenceSurtax, ComparisonRow::PrefectureTax, ComparisonRow::CityTax};

QString partName(ComparisonRow r) {
    switch (r) {
    case ComparisonRow::IncomeTaxBase: return Report::tr("所得税");
    case ComparisonRow::ReconstructionSurtax: return Report::tr("復興特別所得税");
    case ComparisonRow::DefenceSurtax: return Report::tr("防衛特別所得税");
    case ComparisonRow::PrefectureTax: return Report::tr("道府県民税");
    default: return Report::tr("市町村民税");
    }
}

QString partsLine(const Builder& b, const ComparisonTable& t, Scenario regime) {
    QStringList parts;
    for (ComparisonRow r : kPartRows) {
        if (const auto& yen = t.at(r, regime).yen; yen && rowShown(t, r))
            parts << Report::tr("%1 %2円").arg(partName(r), utf8(yenText(*yen)));
    }
    return Report::tr("%1の内訳（円未満切捨て）: %2")
        .arg(b.line(regimeName(regime)), parts.join(Report::tr("、", "between the parts")));
}

void addComparison(Builder& b, const CaseAnswer& answer) {
    b.heading(Report::tr("%1による比較（単位：円）").arg(ruleSetName(answer.rules, b.language())));
    if (!answer.ok()) {
        b.text(Report::tr("計算できません: %1").arg(answer.error ? b.words(answer.error->error.message) : QString()), 9);
        return;
    }
    const SellerAnswer& seller = answer.seller();
    const SaleResult& r = seller.sale;
    const ComparisonTable t = comparisonTable(r, answer.original);
    b.add(comparisonRows(b, t));
    b.gap(2);
    if (t.deferredGain || t.loss) {
        // A deferral is no saving, and a loss is no best choice: the engine's words say so.
        b.text(b.line(bestLine(t)), 10, true);
    } else if (t.best) {
        const auto figure = [&](ComparisonRow row) { return utf8(yenText(t.at(row, *t.best).yen.value_or(0))); };
        QString line = Report::tr("最も有利な区分: %1（税額 %2円、手取額 %3円）")
                           .arg(b.line(regimeName(*t.best)), figure(ComparisonRow::Tax), figure(ComparisonRow::NetProceeds));
        if (!t.holdingChecked) line += Report::tr("（所有期間は未確認）");
        b.text(line, 10, true);
    }
    QStringList why;
    for (const RegimeResult& x : r.regimes) {
        if (!x.applies) why << b.line(regimeName(x.regime)) + QStringLiteral(": ") + b.words(x.reasonText);
    }
    if (seller.hint) why << b.line(*seller.hint);
    // The reasons, the tax's parts and what the figures rest on, in one paragraph.
    if (t.best) why << partsLine(b, t, *t.best);
    for (const Message& line : seller.lines) why << b.line(line);
    b.text(why.join(Report::tr("　", "between the reasons")), 8);
}

// A floor area as written, to the hundredth it is held in.
QString areaWritten(Exact hundredths) {
    const bool negative = hundredths.units < 0;
    const std::int64_t magnitude = negative ? -(hundredths.units + (hundredths.finer ? 1 : 0)) : hundredths.units;
    return utf8((negative ? "-" : "") + areaText(magnitude));
}

void addDetails(Builder& b, const SaleDetails& d, const SaleResult* r) {
    const Language language = b.language();
    QStringList parts;
    const AcquiredBy how = r ? r->acquiredBy : d.acquiredBy;
    if (d.acquired && how == AcquiredBy::Inheritance)
        parts << Report::tr("取得日（被相続人の取得日）%1").arg(dateIn(*d.acquired, language));
    else if (d.acquired && how == AcquiredBy::Gift)
        parts << Report::tr("取得日（贈与者の取得日）%1").arg(dateIn(*d.acquired, language));
    else if (d.acquired)
        parts << Report::tr("取得日 %1").arg(dateIn(*d.acquired, language));
    if (d.sold) parts << Report::tr("譲渡日 %1").arg(dateIn(*d.sold, language));
    if (d.movedIn) parts << Report::tr("入居日 %1").arg(dateIn(*d.movedIn, language));
    if (d.movedOut) parts << Report::tr("住まなくなった日 %1").arg(dateIn(*d.movedOut, language));
    if (d.inherited) parts << Report::tr("相続開始日 %1").arg(dateIn(*d.inherited, language));
    if (d.yearsLived) parts << Report::tr("居住年数 %1年").arg(*d.yearsLived);
    if (d.buildingCost) parts << Report::tr("建物の取得費 %1千円").arg(utf8(thousandsGrouped(d.buildingCost->units)));
    if (d.structure) parts << Report::tr("構造 %1").arg(structureNameIn(*d.structure, language));
    if (d.buildingBuilt) parts << Report::tr("建築年 %1年").arg(*d.buildingBuilt);
    if (d.buildingArea) parts << Report::tr("床面積 %1㎡").arg(areaWritten(*d.buildingArea));
    if (d.boughtUsed) parts << Report::tr("中古で購入");
    if (r && r->holding)
        parts << Report::tr("所有期間（1月1日現在）%1年%2日").arg(r->holding->years).arg(r->holding->days);
    if (r && r->yearsLived) parts << Report::tr("居住期間 %1年").arg(*r->yearsLived);
    if (r && r->depreciation) parts << Report::tr("減価償却費 %1円").arg(utf8(yenText(r->depreciation)));
    // The seller's situation: each line the comparison window shows under its table.
    QStringList situation;
    if (r) {
        for (const Message& m : situationLines(*r)) situation << b.line(m);
    }
    if (parts.isEmpty() && situation.isEmpty()) return;  // no heading over nothing
    b.heading(Report::tr("日付と建物"));
    if (!parts.isEmpty()) b.text(parts.join(Report::tr("　", "between the details")), 9);
    if (!situation.isEmpty()) b.text(situation.join(Report::tr("　", "between the details")), 8);
}

// The distinct sources of a rule set's entries, in table order.
QString sourcesOf(RuleSetId id, Language language) {
    QStringList sources;
    for (const RuleEntry& e : ruleSet(id).entries) {
        const QString s = utf8(e.source);
        if (!sources.contains(s)) sources << s;
    }
    return ruleSetName(id, language) + QStringLiteral(": ") + sources.join(QStringLiteral(" / "));
}

void addSources(Builder& b) {
    b.heading(Report::tr("根拠"));
    for (const RuleSet* set : ruleSets()) b.text(sourcesOf(set->id, b.language()), 8);
}

}  // namespace

QString reportTitle() { return Report::tr("居住用財産の譲渡税額 試算書"); }

SaleDetails askedDetails(const ReportCase& report) {
    SaleDetails d = report.details.value_or(SaleDetails{});
    if (!d.askedOn.ok()) d.askedOn = report.madeOn;
    return d;
}

ReportContent reportContent(const ReportCase& report) {
    ReportContent content;
    content.title = reportTitle();
    content.madeOn = Report::tr("作成日 %1").arg(dateIn(report.madeOn, report.language));
    Builder b(content, report.language);
    b.text(reportTitle(), 16, true);
    b.text(Report::tr("ケース: %1")
               .arg(report.fileName.empty() ? Report::tr("[無題]") : QString::fromStdString(report.fileName)),
           10);

    const CaseAnswer& answer = report.answer;
    addAmounts(b, report.texts);
    addClassic(b, report.texts, answer.original);

    // Co-owners: the comparison is the first owner's, each owner's best choice follows it.
    addComparison(b, answer);
    if (answer.ok() && answer.household) {
        b.heading(Report::tr("共有者ごとの計算"));
        for (const Message& m : householdLines(*answer.household)) b.text(b.line(m), 9);
    }
    if (report.details) addDetails(b, *report.details, answer.ok() ? &answer.seller().sale : nullptr);

    addSources(b);
    b.gap(3);  // the closing words close under the rest: the page is full
    b.text(Report::tr("この試算はシミュレーションであり、税務上の助言ではありません。申告の際は税務署または税理士にご確認ください。"),
           8, true);
    return content;
}

}  // namespace quovel

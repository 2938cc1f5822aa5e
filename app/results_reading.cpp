// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/results_reading.h"

#include <QCoreApplication>

#include "display/labels.h"
#include "display/painters.h"
#include "display/table_layout.h"
#include "platform/cp932.h"

namespace quovel {

namespace {

QString decoded(std::string_view cp932) { return QString::fromStdString(decodeCp932(cp932)); }

QString shortName(int scenario) { return decoded(kScenarioShortNames[static_cast<std::size_t>(scenario)]); }

// The 15 digits a double holds for certain: 7840.000000000001 is read as 7840.
QString spokenFigure(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString noResultsText() { return QStringLiteral("計算結果はありません"); }
QString unitText() { return decoded(kUnitLabel); }
QString tableName() { return QStringLiteral("計算結果"); }
QString graphName() { return QStringLiteral("総合グラフ"); }

QString columnHeading(Scenario scenario) {
    int label = 0;
    for (int s = 0; s < static_cast<int>(scenario); ++s) label += kHeadingLines[static_cast<std::size_t>(s)];
    QStringList lines;
    for (int line = 0; line < kHeadingLines[static_cast<std::size_t>(scenario)]; ++line) {
        lines << decoded(kTableLabels[static_cast<std::size_t>(label + line)]).remove(u' ');
    }
    return lines.join(u' ');
}

QString rowHeading(ResultRow row) {
    return decoded(kTableLabels[static_cast<std::size_t>(kFirstRowLabel + static_cast<int>(row))]);
}

QString cellText(const ShownResults& shown, Scenario scenario, ResultRow row) {
    return decoded(textOf(shown.grid.cellText[static_cast<std::size_t>(cellIndex(scenario, row))]));
}

QString cellFigure(const ShownResults& shown, Scenario scenario, ResultRow row) {
    const QString figure =
        shown.figures ? spokenFigure(shown.figures->at(scenario, row)) : cellText(shown, scenario, row);
    return figure + QStringLiteral(" 千円");
}

QStringList graphItems(const ResultGrid& grid) {
    const double revenue = readCellFigure(grid.cellText[cellIndex(Scenario::ShortTerm, ResultRow::Revenue)]);
    const bool bars = revenue > 0;  // as the painter: no bar at all otherwise
    const QString revenueLabel = decoded(kRevenueCaption);
    QStringList items;
    items << (bars ? QStringLiteral("%1: %2").arg(revenueLabel, spokenFigure(revenue))
                   : QCoreApplication::translate("ResultsReading", "%1: %2, no bars").arg(revenueLabel, spokenFigure(revenue)));
    for (int s = 0; s < kScenarioCount; ++s) {
        if (!bars) {
            items << QCoreApplication::translate("ResultsReading", "%1: no bar").arg(shortName(s));
            continue;
        }
        const double tax = readCellFigure(grid.cellText[cellIndex(static_cast<Scenario>(s), ResultRow::Tax)]);
        items << QCoreApplication::translate("ResultsReading", "%1: %2 % of revenue").arg(shortName(s), QString::number(100 * tax / revenue, 'f', 1));
    }
    return items;
}

QString resultsSummary(const ResultGrid& grid) {
    QStringList taxes;
    for (int s = 0; s < kScenarioCount; ++s) {
        taxes << shortName(s) + u' ' +
                     decoded(textOf(grid.cellText[cellIndex(static_cast<Scenario>(s), ResultRow::Tax)]));
    }
    return QStringLiteral("%1 %2: %3 (%4)")
        .arg(tableName(), rowHeading(ResultRow::Tax), taxes.join(QStringLiteral(", ")), unitText());
}

}  // namespace quovel

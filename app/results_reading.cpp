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

QString spokenColumnHeading(Scenario scenario) {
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

// Marked for the translation tools; their English is read in this file's context.
constexpr const char* kNoBars = QT_TRANSLATE_NOOP("ResultsReading", "%1: %2, no bars");
constexpr const char* kNoBar = QT_TRANSLATE_NOOP("ResultsReading", "%1: no bar");
constexpr const char* kShareOfRevenue = QT_TRANSLATE_NOOP("ResultsReading", "%1: %2 % of revenue");

QStringList graphItems(const ResultGrid& grid) {
    const auto tr = [](const char* text) { return QCoreApplication::translate("ResultsReading", text); };
    const double revenue = readCellFigure(grid.cellText[cellIndex(Scenario::ShortTerm, ResultRow::Revenue)]);
    const bool bars = revenue > 0;  // as the painter: no bar at all otherwise
    QStringList items;
    items << (bars ? QStringLiteral("%1: %2") : tr(kNoBars)).arg(decoded(kRevenueCaption), spokenFigure(revenue));
    for (int s = 0; s < kScenarioCount; ++s) {
        if (!bars) {
            items << tr(kNoBar).arg(shortName(s));
            continue;
        }
        const double tax = readCellFigure(grid.cellText[cellIndex(static_cast<Scenario>(s), ResultRow::Tax)]);
        items << tr(kShareOfRevenue).arg(shortName(s), QString::number(100 * tax / revenue, 'f', 1));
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

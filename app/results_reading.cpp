// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/results_reading.h"

#include <QCoreApplication>

#include "display/labels.h"
#include "display/painters.h"
#include "display/table_layout.h"
#include "platform/cp932.h"
#include "platform/language_text.h"

namespace quovel {

namespace {

QString decoded(std::string_view cp932) { return QString::fromStdString(decodeCp932(cp932)); }

// A painted label as it reads: the English ones are padded to the Japanese widths.
QString label(std::string_view cp932, Language language) {
    return language == Language::English ? decoded(cp932).trimmed() : decoded(cp932);
}

// The names under the bars; English ones are cut to four letters there, so they are read in full.
QString shortName(int scenario, Language language) {
    if (language == Language::English) return lineIn(regimeName(static_cast<Scenario>(scenario)), language);
    return decoded(kScenarioShortNames[static_cast<std::size_t>(scenario)]);
}

// The English headings are abbreviated to fit their cells; these are them in words.
constexpr const char* kEnglishColumnHeadings[kScenarioCount] = {
    "Short-term, 5 years or less",
    "Long-term, over 5 up to 10 years",
    "Reduced rate, long-term over 10 years",
    "Replacement, long-term over 10 years",
};

constexpr const char* kContext = "ResultsReading";
QString translatedText(const char* source) { return QCoreApplication::translate(kContext, source); }

// The 15 digits a double holds for certain: 7840.000000000001 is read as 7840.
QString spokenFigure(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString noResultsText() { return translatedText(QT_TRANSLATE_NOOP("ResultsReading", "計算結果はありません")); }
QString unitText(Language language) {
    return language == Language::English ? QStringLiteral("Unit: thousand yen") : decoded(kUnitLabel);
}
QString tableName() { return translatedText(QT_TRANSLATE_NOOP("ResultsReading", "計算結果")); }
QString graphName() { return translatedText(QT_TRANSLATE_NOOP("ResultsReading", "総合グラフ")); }

QString spokenColumnHeading(Scenario scenario, Language language) {
    if (language == Language::English) return QString::fromUtf8(kEnglishColumnHeadings[static_cast<int>(scenario)]);
    int first = 0;
    for (int s = 0; s < static_cast<int>(scenario); ++s) first += kHeadingLines[static_cast<std::size_t>(s)];
    QStringList lines;
    for (int line = 0; line < kHeadingLines[static_cast<std::size_t>(scenario)]; ++line) {
        lines << decoded(kTableLabels[static_cast<std::size_t>(first + line)]).remove(u' ');
    }
    return lines.join(u' ');
}

QString rowHeading(ResultRow row, Language language) {
    return label(painterLabels(language).table[static_cast<std::size_t>(kFirstRowLabel + static_cast<int>(row))], language);
}

QString cellText(const ShownResults& shown, Scenario scenario, ResultRow row) {
    return decoded(textOf(shown.grid.cellText[static_cast<std::size_t>(cellIndex(scenario, row))]));
}

QString cellFigure(const ShownResults& shown, Scenario scenario, ResultRow row) {
    const QString figure =
        shown.figures ? spokenFigure(shown.figures->at(scenario, row)) : cellText(shown, scenario, row);
    return translatedText(QT_TRANSLATE_NOOP("ResultsReading", "%1 千円")).arg(figure);
}

// Marked for the translation tools; their English is read in this file's context.
constexpr const char* kNoBars = QT_TRANSLATE_NOOP("ResultsReading", "%1: %2, no bars");
constexpr const char* kNoBar = QT_TRANSLATE_NOOP("ResultsReading", "%1: no bar");
constexpr const char* kShareOfRevenue = QT_TRANSLATE_NOOP("ResultsReading", "%1: %2 % of revenue");

QStringList graphItems(const ResultGrid& grid, Language language) {
    const auto tr = translatedText;
    const PainterLabels& labels = painterLabels(language);
    const double revenue = readCellFigure(grid.cellText[cellIndex(Scenario::ShortTerm, ResultRow::Revenue)]);
    const bool bars = revenue > 0;  // as the painter: no bar at all otherwise
    QStringList items;
    items << (bars ? QStringLiteral("%1: %2") : tr(kNoBars)).arg(label(labels.revenueCaption, language), spokenFigure(revenue));
    for (int s = 0; s < kScenarioCount; ++s) {
        if (!bars) {
            items << tr(kNoBar).arg(shortName(s, language));
            continue;
        }
        const double tax = readCellFigure(grid.cellText[cellIndex(static_cast<Scenario>(s), ResultRow::Tax)]);
        items << tr(kShareOfRevenue).arg(shortName(s, language), QString::number(100 * tax / revenue, 'f', 1));
    }
    return items;
}

QString resultsSummary(const ResultGrid& grid, Language language) {
    QStringList taxes;
    for (int s = 0; s < kScenarioCount; ++s) {
        taxes << shortName(s, language) + u' ' +
                     decoded(textOf(grid.cellText[cellIndex(static_cast<Scenario>(s), ResultRow::Tax)]));
    }
    return QStringLiteral("%1 %2: %3 (%4)")
        .arg(tableName(), rowHeading(ResultRow::Tax, language), taxes.join(QStringLiteral(", ")), unitText(language));
}

}  // namespace quovel

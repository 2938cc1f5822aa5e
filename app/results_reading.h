// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the results table and the graph show, in the words a screen reader speaks: the labels
// as painted, each cell's text and its full figure, and each bar as a share of the revenue.

#include <QString>
#include <QStringList>

#include <optional>

#include "engine/message.h"
#include "engine/simulation.h"

namespace quovel {

// The grid a band was painted from, with the figures it was filled from where they are known.
struct ShownResults {
    ResultGrid grid;
    std::optional<ScenarioValues> figures;
    bool operator==(const ShownResults&) const = default;
};

// The area's own words follow the installed translation; the labels the painters drew are
// read in their language.
QString noResultsText();
QString unitText(Language language);
QString tableName();
QString graphName();
// The column's heading lines joined, the blanks that space out a line's characters dropped;
// in English the heading in words.
QString spokenColumnHeading(Scenario scenario, Language language);
QString rowHeading(ResultRow row, Language language);

QString cellText(const ShownResults& shown, Scenario scenario, ResultRow row);
// The figure before rounding to the cell, with the unit; the cell's text where it is not known.
QString cellFigure(const ShownResults& shown, Scenario scenario, ResultRow row);

// The revenue bar, then one item per tax bar, as the graph reads the cells.
inline constexpr int kGraphItemCount = 1 + kScenarioCount;
QStringList graphItems(const ResultGrid& grid, Language language);

// The taxes of the four regimes in one line, for the area's name once there are results.
QString resultsSummary(const ResultGrid& grid, Language language);

}  // namespace quovel

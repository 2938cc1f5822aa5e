// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/comparison_model.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include "platform/language_text.h"

namespace quovel {

namespace {

// The best regime bold; the original rules' row, there for reference, in italics.
QFont cellFont(bool bold, bool italic) {
    QFont font;
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

void ComparisonModel::setTable(std::optional<ComparisonTable> table) {
    // Only what changed is signalled: a changed heading makes the view measure every row again.
    const auto best = [](const std::optional<ComparisonTable>& t) { return t ? t->best : std::nullopt; };
    const auto whole = [](const std::optional<ComparisonTable>& t) { return t.has_value() && t->originalWhole; };
    const bool shown = table_.has_value() || table.has_value();
    const bool cellsChanged = table_.has_value() != table.has_value() || (table_ && table_->cells != table->cells) ||
                              (table_ && table_->applies != table->applies);
    const bool bestChanged = best(table_) != best(table);
    const bool rowsRenamed = whole(table_) != whole(table);
    table_ = std::move(table);
    if (!shown) return;
    if (cellsChanged || bestChanged) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (bestChanged) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);  // the best column's heading is bold
    if (rowsRenamed) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);  // the original rules' row names whose figure it is
}

int ComparisonModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kComparisonRowCount; }

int ComparisonModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kScenarioCount; }

bool ComparisonModel::isBest(int column) const {
    return table_ && table_->best && static_cast<int>(*table_->best) == column;
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const {
    if (!table_ || !index.isValid()) return {};
    const ComparisonCell& cell = table_->cells[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return cell.yen ? QString::fromStdString(yenText(*cell.yen)) : lineIn(cell.text, language_);
    case Qt::ToolTipRole:
        return cell.yen ? QVariant() : lineIn(cell.text, language_);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (cell.yen ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole: {
        const bool best = isBest(index.column());
        const bool original = index.row() == static_cast<int>(ComparisonRow::OriginalTax);
        return best || original ? QVariant(cellFont(best, original)) : QVariant();
    }
    case Qt::ForegroundRole:
        if (table_->applies[index.column()]) return {};
        return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool across = orientation == Qt::Horizontal;
    if (section < 0 || section >= (across ? kScenarioCount : kComparisonRowCount)) return {};
    switch (role) {
    case Qt::DisplayRole:
        if (across) return lineIn(columnHeading(static_cast<Scenario>(section)), language_);
        return lineIn(table_ ? rowHeading(*table_, static_cast<ComparisonRow>(section)) : rowHeading(static_cast<ComparisonRow>(section)),
                      language_);
    case Qt::AccessibleTextRole:  // a heading's two lines, read as one
        return headerData(section, orientation, Qt::DisplayRole).toString().replace('\n', ' ');
    case Qt::FontRole:
        if (across) return isBest(section) ? QVariant(cellFont(true, false)) : QVariant();
        return section == static_cast<int>(ComparisonRow::OriginalTax) ? QVariant(cellFont(false, true)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(across ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison table for a QTableView: the four regimes as columns, the breakdown as rows,
// whole yen right-aligned, the best regime bold and the regimes that do not apply greyed.

#include <QAbstractTableModel>

#include <optional>

#include "engine/comparison_table.h"
#include "engine/message.h"

namespace quovel {

class ComparisonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Headings and words in language; figures with separators in either.
    ComparisonModel(Language language, QObject* parent) : QAbstractTableModel(parent), language_(language) {}

    // No table leaves the headings with empty cells (the entries cannot be computed).
    void setTable(std::optional<ComparisonTable> table);
    const std::optional<ComparisonTable>& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool isBest(int column) const;

    Language language_;
    std::optional<ComparisonTable> table_;
};

}  // namespace quovel

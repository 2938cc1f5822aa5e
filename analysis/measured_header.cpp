// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/measured_header.h"

#include <QEvent>
#include <QFont>

namespace quovel {

QSize MeasuredHeader::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel* m = model();
    if (m == nullptr) return QHeaderView::sectionSizeFromContents(logicalIndex);
    // What QHeaderView's own measure reads; a size or an icon given by the model, or a sort
    // indicator, is measured as it always is.
    const QVariant given = m->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    const QVariant icon = m->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    if (given.isValid() || icon.isValid() || isSortIndicatorShown()) return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QVariant font = m->headerData(logicalIndex, orientation(), Qt::FontRole);
    const QString key = QString::number(logicalIndex) + QLatin1Char('\n') +
                        (font.canConvert<QFont>() ? qvariant_cast<QFont>(font).key() : QString()) + QLatin1Char('\n') +
                        m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (const auto at = sizes_.constFind(key); at != sizes_.cend()) return *at;
    return sizes_[key] = QHeaderView::sectionSizeFromContents(logicalIndex);
}

void MeasuredHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) sizes_.clear();
    QHeaderView::changeEvent(event);
}

}  // namespace quovel

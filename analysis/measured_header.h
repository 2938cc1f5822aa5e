// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A header view that measures each heading once. QHeaderView measures every section again
// whenever its size hint is asked after a change (each row or column the model gives, each
// heading renamed, each geometry update of its view), and a Japanese heading costs its
// shaping each time: a new comparison window asked for the same fifteen headings some fifty
// times. The size of a heading depends on its text and its font alone as long as the header's
// style and font stay; a change of either forgets what was measured.

#include <QHash>
#include <QHeaderView>

namespace quovel {

class MeasuredHeader : public QHeaderView {
public:
    explicit MeasuredHeader(Qt::Orientation orientation, QWidget* parent = nullptr) : QHeaderView(orientation, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent* event) override;

private:
    mutable QHash<QString, QSize> sizes_;  // by section, font and text
};

}  // namespace quovel

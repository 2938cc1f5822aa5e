// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wrapped_label.h"

#include <QEvent>

namespace quovel {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) { setWordWrap(true); }

int WrappedLabel::heightForWidth(int width) const {
    if (width != width_ || text() != text_) {
        height_ = QLabel::heightForWidth(width);
        width_ = width;
        text_ = text();
    }
    return height_;
}

void WrappedLabel::changeEvent(QEvent* event) {
    // Another font or style measures differently.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) width_ = -1;
    QLabel::changeEvent(event);
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wrapped_label.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace quovel {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    measure_.setUndoRedoEnabled(false);
    QTextOption option = measure_.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    measure_.setDefaultTextOption(option);
    measure_.setDocumentMargin(0);
}

void WrappedLabel::layOut(int width) const {
    // Each of these lays the whole text out again: a new text or font is set with the layout
    // off and laid out once, at the width it is for, its blocks keeping their glyphs for the
    // paints (a block's layout drops them otherwise, and each paint shaped the text again).
    const bool newText = text() != text_;
    const bool newFont = measure_.defaultFont() != font();
    if (newText || newFont) {
        heights_.clear();
        measure_.setLayoutEnabled(false);
        if (newFont) measure_.setDefaultFont(font());
        if (newText) {
            text_ = text();
            measure_.setPlainText(text_);
        }
        for (QTextBlock b = measure_.begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
        measure_.setTextWidth(width);
        measure_.setLayoutEnabled(true);
    } else if (measure_.textWidth() != width) {
        measure_.setTextWidth(width);
    }
}

int WrappedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int textWidth = std::max(0, width - m.left() - m.right());
    if (text() == text_ && measure_.defaultFont() == font()) {
        if (const auto at = heights_.find(width); at != heights_.end()) return at->second;
    }
    layOut(textWidth);
    return heights_[width] = int(std::ceil(measure_.size().height())) + m.top() + m.bottom();
}

QSize WrappedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    const int wide = fontMetrics().averageCharWidth() * 80 + m.left() + m.right();
    return {wide, text().isEmpty() ? m.top() + m.bottom() : heightForWidth(width() > 0 ? width() : wide)};
}

QSize WrappedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QString(8, QChar(0x3042))) + m.left() + m.right(),
            fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

void WrappedLabel::paintEvent(QPaintEvent* event) {
    if (hasSelectedText()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect r = contentsRect();
    layOut(r.width());
    // Placed and coloured as QLabel places and colours its text.
    const int rest = r.height() - int(std::ceil(measure_.size().height()));
    const int y = alignment() & Qt::AlignBottom ? rest : alignment() & Qt::AlignTop ? 0 : rest / 2;
    QPainter painter(this);
    painter.translate(r.left(), r.top() + y);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = QRectF(0, -y, r.width(), r.height());
    measure_.documentLayout()->draw(&painter, context);
}

void WrappedLabel::changeEvent(QEvent* event) {
    // Another style may measure differently; a new font is seen by heightForWidth itself.
    if (event->type() == QEvent::StyleChange) heights_.clear();
    QLabel::changeEvent(event);
}

}  // namespace quovel

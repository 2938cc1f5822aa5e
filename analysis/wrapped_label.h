// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word-wrapped, plain-text label that measures its text once per width. A selectable QLabel
// lays its whole text out twice for every height a layout asks (at the width asked, then back
// at its own), and again at three or four widths for its size hints: with Japanese text that
// shaping was most of a refresh's time. This one measures on a document of its own, laid out
// as QLabel lays out its text, and paints that document too while nothing is selected, from the
// glyphs shaped when it was laid out; the label's own layout is made only when the user selects.

#include <QLabel>
#include <QTextDocument>

#include <map>

namespace quovel {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    // As wide as a long line (a word-wrapped QLabel's own widest guess) and as high as the
    // text is at the width shown; at least a few characters wide and one line high.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // measure_ holds the text, laid out at width.
    void layOut(int width) const;

    mutable QTextDocument measure_;
    mutable QString text_;                // what measure_ holds
    mutable std::map<int, int> heights_;  // by width, for text_
};

}  // namespace quovel

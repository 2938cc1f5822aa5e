// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A word-wrapped label that remembers its height for the last width asked. A layout asks the
// same width many times over; a selectable QLabel lays its whole text out again for each.

#include <QLabel>

namespace quovel {

class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QString text_;  // what the height was measured for
    mutable int width_ = -1;
    mutable int height_ = 0;
};

}  // namespace quovel

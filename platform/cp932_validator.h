// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds a field's text to what it can keep in code page 932: a keystroke that would make the
// text longer than the field holds, or that holds a character code page 932 cannot encode, is
// refused; a paste that is too long is cut where it stops fitting, at a character boundary.

#include <QString>
#include <QValidator>

namespace quovel {

class Cp932Validator : public QValidator {
public:
    explicit Cp932Validator(int maxBytes, QObject* parent = nullptr)
        : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int& pos) const override;

private:
    bool fits(const QString& text) const;

    int maxBytes_;
    mutable QString accepted_;  // the text before the edit at hand
};

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preconditions dialog: five amount fields over a copy of the case's texts. OK keeps the
// dialog open until the texts pass the checks; then enteredTexts() holds them exactly as typed.

#include <array>

#include "engine/simulation.h"
#include "platform/dialog_result.h"
#include "platform/template_dialog.h"

class QLineEdit;

namespace quovel {

class TConditionsDialog : public TemplateDialog {
    Q_OBJECT
public:
    TConditionsDialog(QWidget* parent, const Preconditions& texts);

    const Preconditions& enteredTexts() const { return enteredTexts_; }

    // Ok when OK was accepted, Cancel otherwise.
    DialogResult run();

    void accept() override;  // the close query

private:
    Preconditions shown_;         // as the case held them, to keep bytes the field cannot show
    Preconditions enteredTexts_;  // read from the fields by the last OK
    std::array<QLineEdit*, Preconditions::kFieldCount> fields_{};
};

}  // namespace quovel

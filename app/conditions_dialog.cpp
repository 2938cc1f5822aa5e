// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/conditions_dialog.h"

#include <QLineEdit>

#include "platform/cp932.h"
#include "platform/cp932_validator.h"
#include "platform/message_box.h"
#include "platform/translation.h"
#include "resources/dialog_templates.h"

namespace quovel {

namespace {

QString decoded(const FieldText& field) { return QString::fromStdString(decodeCp932(textOf(field))); }

}  // namespace

TConditionsDialog::TConditionsDialog(QWidget* parent, const Preconditions& texts)
    : TemplateDialog(inputDataTemplate(), parent), shown_(texts), enteredTexts_(texts) {
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        QLineEdit* field = control<QLineEdit>(kFirstAmountField + i);
        field->setValidator(new Cp932Validator(static_cast<int>(kMaxTextBytes), field));
        field->setText(decoded(texts.field(i)));
        fields_[i] = field;
    }
}

DialogResult TConditionsDialog::run() { return exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel; }

void TConditionsDialog::accept() {
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        const QString text = fields_[i]->text();
        // A field left as it was keeps the case's own bytes, even ones that do not decode.
        if (text == decoded(shown_.field(i))) {
            enteredTexts_.field(i) = shown_.field(i);
        } else {
            assignText(enteredTexts_.field(i), encodeCp932(text.toStdString()).value_or(std::string()));
        }
    }
    if (const auto error = validatePreconditions(enteredTexts_)) {
        showMessageBox(this, translatedUtf8(kValidationContext, error->text),
                       translatedUtf8(kValidationContext, error->caption), MessageStyle::Ok);
        return;
    }
    TemplateDialog::accept();
}

}  // namespace quovel

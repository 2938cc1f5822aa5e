// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <QMessageBox>

namespace quovel {

MessageAnswer showMessageBox(QWidget* owner, std::string_view text, std::string_view caption, MessageStyle style) {
    QMessageBox box(owner);
    box.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    box.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    box.setTextFormat(Qt::PlainText);
    const bool yesNo = style == MessageStyle::YesNoQuestion;
    box.setIcon(style == MessageStyle::OkExclamation ? QMessageBox::Warning
                : yesNo                              ? QMessageBox::Question
                                                     : QMessageBox::NoIcon);
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int chosen = box.exec();
    if (chosen == QMessageBox::Yes) return MessageAnswer::Yes;
    if (chosen == QMessageBox::No) return MessageAnswer::No;
    return MessageAnswer::Ok;
}

}  // namespace quovel

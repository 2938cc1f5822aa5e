#include "platform/message_box.h"

#include <QMessageBox>

namespace quovel {

int showMessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned style) {
    QMessageBox box(owner);
    box.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    box.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    box.setTextFormat(Qt::PlainText);
    const unsigned icon = style & 0xF0;
    box.setIcon(icon == kIconExclamation ? QMessageBox::Warning
                : icon == kIconQuestion  ? QMessageBox::Question
                                         : QMessageBox::NoIcon);
    if (style & kYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int chosen = box.exec();
    if (chosen == QMessageBox::Yes) return kAnswerYes;
    if (chosen == QMessageBox::No) return kAnswerNo;
    return kAnswerOk;
}

}  // namespace quovel

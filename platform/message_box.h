#pragma once
// Modal message boxes with the old styles: 0 is OK alone, 0x30 OK with the exclamation icon,
// 0x24 Yes and No with the question icon.

#include <string_view>

class QWidget;

namespace quovel {

enum MessageStyle : unsigned {
    kOk = 0x00,
    kYesNo = 0x04,
    kIconQuestion = 0x20,
    kIconExclamation = 0x30,
};

enum MessageAnswer : int { kAnswerOk = 1, kAnswerYes = 6, kAnswerNo = 7 };

// Texts are UTF-8. Returns the button the user chose.
int showMessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned style);

}  // namespace quovel

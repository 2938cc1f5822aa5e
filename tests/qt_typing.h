#pragma once
// Typing into a widget key by key, as the keyboard does, also for characters QTest has no
// key for (kana, kanji, full-width digits).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace quovel::testing {

inline void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace quovel::testing

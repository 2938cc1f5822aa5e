// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is wrong with an entry, in red beside its field. The field carries the message as its
// accessible description, and a new message is spoken as a notification (a screen reader says
// nothing of a label that merely changes its text): at once when the user is elsewhere, and
// when they leave the field or press Enter while typing in it, so that no half-typed date is
// talked over. A combo box's description begins with its value, which Orca does not read from
// a Qt 6.4 combo box.

#include <QLabel>
#include <QLineEdit>

namespace quovel {

// What is wrong, in red, or the widget's own colours again. A palette rather than a style
// sheet: a style sheet is parsed again and gives the widget a style of its own each time it
// or a parent of it is reparented, which a window of many messages paid for every one.
void showInRed(QWidget& widget, bool red);

// Shows text in an entry; the same text again leaves it alone (no repaint, the cursor kept).
inline void showText(QLineEdit& entry, const QString& text) {
    if (entry.text() != text) entry.setText(text);
}

// Qt 6.4 has no announcement event; a notification that shows is what AT-SPI readers speak.
// It is a widget of its own, shown only to speak: AT-SPI clients keep the role an object first
// had, and a message label that were a notification would be said, empty, as the window shows.
class FieldNotice : public QWidget {
    Q_OBJECT
public:
    explicit FieldNotice(QWidget* parent);
    // Spoken once, at once.
    void say(const QString& text);
    void clear();
    const QString& text() const { return text_; }

private:
    QString text_;
};

class FieldMessage : public QLabel {
    Q_OBJECT
public:
    explicit FieldMessage(QWidget* field, QWidget* parent = nullptr);

    // Empty clears the message.
    void setMessage(const QString& text);

    // Spoken as "name: message": for a field whose message alone does not say whose it is
    // (one of several owners' rows alike).
    void setSpokenName(const QString& name) { spokenName_ = name; }

    // A message as wide as this, whatever it says, so that the entries beside it keep their
    // width when one shows; a long one takes more lines instead.
    void reserveWidth(int width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void announce();
    void describeField();

    QWidget* field_;
    FieldNotice* notice_;  // what is spoken; never drawn
    QString announced_;    // spoken already, not to be spoken again while it stands
    int reserved_ = 0;     // the width asked for whatever the text; 0 for the label's own
    QString spokenName_;   // said before the message, when set
};

}  // namespace quovel

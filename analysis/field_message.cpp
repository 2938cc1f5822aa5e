// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/field_message.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeyEvent>

namespace quovel {

namespace {

class FieldNoticeAccessible : public QAccessibleWidget {
public:
    explicit FieldNoticeAccessible(FieldNotice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<const FieldNotice*>(widget())->text() : QString();
    }
};

QAccessibleInterface* fieldNoticeFactory(const QString&, QObject* object) {
    if (auto* notice = qobject_cast<FieldNotice*>(object)) return new FieldNoticeAccessible(notice);
    return nullptr;
}

}  // namespace

FieldNotice::FieldNotice(QWidget* parent) : QWidget(parent) {
    static const bool installed = (QAccessible::installFactory(fieldNoticeFactory), true);
    (void)installed;
    setGeometry(0, 0, 1, 1);  // nothing painted, but somewhere on the screen
    hide();
}

void FieldNotice::say(const QString& text) {
    text_ = text;
    hide();
    show();
}

void FieldNotice::clear() {
    hide();
    text_.clear();
}

void showInRed(QWidget& widget, bool red) {
    if (!red) {
        widget.setPalette(QPalette());  // the inherited one
        return;
    }
    // The roles a style sheet's color sets, in every group.
    QPalette palette;
    const QColor colour(0xc0, 0x00, 0x00);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, widget.foregroundRole()})
        palette.setColor(role, colour);
    QColor hint = colour;
    hint.setAlpha((colour.alpha() + 1) / 2);
    palette.setColor(QPalette::PlaceholderText, hint);
    widget.setPalette(palette);
}

FieldMessage::FieldMessage(QWidget* field, QWidget* parent) : QLabel(parent), field_(field) {
    showInRed(*this, true);
    setWordWrap(true);
    // Hidden while empty, in the same room: an empty label would be read by its group's title.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
    notice_ = new FieldNotice(this);
    field_->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(field_)) {
        connect(combo, &QComboBox::currentTextChanged, this, &FieldMessage::describeField);
        describeField();
    }
}

void FieldMessage::reserveWidth(int width) {
    reserved_ = width;
    setMinimumWidth(width);
    updateGeometry();
}

QSize FieldMessage::sizeHint() const {
    if (reserved_ <= 0) return QLabel::sizeHint();
    return {reserved_, text().isEmpty() ? 0 : heightForWidth(reserved_)};
}

QSize FieldMessage::minimumSizeHint() const {
    if (reserved_ <= 0) return QLabel::minimumSizeHint();
    return {reserved_, 0};
}

void FieldMessage::describeField() {
    QStringList lines;
    if (auto* combo = qobject_cast<QComboBox*>(field_)) lines << combo->currentText();
    if (!text().isEmpty()) lines << text();
    field_->setAccessibleDescription(lines.join('\n'));
}

void FieldMessage::setMessage(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    setVisible(!text.isEmpty());
    describeField();
    if (text.isEmpty()) {
        announced_.clear();
        notice_->clear();
    }
    if (!field_->hasFocus()) announce();
}

bool FieldMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::FocusOut) announce();
    }
    return QLabel::eventFilter(watched, event);
}

void FieldMessage::announce() {
    if (text().isEmpty() || text() == announced_ || !isVisible()) return;
    announced_ = text();
    notice_->say(spokenName_.isEmpty() ? text() : QStringLiteral("%1: %2").arg(spokenName_, text()));
}

}  // namespace quovel

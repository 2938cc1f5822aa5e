// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_message.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace quovel {

namespace {

// Qt 6.4 has no announcement event; a notification that shows is what AT-SPI readers speak.
class FieldMessageAccessible : public QAccessibleWidget {
public:
    explicit FieldMessageAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    // An empty one is no notification: the window's showing would have it said as one.
    QAccessible::Role role() const override {
        return label()->text().isEmpty() ? QAccessible::StaticText : QAccessible::Notification;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return label()->text();
        return QAccessibleWidget::text(t);
    }

private:
    const QLabel* label() const { return static_cast<const QLabel*>(widget()); }
};

QAccessibleInterface* fieldMessageFactory(const QString&, QObject* object) {
    if (auto* message = qobject_cast<FieldMessage*>(object)) return new FieldMessageAccessible(message);
    return nullptr;
}

}  // namespace

FieldMessage::FieldMessage(QWidget* field, QWidget* parent) : QLabel(parent), field_(field) {
    static const bool installed = (QAccessible::installFactory(fieldMessageFactory), true);
    (void)installed;
    setStyleSheet("color: #c00000");
    setWordWrap(true);
    field_->installEventFilter(this);
}

void FieldMessage::setMessage(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    field_->setAccessibleDescription(text);
    if (text.isEmpty()) announced_.clear();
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
    if (text().isEmpty() || text() == announced_ || !isVisible() || !QAccessible::isActive()) return;
    announced_ = text();
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace quovel

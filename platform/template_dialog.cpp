// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/template_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

#include <vector>

#include "platform/program_icon.h"
#include "platform/translation.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

QPoint clientOrigin(QWidget* owner) {
    if (owner == nullptr) return {};
    if (auto* window = qobject_cast<QMainWindow*>(owner); window && window->centralWidget()) {
        return window->centralWidget()->mapToGlobal(QPoint(0, 0));
    }
    return owner->mapToGlobal(QPoint(0, 0));
}

bool rowsOverlap(const ControlTemplate& a, const ControlTemplate& b) {
    return a.y < b.y + b.h && b.y < a.y + a.h;
}

// A static text without mnemonic that starts where the label ends, below it and across it.
bool continuesLabel(const ControlTemplate& label, const ControlTemplate& c) {
    return c.kind == ControlKind::Static && !(c.style & kGroup) && c.y == label.y + label.h &&
           c.x < label.x + label.w && label.x < c.x + c.w && c.text.find('&') == std::string_view::npos;
}

// The text as shown: "&&" is one "&", a single "&" only marks the mnemonic.
QString withoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& t, QWidget* owner) : QDialog(owner), context_(t.name) {
    setWindowTitle(shown(t.caption));
    if (!t.fontName.empty()) {
        QFont f(utf8(t.fontName), t.pointSize);
        f.setStyleHint(t.fontName == "Tms Rmn" ? QFont::Serif : QFont::SansSerif);
        setFont(f);
    }
    // The average width of the Latin letters, as the dialog units count it.
    const QFontMetrics metrics(font());
    unitX_ = metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52;
    unitY_ = metrics.height();

    std::vector<QWidget*> built;
    for (const ControlTemplate& c : t.controls) {
        QWidget* w = build(c);
        w->setGeometry(toPixels(c.x, c.y, c.w, c.h));
        if (c.id != kNoId) controls_.insert(c.id, w);
        built.push_back(w);
    }

    // Tab order is template order.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (!(t.controls[i].style & kTabStop)) continue;
        if (previous) setTabOrder(previous, built[i]);
        previous = built[i];
    }
    // A label's mnemonic moves to the field on its row (a tab stop that is no button, which
    // has a mnemonic of its own), else to the next tab stop after it; that control takes the
    // label's text as its accessible name, with a plain text right under the label that
    // completes it.
    const auto isTabStop = [&](std::size_t j) { return (t.controls[j].style & kTabStop) != 0; };
    const auto isButton = [&](std::size_t j) {
        return t.controls[j].kind == ControlKind::Button || t.controls[j].kind == ControlKind::DefaultButton;
    };
    for (std::size_t i = 0; i < built.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(built[i]);
        if (!label || t.controls[i].text.find('&') == std::string_view::npos) continue;
        QWidget* buddy = nullptr;
        for (std::size_t j = 0; j < built.size() && !buddy; ++j) {
            if (isTabStop(j) && !isButton(j) && rowsOverlap(t.controls[i], t.controls[j])) buddy = built[j];
        }
        for (std::size_t j = i + 1; j < built.size() && !buddy; ++j) {
            if (isTabStop(j)) buddy = built[j];
        }
        if (!buddy) continue;
        label->setBuddy(buddy);
        QString name = withoutMnemonic(label->text());
        for (std::size_t j = 0; j < built.size(); ++j) {
            if (continuesLabel(t.controls[i], t.controls[j])) name += ' ' + utf8(t.controls[j].text);
        }
        buddy->setAccessibleName(name);
        label->setAccessibleName(name);  // readers that name a field by its label read it whole
    }
    // A plain text to the right of a field on its row is its unit: heard as its description.
    for (std::size_t i = 0; i < built.size(); ++i) {
        const ControlTemplate& unit = t.controls[i];
        if (unit.kind != ControlKind::Static || unit.id != kNoId || unit.text.find('&') != std::string_view::npos) continue;
        for (std::size_t j = 0; j < built.size(); ++j) {
            const ControlTemplate& field = t.controls[j];
            if (isTabStop(j) && !isButton(j) && rowsOverlap(unit, field) && unit.x >= field.x + field.w) {
                built[j]->setAccessibleDescription(static_cast<QLabel*>(built[i])->text());  // as shown
            }
        }
    }

    setFixedSize(toPixels(0, 0, t.w, t.h).size());
    move(clientOrigin(owner) + toPixels(t.x, t.y, 0, 0).topLeft());
}

QRect TemplateDialog::toPixels(int x, int y, int w, int h) const {
    return {x * unitX_ / 4, y * unitY_ / 8, w * unitX_ / 4, h * unitY_ / 8};
}

QString TemplateDialog::shown(std::string_view text) const { return translated(context_.c_str(), text); }

QWidget* TemplateDialog::build(const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(shown(c.text), this);
        label->setAlignment((c.style & kCentered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(this);
        label->setPixmap(programIcon().pixmap(32, 32));
        label->setAccessibleName(QStringLiteral("Quovel"));  // the program's icon, by its name
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(this);
        edit->setFrame(c.style & kBorder);
        return edit;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->setSortingEnabled(c.style & kSorted);
        list->setVerticalScrollBarPolicy(c.style & kVScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        return list;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(shown(c.text), this);
        button->setDefault(c.kind == ControlKind::DefaultButton);
        if (c.id == kOkButton) connect(button, &QPushButton::clicked, this, &QDialog::accept);
        if (c.id == kCancelButton) connect(button, &QPushButton::clicked, this, &QDialog::reject);
        return button;
    }
    }
    return new QWidget(this);
}

}  // namespace quovel

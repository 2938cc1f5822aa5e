// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A QDialog built from one of the program's dialog templates, in dialog units.

#include <QDialog>
#include <QHash>

#include <string>

#include "resources/dialog_templates.h"

class QWidget;

namespace quovel {

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // Positioned relative to the owner's client area (its central widget when it has one).
    TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner);

    QWidget* control(int id) const { return controls_.value(id); }
    template <class Widget>
    Widget* control(int id) const {
        return qobject_cast<Widget*>(control(id));
    }

    // Dialog units to pixels, in the template's font.
    QRect toPixels(int x, int y, int w, int h) const;

private:
    QWidget* build(const ControlTemplate& c);
    QString shown(std::string_view text) const;  // a template text in the user's language

    std::string context_;  // the template's name

    QHash<int, QWidget*> controls_;
    int unitX_ = 0;  // four times the average character width
    int unitY_ = 0;  // eight times the character height
};

}  // namespace quovel

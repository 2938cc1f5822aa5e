#pragma once
// Answering the real dialogs and message boxes from a test: each helper acts on the next modal
// widget once it is up.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "platform/template_dialog.h"
#include "qt_typing.h"
#include "resources/dialog_templates.h"

namespace quovel::testing {

// Runs action on the next modal widget other than `outer` once it is up.
inline void whenModal(std::function<void(QWidget*)> action, QWidget* outer = nullptr) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action, outer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == outer || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(10);
}

// Closes the message box that comes up over `outer` and hands back its text and title.
inline void takeMessage(QStringList& log, QWidget* outer, QMessageBox::StandardButton button = QMessageBox::Ok) {
    whenModal(
        [&log, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            log << box->windowTitle() + "|" + box->text();
            box->button(button)->click();
        },
        outer);
}

inline QLineEdit* field(QWidget* dialog, int index) {
    return static_cast<TemplateDialog*>(dialog)->template control<QLineEdit>(kFirstAmountField + index);
}

inline void typeFive(QWidget* dialog, const QStringList& five) {
    for (int i = 0; i < 5; ++i) {
        field(dialog, i)->clear();
        type(field(dialog, i), five[i]);
    }
}

inline void press(QWidget* dialog, int id) {
    static_cast<TemplateDialog*>(dialog)->template control<QPushButton>(id)->click();
}

// Types name into the file dialog's name field and presses OK.
inline void chooseFile(const QString& name) {
    whenModal([name](QWidget* dialog) {
        auto* nameField = static_cast<TemplateDialog*>(dialog)->template control<QLineEdit>(kFileNameField);
        nameField->clear();
        type(nameField, name);
        press(dialog, kOkButton);
    });
}

}  // namespace quovel::testing

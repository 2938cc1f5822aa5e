// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the tests drive it: commands chosen from its menu, its client area found
// by its object name, and its case read where the user meets it (the preconditions dialog, the
// close question, the save command); the probe reads the rest, which nothing shows as exactly
// (the file path, the texts' bytes, the details).

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QtTest>

#include "app/client_area.h"
#include "app/simulation_window.h"
#include "dialog_script.h"
#include "document/case_document.h"
#include "resources/menu.h"

namespace quovel::testing {

inline void choose(QMainWindow& window, Command command) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (!action->menu() && action->data().toInt() == static_cast<int>(command)) {
            action->trigger();
            return;
        }
    }
    QFAIL("no menu item for the command");
}

inline ClientArea& clientAreaOf(const QMainWindow& window) {
    auto* area = window.findChild<ClientArea*>(QStringLiteral("clientArea"));
    if (area == nullptr) qFatal("the main window has no clientArea");
    return *area;
}

// What the preconditions dialog shows when it opens; it is cancelled.
inline QStringList textsShown(DialogScript& script, QMainWindow& window) {
    QStringList shown;
    script.whenShown<TemplateDialog>(
        [&shown](TemplateDialog* dialog) {
            for (int i = 0; i < Preconditions::kFieldCount; ++i) shown << amountField(dialog, i)->text();
            press(dialog, kCancelButton);
        },
        isPreconditionsDialog);
    script.run([&] { choose(window, Command::EditPreconditions); });
    return shown;
}

// Whether the close query asks first, as it does while the case is modified. It is answered
// No, so the window and its case stay as they were; a query that asks and closes all the same,
// or refuses without asking, fails the test.
inline bool asksBeforeClosing(DialogScript& script, TSimulationWindow& window) {
    QStringList asked;
    script.takeMessage(asked, QMessageBox::No);
    bool closes = true;
    script.run([&] { closes = window.confirmClose(); });
    const bool asks = !asked.isEmpty();
    if (asks == closes) QTest::qFail("the close query closed although it asked, or refused without asking", __FILE__, __LINE__);
    return asks;
}

// Whether the save command asks for a name, as it does for an untitled case; the file dialog
// is cancelled. A case that names its file is saved there.
inline bool saveAsksForName(DialogScript& script, QMainWindow& window) {
    bool asked = false;
    script.whenShown<TemplateDialog>(
        [&asked](TemplateDialog* dialog) {
            asked = true;
            press(dialog, kCancelButton);
        },
        isFileDialog);
    script.run([&] { choose(window, Command::SaveCase); });
    return asked;
}

// The case the window holds, read-only.
struct WindowProbe {
    static const CaseDocument& document(const TSimulationWindow& window) { return window.document_; }
};

}  // namespace quovel::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis windows' controls as the tests reach them: by their object names.

#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

#include "analysis/comparison_model.h"
#include "analysis/field_message.h"
#include "engine/sweep.h"

namespace quovel::testing {

// The child of that name and type; a test that asks for one the window lacks fails there.
template <class W>
W* child(const QWidget& window, const char* name) {
    W* found = window.findChild<W*>(QLatin1StringView(name));
    if (found == nullptr) qFatal("%s has no %s", qPrintable(window.objectName()), name);
    return found;
}

inline QComboBox* fieldBox(const QWidget& w) { return child<QComboBox>(w, "field"); }
inline QComboBox* rulesBox(const QWidget& w) { return child<QComboBox>(w, "rules"); }
inline QLineEdit* fromEdit(const QWidget& w) { return child<QLineEdit>(w, "from"); }
inline QLineEdit* toEdit(const QWidget& w) { return child<QLineEdit>(w, "to"); }
inline QLineEdit* stepEdit(const QWidget& w) { return child<QLineEdit>(w, "step"); }
inline QChartView* chartView(const QWidget& w) { return child<QChartView>(w, "sweepChart"); }
inline QLabel* readout(const QWidget& w) { return child<QLabel>(w, "readout"); }
inline QListWidget* crossingList(const QWidget& w) { return child<QListWidget>(w, "crossings"); }
inline QLabel* message(const QWidget& w) { return child<QLabel>(w, "message"); }

// The message beside the entry a refusal is about.
inline const FieldMessage& messageOf(const QWidget& w, SweepPart part) {
    static const char* const names[] = {"fromMessage", "toMessage", "stepMessage", "rulesMessage"};  // SweepPart order
    return *child<FieldMessage>(w, names[static_cast<int>(part)]);
}

// The comparison window's table model.
inline const ComparisonModel& modelOf(const QWidget& comparison) {
    return *qobject_cast<const ComparisonModel*>(child<QTableView>(comparison, "table")->model());
}

}  // namespace quovel::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison window's group for the move as a whole: the new home and its loan as the
// case keeps them, and each treatment of the sale beside the loan credit it leaves, with the
// credit's schedule.

#include <QGroupBox>

#include <array>

#include "document/case_answer.h"
#include "document/case_details.h"
#include "engine/move.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace quovel {

class FieldMessage;
class WrappedLabel;

class MoveGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit MoveGroup(Language language, QWidget* parent = nullptr);

    void showDetails(const CaseDetails& details);
    // Reads the entries into details; false (each wrong entry's message shown) when one is wrong.
    bool read(CaseDetails& details);
    // The case's answer's move; nothing without a new home.
    void showMove(const CaseAnswer& answer);
    void clearAnswer();
    // Its controls in reading order, for the window's Tab order.
    QList<QWidget*> controls() const;

signals:
    void edited();

private:
    enum Field { MovedIn, Amount, Rate, Years, IncomeTax, kFieldCount };

    // Only what changed: a refresh that leaves the move as it was repaints nothing of it.
    void fill(QTableWidget* table, MoveTable& shown, const MoveTable& content);

    Language language_;
    std::array<QLineEdit*, kFieldCount> fields_{};
    std::array<FieldMessage*, kFieldCount> messages_{};
    QComboBox* class_;
    QComboBox* repayment_;
    QCheckBox* existing_;
    QCheckBox* family_;
    QTableWidget* treatments_;
    QTableWidget* schedule_;
    WrappedLabel* lines_;
    MoveTable shownTreatments_, shownSchedule_;
};

}  // namespace quovel

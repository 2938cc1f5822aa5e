// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The co-owners' own dates, conditions, income and loans in the comparison window: a row per owner, every
// entry optional (empty is the case's own), a message under the row for what is wrong.

#include <QGroupBox>

#include <array>
#include <string_view>
#include <vector>

#include "document/case_details.h"
#include "engine/message.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace quovel {

class FieldMessage;

class OwnersEditor : public QGroupBox {
    Q_OBJECT
public:
    // The amounts of the law its names quote are written in language.
    explicit OwnersEditor(Language language, QWidget* parent = nullptr);

    // Shows these owners' own entries, a row each; the box hides without owners.
    void showOwners(const std::vector<OwnerDetails>& owners);
    // As many rows as shares were entered; a row keeps what was typed in it.
    void setCount(int count);
    // Each shown row's entries into owners (their shares already set), which has a row's count
    // of owners; false while an entry is wrong, its message under the row.
    bool read(std::vector<OwnerDetails>& owners);
    // An error the computation found in an owner's entries: field is the computation's name.
    void showError(int owner, std::string_view field, const QString& message);

signals:
    void edited();

private:
    enum Entry { Acquired, MovedIn, MovedOut, ClaimedIn, Income, TaxableIncome, LoanBalance, kEntryCount };
    struct Row {
        QLabel* name;
        std::array<QLineEdit*, kEntryCount> entries;
        QComboBox* acquiredBy;
        QComboBox* deduction;
        QComboBox* replacementLoan;
        std::array<FieldMessage*, kEntryCount> messages;
    };
    std::array<Row, 4> rows_{};
    int count_ = 0;
};

}  // namespace quovel

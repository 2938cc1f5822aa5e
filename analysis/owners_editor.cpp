// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/owners_editor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "analysis/field_message.h"
#include "document/detail_table.h"
#include "engine/law_amount.h"
#include "platform/language_text.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

constexpr const char* kContext = "quovel::OwnersEditor";

// Each entry's own entry in the case's table, in Entry order.
constexpr std::string_view kColumnKeys[] = {"acquired", "movedIn", "movedOut", "claimedIn", "income", "taxableIncome", "loanBalance"};

const OwnerRow& columnRow(int column) { return *ownerRow(kColumnKeys[column]); }

QString translated(const char* source) { return QCoreApplication::translate(kContext, source); }

QString headingOf(std::string_view key) { return translated(ownerRow(key)->label); }

// What stands under a wrong entry of the type.
const char* messageOf(DetailType type) {
    switch (type) {
    case DetailType::Date: return QT_TRANSLATE_NOOP("quovel::OwnersEditor", "YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）");
    case DetailType::Number: return QT_TRANSLATE_NOOP("quovel::OwnersEditor", "年は西暦4桁で入力してください（例 2024）");
    default: return QT_TRANSLATE_NOOP("quovel::OwnersEditor", "千円単位の0以上の整数で入力してください（例 6000）");
    }
}

}  // namespace

OwnersEditor::OwnersEditor(Language language, QWidget* parent) : QGroupBox(tr("共有者ごとの状況（空欄は上の入力のまま）"), parent) {
    const QString deductionAmount = textIn(lawAmountOf(RuleSetId::Current, "specialDeduction"), language);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("共有者")), 0, 0);
    for (int c = 0; c < kEntryCount; ++c) grid->addWidget(new QLabel(translated(columnRow(c).label)), 0, c + 1);
    grid->addWidget(new QLabel(headingOf("acquiredBy")), 0, kEntryCount + 1);
    grid->addWidget(new QLabel(headingOf("noDeduction")), 0, kEntryCount + 2);
    grid->addWidget(new QLabel(headingOf("replacementLoan")), 0, kEntryCount + 3);
    for (int r = 0; r < int(rows_.size()); ++r) {
        Row& row = rows_[r];
        const QString who = tr("共有者%1").arg(r + 1);
        row.name = new QLabel(who);
        grid->addWidget(row.name, 1 + 2 * r, 0);
        for (int c = 0; c < kEntryCount; ++c) {
            auto* edit = new QLineEdit;
            const DetailType type = columnRow(c).type;
            edit->setPlaceholderText(type == DetailType::Date ? QStringLiteral("YYYY-MM-DD") : QString());
            edit->setMaxLength(type == DetailType::Number ? 4 : type == DetailType::Thousands ? 12 : 10);
            // A date keeps room for all of itself beside the wider columns.
            if (type == DetailType::Date)
                edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
            edit->setAccessibleName(tr("%1の%2").arg(who, translated(columnRow(c).label)));
            connect(edit, &QLineEdit::textEdited, this, &OwnersEditor::edited);
            row.entries[c] = edit;
            row.messages[c] = new FieldMessage(edit);
            row.messages[c]->setSpokenName(edit->accessibleName());  // the same message is any owner's
            // Under its entry, taking room only while it says something.
            QSizePolicy policy = row.messages[c]->sizePolicy();
            policy.setRetainSizeWhenHidden(false);
            row.messages[c]->setSizePolicy(policy);
            grid->addWidget(edit, 1 + 2 * r, c + 1);
            grid->addWidget(row.messages[c], 2 + 2 * r, c + 1, Qt::AlignTop);
        }
        row.acquiredBy = new QComboBox;
        for (const char* how : {QT_TR_NOOP("上の入力のまま"), QT_TR_NOOP("購入"), QT_TR_NOOP("相続"), QT_TR_NOOP("贈与")})
            row.acquiredBy->addItem(tr(how));
        row.acquiredBy->setAccessibleName(tr("%1の取得の方法").arg(who));
        row.deduction = new QComboBox;
        for (const char* claim : {QT_TR_NOOP("上の入力のまま"), QT_TR_NOOP("受ける"), QT_TR_NOOP("受けない")})
            row.deduction->addItem(tr(claim));
        row.deduction->setAccessibleName(tr("%1の特別控除（%2）").arg(who, deductionAmount));
        row.replacementLoan = new QComboBox;
        for (const char* loan : {QT_TR_NOOP("上の入力のまま"), QT_TR_NOOP("あり"), QT_TR_NOOP("なし")})
            row.replacementLoan->addItem(tr(loan));
        row.replacementLoan->setAccessibleName(tr("%1の買換資産の住宅ローン").arg(who));
        for (QComboBox* box : {row.acquiredBy, row.deduction, row.replacementLoan}) {
            connect(box, &QComboBox::activated, this, &OwnersEditor::edited);
            // Under AT-SPI a combo box's name is its value and its label comes by relation,
            // which these have none of: the description says whose and what, after the value
            // (which Orca does not read from a Qt 6.4 combo box).
            const auto describe = [box] { box->setAccessibleDescription(box->currentText() + u'\n' + box->accessibleName()); };
            connect(box, &QComboBox::currentTextChanged, box, describe);
            describe();
        }
        grid->addWidget(row.acquiredBy, 1 + 2 * r, kEntryCount + 1);
        grid->addWidget(row.deduction, 1 + 2 * r, kEntryCount + 2);
        grid->addWidget(row.replacementLoan, 1 + 2 * r, kEntryCount + 3);
    }
    setCount(0);
}

void OwnersEditor::showOwners(const std::vector<OwnerDetails>& owners) {
    for (int r = 0; r < int(rows_.size()); ++r) {
        const OwnerDetails o = r < int(owners.size()) ? owners[r] : OwnerDetails{};
        Row& row = rows_[r];
        // Each entry as the file writes it.
        for (int c = 0; c < kEntryCount; ++c) {
            const auto value = columnRow(c).write(o);
            showText(*row.entries[c], value ? utf8(*value) : QString());
        }
        row.acquiredBy->setCurrentIndex(o.acquiredBy ? static_cast<int>(*o.acquiredBy) + 1 : 0);
        row.deduction->setCurrentIndex(!o.noSpecialDeduction ? 0 : *o.noSpecialDeduction ? 2 : 1);
        row.replacementLoan->setCurrentIndex(!o.replacementLoan ? 0 : *o.replacementLoan ? 1 : 2);
    }
    setCount(int(owners.size()));
}

void OwnersEditor::setCount(int count) {
    count_ = std::min(count, int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const bool shown = r < count_;
        Row& row = rows_[r];
        row.name->setVisible(shown);
        for (QLineEdit* e : row.entries) e->setVisible(shown);
        row.acquiredBy->setVisible(shown);
        row.deduction->setVisible(shown);
        row.replacementLoan->setVisible(shown);
        for (FieldMessage* m : row.messages) {
            if (!shown) m->setMessage({});
        }
    }
    setVisible(count_ > 0);
}

bool OwnersEditor::read(std::vector<OwnerDetails>& owners) {
    bool ok = true;
    for (int r = 0; r < count_ && r < int(owners.size()); ++r) {
        Row& row = rows_[r];
        OwnerDetails& o = owners[r];
        std::array<QString, kEntryCount> messages;
        // Each entry as his brackets read it, a number within the editor's range; an emptied
        // or wrong one leaves him the case's.
        for (int c = 0; c < kEntryCount; ++c) {
            const OwnerRow& own = columnRow(c);
            own.clear(o);
            const QString text = row.entries[c]->text().trimmed();
            if (text.isEmpty()) continue;
            const std::string bytes = text.toStdString();
            const auto number = own.type == DetailType::Number ? parseThousands(bytes) : std::nullopt;
            const bool inRange = own.type != DetailType::Number || (number && *number >= own.low && *number <= own.high);
            if (!inRange || !own.read(o, bytes)) {
                own.clear(o);
                messages[c] = translated(messageOf(own.type));
            }
        }
        const int loan = row.replacementLoan->currentIndex();
        o.replacementLoan = loan > 0 ? std::optional(loan == 1) : std::nullopt;
        const int how = row.acquiredBy->currentIndex();
        o.acquiredBy = how > 0 ? std::optional(static_cast<AcquiredBy>(how - 1)) : std::nullopt;
        const int claim = row.deduction->currentIndex();
        o.noSpecialDeduction = claim > 0 ? std::optional(claim == 2) : std::nullopt;
        for (int c = 0; c < kEntryCount; ++c) {
            row.messages[c]->setMessage(messages[c]);
            if (!messages[c].isEmpty()) ok = false;
        }
    }
    return ok;
}

void OwnersEditor::showError(int owner, std::string_view field, const QString& message) {
    if (owner < 0 || owner >= count_) return;
    int column = Acquired;  // the row's first entry when the field is none of his own
    for (int c = 0; c < kEntryCount; ++c) {
        if (columnRow(c).field == field) column = c;
    }
    rows_[owner].messages[column]->setMessage(message);
}

}  // namespace quovel

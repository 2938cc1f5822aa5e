// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/move_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/field_message.h"
#include "analysis/wrapped_label.h"
#include "document/detail_table.h"
#include "engine/comparison_table.h"
#include "platform/language_text.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

// Each entry's row in the case's table, in Field order.
constexpr std::string_view kFieldKeys[] = {"newHome.movedIn", "loanAmount", "loanRate", "loanYears", "incomeTax"};

// The window takes the credit's longest term; the file and quovel-calc leave it to the computation.
constexpr int kLongestTerm = 50;

// The pointer from detailRow is followed unchecked, so each key in kFieldKeys must name a row of
// the table and field must be below kFieldCount.
const DetailRow& rowOf(int field) { return *detailRow(kFieldKeys[field]); }

// Looked up under kMoveLabelContext, where tr() would use this class's own context. A null source,
// as for a row without a hint, gives an empty string.
QString translated(const char* source) { return source ? QCoreApplication::translate(kMoveLabelContext, source) : QString(); }

}  // namespace

// The widgets are made without a parent and get one when the grid joins the group's own layout
// near the end. The running row places them from top to bottom, so the order of the calls here is
// the order on screen; controls() repeats that order by hand and has to change with it.
MoveGroup::MoveGroup(Language language, QWidget* parent) : QGroupBox(tr("住み替え（新居の住宅ローン控除・任意）"), parent), language_(language) {
    setObjectName(QStringLiteral("move"));
    auto* grid = new QGridLayout;
    int row = 0;
    auto addField = [&](Field f) {
        const DetailRow& detail = rowOf(f);
        // Named as the computation names it: its errors find their entry.
        const QString name = QString::fromLatin1(detail.field.data(), qsizetype(detail.field.size()));
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setPlaceholderText(translated(detail.hint));
        edit->setMaxLength(entryLength(detail));
        // textEdited comes from typing alone, not from setText, so showDetails can fill the
        // entries without reporting an edit. The combo boxes use activated for the same reason.
        connect(edit, &QLineEdit::textEdited, this, &MoveGroup::edited);
        auto* label = new QLabel(translated(detail.label));
        label->setBuddy(edit);
        fields_[f] = edit;
        messages_[f] = new FieldMessage(edit);
        messages_[f]->setObjectName(name + QStringLiteral("Message"));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(messages_[f], row++, 2);
    };
    // Takes the untranslated literal, marked with QT_TR_NOOP at the call, and translates it here.
    auto addCombo = [&](const char* text, QComboBox* combo) {
        auto* label = new QLabel(tr(text));
        label->setBuddy(combo);
        connect(combo, &QComboBox::activated, this, &MoveGroup::edited);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row++, 1);
    };
    addField(MovedIn);
    class_ = new QComboBox;
    class_->setObjectName(QStringLiteral("newHomeClass"));
    // The index of an item is cast to HomeClass in read and back in showDetails, so the items must
    // stay in the order of the enumerators.
    for (const char* c : {QT_TR_NOOP("認定住宅"), QT_TR_NOOP("ZEH水準省エネ住宅"), QT_TR_NOOP("省エネ基準適合住宅"), QT_TR_NOOP("その他の住宅")})
        class_->addItem(tr(c));
    class_->setCurrentIndex(static_cast<int>(HomeClass::Other));
    addCombo(QT_TR_NOOP("新居の区分"), class_);
    existing_ = new QCheckBox(tr("既存住宅（中古）"));
    family_ = new QCheckBox(tr("子育て・若者夫婦世帯"));
    for (QCheckBox* c : {existing_, family_}) {
        // Unlike textEdited and activated, toggled also fires when the code sets the box;
        // showDetails blocks it for that.
        connect(c, &QCheckBox::toggled, this, &MoveGroup::edited);
        grid->addWidget(c, row++, 0, 1, 3);
    }
    addField(Amount);
    addField(Rate);
    addField(Years);
    repayment_ = new QComboBox;
    repayment_->setObjectName(QStringLiteral("loanRepayment"));
    for (const char* r : {QT_TR_NOOP("元利均等"), QT_TR_NOOP("元金均等")}) repayment_->addItem(tr(r));
    addCombo(QT_TR_NOOP("返済方法"), repayment_);
    addField(IncomeTax);
    // The message column takes the spare width, so the entries do not stretch with the window.
    grid->setColumnStretch(2, 1);

    treatments_ = new QTableWidget;
    treatments_->setObjectName(QStringLiteral("moveTreatments"));
    treatments_->setAccessibleName(tr("譲渡の扱いと住宅ローン控除"));
    schedule_ = new QTableWidget;
    schedule_->setObjectName(QStringLiteral("moveSchedule"));
    schedule_->setAccessibleName(tr("住宅ローン控除の年ごとの額"));
    for (QTableWidget* t : {treatments_, schedule_}) {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setTabKeyNavigation(false);  // Tab leaves the table
        t->verticalHeader()->hide();
        // Each table is as tall as its rows and never scrolls by itself vertically.
        t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Hidden explicitly, so that showing the group does not bring up an empty table; fill
        // makes it visible once there are rows.
        t->hide();
    }
    lines_ = new WrappedLabel;
    lines_->setObjectName(QStringLiteral("moveLines"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(treatments_);
    layout->addWidget(schedule_);
    layout->addWidget(lines_);
    lines_->hide();
}

// A value the case lacks shows as an empty entry. The messages are left alone here; read and
// showMove set them.
void MoveGroup::showDetails(const CaseDetails& d) {
    showText(*fields_[MovedIn], d.newHomeMovedIn ? utf8(isoText(*d.newHomeMovedIn)) : QString());
    showText(*fields_[Amount], d.loanAmount ? QString::number(*d.loanAmount) : QString());
    showText(*fields_[Rate], d.loanRate ? utf8(*d.loanRate) : QString());
    showText(*fields_[Years], d.loanYears ? QString::number(*d.loanYears) : QString());
    showText(*fields_[IncomeTax], d.incomeTax ? QString::number(*d.incomeTax) : QString());
    // An absent class and Other look the same here, and read writes neither.
    class_->setCurrentIndex(static_cast<int>(d.newHomeClass.value_or(HomeClass::Other)));
    for (auto [box, value] : {std::pair{existing_, d.newHomeExisting}, std::pair{family_, d.newHomeFamily}}) {
        const QSignalBlocker quiet(box);  // showing is no edit
        box->setChecked(value);
    }
}

// Good entries go into d even when another one is wrong and the result is false. An empty entry is
// skipped, not cleared: d keeps whatever it held for that field when it was passed in.
bool MoveGroup::read(CaseDetails& d) {
    std::array<QString, kFieldCount> wrong;
    // Each typed entry as the file reads it, the term within the window's range, or its message.
    for (int f = 0; f < kFieldCount; ++f) {
        const QString text = fields_[f]->text().trimmed();
        if (text.isEmpty()) continue;
        const DetailRow& row = rowOf(f);
        const std::string bytes = text.toStdString();
        // Only Number rows have a range here: from the row's own low to kLongestTerm. With a
        // Number row, 50 passes the upper bound and goes on to row.read, while 51 gets the message
        // and never reaches d, because the range is tested first. Text that is no number gives
        // nullopt and counts as out of range.
        const auto number = row.type == DetailType::Number ? parseThousands(bytes) : std::nullopt;
        const bool inRange = row.type != DetailType::Number || (number && *number >= row.low && *number <= kLongestTerm);
        if (!inRange || !row.read(d, bytes)) wrong[f] = translated(row.message);
    }
    if (class_->currentIndex() != static_cast<int>(HomeClass::Other)) d.newHomeClass = static_cast<HomeClass>(class_->currentIndex());
    d.newHomeExisting = existing_->isChecked();
    d.newHomeFamily = family_->isChecked();
    bool ok = true;
    for (int f = 0; f < kFieldCount; ++f) {
        // Set for right entries too, with an empty text, which clears a message from an earlier
        // read.
        messages_[f]->setMessage(wrong[f]);
        ok = ok && wrong[f].isEmpty();
    }
    return ok;
}

// shown is the content the table already holds, and the new content is compared with it to decide
// what to touch. It must change only together with the cells, or a later call would skip an update
// that is needed.
void MoveGroup::fill(QTableWidget* table, MoveTable& shown, const MoveTable& content) {
    // Comes before the early return because clearAnswer hides the table without resetting shown:
    // the same content coming back has no cell to change but still has to appear.
    table->setVisible(!content.rows.empty());
    if (content == shown) return;
    if (content.headings != shown.headings) {
        table->setColumnCount(int(content.headings.size()));
        QStringList headings;
        for (const Message& h : content.headings) headings << textIn(h, language_);
        table->setHorizontalHeaderLabels(headings);
    }
    // Surplus rows go with their items. Added rows have no items yet, so item() gives null for
    // them below and a new one is made.
    table->setRowCount(int(content.rows.size()));
    for (int r = 0; r < int(content.rows.size()); ++r) {
        for (int c = 0; c < int(content.rows[r].size()); ++c) {
            const QString text = textIn(content.rows[r][c], language_);
            if (QTableWidgetItem* item = table->item(r, c)) {
                if (item->text() != text) item->setText(text);
                continue;
            }
            auto* item = new QTableWidgetItem(text);
            // Alignment is set once, when the item is made: the first column to the left, the
            // others to the right. Later refreshes change only its text.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
    shown = content;
}

// The cases are tried in order: no new home, several owners, an error in the move, no move to
// show, and last the single seller's tables and lines. Without a new home the messages beside the
// entries stay as read left them.
void MoveGroup::showMove(const CaseAnswer& answer) {
    if (!answer.home) {
        clearAnswer();
        return;
    }
    if (answer.household) {
        // Each owner's own loan and credit: the lines say each one's best and the total.
        clearAnswer();
        // In this case an error is told in the lines below and not beside an entry, so the
        // messages of an earlier answer are cleared.
        for (int f = 0; f < kFieldCount; ++f) messages_[f]->setMessage({});
        QStringList text;
        if (answer.moveError) {
            text << tr("住み替えを計算できません: %1").arg(textIn(answer.moveError->error.message, language_));
        } else if (answer.householdMove) {
            for (const Message& m : householdMoveLines(*answer.householdMove)) text << lineIn(m, language_);
        }
        lines_->setText(text.join('\n'));
        lines_->show();
        return;
    }
    for (int f = 0; f < kFieldCount; ++f) messages_[f]->setMessage({});
    if (const auto& error = answer.moveError) {
        clearAnswer();
        // Finds the entry whose row has the field name the error carries. The bound is tested
        // before rowOf, which would otherwise read past kFieldKeys; at ends as kFieldCount when no
        // entry matches, and the error then goes to the lines below.
        int at = 0;
        while (at < kFieldCount && rowOf(at).field != error->error.field) ++at;
        if (at < kFieldCount) {
            messages_[at]->setMessage(lineIn(error->error.message, language_));
        } else {
            lines_->setText(tr("住み替えを計算できません: %1").arg(textIn(error->error.message, language_)));
            lines_->show();
        }
        return;
    }
    // seller() is asked only after ok() holds, so the order of the two tests matters.
    if (!answer.ok() || !answer.seller().move) {
        clearAnswer();
        return;
    }
    const MoveAnswer& a = *answer.seller().move;
    fill(treatments_, shownTreatments_, treatmentTable(a));
    fill(schedule_, shownSchedule_, scheduleTable(a));
    QStringList text;
    for (const Message& m : moveLines(a)) text << lineIn(m, language_);
    const QString joined = text.join('\n');
    // clearAnswer empties the label, so after it the same lines differ from the label's text and
    // are set again.
    if (lines_->text() != joined) lines_->setText(joined);
    lines_->show();
    // The table carries the lines as its description, so a screen reader on the table can give
    // them as well.
    if (treatments_->accessibleDescription() != joined) treatments_->setAccessibleDescription(joined);
}

QList<QWidget*> MoveGroup::controls() const {
    return {fields_[MovedIn], class_, existing_, family_, fields_[Amount], fields_[Rate], fields_[Years], repayment_,
            fields_[IncomeTax], treatments_, schedule_};
}

// The cells, and the shown copies that describe them, are kept, so fill can bring back an
// unchanged table without rebuilding it. Messages beside the entries are not touched.
void MoveGroup::clearAnswer() {
    treatments_->hide();
    schedule_->hide();
    lines_->clear();
    lines_->hide();
}

}  // namespace quovel

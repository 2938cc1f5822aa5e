// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/comparison_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QVBoxLayout>

#include <string_view>
#include <variant>

#include "analysis/comparison_model.h"
#include "analysis/field_message.h"
#include "analysis/measured_header.h"
#include "analysis/move_group.h"
#include "analysis/owners_editor.h"
#include "analysis/return_view.h"
#include "analysis/wrapped_label.h"
#include "document/case_answer.h"
#include "document/detail_table.h"
#include "document/transitions.h"
#include "engine/answer_lines.h"
#include "engine/comparison_table.h"
#include "engine/law_amount.h"
#include "engine/standard_price.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/language_text.h"
#include "platform/message_box.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

constexpr const char* kContext = "quovel::ComparisonWindow";

// Each entry's detail in the case's table, in Field order.
constexpr std::string_view kFieldKeys[] = {"acquired", "sold", "movedIn", "building", "structure", "built", "area",
                                           "owners", "movedOut", "claimedIn", "inherited", "inheritanceTax", "heirs",
                                           "loanBalance", "taxableIncome"};
// The fields in the second group, the seller's situation.
constexpr int kFirstSituationField = 7;

// Each check box's, in Check order.
constexpr std::string_view kCheckKeys[] = {"relatedBuyer", "noDeduction", "vacantHome", "designatedCity", "replacementLoan"};

const DetailRow& rowOf(std::string_view key) { return *detailRow(key); }

constexpr const char* kAcquiredLabels[] = {
    QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "取得日(&A)"),
    QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "取得日（被相続人の取得日）(&A)"),
    QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "取得日（贈与者の取得日）(&A)"),
};

constexpr const char* kTooManyOwnersMessage =
    QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "共有者は%1人までです（%2人分の持分が入力されています）");

QString translatedText(const char* source) { return QCoreApplication::translate(kContext, source); }

// A detail's label; one that quotes the special deduction takes its amount from the rule set.
QString labelOf(const DetailRow& row, Language language) {
    const QString label = translatedText(row.label);
    if (!label.contains(QLatin1String("%1"))) return label;
    return label.arg(textIn(lawAmountOf(RuleSetId::Current, "specialDeduction"), language));
}

QString hintOf(const DetailRow& row) { return row.hint ? translatedText(row.hint) : QString(); }

// What an entry's width is fitted to: the widest amount, its hint, or four digits.
QString widestOf(const DetailRow& row) {
    if (row.type == DetailType::Thousands) return QString(12, u'0');
    return row.hint ? hintOf(row) : QStringLiteral("0000");
}

// The width a message beside an entry keeps, shown or not, so that showing one moves nothing:
// a short one stays on one line ("持分の合計が1になりません"), a longer one takes lines.
int messageWidth(const QWidget& w) { return w.fontMetrics().horizontalAdvance(QString(14, QChar(0x3042))); }

// Paints a cell as the style does, but lays its text out once. For one cell the style lays the
// text out four times over (for its place, to measure, to elide it and to draw it), and each
// Japanese text anew: that was most of painting the table. A text the style would elide (one
// too wide or too high for its cell) or that has company in its cell (an icon, a check box) is
// left to the style.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        using Feature = QStyleOptionViewItem::ViewItemFeature;
        if (!drawsTextAsQCommonStyle(*style) || opt.text.isEmpty() || (opt.features & (Feature::HasCheckIndicator | Feature::HasDecoration)) ||
            (opt.state & QStyle::State_Editing)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Laid out as the style lays a cell's text out, glyphs kept for the drawing.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        QStyleOptionViewItem bare = opt;
        bare.text.clear();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);
        QTextOption textOption;
        textOption.setWrapMode(opt.features & Feature::WrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(textOption);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        qreal height = 0;
        bool fits = true;
        bool roomUnder = true;  // under the line before, for one more as high
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            fits = fits && roomUnder;
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
            fits = fits && line.naturalTextWidth() <= textRect.width();
            roomUnder = height + line.height() <= textRect.height();
        }
        layout.endLayout();
        if (!fits || height > textRect.height()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style's cell without its text, then the text where and as the style puts it.
        style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(painter, QPointF(textRect.x(), placed.top()));
        painter->restore();
    }

private:
    // The styles whose cells' text is drawn as here (QCommonStyle's, which Fusion and Windows
    // keep); a style sheet's or another style's may draw it otherwise.
    static bool drawsTextAsQCommonStyle(const QStyle& style) {
        if (style.inherits("QStyleSheetStyle") || style.inherits("QProxyStyle")) return false;
        return style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
               style.name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
    }
};

// Hides and fits a view's rows in change, then lays the view out and repaints it at once. By
// itself the view hears of each row hidden or fitted from its vertical header and of a heading
// changed from the model, and lays itself out and repaints on timers of its own: after the
// paint that the change of its cells and height brings, so that one change painted it twice.
template <class Change>
void changeRows(QTableView& view, Change change) {
    {
        const QSignalBlocker quiet(view.verticalHeader());
        change();
    }
    view.doItemsLayout();
}

}  // namespace

// Wide enough for its hint or its longest entry however narrow the window: a squeezed field
// would cut its hint ("YYYY-MM-…"). Several fields share a hint: each text is measured once
// in each font.
class FieldWidths {
public:
    void fit(QLineEdit& edit, const QString& longest) {
        const QMargins m = edit.textMargins();
        const int frame = edit.hasFrame() ? 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        edit.setMinimumWidth(advance(edit, longest + QLatin1Char('0')) + m.left() + m.right() + frame + 4);
    }

private:
    int advance(const QWidget& w, const QString& text) {
        const QString key = w.font().key() + QLatin1Char('\n') + text;
        if (const auto at = widths_.constFind(key); at != widths_.cend()) return *at;
        return widths_[key] = w.fontMetrics().horizontalAdvance(text);
    }
    QHash<QString, int> widths_;
};

ComparisonWindow::ComparisonWindow(CaseDocument& document, Language language, QWidget* parent)
    : AnalysisWindow(parent), doc_(document), language_(language), model_(new ComparisonModel(language, this)) {
    setObjectName(QStringLiteral("comparison"));
    setWindowTitle(tr("税制の比較"));
    buildLayout();
    refresh();
}

void ComparisonWindow::buildLayout() {
    auto* amountsBox = new QGroupBox(tr("前提条件（千円）"));
    auto* amountsGrid = new QGridLayout(amountsBox);
    for (int i = 0; i < 5; ++i) {
        amounts_[i] = new QLineEdit;
        amounts_[i]->setReadOnly(true);
        // Reached by Tab, so that a screen reader reads them; a click does not take focus.
        amounts_[i]->setFocusPolicy(Qt::TabFocus);
        amounts_[i]->setAlignment(Qt::AlignRight);
        // The main window's amounts, shown: no field's frame or background, and where they change.
        amounts_[i]->setFrame(false);
        QPalette shown = amounts_[i]->palette();
        shown.setColor(QPalette::Base, shown.color(QPalette::Window));
        amounts_[i]->setPalette(shown);
        amounts_[i]->setToolTip(tr("本体の「入力」→「前提条件」で変更します"));
        amounts_[i]->setAccessibleDescription(amounts_[i]->toolTip());
        auto* label = new QLabel(amountName(i, language_));
        amounts_[i]->setAccessibleName(label->text());  // a label without mnemonic names nothing
        amountsGrid->addWidget(label, 0, i);
        amountsGrid->addWidget(amounts_[i], 1, i);
    }

    FieldWidths widths;
    const int messageRoom = messageWidth(*this);
    auto* detailsBox = new QGroupBox(tr("詳細（任意）"));
    auto* detailsGrid = new QGridLayout(detailsBox);
    structure_ = new QComboBox;
    structure_->addItem(tr("（指定なし）"));
    for (int i = 0; i < kStructureCount; ++i) structure_->addItem(structureNameIn(static_cast<Structure>(i), language_));
    for (int f = 0; f < kFirstSituationField; ++f) {
        QWidget* input = structure_;
        const DetailRow& row = rowOf(kFieldKeys[f]);
        if (f != StructureKind) {
            auto* edit = new QLineEdit;
            edit->setPlaceholderText(hintOf(row));
            edit->setMaxLength(entryLength(row));
            widths.fit(*edit, f == Sold ? tr("空欄なら本日 %1").arg(QStringLiteral("0000-00-00")) : widestOf(row));
            connect(edit, &QLineEdit::textEdited, this, &ComparisonWindow::entryEdited);
            dateAndCost_[f] = edit;
            input = edit;
        }
        auto* label = new QLabel(labelOf(row, language_));
        label->setBuddy(input);
        if (f == Acquired) acquiredLabel_ = label;
        messages_[f] = new FieldMessage(input);
        messages_[f]->reserveWidth(messageRoom);
        detailsGrid->addWidget(label, f, 0);
        detailsGrid->addWidget(input, f, 1);
        detailsGrid->addWidget(messages_[f], f, 2);
    }
    boughtUsed_ = new QCheckBox(labelOf(rowOf("boughtUsed"), language_));
    connect(boughtUsed_, &QCheckBox::toggled, this, &ComparisonWindow::entryEdited);
    detailsGrid->addWidget(boughtUsed_, kFirstSituationField, 0, 1, 3);
    detailsGrid->setColumnStretch(2, 1);
    // The acquisition day's label as wide as its widest wording: choosing 相続 moves nothing.
    int labelWidth = 0;
    for (const char* text : kAcquiredLabels) {
        acquiredLabel_->setText(translatedText(text));
        labelWidth = std::max(labelWidth, acquiredLabel_->sizeHint().width());
    }
    acquiredLabel_->setMinimumWidth(labelWidth);
    connect(structure_, &QComboBox::activated, this, &ComparisonWindow::entryEdited);
    QWidget* situationBox = buildSituation(widths, messageRoom);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("table"));
    // As the view's own headers are made, but measuring each heading once.
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        auto* header = new MeasuredHeader(o, table_);
        header->setSectionsClickable(true);
        header->setHighlightSections(true);
        if (o == Qt::Horizontal) table_->setHorizontalHeader(header);
        else table_->setVerticalHeader(header);
    }
    table_->setModel(model_);
    table_->setItemDelegate(new CellDelegate(table_));
    table_->setTabKeyNavigation(false);  // Tab leaves the table; the arrow keys move in it
    table_->setWordWrap(true);
    // Always the whole table: the window grows rather than the table scrolls.
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance("0,000,000,000,000") + 16);
    // Fitted to their contents by showRows, once per change; a header that fitted them too
    // would measure every cell again.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(addCopyAction(*table_, tr("表をコピー(&C)")), &QAction::triggered, this, &ComparisonWindow::copyTable);
    showParts_ = new QCheckBox(tr("税額の内訳を表示(&U)"));
    connect(showParts_, &QCheckBox::toggled, this, &ComparisonWindow::showRows);
    auto* tableLabel = new QLabel(tr("現行の税制による比較表(&T)"));
    tableLabel->setBuddy(table_);
    table_->setAccessibleName(tableLabel->text().remove('&'));  // a view takes no name from its buddy

    // Wrapped, as everything under the table: a long line would widen the whole window.
    best_ = new WrappedLabel;
    QFont bold = best_->font();
    bold.setBold(true);
    best_->setFont(bold);
    hint_ = new WrappedLabel;
    basis_ = new WrappedLabel;
    situation_ = new WrappedLabel;
    household_ = new WrappedLabel;
    answer_ = new WrappedLabel;
    for (QLabel* l : {best_, hint_, basis_, situation_, household_, answer_})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* returnButton = new QPushButton(tr("申告用の数字(&F)"));
    connect(returnButton, &QPushButton::clicked, this, &ComparisonWindow::showReturnFigures);
    auto* tableHeading = new QHBoxLayout;
    tableHeading->addWidget(tableLabel);
    tableHeading->addStretch(1);
    returnPage_ = new QCheckBox(tr("報告書に申告用の数字を付ける"));
    tableHeading->addWidget(returnPage_);
    tableHeading->addWidget(returnButton);

    auto* content = new QWidget;
    // Its height follows the table and the lines under it: a new height repaints only what
    // moved, not the entries above.
    content->setAttribute(Qt::WA_StaticContents);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(amountsBox);
    // Side by side, so that the window stays within a screen's height.
    auto* entries = new QHBoxLayout;
    entries->addWidget(detailsBox, 0, Qt::AlignTop);
    entries->addWidget(situationBox, 0, Qt::AlignTop);
    layout->addLayout(entries);
    ownersEditor_ = new OwnersEditor(language_);
    connect(ownersEditor_, &OwnersEditor::edited, this, &ComparisonWindow::entryEdited);
    layout->addWidget(ownersEditor_);
    layout->addLayout(tableHeading);
    layout->addWidget(table_);
    layout->addWidget(showParts_);
    layout->addWidget(best_);
    layout->addWidget(hint_);
    layout->addWidget(basis_);
    layout->addWidget(situation_);
    layout->addWidget(household_);
    layout->addWidget(answer_);
    // The move as a whole, optional: its entries and answer after the sale's own.
    move_ = new MoveGroup(language_);
    connect(move_, &MoveGroup::edited, this, &ComparisonWindow::entryEdited);
    layout->addWidget(move_);
    layout->addStretch(1);
    // What stands under the table moves when the table's height changes: filled with the
    // content's own background, so opaque, it is moved on the screen as it is, and only what a
    // move uncovers is painted again.
    for (QWidget* w : std::initializer_list<QWidget*>{showParts_, best_, hint_, basis_, situation_, household_, answer_, move_})
        w->setAutoFillBackground(true);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    scroll_->setFocusPolicy(Qt::NoFocus);  // Tab goes through the controls in it, not the area
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(newCloseButton());
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll_, 1);
    outer->addLayout(buttons);
    // The move's group is read after the sale's answer.
    QWidget* before = showParts_;
    for (QWidget* c : move_->controls()) {
        setTabOrder(before, c);
        before = c;
    }
    dateAndCost_[Acquired]->setFocus();  // the first entry to make; the amounts are before it
}

QWidget* ComparisonWindow::buildSituation(FieldWidths& widths, int messageRoom) {
    auto* box = new QGroupBox(tr("売主の状況（任意）"));
    auto* grid = new QGridLayout(box);
    int row = 0;
    acquiredBy_ = new QComboBox;
    for (const char* how : {QT_TR_NOOP("購入"), QT_TR_NOOP("相続"), QT_TR_NOOP("贈与")}) acquiredBy_->addItem(tr(how));
    auto* howLabel = new QLabel(labelOf(rowOf("acquiredBy"), language_));
    howLabel->setBuddy(acquiredBy_);
    grid->addWidget(howLabel, row, 0);
    grid->addWidget(acquiredBy_, row++, 1);
    connect(acquiredBy_, &QComboBox::activated, this, [this] {
        labelAcquired();
        entryEdited();
    });
    // Made in reading order, which is the order Tab takes.
    auto addCheck = [&](Check c) {
        checks_[c] = new QCheckBox(labelOf(rowOf(kCheckKeys[c]), language_));
        connect(checks_[c], &QCheckBox::toggled, this, &ComparisonWindow::entryEdited);
        grid->addWidget(checks_[c], row++, 0, 1, 3);
    };
    addCheck(RelatedBuyer);
    addCheck(NoDeduction);
    for (int f = kFirstSituationField; f < kFieldCount; ++f) {
        if (f == Inherited) addCheck(VacantHome);  // beside the inheritance's entries
        const DetailRow& detail = rowOf(kFieldKeys[f]);
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(hintOf(detail));
        edit->setMaxLength(entryLength(detail));
        connect(edit, &QLineEdit::textEdited, this, &ComparisonWindow::entryEdited);
        widths.fit(*edit, widestOf(detail));
        dateAndCost_[f] = edit;
        auto* label = new QLabel(labelOf(detail, language_));
        label->setBuddy(edit);
        messages_[f] = new FieldMessage(edit);
        // Room for a message of a few words beside the narrow entries.
        messages_[f]->reserveWidth(messageRoom);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(messages_[f], row++, 2);
    }
    // Where the seller lives and the loss provisions' loan, after the loan balance and income.
    addCheck(DesignatedCity);
    addCheck(ReplacementLoan);
    grid->setColumnStretch(2, 1);
    return box;
}

void ComparisonWindow::labelAcquired() {
    acquiredLabel_->setText(translatedText(kAcquiredLabels[acquiredBy_->currentIndex()]));
}

void ComparisonWindow::refresh() {
    for (int i = 0; i < 5; ++i) showText(*amounts_[i], utf8(decodeCp932(textOf(doc_.preconditions.field(i)))));
    // Valid entries are in the case already; one still wrong gives way to what the case holds.
    showDetails(doc_.details);
    dateAndCost_[Sold]->setPlaceholderText(tr("空欄なら本日 %1").arg(utf8(isoText(today()))));
    entryEdited();
}

void ComparisonWindow::showDetails(const CaseDetails& d) {
    // Each typed entry as the file writes it.
    for (int f = 0; f < kFieldCount; ++f) {
        if (f == StructureKind || f == Owners) continue;
        const auto value = rowOf(kFieldKeys[f]).write(d);
        showText(*dateAndCost_[f], value ? utf8(*value) : QString());
    }
    structure_->setCurrentIndex(d.structure ? static_cast<int>(*d.structure) + 1 : 0);
    {
        const QSignalBlocker quiet(boughtUsed_);
        boughtUsed_->setChecked(d.boughtUsed);
    }
    QStringList shares;
    for (const OwnerDetails& o : d.owners) shares << utf8(shareText(o.share));
    showText(*dateAndCost_[Owners], shares.join(','));
    ownersEditor_->showOwners(d.owners);
    acquiredBy_->setCurrentIndex(static_cast<int>(d.acquiredBy.value_or(AcquiredBy::Purchase)));
    labelAcquired();
    move_->showDetails(d);
    for (int c = 0; c < kCheckCount; ++c) {
        const QSignalBlocker quiet(checks_[c]);  // showing is no edit
        checks_[c]->setChecked(rowOf(kCheckKeys[c]).write(d).has_value());
    }
}

ComparisonWindow::Entry ComparisonWindow::readEntry() const {
    Entry e;
    CaseDetails d;
    d.unknown = doc_.details.unknown;  // kept for the file, never shown
    d.claimed = doc_.details.claimed;  // the provisions claimed before: from the file or quovel-calc, not shown
    bool ok = true;
    // Each typed entry as the file reads it, a number within the window's range, or its message.
    for (int f = 0; f < kFieldCount; ++f) {
        if (f == StructureKind || f == Owners) continue;
        const QString text = dateAndCost_[f]->text().trimmed();
        if (text.isEmpty()) continue;
        const DetailRow& row = rowOf(kFieldKeys[f]);
        const std::string bytes = text.toStdString();
        const auto number = row.type == DetailType::Number ? parseThousands(bytes) : std::nullopt;
        const bool inRange = row.type != DetailType::Number || (number && *number >= row.low && *number <= row.high);
        if (!inRange || !row.read(d, bytes)) {
            e.messages[f] = translatedText(row.message);
            ok = false;
        }
    }
    if (acquiredBy_->currentIndex() > 0) d.acquiredBy = static_cast<AcquiredBy>(acquiredBy_->currentIndex());
    for (int c = 0; c < kCheckCount; ++c) {
        if (checks_[c]->isChecked()) rowOf(kCheckKeys[c]).read(d, "1");
    }
    const QString owners = dateAndCost_[Owners]->text().trimmed();
    if (!owners.isEmpty()) {
        for (const QString& part : owners.split(',')) {
            const auto share = parseShare(part.trimmed().toStdString());
            if (!share) {
                d.owners.clear();
                break;
            }
            d.owners.push_back({.share = *share});
        }
        if (d.owners.size() > std::size_t(kMaxOwners)) {
            // Refused: no rows for owners the case does not have.
            e.messages[Owners] = translatedText(kTooManyOwnersMessage).arg(kMaxOwners).arg(d.owners.size());
            d.owners.clear();
            ownersEditor_->setCount(0);
            ok = false;
        } else if (d.owners.empty()) {
            e.messages[Owners] = translatedText(rowOf("owners").message);
            ok = false;
        }
    } else {
        ownersEditor_->setCount(0);
    }
    // Each owner's own entries; while the shares are being corrected his row stays as it is.
    if (!d.owners.empty()) {
        ownersEditor_->setCount(int(d.owners.size()));
        if (!ownersEditor_->read(d.owners)) ok = false;
        // What the rows do not show stays as the case has it, owner by owner: his loan on the
        // new home and the entries this version does not know.
        for (std::size_t i = 0; i < d.owners.size() && i < doc_.details.owners.size(); ++i) {
            const OwnerDetails& was = doc_.details.owners[i];
            OwnerDetails& o = d.owners[i];
            o.loanAmount = was.loanAmount;
            o.loanRate = was.loanRate;
            o.loanYears = was.loanYears;
            o.incomeTax = was.incomeTax;
            o.unknown = was.unknown;
        }
    }
    if (structure_->currentIndex() > 0) d.structure = static_cast<Structure>(structure_->currentIndex() - 1);
    d.boughtUsed = boughtUsed_->isChecked();
    if (!move_->read(d)) ok = false;
    if (ok) e.details = std::move(d);
    return e;
}

void ComparisonWindow::entryEdited() {
    Entry e = readEntry();
    if (!e.details) {
        showMessages(e.messages);
        clearResults(tr("入力を直すと計算します"));
        return;
    }
    const DetailsEdit edit = detailsEdited(doc_, *e.details);
    if (edit == DetailsEdit::UnreadReplaced) {
        showMessageBox(this, tr("この事例ファイルの読めなかった詳細（日付・建物）の行は, ここで入力した詳細で置き換えます.").toStdString(),
                       windowTitle().toStdString(), MessageStyle::Ok);
    }
    if (edit != DetailsEdit::Unchanged) emit caseEdited();

    // Co-owners: each one's part on his own, the table showing the first.
    CaseAnswer answer = caseAnswer(caseQuestion(doc_.preconditions, doc_.details, RuleSetId::Current, today()));
    if (const auto& error = answer.error) {
        // One owner's own entry: the message under his row, and below the table naming him.
        // An entry of the case's that his row leaves as it is (the building, the sale) is the
        // whole property's: beside that entry, and his name only where his row differs.
        const Message& said = error->sharedEntry ? error->unnamed : error->error.message;
        if (error->ownersRow) {
            ownersEditor_->showError(error->error.owner, error->error.field, lineIn(error->unnamed, language_));
        } else {
            // A detail's message stands beside it; one about the amounts or the rules below the table.
            for (int f = 0; f < kFieldCount; ++f) {
                if (rowOf(kFieldKeys[f]).field == error->error.field) e.messages[f] = lineIn(said, language_);
            }
        }
        showMessages(e.messages);
        clearResults(tr("計算できません: %1").arg(textIn(said, language_)));
        return;
    }
    showMessages(e.messages);
    const SellerAnswer& seller = answer.seller();
    const SaleResult& sale = seller.sale;
    model_->setTable(comparisonTable(sale, answer.original));
    showRows();
    best_->setText(lineIn(bestLine(*model_->table()), language_));
    hint_->setText(seller.hint ? lineIn(*seller.hint, language_) : QString());
    hint_->setVisible(seller.hint.has_value());
    basis_->setText(lineIn(basisLine(sale), language_));
    if (basis_->testAttribute(Qt::WA_SetPalette)) showInRed(*basis_, false);
    QStringList situation;
    for (const Message& m : situationLines(sale)) situation << lineIn(m, language_);
    situation_->setText(situation.join('\n'));
    situation_->setVisible(!situation.isEmpty());
    QStringList owners;
    if (answer.household) {
        for (const Message& m : householdLines(*answer.household)) owners << lineIn(m, language_);
    }
    household_->setText(owners.join('\n'));
    household_->setVisible(!owners.isEmpty());
    QStringList lines;
    for (const Message& m : seller.lines) lines << lineIn(m, language_);
    answer_->setText(lines.join('\n'));
    move_->showMove(answer);
    describeTable();
    fitHeightTo(*scroll_);
    answered_ = std::move(answer);
    updateReturnView();
}

void ComparisonWindow::showRows() {
    const auto& table = model_->table();
    changeRows(*table_, [&] {
        for (int r = 0; r < kComparisonRowCount; ++r) {
            const auto row = static_cast<ComparisonRow>(r);
            const bool folded = partOf(row) && !showParts_->isChecked();
            table_->setRowHidden(r, table && (folded || !rowShown(*table, row)));
        }
        table_->resizeRowsToContents();
    });
}

void ComparisonWindow::showMessages(const std::array<QString, kFieldCount>& messages) {
    for (int f = 0; f < kFieldCount; ++f) messages_[f]->setMessage(messages[f]);
}

void ComparisonWindow::clearResults(const QString& why) {
    model_->setTable(std::nullopt);
    best_->clear();
    hint_->clear();
    hint_->hide();
    basis_->setText(why);
    if (!basis_->testAttribute(Qt::WA_SetPalette)) showInRed(*basis_, true);
    situation_->clear();
    situation_->hide();
    household_->clear();
    household_->hide();
    answer_->clear();
    move_->clearAnswer();
    describeTable();
    fitHeightTo(*scroll_);
    answered_.reset();
    updateReturnView();
}

void ComparisonWindow::describeTable() {
    // What stands under the table is heard with it, once focus reaches it.
    QStringList lines;
    for (const QLabel* l : {best_, hint_, basis_, situation_, household_, answer_}) {
        if (!l->text().isEmpty()) lines << l->text();
    }
    table_->setAccessibleDescription(lines.join('\n'));
}

void ComparisonWindow::showReturnFigures() {
    const bool first = returnView_ == nullptr;
    if (first) returnView_ = new ReturnView(language_, this);
    updateReturnView();
    // Off the table it comes from, as the other analysis windows are off the main window's.
    if (first) placeBeside(*returnView_, *this, QRect(table_->mapTo(this, QPoint(0, 0)), table_->size()));
    returnView_->show();
    returnView_->raise();
    returnView_->activateWindow();
}

void ComparisonWindow::updateReturnView() {
    if (!returnView_) return;
    // Each co-owner files his own return: each one's sale of the answer.
    returnView_->setSales(answered_ ? sellerSales(*answered_) : std::vector<OwnerSale>{});
}

bool ComparisonWindow::returnPageWanted() const { return returnPage_->isChecked(); }

std::optional<Scenario> ComparisonWindow::returnRegime() const {
    return returnView_ ? returnView_->chosenRegime() : std::nullopt;
}

QString ComparisonWindow::tableText() const {
    return model_->table() ? utf8(comparisonTsv(*model_->table(), language_ == Language::English ? &Message::en : &Message::ja))
                           : QString();
}

void ComparisonWindow::copyTable() const {
    if (model_->table()) QApplication::clipboard()->setText(tableText());
}

}  // namespace quovel

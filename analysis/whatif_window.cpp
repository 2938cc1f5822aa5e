// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/whatif_window.h"

#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/export_dialog.h"
#include "analysis/export_file.h"
#include "analysis/field_message.h"
#include "analysis/sweep_chart.h"
#include "document/case_answer.h"
#include "engine/strict_amounts.h"
#include "engine/sweep_csv.h"
#include "platform/clock.h"
#include "platform/language_text.h"
#include "platform/message_box.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

constexpr int kRecomputeDelayMs = 150;  // after the last keystroke in a range field
constexpr int kTitleBarRoom = 40;       // a frame's height, not known before the window shows
constexpr int kShortestChart = 180;     // still a chart to read

QLineEdit* amountEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,13}")), edit));
    edit->setMaximumWidth(140);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-000000000")) + 12);
    return edit;
}

// "22,192.8", or "5,823.3（適用なし）" where the regime does not apply.
QString taxFigure(const SweepRow& row, Scenario s) {
    const SweepFigures& f = row.regimes[static_cast<int>(s)];
    QString text = amountText(f.tax);
    if (!f.applies) text += WhatIfWindow::tr("（適用なし）");
    return text;
}

QString regimeFigures(const SweepRow& row, Scenario s, Language language) {
    return textIn(regimeName(s), language) + u' ' + taxFigure(row, s);
}

QString treatmentName(const SweepTreatment& t, Language language) { return textIn(quovel::treatmentName(t.key, t.regime), language); }

// The figures along a row, or under the loan amount each treatment's net: what the readout
// and the chart's description say of it.
QStringList rowFigures(const SweepRow& row, Language language) {
    QStringList parts;
    if (!row.treatments.empty()) {
        for (const SweepTreatment& t : row.treatments) parts << treatmentName(t, language) + u' ' + amountText(t.net);
    } else {
        for (int i = 0; i < kScenarioCount; ++i) parts << regimeFigures(row, static_cast<Scenario>(i), language);
    }
    return parts;
}

// The best regime, or the best treatment.
QString bestName(const SweepRow& row, Language language) {
    if (!row.treatments.empty() && row.best) return textIn(quovel::treatmentName(row.bestTreatment, *row.best), language);
    return row.best ? textIn(regimeName(*row.best), language) : WhatIfWindow::tr("なし");
}

// The range fields' names, in SweepPart order, as their labels say them.
QString rangeName(int part) {
    const QString names[] = {WhatIfWindow::tr("開始"), WhatIfWindow::tr("終了"), WhatIfWindow::tr("刻み")};
    return names[part];
}

}  // namespace

WhatIfWindow::WhatIfWindow(const Preconditions& texts, const std::optional<SaleDetails>& details, QWidget* parent,
                           Language language, const std::optional<NewHome>& home)
    : AnalysisWindow(parent), language_(language) {
    setWindowTitle(tr("条件を変えた試算"));  // as its menu item
    texts_ = texts;
    request_.amounts = amountsOf(texts);
    if (details) request_.details = *details;
    request_.home = home;
    if (!request_.details.askedOn.ok()) request_.details.askedOn = today();
    // Today's law reads the texts strictly; the original rules as they always did.
    if (const auto strict = strictAmountsOf(texts); std::holds_alternative<SaleError>(strict))
        strictRefusal_ = std::get<SaleError>(strict).message;

    field_ = new QComboBox(this);
    listFields();
    field_->setCurrentIndex(field_->findData(static_cast<int>(SweepField::Revenue)));
    from_ = amountEdit(this);
    to_ = amountEdit(this);
    step_ = amountEdit(this);
    rules_ = new QComboBox(this);
    // Newest first: today's law is the one a seller asks about.
    const auto sets = ruleSets();
    for (auto set = sets.rbegin(); set != sets.rend(); ++set)
        rules_->addItem(ruleSetName((*set)->id, language_), static_cast<int>((*set)->id));

    chart_ = new QChartView(this);
    chart_->setRenderHint(QPainter::Antialiasing);
    // Small enough that the window fits beside the main window on a 1280-pixel screen.
    chart_->setMinimumSize(540, 330);
    chart_->setMouseTracking(true);
    chart_->setFocusPolicy(Qt::StrongFocus);
    chart_->setAccessibleName(tr("税額のグラフ"));  // a view takes no name from a label
    // A frame in the highlight colour while it has the keyboard, the width kept without it.
    chart_->setObjectName(QStringLiteral("sweepChart"));
    chart_->setStyleSheet(QStringLiteral("#sweepChart { border: 2px solid transparent; }"
                                         "#sweepChart:focus { border: 2px solid palette(highlight); }"));
    chart_->installEventFilter(this);
    chart_->viewport()->installEventFilter(this);
    cursor_ = chart_->scene()->addLine(QLineF(), QPen(Qt::white, 1, Qt::DotLine));
    cursor_->setZValue(10);
    cursor_->hide();

    // Its text is its name: a screen reader reads the figures when Tab reaches it.
    readout_ = new QLabel(this);
    readout_->setWordWrap(true);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    readout_->setFocusPolicy(Qt::TabFocus);  // after the flags, which set their own
    readout_->setAccessibleDescription(tr("グラフの読み取り（千円）"));
    readoutNotice_ = new FieldNotice(this);
    crossings_ = new QListWidget(this);
    crossings_->setMaximumHeight(110);
    message_ = new QLabel(this);
    message_->setWordWrap(true);

    // The names the tests and benchmarks find the controls by.
    setObjectName(QStringLiteral("whatIf"));
    const std::pair<QWidget*, const char*> names[] = {{field_, "field"},     {from_, "from"},           {to_, "to"},
                                                      {step_, "step"},       {rules_, "rules"},         {readout_, "readout"},
                                                      {crossings_, "crossings"}, {message_, "message"}};
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1StringView(name));

    auto* chartButton = new QPushButton(tr("図を保存(&P)..."), this);
    auto* csvButton = new QPushButton(tr("CSVを保存(&C)..."), this);
    QPushButton* closeButton = newCloseButton();

    // Two rows, in reading order: the amount and its range, then the rules. One row would
    // not fit beside the main window on a 1280-pixel screen.
    auto* range = new QHBoxLayout;
    auto* rulesRow = new QHBoxLayout;
    QHBoxLayout* choices = range;
    const auto labelled = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        choices->addWidget(l);
        choices->addWidget(w);
    };
    labelled(tr("金額(&F)"), field_);
    labelled(tr("開始(&S)"), from_);
    labelled(tr("終了(&E)"), to_);
    labelled(tr("刻み(&T)"), step_);
    range->addWidget(new QLabel(tr("（千円）"), this));
    range->addStretch();
    choices = rulesRow;
    labelled(tr("税制(&R)"), rules_);
    rulesRow->addStretch();

    // One line per wrong entry under the choices, only while it is wrong.
    auto* messageLines = new QVBoxLayout;
    QWidget* const entries[] = {from_, to_, step_, rules_};  // in SweepPart order
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        messages_[i] = new FieldMessage(entries[i], this);
        messages_[i]->setObjectName(entries[i]->objectName() + QStringLiteral("Message"));
        QSizePolicy policy = messages_[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        messages_[i]->setSizePolicy(policy);
        messageLines->addWidget(messages_[i]);
    }
    for (QLineEdit* edit : {from_, to_, step_}) edit->setPlaceholderText(tr("千円"));  // heard when empty
    // Orca does not read a Qt 6.4 combo box's value; its description carries it, as a
    // FieldMessage makes the rules box's.
    const auto describeField = [this] { field_->setAccessibleDescription(field_->currentText()); };
    connect(field_, &QComboBox::currentTextChanged, this, describeField);
    describeField();

    auto* crossingsLabel = new QLabel(tr("有利な区分が変わる金額(&X)"), this);
    crossingsLabel->setBuddy(crossings_);
    crossings_->setAccessibleName(crossingsLabel->text().remove(u'&'));

    // The count and what the sweep rests on on a line of their own: beside the buttons it
    // wrapped a word at a time.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(chartButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(rulesRow);
    layout->addLayout(messageLines);
    layout->addWidget(chart_, 1);
    layout->addWidget(readout_);
    layout->addWidget(crossingsLabel);
    layout->addWidget(crossings_);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    // Reading order (also the order made, which AT-SPI lists).
    QWidget* order[] = {field_, from_, to_, step_, rules_, chart_, readout_, crossings_, chartButton, csvButton, closeButton};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    field_->setFocus();

    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    delay_->setInterval(kRecomputeDelayMs);
    connect(delay_, &QTimer::timeout, this, &WhatIfWindow::rangeEdited);
    for (QLineEdit* edit : {from_, to_, step_}) {
        connect(edit, &QLineEdit::textEdited, delay_, qOverload<>(&QTimer::start));
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            delay_->stop();
            rangeEdited();
        });
        // Enter checks at once, also a text the field does not accept (no editingFinished
        // then), before its message is spoken; this filter runs before the message's.
        edit->installEventFilter(this);
    }
    connect(field_, &QComboBox::currentIndexChanged, this, &WhatIfWindow::fieldChosen);
    connect(rules_, &QComboBox::currentIndexChanged, this, &WhatIfWindow::rulesChosen);
    connect(chartButton, &QPushButton::clicked, this, &WhatIfWindow::exportChart);
    connect(csvButton, &QPushButton::clicked, this, &WhatIfWindow::exportFigures);

    // On a screen too short for the window (1080 pixels at twice the scale) the chart gives up
    // height, so that the buttons stay on the screen.
    if (const QScreen* s = parent != nullptr ? parent->screen() : screen()) {
        const int over = minimumSizeHint().height() + kTitleBarRoom - s->availableGeometry().height();
        if (over > 0) chart_->setMinimumHeight(std::max(kShortestChart, chart_->minimumHeight() - over));
    }

    fieldChosen();
}

WhatIfWindow::~WhatIfWindow() = default;

void WhatIfWindow::listFields() {
    field_->clear();
    for (int i = 0; i < kSweepFieldCount; ++i) {
        const auto f = static_cast<SweepField>(i);
        if (f == SweepField::BuildingCost && !request_.details.buildingCost) continue;  // only when the case has one
        if (f == SweepField::Loan && !request_.home) continue;
        field_->addItem(lineIn(sweepFieldName(f), language_), i);
    }
}

void WhatIfWindow::setCase(const Preconditions& texts, const std::optional<SaleDetails>& details,
                           const std::optional<NewHome>& home) {
    texts_ = texts;
    request_.amounts = amountsOf(texts);
    request_.details = details.value_or(SaleDetails{});
    request_.home = home;
    if (!request_.details.askedOn.ok()) request_.details.askedOn = today();
    const int swept = field_->currentData().toInt();
    {
        const QSignalBlocker quiet(field_);
        listFields();
        field_->setCurrentIndex(field_->findData(swept));
    }
    if (field_->currentIndex() < 0) {  // the building cost or the new home is gone
        field_->setCurrentIndex(field_->findData(static_cast<int>(SweepField::Revenue)));
        return;  // fieldChosen recomputes around the new amount
    }
    recompute();
}

void WhatIfWindow::fieldChosen() {
    request_.field = static_cast<SweepField>(field_->currentData().toInt());
    setRangeAroundAmount(request_);
    showRange();
    recompute();
}

void WhatIfWindow::rulesChosen() {
    request_.rules = static_cast<RuleSetId>(rules_->currentData().toInt());
    recompute();
}

void WhatIfWindow::showRange() {
    from_->setText(QString::number(request_.from));
    to_->setText(QString::number(request_.to));
    step_->setText(QString::number(request_.step));
}

void WhatIfWindow::rangeEdited() {
    bool ok[3];
    const qlonglong values[3] = {from_->text().toLongLong(&ok[0]), to_->text().toLongLong(&ok[1]),
                                 step_->text().toLongLong(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2]) {
        table_.reset();
        clearReadout();
        message_->setText(tr("開始・終了・刻みは千円単位の整数で入力してください"));
        for (int i = 0; i < 3; ++i) {
            messages_[i]->setMessage(ok[i] ? QString() : tr("%1は千円単位の整数で入力してください").arg(rangeName(i)));
        }
        messages_[static_cast<int>(SweepPart::Choice)]->setMessage({});
        describeChart();
        return;
    }
    if (values[0] == request_.from && values[1] == request_.to && values[2] == request_.step && table_) return;
    request_.from = values[0];
    request_.to = values[1];
    request_.step = values[2];
    recompute();
}

void WhatIfWindow::recompute() {
    table_.reset();
    crossings_->clear();
    clearReadout();
    if (request_.rules != RuleSetId::Original && strictRefusal_)
        return showMessage(std::nullopt, tr("計算できません: %1").arg(textIn(*strictRefusal_, language_)));
    const auto checked = checkSweep(request_);
    if (const auto* e = std::get_if<SweepError>(&checked)) return showMessage(e->part, lineIn(e->message, language_));
    const std::int64_t rows = std::get<std::int64_t>(checked);
    if (rows > kMaxChartRows) {
        return showMessage(SweepPart::Step, tr("点の数が多すぎます: %1（この画面では%2まで。刻みを大きくしてください）")
                                                .arg(rows)
                                                .arg(kMaxChartRows));
    }
    auto swept = sweep(request_);
    if (const auto* e = std::get_if<SweepError>(&swept)) return showMessage(e->part, lineIn(e->message, language_));
    table_ = std::get<SweepTable>(std::move(swept));

    showChart();
    for (const SweepCrossing& c : table_->crossings) crossings_->addItem(crossingText(c, language_));
    if (table_->crossings.empty()) crossings_->addItem(tr("この範囲では変わりません"));
    // What the dates left unchecked, said once for the whole chart.
    QString status = tr("%1点").arg(table_->rows.size());
    if (request_.rules != RuleSetId::Original) {
        // The case itself, as one seller: the sweep is of the whole property.
        const CaseAnswer at = caseAnswer(CaseQuestion{request_.rules, texts_, request_.details});
        if (at.ok()) {
            if (const auto& line = at.seller().notChecked) status += tr("　", "between the status's parts") + lineIn(*line, language_);
        }
    }
    showMessage(std::nullopt, status);
}

void WhatIfWindow::showChart() {
    // No plot is wider than its view. Rounded up, so that a window made a little wider keeps
    // its chart; a view that outgrows it gets a new one (eventFilter).
    constexpr int kColumnStep = 512;
    const int wide = int(std::ceil(chart_->width() * chart_->devicePixelRatioF()));
    columns_ = (wide / kColumnStep + 1) * kColumnStep;
    QChart* old = chart_->chart();
    chart_->setChart(makeSweepChart(*table_, request_.field, request_.rules, columns_, language_).release());
    delete old;
}

// The status under the chart, and a refusal beside the entry it is about.
void WhatIfWindow::showMessage(std::optional<SweepPart> part, const QString& text) {
    message_->setText(text);
    for (std::size_t i = 0; i < messages_.size(); ++i)
        messages_[i]->setMessage(part && static_cast<std::size_t>(*part) == i ? text : QString());
    describeChart();
}

void WhatIfWindow::describeChart() {
    if (!table_) {  // no lines or axes of an earlier request stay
        QChart* chart = chart_->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
    }
    if (!table_ || table_->rows.empty()) {
        chart_->setAccessibleDescription(message_->text());
        return;
    }
    const SweepRow& first = table_->rows.front();
    const SweepRow& last = table_->rows.back();
    QStringList lines;
    if (!first.treatments.empty()) {
        lines << tr("差引（譲渡の税額−住宅ローン控除、千円）、%1 %2 から %3 まで")
                     .arg(textIn(sweepFieldName(request_.field), language_), amountText(first.value), amountText(last.value));
        for (std::size_t i = 0; i < first.treatments.size() && i < last.treatments.size(); ++i) {
            lines << tr("%1 から %2", "a regime's tax at the range's start and end")
                         .arg(treatmentName(first.treatments[i], language_) + u' ' + amountText(first.treatments[i].net),
                              amountText(last.treatments[i].net));
        }
    } else {
        lines << tr("税額（千円）、%1 %2 から %3 まで")
                     .arg(textIn(sweepFieldName(request_.field), language_), amountText(first.value), amountText(last.value));
        for (int i = 0; i < kScenarioCount; ++i) {
            const auto s = static_cast<Scenario>(i);
            lines << tr("%1 から %2", "a regime's tax at the range's start and end")
                         .arg(lineIn(regimeName(s), language_) + u' ' + taxFigure(first, s), taxFigure(last, s));
        }
    }
    QStringList crossings;
    for (const SweepCrossing& c : table_->crossings) crossings << crossingText(c, language_);
    lines << (crossings.isEmpty() ? tr("有利な区分はこの範囲では変わりません")
                                  : tr("有利な区分が変わる金額: %1").arg(crossings.join(tr("、", "between the crossings"))));
    lines << tr("←→キーで点を選ぶと、その点の税額を読み上げます");
    chart_->setAccessibleDescription(lines.join(u'\n'));
}

void WhatIfWindow::showReadoutAt(double amount) {
    if (!table_ || table_->rows.empty()) return;
    const auto& rows = table_->rows;
    auto it = std::lower_bound(rows.begin(), rows.end(), amount,
                               [](const SweepRow& r, double v) { return double(r.value) < v; });
    if (it == rows.end() || (it != rows.begin() && amount - double((it - 1)->value) < double(it->value) - amount)) --it;
    showRow(std::size_t(it - rows.begin()));
}

void WhatIfWindow::showRow(std::size_t index) {
    readoutRow_ = index;
    const SweepRow& row = table_->rows[index];
    QStringList parts;
    parts << tr("%1 %2千円:").arg(lineIn(sweepFieldName(request_.field), language_), amountText(row.value));
    parts << rowFigures(row, language_);
    parts << tr("最も有利: %1").arg(bestName(row, language_));
    readout_->setText(parts.join(tr("　", "between the readout's parts")));

    QChart* chart = chart_->chart();
    const QRectF area = chart->plotArea();
    const double x = chart->mapToPosition(QPointF(double(row.value), 0)).x();
    cursor_->setLine(QLineF(chart->mapToScene(QPointF(x, area.top())), chart->mapToScene(QPointF(x, area.bottom()))));
    cursor_->show();
}

void WhatIfWindow::clearReadout() {
    readoutRow_.reset();
    cursor_->hide();
    readout_->setText(tr("グラフにポインタを置くか、グラフで←→キーを押すと、その金額の税額がここに出ます"));
}

bool WhatIfWindow::moveReadout(int key) {
    if (!table_ || table_->rows.empty()) return false;
    const std::size_t last = table_->rows.size() - 1;
    std::size_t to = 0;
    switch (key) {
        case Qt::Key_Left: to = readoutRow_ ? (*readoutRow_ == 0 ? 0 : *readoutRow_ - 1) : last; break;
        case Qt::Key_Right: to = readoutRow_ ? std::min(*readoutRow_ + 1, last) : 0; break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = last; break;
        default: return false;
    }
    showRow(to);
    readoutNotice_->say(readout_->text());  // the chart has focus: nothing else would say it
    return true;
}

bool WhatIfWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == from_ || watched == to_ || watched == step_)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && delay_->isActive()) {
            delay_->stop();
            rangeEdited();
        }
    }
    if (watched == chart_ && event->type() == QEvent::Resize && table_ &&
        static_cast<QResizeEvent*>(event)->size().width() * chart_->devicePixelRatioF() > columns_) {
        showChart();
    }
    if (watched == chart_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && moveReadout(key->key())) return true;
    }
    if (watched == chart_->viewport() && table_) {
        if (event->type() == QEvent::MouseMove) {
            QChart* chart = chart_->chart();
            const QPointF at = chart->mapFromScene(chart_->mapToScene(static_cast<QMouseEvent*>(event)->position().toPoint()));
            if (chart->plotArea().contains(at)) showReadoutAt(chart->mapToValue(at).x());
        } else if (event->type() == QEvent::Leave) {
            cursor_->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QString> WhatIfWindow::exportTo(const QString& path) const {
    if (!table_) return tr("保存できる計算結果がありません: %1").arg(message_->text());
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("csv"))
        return writeSweepPicture(*table_, request_.field, request_.rules, path, kChartPictureSize, language_);
    const std::string csv = sweepCsv(request_.field, *table_);
    return exportFile(path, QByteArrayView(csv.data(), qsizetype(csv.size())));
}

void WhatIfWindow::exportWithDialog(const QStringList& filters) {
    const QString name = QStringLiteral("whatif-") + utf8(sweepFieldKey(request_.field));
    const QString path = chooseExportPath(this, tr("保存"), name, filters);
    if (path.isEmpty()) return;
    if (const auto error = exportTo(path))
        showMessageBox(this, error->toStdString(), tr("保存").toStdString(), MessageStyle::OkExclamation);
}

void WhatIfWindow::exportChart() { exportWithDialog({QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)")}); }
void WhatIfWindow::exportFigures() { exportWithDialog({QStringLiteral("CSV (*.csv)")}); }

WhatIfWindow* openWhatIfWindow(QWidget* parent, const Preconditions& texts, const std::optional<SaleDetails>& details,
                               Language language, const QRect& keep, const std::optional<NewHome>& home) {
    auto* window = new WhatIfWindow(texts, details, parent, language, home);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(window->minimumSizeHint());  // the user makes it larger where there is room
    if (parent != nullptr) placeBeside(*window, *parent->window(), keep);
    window->show();
    return window;
}

}  // namespace quovel

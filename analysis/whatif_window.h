// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The what-if window: one amount of the case swept over a range under a rule set, the chart
// redrawn as the choices change, the figures under the pointer, the amounts where the best
// regime changes, and the export of the chart (PNG, SVG) and the figures (CSV). For assistive
// technology the chart is described in words, and its readout moves with the arrow keys.

#include <QRect>

#include <array>
#include <cstddef>
#include <optional>

#include "analysis/analysis_window.h"
#include "engine/message.h"
#include "engine/sweep.h"

class QChartView;
class QComboBox;
class QGraphicsLineItem;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace quovel {

class FieldMessage;
class FieldNotice;

class WhatIfWindow : public AnalysisWindow {
    Q_OBJECT
public:
    // The case's five texts and its details when it has any (dates, building cost), and the
    // new home when it has one (its loan amount is then offered); the engine's names in
    // language, the window's own words through the installed translation.
    WhatIfWindow(const Preconditions& texts, const std::optional<SaleDetails>& details, QWidget* parent = nullptr,
                  Language language = Language::Japanese, const std::optional<NewHome>& home = std::nullopt);
    ~WhatIfWindow() override;

    // Its controls have object names: field, from, to, step, rules, sweepChart, readout, crossings,
    // message, and beside the entries fromMessage, toMessage, stepMessage, rulesMessage.

    // The open case changed: the sweep, the chart and the exports compute it from now on. The
    // range and the rule set stay as chosen; the building cost and the loan amount are offered
    // only while the case has one.
    void setCase(const Preconditions& texts, const std::optional<SaleDetails>& details,
                 const std::optional<NewHome>& home = std::nullopt);

    // The sweep on show (none while the choices cannot run, the message says why).
    const std::optional<SweepTable>& table() const { return table_; }
    const SweepRequest& request() const { return request_; }

    // The figures at a swept amount, the nearest row's: what the pointer shows.
    void showReadoutAt(double amount);
    // The row the readout shows, if any.
    std::optional<std::size_t> readoutRow() const { return readoutRow_; }

    // Writes the chart (.png, .svg) or the figures (.csv) by the path's extension. None on
    // success, else the message to show.
    std::optional<QString> exportTo(const QString& path) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listFields();
    void fieldChosen();
    void rulesChosen();
    void rangeEdited();
    void recompute();
    // The table as a chart whose lines keep as many columns as the plot can show now.
    void showChart();
    void showMessage(std::optional<SweepPart> part, const QString& text);
    void showRow(std::size_t row);
    void clearReadout();
    // The arrow keys on the chart: false for a key that does not move the readout.
    bool moveReadout(int key);
    // The lines in words, for assistive technology.
    void describeChart();
    void showRange();
    void exportChart();
    void exportFigures();
    void exportWithDialog(const QStringList& filters);

    Language language_;
    Preconditions texts_;  // the case's, answered once for what its dates leave unchecked
    SweepRequest request_;
    std::optional<SweepTable> table_;
    QComboBox* field_;
    QComboBox* rules_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* step_;
    QChartView* chart_;
    int columns_ = 0;  // what the chart shown was made for, in device pixels across
    QGraphicsLineItem* cursor_ = nullptr;
    QTimer* delay_;  // after the last keystroke in a range field
    QLabel* readout_;
    std::optional<std::size_t> readoutRow_;
    FieldNotice* readoutNotice_;  // speaks a readout moved by the keyboard
    QListWidget* crossings_;
    QLabel* message_;
    std::optional<Message> strictRefusal_;  // why today's law cannot read the case's texts
    std::array<FieldMessage*, 4> messages_{};  // by SweepPart
};

// Opens the window for the case beside parent, clear of keep (in parent's coordinates) where
// the screen has room; it is deleted on close.
WhatIfWindow* openWhatIfWindow(QWidget* parent, const Preconditions& texts, const std::optional<SaleDetails>& details,
                               Language language = Language::Japanese, const QRect& keep = {},
                               const std::optional<NewHome>& home = std::nullopt);

}  // namespace quovel

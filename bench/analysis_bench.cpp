// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis windows at work, on bench/desktop_screen.h's screen: the comparison window's refresh
// after a change of the case until its table is painted again (also with a new home's move), and the what-if chart
// recomputed and redrawn for 20,000 points after a change of the rule set until the chart is
// painted again.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>

#include <valgrind/callgrind.h>

#include "analysis/comparison_window.h"
#include "analysis/whatif_window.h"
#include "bench/desktop_screen.h"

namespace quovel {
namespace {

Preconditions textsOf(const char* const (&five)[5]) {
    Preconditions p;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(p.field(i), five[i]);
    return p;
}

const char* const kExample[5] = {"8000", "120000", "30000", "4000", "80000"};
const char* const kOther[5] = {"8000", "90000", "30000", "4000", "80000"};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Runs the events a change posted until the counted widget has been painted again, as the screen's next
// update does (a chart lays itself out and asks for its paint through posted events).
void untilPainted(PaintCounter& counter) {
    const int before = counter.paints;
    while (counter.paints == before) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Under callgrind, one pass of each benchmark's loop once it is warm is counted by itself,
// a dump of its own, read by its "totals:" line (bench/figures.sh says why not "summary:"); the
// benchmark runs its function more than once, so the passes are counted across runs. Elsewhere
// the requests do nothing.
bool countThis(int& passes) {
    const bool counted = ++passes == 3;
    if (counted) CALLGRIND_ZERO_STATS;
    return counted;
}

// Argument 1: the case also has a new home with a 13-year credit, so that the refresh computes
// the move as a whole (each treatment of the sale and the schedule) beside today's refresh.
void BM_ComparisonRefresh(benchmark::State& state) {
    CaseDocument document;
    document.preconditions = textsOf(kExample);
    if (state.range(0) == 1) {
        document.details.acquired = parseIsoDate("2010-04-01");
        document.details.sold = parseIsoDate("2026-03-31");
        document.details.newHomeMovedIn = parseIsoDate("2025-04-01");
        document.details.newHomeClass = HomeClass::Certified;
        document.details.loanAmount = 45'000;
        document.details.loanRate = "0.8";
        document.details.loanYears = 35;
        document.details.incomeTax = 300;
    }
    ComparisonWindow window(document, Language::Japanese, nullptr);
    QWidget& table = *window.findChild<QTableView*>()->viewport();
    PaintCounter counter(table);
    window.show();
    untilPainted(counter);
    bool other = false;
    double inRefresh = 0;  // milliseconds in the call itself; the rest is layout and painting
    static int passes = 0;
    for (auto _ : state) {
        const bool counted = countThis(passes);
        other = !other;
        document.preconditions = textsOf(other ? kOther : kExample);
        QElapsedTimer clock;
        clock.start();
        window.refresh();
        inRefresh += double(clock.nsecsElapsed()) / 1e6;
        untilPainted(counter);
        if (counted) CALLGRIND_DUMP_STATS_AT("comparison refresh");
    }
    state.counters["refresh_call_ms"] = benchmark::Counter(inRefresh, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComparisonRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WhatIfRedraw20000Points(benchmark::State& state) {
    WhatIfWindow window(textsOf(kExample), std::nullopt);
    window.findChild<QLineEdit*>(QStringLiteral("from"))->setText(QStringLiteral("10"));
    window.findChild<QLineEdit*>(QStringLiteral("to"))->setText(QStringLiteral("200000"));
    QLineEdit* step = window.findChild<QLineEdit*>(QStringLiteral("step"));
    step->setText(QStringLiteral("10"));
    QMetaObject::invokeMethod(step, "editingFinished");
    QWidget& plot = *window.findChild<QChartView*>(QStringLiteral("sweepChart"))->viewport();
    PaintCounter counter(plot);
    window.show();
    untilPainted(counter);
    QComboBox* rules = window.findChild<QComboBox*>(QStringLiteral("rules"));
    static int passes = 0;
    for (auto _ : state) {
        const bool counted = countThis(passes);
        rules->setCurrentIndex(1 - rules->currentIndex());
        untilPainted(counter);
        if (counted) CALLGRIND_DUMP_STATS_AT("what-if redraw");
    }
    const auto* message = window.findChild<QWidget*>(QStringLiteral("message"));
    state.SetLabel(message->property("text").toString().toStdString());
}
BENCHMARK(BM_WhatIfRedraw20000Points)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quovel

int main(int argc, char** argv) {
    quovel::bench::useDesktopScreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

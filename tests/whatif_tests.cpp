// SPDX-License-Identifier: GPL-3.0-or-later
// The what-if window and its chart, offscreen: the default range, live changes, the pointer's
// readout, the crossings listed, and the exports.

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPointer>
#include <QScatterSeries>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "test_day.h"
#include "analysis/sweep_chart.h"
#include "analysis/whatif_window.h"
#include "platform/language_text.h"
#include "engine/sweep_csv.h"
#include "example_case.h"
#include "window_children.h"

// Drives the what-if window and the chart builder through Qt Test and checks what a user would
// see: texts, list entries, line styles, pixels and exported files. Most tests build a window from
// the example texts, change its inputs through the real widgets, and compare the window's table
// with its readout, chart and crossing list. Two tests bypass the window and feed a hand-built
// sweep request to the chart builder, so that the chart's width or size is under their control.
// Expected figures are either written out or computed again through the engine. Each test makes
// its own window, scene or folder, so the tests can run singly.
Q_DECLARE_METATYPE(quovel::Language)

using namespace quovel;
using namespace quovel::testing;

namespace {

// Text that does not parse becomes a default Date without any error, so a mistyped constant shows
// up only as an odd result in the tests that use it.
Date day(const char* iso) { return parseIsoDate(iso).value_or(Date{}); }

// Acquired 2000, lived there 5 years: the replacement provision does not apply.
const SaleDetails kShortStay{.acquired = day("2000-01-10"), .sold = day("2026-06-30"), .yearsLived = 5};
// Held for exactly 20 years. Its building cost is what matters here: it raises the number of
// fields offered from five to six.
const SaleDetails kBuilding{.acquired = day("2006-03-01"), .sold = day("2026-03-01"), .buildingCost = Exact{20'000'000},
                            .structure = Structure::Wood};

// Selecting all and pressing Backspace first means that an empty text really empties the field.
// Return commits the entry at once, so callers can check the table on the next line without
// waiting out the typing delay.
void enter(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Copies the texts in display order, so comparing with an expected list also checks the order.
QStringList listed(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// Counts exact matches only. Pixels that antialiasing blends with the background are left out, so
// thresholds on thin lines have to stay well below the drawn area.
int countColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

// The private slots are the test functions, which Qt Test finds by name and runs in the order
// declared; a slot ending in _data supplies rows to the one it is named after. Helpers must stay
// outside the slots section or they would be taken for tests.
class WhatIfTests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the pinned day holds for all of them.
    void initTestCase() { testing::pinTestDay(); }

    void opensAroundTheCaseRevenueUnderTodaysLaw() {
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        QCOMPARE(fieldBox(window)->currentText(), QString("譲渡収入"));
        QCOMPARE(rulesBox(window)->currentText(), QString("現行の税制"));
        // The range runs from half to one and a half times the case's revenue: 120,000 gives
        // 60,000 to 180,000.
        QCOMPARE(fromEdit(window)->text(), QString("60000"));
        QCOMPARE(toEdit(window)->text(), QString("180000"));
        QCOMPARE(stepEdit(window)->text(), QString("1000"));
        QVERIFY(window.table().has_value());
        // Both ends count: (180,000 - 60,000) / 1,000 + 1 = 121 rows.
        QCOMPARE(window.table()->rows.size(), std::size_t(121));
        // Without dates the status says what was not checked.
        QCOMPARE(message(window)->text(), QString("121点　取得日・入居日が未入力のため、所有期間・居住期間による判定をしていません"));
        // The building cost is offered only when the case has one.
        QCOMPARE(fieldBox(window)->count(), 5);
        // The same texts with a building cost in the details: the sixth entry comes from the
        // details alone.
        QCOMPARE(fieldBox(WhatIfWindow(texts(kExampleTexts), kBuilding))->count(), 6);

        // The list shows the table's crossings; the first example's revenue limit is one.
        QStringList expected;
        // Built from the window's own table, so this checks that the list agrees with the table.
        // The fixed text at the end is what ties the table to a known figure.
        for (const SweepCrossing& c : window.table()->crossings) expected << crossingText(c);
        // Without this, an empty list would match an empty table and the comparison would prove
        // nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(listed(crossingList(window)), expected);
        QVERIFY(expected.contains("100,001 買換特例→軽減税率"));
    }

    // The new home's loan swept: each treatment's net after the credit, the crossing where the
    // credit overtakes the 3,000万 deduction (21,115 thousand, worked by hand in the engine's
    // loan sweep test), and the refusals beside the entry they are about.
    void sweepsTheNewHomesLoan() {
        const SaleDetails sale{.acquired = day("2010-04-01"), .sold = day("2026-03-31"), .movedIn = day("2010-05-01")};
        NewHome home;
        home.movedIn = day("2025-12-20");
        home.homeClass = HomeClass::Certified;
        // Given in yen, while the window's fields are in thousands: 39,000,000 here is 39,000
        // there.
        home.loanAmount = Exact{39'000'000};
        home.loanRate = 0;
        home.loanYears = 39;
        home.incomeTax = {Exact{300'000}};
        // Revenue 50,000 less an acquisition cost of 40,000 leaves a gain of at most 10,000, well
        // under the 30,000 deduction, so the treatments that take the deduction owe nothing and
        // only the credit moves a line.
        const Preconditions gain = texts({"0", "50000", "40000", "2000", "0"});
        WhatIfWindow window(gain, sale, nullptr, Language::Japanese, home);
        QCOMPARE(fieldBox(window)->count(), 6);
        // Looked up by the enum value stored with the entry, because an entry's position depends
        // on which fields the case offers.
        fieldBox(window)->setCurrentIndex(fieldBox(window)->findData(static_cast<int>(SweepField::Loan)));
        QCOMPARE(fieldBox(window)->currentText(), QString("借入金額"));
        // Half and one and a half times 39,000 are 19,500 and 58,500; the expected ends lie 100
        // further out on each side, on multiples of 200.
        QCOMPARE(fromEdit(window)->text(), QString("19400"));
        QCOMPARE(toEdit(window)->text(), QString("58600"));
        QVERIFY(window.table().has_value());
        QCOMPARE(window.table()->crossings.size(), std::size_t(1));
        QCOMPARE(listed(crossingList(window)),
                 QStringList{"21,115 長期譲渡→特別控除を受けない（長期譲渡）"});
        // One line per treatment, named as the treatment.
        QStringList lines;
        for (QAbstractSeries* series : chartView(window)->chart()->series()) {
            // Series without a name are not treatments and would spoil the count.
            if (!series->name().isEmpty()) lines << series->name();
        }
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.contains("特別控除を受けない（長期譲渡）"));
        // The reduced rate's net is the long-term one's at every step (both 0): dashed over it.
        std::map<QString, Qt::PenStyle> styles;
        for (QAbstractSeries* series : chartView(window)->chart()->series()) {
            if (auto* line = qobject_cast<QLineSeries*>(series)) styles[line->name()] = line->pen().style();
        }
        // Indexing the map with a name that is not there yields the zero pen style, Qt::NoPen, so
        // a missing line fails these comparisons as well as a wrongly styled one.
        QCOMPARE(styles["長期譲渡"], Qt::SolidLine);
        QCOMPARE(styles["軽減税率"], Qt::DashLine);
        QCOMPARE(styles["特別控除を受けない（長期譲渡）"], Qt::SolidLine);
        // The position is in thousands, like the axis. The net expected below is negative because
        // the credit is larger than the tax it is set against.
        window.showReadoutAt(39'000);
        QVERIFY2(readout(window)->text().contains("特別控除を受けない（長期譲渡） -1,377.8"), qPrintable(readout(window)->text()));
        QVERIFY2(readout(window)->text().endsWith("最も有利: 特別控除を受けない（長期譲渡）"), qPrintable(readout(window)->text()));
        QVERIFY(chartView(window)->accessibleDescription().contains("差引"));
        QTemporaryDir dir;
        // exportTo returns the error text, so an empty optional means the file was written.
        QVERIFY(!window.exportTo(dir.filePath("loan.csv")).has_value());
        QFile csv(dir.filePath("loan.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().startsWith("loan,shortTerm.saleTax,"));

        // The original rules have no loan credit: said beside the rule set.
        rulesBox(window)->setCurrentIndex(rulesBox(window)->findData(static_cast<int>(RuleSetId::Original)));
        QVERIFY(!window.table().has_value());
        QCOMPARE(messageOf(window, SweepPart::Choice).text(), QString("当初の税制には住宅ローン控除との比較がありません"));
        // Going back to the current rules must bring the table back without any other input.
        rulesBox(window)->setCurrentIndex(rulesBox(window)->findData(static_cast<int>(RuleSetId::Current)));
        QVERIFY(window.table().has_value());

        // A case without the new home takes the loan away, and the revenue is swept again.
        window.setCase(gain, sale);
        // The loan was the selected field when it went away, so the window has to choose another
        // one and sweep that, not keep a request for a field it no longer offers.
        QCOMPARE(fieldBox(window)->count(), 5);
        QCOMPARE(window.request().field, SweepField::Revenue);
        QVERIFY(window.table().has_value());
        QVERIFY(window.table()->rows.front().treatments.empty());
    }

    // A screen as short as 1080 pixels at twice the scale (CTest's whatif_tests.short): the
    // chart gives up height and the buttons stay on the screen.
    void theButtonsStayOnAShortScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // At twice the scale 1080 pixels become 540 units, under this limit; an ordinary screen
        // skips the test.
        if (screen.height() > 600) QSKIP("a short screen only: run as whatif_tests.short");
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        // An allowance for the window frame, which minimumSizeHint does not include.
        const int titleBar = 40;
        QVERIFY2(window.minimumSizeHint().height() + titleBar <= screen.height(),
                 qPrintable(QStringLiteral("%1 on %2").arg(window.minimumSizeHint().height()).arg(screen.height())));
        // The minimum size is the tightest layout the window accepts, so buttons that fit here fit
        // in larger ones.
        window.resize(window.minimumSizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Maps each button's bottom edge into window coordinates, since its own position is
        // relative to its parent.
        for (const QPushButton* b : window.findChildren<QPushButton*>())
            QVERIFY2(b->mapTo(&window, QPoint(0, b->height())).y() <= window.height(), qPrintable(b->text()));
    }

    void choicesRecomputeTheChart() {
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        // Kept only to compare addresses. It must not be followed after the next recompute, which
        // puts another chart in the view.
        QChart* before = chartView(window)->chart();
        enter(fromEdit(window), "100000");
        QCOMPARE(window.table()->rows.front().value, std::int64_t(100'000));
        QVERIFY(chartView(window)->chart() != before);

        // Typing alone recomputes after a moment.
        toEdit(window)->selectAll();
        QTest::keyClicks(toEdit(window), "150000");
        // The table can be empty at a poll, and reading through an empty optional is undefined, so
        // that case counts as 0 until the recompute arrives.
        QTRY_COMPARE(window.table() ? window.table()->rows.back().value : 0, std::int64_t(150'000));

        rulesBox(window)->setCurrentIndex(rulesBox(window)->findText("当初の税制（平成4年〜6年の譲渡）"));
        QCOMPARE(window.request().rules, RuleSetId::Original);
        const SweepRow& row = window.table()->rows.front();
        // The second text is the revenue, set to the range's new start of 100,000, so this
        // separate calculation describes the same case as the sweep's first row.
        const ScenarioValues v = computeScenarios(texts({"8000", "100000", "30000", "4000", "80000"}));
        QCOMPARE(row.regimes[0].tax, v.at(Scenario::ShortTerm, ResultRow::Tax));

        // Another amount starts around its own value.
        fieldBox(window)->setCurrentIndex(fieldBox(window)->findText("取得費"));
        // The acquisition cost is 30,000, hence 15,000 to 45,000. The 151 rows below mean a step
        // of 200: 30,000 / 200 + 1.
        QCOMPARE(fromEdit(window)->text(), QString("15000"));
        QCOMPARE(toEdit(window)->text(), QString("45000"));
        QCOMPARE(window.table()->rows.size(), std::size_t(151));
    }

    void refusalsSayWhyAndKeepNothingToExport() {
        QTemporaryDir dir;
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        // A step of 1 over 60,000 to 180,000 gives 120,001 points, above the window's limit of
        // 20,000.
        const std::pair<const char*, QString> cases[] = {
            {"0", "刻みは1以上です"},
            {"1", "点の数が多すぎます: 120001（この画面では20000まで。刻みを大きくしてください）"},
            {"", "開始・終了・刻みは千円単位の整数で入力してください"},
        };
        // The cases follow one another in the same window, so the second and third also check that
        // one refusal replaces another.
        for (const auto& [step, said] : cases) {
            enter(stepEdit(window), step);
            QCOMPARE(message(window)->text(), said);
            QVERIFY(!window.table().has_value());
            // No lines or axes of the last good range.
            QVERIFY(chartView(window)->chart()->series().isEmpty());
            QVERIFY(chartView(window)->chart()->axes().isEmpty());
            // The export must fail before it creates anything: an empty file left behind would
            // look like a result.
            const auto error = window.exportTo(dir.filePath("none.csv"));
            QVERIFY(error.has_value());
            QVERIFY(!QFile::exists(dir.filePath("none.csv")));
        }
        // 120,000 / 6 + 1 = 20,001, one row over the limit.
        enter(stepEdit(window), "6");  // 20,001 rows, the steps miss the end
        QVERIFY(!window.table().has_value());
        // Steps of 7 reach 179,994 and then pass the end, so the last row being 180,000 shows that
        // the end gets a row of its own.
        enter(stepEdit(window), "7");
        QCOMPARE(window.table()->rows.back().value, std::int64_t(180'000));
    }

    void pointerShowsTheNearestRow() {
        WhatIfWindow window(texts(kExampleTexts), kShortStay);
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showReadoutAt(120'400);  // nearer 120,000 than 121,000
        // The expected figures come straight from the engine for the same case. std::get throws if
        // the engine refuses it, which fails the test instead of comparing nonsense.
        const SaleResult r = std::get<SaleResult>(
            computeSale(RuleSetId::Current, amountsOf(texts(kExampleTexts)), kShortStay));
        const QString text = readout(window)->text();
        QVERIFY2(text.startsWith("譲渡収入 120,000千円:"), qPrintable(text));
        QVERIFY2(text.contains("軽減税率 " + amountText(toThousands(r.regime(Scenario::ReducedRate).tax))), qPrintable(text));
        QVERIFY2(text.contains("買換特例 " + amountText(toThousands(r.regime(Scenario::Replacement).tax)) + "（適用なし）"),
                 qPrintable(text));
        QVERIFY2(text.endsWith("最も有利: 軽減税率"), qPrintable(text));

        // Through the mouse: the middle of the plot area reads a row in the range.
        readout(window)->clear();
        QChart* chart = chartView(window)->chart();
        // The plot area is in the chart's coordinates; it goes to the scene and then to the
        // viewport, which is also the widget that receives the mouse event.
        const QPoint middle = chartView(window)->mapFromScene(chart->mapToScene(chart->plotArea().center()));
        QTest::mouseMove(chartView(window)->viewport(), middle);
        // The middle of the range is about 120,000, and rows from 100,000 up begin with 1, so the
        // check allows for a pixel or two of rounding.
        QTRY_VERIFY(readout(window)->text().startsWith("譲渡収入 1"));
    }

    // A long sweep's lines keep, per column of the plot, its first, lowest, highest and last
    // point: the same pixels as every row's, in a fraction of the points.
    void aLongSweepKeepsWhatItsColumnsShow() {
        SweepRequest request;
        request.amounts = amountsOf(texts(kExampleTexts));
        request.details.askedOn = testing::kTestDay;
        request.field = SweepField::Revenue;
        // From 10 to 200,000 by 10 is exactly 20,000 rows, the most the window itself accepts.
        request.from = 10;
        request.to = 200'000;
        request.step = 10;
        const SweepTable table = std::get<SweepTable>(sweep(request));
        QCOMPARE(table.rows.size(), std::size_t(20'000));
        constexpr int kColumns = 500;
        const auto chart = makeSweepChart(table, request.field, request.rules, kColumns);
        for (int regime = 0; regime < kScenarioCount; ++regime) {
            const QString name = lineIn(regimeName(Scenario(regime)), Language::Japanese);
            // A set, so a point shared by several series of the same name counts once.
            std::set<std::pair<double, double>> kept;
            for (QAbstractSeries* s : chart->series()) {
                auto* line = qobject_cast<QLineSeries*>(s);
                if (line == nullptr || line->name() != name) continue;
                for (const QPointF& p : line->points()) kept.insert({p.x(), p.y()});
            }
            // Four points per column and a few spare: at most 2,008 where the table has 20,000
            // rows.
            QVERIFY2(kept.size() <= 4 * kColumns + 8, qPrintable(QString("%1: %2 points").arg(name).arg(kept.size())));
            // Each column's lowest and highest figure, and the range's ends, are on the line.
            const double width = double(table.rows.back().value - table.rows.front().value) / kColumns;
            std::map<std::int64_t, std::pair<double, double>> columns;
            for (const SweepRow& row : table.rows) {
                const double tax = row.regimes[regime].tax;
                const auto c = std::int64_t(double(row.value - table.rows.front().value) / width);
                // The first row of a column starts the range with its own tax as both lowest and
                // highest; later rows find that entry and widen it.
                auto [at, fresh] = columns.try_emplace(c, tax, tax);
                at->second = {std::min(at->second.first, tax), std::max(at->second.second, tax)};
            }
            std::set<double> keptTaxes;
            for (const auto& [x, y] : kept) keptTaxes.insert(y);
            for (const auto& [c, range] : columns) {
                QVERIFY2(keptTaxes.count(range.first) && keptTaxes.count(range.second), qPrintable(QString::number(c)));
            }
            // Compared as exact doubles, which works as long as the chart plots the row's value
            // and tax unscaled.
            for (const SweepRow* row : {&table.rows.front(), &table.rows.back()})
                QVERIFY(kept.count({double(row->value), row->regimes[regime].tax}));
        }
    }

    // The lines keep as many columns as the view is wide: a view that outgrows its chart gets
    // one with more, a little wider keeps the one it has.
    void aViewThatGrowsGetsAChartForItsWidth() {
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        enter(fromEdit(window), "10");
        enter(toEdit(window), "200000");
        enter(stepEdit(window), "10");
        QCOMPARE(window.table()->rows.size(), std::size_t(20'000));
        window.resize(700, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The longest line stands for the chart's detail, whatever shorter series are drawn beside
        // it.
        const auto mostPoints = [](const QChart* chart) {
            qsizetype most = 0;
            for (QAbstractSeries* s : chart->series()) {
                if (auto* line = qobject_cast<QLineSeries*>(s)) most = std::max(most, qsizetype(line->count()));
            }
            return most;
        };
        QChart* narrow = chartView(window)->chart();
        const qsizetype few = mostPoints(narrow);
        // The chart may be built for up to 512 columns more than the view is wide; that reserve is
        // what lets small resizes keep the chart.
        QVERIFY2(few <= 4 * (chartView(window)->width() + 512) + 8, qPrintable(QString::number(few)));
        window.resize(2600, 600);
        QTRY_VERIFY(chartView(window)->width() > 2000);
        // Checked without waiting: once the view is this wide, its chart must already have been
        // replaced.
        QVERIFY(chartView(window)->chart() != narrow);
        QVERIFY2(mostPoints(chartView(window)->chart()) > few, qPrintable(QString::number(few)));
        QChart* wide = chartView(window)->chart();
        const int before = chartView(window)->width();
        window.resize(window.width() + 10, 600);
        // Waits until the view has really grown, or the unchanged chart below would prove nothing.
        QTRY_COMPARE(chartView(window)->width(), before + 10);
        QCOMPARE(chartView(window)->chart(), wide);
    }

    void chartHasALinePerRegimeInTheClassicColours() {
        WhatIfWindow window(texts(kExampleTexts), kShortStay);
        QChart* chart = chartView(window)->chart();
        QStringList names;
        std::set<int> dotted;
        for (QLegendMarker* marker : chart->legend()->markers()) {
            // Markers hidden from the legend belong to series the user is not meant to see named.
            if (marker->isVisible()) names << marker->label();
        }
        QCOMPARE(names, (QStringList{"短期譲渡", "長期譲渡", "軽減税率", "買換特例"}));
        for (QAbstractSeries* s : chart->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            if (line == nullptr || qobject_cast<QScatterSeries*>(s) || line->name().isEmpty()) continue;
            // The legend was just found to be in Scenario order, so a name's position in it is
            // also its Scenario number.
            const int regime = int(names.indexOf(line->name()));
            QCOMPARE(line->pen().color(), regimeColour(Scenario(regime)));
            if (line->pen().style() == Qt::DotLine) dotted.insert(regime);
        }
        QCOMPARE(dotted, (std::set<int>{0, 3}));  // held long, lived short: neither applies
    }

    // Each crossing's label inside the plot, clear of every tick figure, axis title and of
    // the other labels: at the window's smallest chart and the exported picture's size, with a
    // crossing near the left edge, in both languages.
    void crossingLabelsStayInsideThePlotAndClearOfTheTicks_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("range");
        // A column of this type is possible only because Language is declared as a metatype at the
        // top.
        QTest::addColumn<Language>("language");
        // Three sizes, two languages and three ranges make 18 rows. Each range is packed as
        // from:to:step and split again in the test.
        for (const QSize size : {QSize(720, 420), kChartPictureSize, QSize(480, 320)}) {
            const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
            for (const auto& [name, language] : {std::pair{"Japanese", Language::Japanese}, std::pair{"English", Language::English}}) {
                QTest::addRow("%s%s, 0 to 200000", qPrintable(at), name) << size << "0:200000:500" << language;
                QTest::addRow("%s%s, from 60000", qPrintable(at), name) << size << "60000:180000:1000" << language;
                QTest::addRow("%s%s, from 64000", qPrintable(at), name) << size << "64000:110000:100" << language;
            }
        }
    }
    void crossingLabelsStayInsideThePlotAndClearOfTheTicks() {
        QFETCH(QSize, size);
        QFETCH(QString, range);
        QFETCH(Language, language);
        SweepRequest request;
        request.amounts = amountsOf(texts(kExampleTexts));
        request.details.askedOn = testing::kTestDay;
        request.rules = RuleSetId::Current;
        request.field = SweepField::Revenue;
        const QStringList r = range.split(':');
        request.from = r[0].toLongLong();
        request.to = r[1].toLongLong();
        request.step = r[2].toLongLong();
        const SweepTable table = std::get<SweepTable>(sweep(request));
        // Fixes the number of crossings, so the checks on labels below cannot pass for lack of
        // labels.
        QCOMPARE(table.crossings.size(), std::size_t(2));

        QGraphicsScene scene;
        // The chart is released because the scene takes ownership in addItem and deletes it at the
        // end of the test.
        QChart* chart = makeSweepChart(table, request.field, request.rules, size.width(), language).release();
        scene.addItem(chart);
        chart->resize(size);
        // Graphics layouts are recomputed through posted events and no event loop runs here, so
        // without this the plot area would still be that of the old size.
        QCoreApplication::sendPostedEvents();
        const QRectF plot = chart->mapRectToScene(chart->plotArea());
        // From here on this local name hides the texts() function, so the request has to be built
        // above.
        std::vector<QRectF> labels, texts;
        for (QGraphicsItem* item : scene.items()) {
            // Labels are recognised by the tag in their data. A label drawn as a QGraphicsTextItem
            // would also be collected as a text and be found to meet itself.
            if (item->data(0).toString() == "crossing") labels.push_back(item->sceneBoundingRect());
            if (dynamic_cast<QGraphicsTextItem*>(item) != nullptr && item->isVisible()) texts.push_back(item->sceneBoundingRect());
        }
        QCOMPARE(labels.size(), table.crossings.size());
        QVERIFY(texts.size() > 10);  // the tick figures, the axes' titles, the chart's
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const QRectF& l = labels[i];
            QVERIFY2(plot.contains(l), qPrintable(QString("label %1 outside the plot").arg(i)));
            for (const QRectF& t : texts) QVERIFY2(!l.intersects(t), qPrintable(QString("label %1 meets a text").arg(i)));
            // Starts after i, so each pair is compared once and no label with itself.
            for (std::size_t j = i + 1; j < labels.size(); ++j) QVERIFY(!l.intersects(labels[j]));
        }
    }

    // The chart shows when it has the keyboard: a frame in the highlight colour.
    void theFocusedChartIsFramed() {
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabs the view anew at each call and reads one pixel just inside its left edge, where
        // the frame runs.
        const auto edge = [&] { return chartView(window)->grab().toImage().pixelColor(1, 40); };
        // Puts the focus elsewhere first, so the colour read next is that of the unfocused chart.
        fieldBox(window)->setFocus();
        const QColor without = edge();
        chartView(window)->setFocus();
        QTRY_VERIFY(chartView(window)->hasFocus());
        QTRY_COMPARE(edge(), chartView(window)->palette().color(QPalette::Highlight));
        // Shows that the highlight colour came with the focus and was not there before.
        QVERIFY(without != chartView(window)->palette().color(QPalette::Highlight));
    }

    void exportsTheChartAndTheFigures() {
        QTemporaryDir dir;
        WhatIfWindow window(texts(kExampleTexts), std::nullopt);
        QVERIFY(!window.exportTo(dir.filePath("w.png")));
        const QImage png(dir.filePath("w.png"));
        QCOMPARE(png.size(), kChartPictureSize);
        // The plot's background is pure blue and has to cover more than half of the picture.
        QVERIFY(countColour(png, QColor(0, 0, 255)) > png.width() * png.height() / 2);
        // Each regime's line must be visible in its own colour, not wholly hidden under another.
        for (int i = 0; i < kScenarioCount; ++i)
            QVERIFY2(countColour(png, regimeColour(Scenario(i))) > 50, qPrintable(QString::number(i)));

        QVERIFY(!window.exportTo(dir.filePath("w.svg")));
        const QByteArray svg = fileBytes(dir.filePath("w.svg"));
        QVERIFY(svg.contains("<svg"));
        // Text stays text, however the fonts of the locale split it into runs.
        const QString words = QString::fromUtf8(svg).remove(QRegularExpression("<[^>]*>")).remove(QRegularExpression("\\s+"));
        QVERIFY2(words.contains("100,001買換特例"), qPrintable(words.left(400)));

        QVERIFY(!window.exportTo(dir.filePath("w.csv")));
        // Byte for byte what the engine writes for the window's table, so the window adds nothing
        // of its own.
        QCOMPARE(fileBytes(dir.filePath("w.csv")), QByteArray::fromStdString(sweepCsv(SweepField::Revenue, *window.table())));

        QCOMPARE(window.exportTo(dir.filePath("w.gif")), QString("図の形式はファイル名の拡張子 .png か .svg で選びます: ") + dir.filePath("w.gif"));
        // A place that takes no file, and one that takes no byte.
        for (const char* name : {"full.png", "full.svg", "full.csv"}) QVERIFY(QFile::link("/dev/full", dir.filePath(name)));
        // The missing folder fails when the file is opened. /dev/full opens and then refuses the
        // data, so those names pass only if the export also checks that its writes succeeded;
        // their endings still select the format.
        for (const char* name : {"missing/w.png", "missing/w.svg", "missing/w.csv", "full.png", "full.svg", "full.csv"}) {
            const auto error = window.exportTo(dir.filePath(name));
            QVERIFY2(error && error->endsWith("に書き込めません"), name);
        }
    }

    void openedWindowGoesAwayWhenClosed() {
        // There is no parent to delete the window, and the QPointer turns null only when the
        // object is destroyed, so hiding it on close would not be enough.
        QPointer<WhatIfWindow> window = openWhatIfWindow(nullptr, texts(kExampleTexts), std::nullopt);
        QVERIFY(window->isVisible());
        window->close();
        QTRY_VERIFY(window.isNull());
    }

private:
    // The marker for a file that cannot be opened keeps it distinct from an empty file in a
    // comparison.
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WhatIfTests)
#include "whatif_tests.moc"

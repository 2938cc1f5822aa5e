// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the painted results table and graph, offscreen.

#include <QAccessible>
#include <QtTest>

#include <vector>

#include "accessibility_listener.h"
#include "app/client_area.h"
#include "app/simulation_window.h"
#include "document/transitions.h"
#include "main_window.h"

using namespace quovel;
using namespace quovel::testing;

namespace {

struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
};
std::vector<Heard> heard;

void listen(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    heard.push_back({event->type(), iface ? iface->role() : QAccessible::NoRole});
}

bool wasHeard(QAccessible::Event type, QAccessible::Role role) {
    for (const Heard& h : heard) {
        if (h.type == type && h.role == role) return true;
    }
    return false;
}

Preconditions texts(const char* income, const char* revenue, const char* cost, const char* expenses,
                    const char* replacement) {
    Preconditions p;
    assignText(p.totalIncome, income);
    assignText(p.transferRevenue, revenue);
    assignText(p.acquisitionCost, cost);
    assignText(p.transferExpenses, expenses);
    assignText(p.replacementPrice, replacement);
    return p;
}

// The area on its own, over a document the test changes as the commands would.
struct Area {
    CaseDocument doc;
    ClientArea area{doc, Language::Japanese, nullptr};

    Area() {
        area.show();
        area.paintWindow();
    }
    void results(const Preconditions& p) {
        doc.preconditions = p;
        computeResults(doc);
        area.tableShown();
    }
    QAccessibleInterface* self() { return QAccessible::queryAccessibleInterface(&area); }
    QAccessibleInterface* table() { return self()->child(0); }
    QAccessibleInterface* graph() { return self()->child(1); }
    QAccessibleTableInterface* grid() { return table()->tableInterface(); }
    QStringList graphItems() {
        QStringList items;
        for (int i = 0; i < graph()->childCount(); ++i) items << graph()->child(i)->text(QAccessible::Name);
        return items;
    }
};

const QString kNone = QStringLiteral("計算結果はありません");

}  // namespace

class AccessibilityTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        listenAsAssistiveTechnology(listen);
    }
    void init() { heard.clear(); }

    void beforeAnyResultsTheAreaSaysThereAreNone() {
        TSimulationWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        choose(window, Command::ShowGraph);  // draws nothing yet

        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(&clientAreaOf(window));
        QVERIFY(area);
        QCOMPARE(area->text(QAccessible::Name), kNone);
        QAccessibleInterface* table = area->child(0);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), kNone);
        QCOMPARE(table->tableInterface()->rowCount(), 0);
        QCOMPARE(table->tableInterface()->columnCount(), 0);
        QCOMPARE(table->childCount(), 0);
        QVERIFY(table->state().invisible);
        QCOMPARE(area->child(1)->role(), QAccessible::List);
        QCOMPARE(area->child(1)->childCount(), 0);
        QVERIFY(!wasHeard(QAccessible::TableModelChanged, QAccessible::Table));
        QVERIFY(!wasHeard(QAccessible::NameChanged, QAccessible::Pane));
        QVERIFY(!wasHeard(QAccessible::ObjectShow, QAccessible::Notification));
        QVERIFY(!wasHeard(QAccessible::NameChanged, QAccessible::List));
    }

    void theResultsCommandAnnouncesEveryRun() {
        TSimulationWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int run = 0; run < 2; ++run) {  // the same figures again: still announced
            heard.clear();
            choose(window, Command::ShowResults);
            QVERIFY(wasHeard(QAccessible::TableModelChanged, QAccessible::Table));
            QVERIFY(wasHeard(QAccessible::NameChanged, QAccessible::Pane));
            QVERIFY(wasHeard(QAccessible::ObjectShow, QAccessible::Notification));
        }
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(&clientAreaOf(window));
        QCOMPARE(area->text(QAccessible::Name),
                 QStringLiteral("計算結果 譲渡税額: 短期 0, 長期 0, 軽減 0, 買換 0 (単位：千円)"));
        QCOMPARE(area->child(0)->tableInterface()->cellAt(3, 0)->text(QAccessible::Name), QStringLiteral("0"));
        QCOMPARE(area->child(2)->text(QAccessible::Name), area->text(QAccessible::Name));

        // The graph command tells of its bars once it has drawn them.
        heard.clear();
        choose(window, Command::ShowGraph);
        QVERIFY(wasHeard(QAccessible::NameChanged, QAccessible::List));
        QCOMPARE(area->child(1)->childCount(), 5);
    }

    void theTableHasFourRegimesFiveRowsAndEveryFigure() {
        Area a;
        a.results(texts("8000", "120000", "30000", "4000", "80000"));
        QAccessibleTableInterface* grid = a.grid();
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(a.table()->text(QAccessible::Name), QStringLiteral("計算結果"));
        QCOMPARE(a.table()->text(QAccessible::Description), QStringLiteral("単位：千円"));
        QCOMPARE(grid->columnDescription(0), QStringLiteral("短期譲渡 ５年以下"));
        QCOMPARE(grid->columnDescription(1), QStringLiteral("長期譲渡 ５年超 10年以下"));
        QCOMPARE(grid->columnDescription(2), QStringLiteral("軽減税率 長期譲渡 10年超"));
        QCOMPARE(grid->columnDescription(3), QStringLiteral("買換適用 長期譲渡 10年超"));
        const QStringList rows = {"譲渡所得金額", "譲渡収入", "譲渡費用", "譲渡税額", "税引後手取額"};
        for (int r = 0; r < 5; ++r) QCOMPARE(grid->rowDescription(r), rows[r]);

        // The text as shown, the figure before rounding; row and column as in the picture.
        struct Case {
            int row, column;
            const char* text;
            const char* figure;
        };
        for (const Case& c : std::vector<Case>{{3, 0, "38142", "38142.5 千円"},
                                               {4, 0, "77858", "77857.5 千円"},
                                               {0, 3, "28667", "28666.6666666667 千円"},
                                               {3, 2, "7840", "7840 千円"},  // not 7840.000000000001
                                               {1, 2, "120000", "120000 千円"}}) {
            QAccessibleInterface* cell = grid->cellAt(c.row, c.column);
            QVERIFY(cell);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf8(c.text));
            QCOMPARE(cell->text(QAccessible::Description), QString::fromUtf8(c.figure));
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QCOMPARE(place->rowIndex(), c.row);
            QCOMPARE(place->columnIndex(), c.column);
            QCOMPARE(place->rowHeaderCells().value(0)->text(QAccessible::Name), rows[c.row]);
            QCOMPARE(place->columnHeaderCells().value(0)->text(QAccessible::Name), grid->columnDescription(c.column));
            QCOMPARE(a.table()->indexOfChild(cell), (c.row + 1) * 5 + c.column + 1);
        }
        QCOMPARE(grid->cellAt(5, 0), nullptr);
        QCOMPARE(grid->cellAt(0, 4), nullptr);
        // The short-term tax stands where it is painted: its column's 56 pixels on row y 130.
        const QRect cell = grid->cellAt(3, 0)->rect();
        QCOMPARE(QRect(a.area.mapFromGlobal(cell.topLeft()), cell.size()), QRect(188, 130, 56, 16));
        QCOMPARE(a.self()->childAt(cell.center().x(), cell.center().y()), a.table());
        QCOMPARE(a.table()->childAt(cell.center().x(), cell.center().y()), grid->cellAt(3, 0));
    }

    void theGraphListsItsBarsOnceDrawnAndKeepsThemUntilDrawnAgain() {
        Area a;
        a.results(texts("8000", "120000", "30000", "4000", "80000"));
        QCOMPARE(a.graphItems(), QStringList());  // the results command paints only the table
        a.area.graphShown();
        const QStringList first = {"譲渡収入: 120000", "短期: 31.8 % of revenue", "長期: 18.2 % of revenue",
                                   "軽減: 6.5 % of revenue", "買換: 9.3 % of revenue"};
        QCOMPARE(a.graphItems(), first);

        a.results(texts("8000", "120000", "30000", "4000", "0"));
        QCOMPARE(a.graphItems(), first);
        QCOMPARE(a.grid()->cellAt(3, 3)->text(QAccessible::Name), QStringLiteral("33540"));
        a.area.paintWindow();  // a repaint draws the graph from the new figures
        QCOMPARE(a.graphItems().value(4), QStringLiteral("買換: 27.9 % of revenue"));

        // No revenue: the graph draws no bar at all.
        a.results(texts("8000", "", "30000", "4000", "0"));
        a.area.graphShown();
        QCOMPARE(a.graphItems(), QStringList({"譲渡収入: 0, no bars", "短期: no bar", "長期: no bar",
                                              "軽減: no bar", "買換: no bar"}));
    }
};

QTEST_MAIN(AccessibilityTests)
#include "accessibility_tests.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window over the real main window, offscreen: opened from the analysis menu by
// keyboard, following the case, taking its details, and copying its table.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QtTest>

#include "test_day.h"
#include "analysis/comparison_model.h"
#include "analysis/comparison_window.h"
#include "analysis/field_message.h"
#include "analysis/measured_header.h"
#include "analysis/return_view.h"
#include "analysis/wrapped_label.h"
#include "app/simulation_window.h"
#include "analysis/whatif_window.h"
#include "menu_choice.h"
#include "dialog_script.h"
#include "document/recovery_file.h"
#include "engine/sweep_csv.h"
#include "window_children.h"

using namespace quovel;
using namespace quovel::testing;

namespace {

const QStringList kExample = {"5000", "70000", "0", "2500", "0"};  // the worked example

// Chooses command's item in the main window's menu, as a click on it would.
void enterTexts(DialogScript& script, TSimulationWindow& window, const QStringList& five) {
    QStringList summary;
    script.enterTexts(five, summary);
    script.run([&] { choose(window, Command::EditPreconditions); });
}

QString cell(const ComparisonWindow& w, ComparisonRow row, Scenario s) {
    const ComparisonModel& m = modelOf(w);
    return m.data(m.index(static_cast<int>(row), static_cast<int>(s)), Qt::DisplayRole).toString();
}

// The window's widgets by their labels' texts, as a user finds them.
QWidget* input(ComparisonWindow& w, const QString& label) {
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (l->text() == label) return l->buddy();
    }
    return nullptr;
}

QLineEdit* detail(ComparisonWindow& w, const QString& label) { return qobject_cast<QLineEdit*>(input(w, label)); }

QString messageBeside(QWidget* field) {
    // Messages stand in the details grid's third column, on the field's row.
    auto* grid = qobject_cast<QGridLayout*>(field->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(field), &row, &column, &rowSpan, &columnSpan);
    return static_cast<QLabel*>(grid->itemAtPosition(row, 2)->widget())->text();
}

QLabel* labelStarting(ComparisonWindow& w, const QString& start) {
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (l->isVisible() && l->text().startsWith(start)) return l;
    }
    return nullptr;
}

void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    type(field, text);
}

}  // namespace

class ComparisonWindowTests : public QObject {
    Q_OBJECT

    // The window shown, the worked example typed in, and the comparison opened over it.
    ComparisonWindow& openOnTheExample(TSimulationWindow& window) {
        window.show();
        enterTexts(*script_, window, kExample);
        choose(window, Command::ShowComparison);
        return *comparisonWindowOf(window);
    }
private slots:
    void initTestCase() { testing::pinTestDay(); }

    // The menu's other two items: the what-if window for the open case, and the report saved
    // as a PDF under the name chosen.
    void whatIfAndReportFromTheMenu() {
        TSimulationWindow window;
        window.show();
        enterTexts(*script_, window, kExample);
        choose(window, Command::ShowWhatIf);
        const auto whatIfs = window.findChildren<WhatIfWindow*>();
        QCOMPARE(whatIfs.size(), 1);
        QTRY_VERIFY(whatIfs[0]->isVisible());
        choose(window, Command::ShowWhatIf);  // the same window again, not a second
        QCOMPARE(window.findChildren<WhatIfWindow*>().size(), 1);

        const QString pdf = scratch_->filePath("report.pdf");
        script_->chooseExportFile(pdf);
        script_->run([&] { choose(window, Command::SaveReportPdf); });
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
    }

    // 申告用の数字: the best regime's figures for the return, another regime by choice, a
    // refusal where it does not apply, following the case, and copied as TSV.
    void figuresForTheReturn() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QPushButton* button = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (b->text() == "申告用の数字(&F)") button = b;
        }
        QVERIFY(button);
        button->click();
        auto* view = w.findChild<ReturnView*>();
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        const auto shown = [&] {
            QStringList lines;
            for (QTreeWidgetItemIterator it(view->findChild<QTreeWidget*>()); *it; ++it)
                lines << (*it)->text(0) + '|' + (*it)->text(1) + '|' + (*it)->text(2);
            return lines;
        };
        QStringList lines = shown();
        QVERIFY2(lines.contains("区分|長期譲渡 軽課分|"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("課税される所得金額（1,000円未満切捨て）|34,000,000|"));
        QVERIFY(lines.contains("税額の合計|4,831,400|"));
        QVERIFY(lines.contains("特例適用条文|措法31条の3、措法35条1項|"));
        QVERIFY(lines.contains("売った土地・建物の登記事項証明書（所有期間10年超を示すもの。不動産番号等の明細書で代えられます）|添付|措法31条の3"));
        QVERIFY(lines.contains("特別控除額|30,000,000|措法35条1項"));

        view->copy();
        const QString tsv = QApplication::clipboard()->text();
        QVERIFY(tsv.contains("申告書第三表\t課税される所得金額（1,000円未満切捨て）\t34000000\n"));
        QVERIFY(tsv.contains("申告書第三表\t税額の合計\t4831400\n"));
        QCOMPARE(tsv, view->tsv());

        // Another regime, chosen by the user.
        auto* regime = view->findChild<QComboBox*>();
        QVERIFY(regime);
        regime->setCurrentIndex(1 + int(Scenario::LongTerm));
        QMetaObject::invokeMethod(regime, "activated", Q_ARG(int, regime->currentIndex()));
        QVERIFY(shown().contains("区分|長期譲渡 一般分|"));
        QVERIFY(shown().contains("税額の合計|6,907,100|"));

        // The case moves: held 3 years, the long-term rate does not apply and says why.
        typeInto(detail(w, "取得日(&A)"), "2023-05-01");
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-30");
        QVERIFY(shown().isEmpty());
        QVERIFY(view->tsv().isEmpty());
        QLabel* refusal = nullptr;
        for (QLabel* l : view->findChildren<QLabel*>()) {
            if (l->text().contains("長期譲渡は適用できません: 1月1日現在の所有期間が5年以下")) refusal = l;
        }
        QVERIFY(refusal);
        // Back to the best applicable one: the short-term rate.
        regime->setCurrentIndex(0);
        QMetaObject::invokeMethod(regime, "activated", Q_ARG(int, 0));
        QVERIFY(shown().contains("区分|短期譲渡 一般分|"));
        QVERIFY(shown().contains("税額の合計|13,474,200|"));

        // The report gets them as a second page only while the box is ticked.
        QCheckBox* returnPage = nullptr;
        for (QCheckBox* b : w.findChildren<QCheckBox*>()) {
            if (b->text() == "報告書に申告用の数字を付ける") returnPage = b;
        }
        QVERIFY(returnPage);
        const auto pagesSaved = [&](const char* name) {
            const QString pdf = scratch_->filePath(name);
            script_->chooseExportFile(pdf);
            script_->run([&] { choose(window, Command::SaveReportPdf); });
            QFile written(pdf);
            if (!written.open(QIODevice::ReadOnly)) return QByteArray();
            const QByteArray bytes = written.readAll();
            return bytes.contains("/Count 2") ? QByteArray("2") : bytes.contains("/Count 1") ? QByteArray("1") : bytes;
        };
        QCOMPARE(pagesSaved("unticked.pdf"), QByteArray("1"));
        returnPage->setChecked(true);
        QCOMPARE(pagesSaved("ticked.pdf"), QByteArray("2"));

        // A case held in halves: each owner's figures under his name.
        const QString path = scratch_->filePath("halves.kjy");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0\n70000\n0\n2500\n0\nquovel:owners=1/2,1/2\n");
        f.close();
        script_->chooseFile(path);
        choose(window, Command::OpenCase);
        const QTreeWidget& tree = *view->findChild<QTreeWidget*>();
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->text(0), QString("共有者1（持分 1/2）"));
        QCOMPARE(tree.topLevelItem(1)->text(0), QString("共有者2（持分 1/2）"));
        QVERIFY(shown().contains("課税される所得金額（1,000円未満切捨て）|2,000,000|"));
        QVERIFY(view->tsv().contains("共有者2（持分 1/2）"));
    }

    void init() {
        scratch_.emplace();
        script_.emplace();
    }
    void cleanup() {
        const bool hung = script_->hung();
        script_.reset();
        scratch_.reset();
        QVERIFY2(!hung, "a dialog or message box was left open");
    }

    void opensFromTheMenuByKeyboardWithTheWorkedExample() {
        TSimulationWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        enterTexts(*script_, window, kExample);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
        QTRY_VERIFY(comparisonWindowOf(window) && comparisonWindowOf(window)->isVisible());
        ComparisonWindow& w = *comparisonWindowOf(window);

        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ReducedRate), QString("4,831,400"));
        QCOMPARE(cell(w, ComparisonRow::OriginalTax, Scenario::ReducedRate), QString("4,760,000"));
        const ComparisonModel& m = modelOf(w);
        const QModelIndex best = m.index(int(ComparisonRow::Tax), int(Scenario::ReducedRate));
        QVERIFY(m.data(best, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QVERIFY(m.data(best, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m.data(m.index(int(ComparisonRow::Tax), int(Scenario::LongTerm)), Qt::FontRole).value<QFont>().bold());
        QVERIFY(labelStarting(w, "10年超の軽減税率が最も有利: 税額 4,831,400円"));
        // The main window's amounts, shown as such: no field's frame or white, and where they change.
        int amounts = 0;
        for (QLineEdit* amount : w.findChildren<QLineEdit*>()) {
            if (amount->text() != "70000") continue;
            ++amounts;
            QVERIFY(amount->isReadOnly() && !amount->hasFrame());
            QCOMPARE(amount->palette().color(QPalette::Base), amount->palette().color(QPalette::Window));
            QCOMPARE(amount->accessibleDescription(), QString("本体の「入力」→「前提条件」で変更します"));
        }
        QCOMPARE(amounts, 1);

        // Choosing the item again brings up the same window.
        choose(window, Command::ShowComparison);
        QCOMPARE(window.findChildren<ComparisonWindow*>().size(), qsizetype(1));
    }

    void followsThePreconditionsAnOpenedFileAndANewCase() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ReducedRate), QString("4,831,400"));

        enterTexts(*script_, window, {"5000", "50000", "0", "1500", "0"});
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ReducedRate), QString("2,273,600"));

        const QString path = scratch_->filePath("dated.kjy");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0\n70000\n0\n2500\n0\nquovel:acquired=2023-05-01;sold=2026-06-30\n");
        f.close();
        script_->chooseFile(path);
        choose(window, Command::OpenCase);
        QCOMPARE(detail(w, "取得日(&A)")->text(), QString("2023-05-01"));
        QCOMPARE(detail(w, "譲渡日(&S)")->text(), QString("2026-06-30"));
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ShortTerm), QString("13,474,200"));
        QVERIFY(!asksBeforeClosing(*script_, window));

        script_->whenShown<TemplateDialog>([](TemplateDialog* dialog) { press(dialog, kCancelButton); });
        choose(window, Command::NewCase);
        QCOMPARE(detail(w, "取得日(&A)")->text(), QString());
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ShortTerm), QString("0"));
        QVERIFY(WindowProbe::document(window).details.empty());
    }

    void datesThatLeaveOnlyTheShortTermMarkTheOthersWithTheirReasons() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QVERIFY(!labelStarting(w, "2029年"));
        typeInto(detail(w, "取得日(&A)"), "2023-05-01");
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-30");

        QCOMPARE(cell(w, ComparisonRow::Applies, Scenario::ShortTerm), QString("適用"));
        QCOMPARE(cell(w, ComparisonRow::Applies, Scenario::LongTerm), QString("適用なし: 1月1日現在の所有期間が5年以下（短期譲渡）"));
        QCOMPARE(cell(w, ComparisonRow::Applies, Scenario::ReducedRate), QString("適用なし: 1月1日現在の所有期間が10年以下"));
        QCOMPARE(cell(w, ComparisonRow::Applies, Scenario::Replacement), QString("適用なし: 買換資産がない"));
        const ComparisonModel& m = modelOf(w);
        const QModelIndex notApplying = m.index(int(ComparisonRow::Tax), int(Scenario::ReducedRate));
        QVERIFY(m.data(notApplying, Qt::ForegroundRole).isValid());  // greyed
        QVERIFY(!m.data(m.index(int(ComparisonRow::Tax), int(Scenario::ShortTerm)), Qt::ForegroundRole).isValid());
        QVERIFY(labelStarting(w, "5年以下の短期譲渡が最も有利: 税額 13,474,200円"));
        QVERIFY(labelStarting(w, "2029年1月1日以後の譲渡なら長期譲渡"));

        // The details are the case's now: modified, and saved after the five lines.
        QVERIFY(asksBeforeClosing(*script_, window));
        const QString path = scratch_->filePath("saved.kjy");
        script_->chooseFile(path);
        choose(window, Command::SaveCaseAs);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("5000\n70000\n0\n2500\n0\nquovel:acquired=2023-05-01;sold=2026-06-30\n"));
    }

    // A detail typed in this window reaches the recovery file as a new amount does.
    // The move's group: a new home and its loan give each treatment of the sale beside the
    // credit, the best marked; a wrong entry is named beside it.
    void theMoveWeighsTheSaleAgainstTheLoanCredit() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        typeInto(detail(w, "取得日(&A)"), "2010-04-01");
        typeInto(detail(w, "譲渡日(&S)"), "2026-03-31");
        auto* treatments = child<QTableWidget>(w, "moveTreatments");
        QVERIFY(!treatments->isVisible());
        typeInto(child<QLineEdit>(w, "newHomeMovedIn"), "2025-12-20");
        typeInto(child<QLineEdit>(w, "loanAmount"), "39000");
        typeInto(child<QLineEdit>(w, "loanRate"), "0");
        typeInto(child<QLineEdit>(w, "loanYears"), "39");
        typeInto(child<QLineEdit>(w, "incomeTax"), "300");
        QTRY_VERIFY(treatments->isVisible());
        QStringList rows;
        for (int r = 0; r < treatments->rowCount(); ++r) rows << treatments->item(r, 0)->text();
        QVERIFY2(rows.filter("＊").size() == 1, qPrintable(rows.join('|')));
        QVERIFY(child<QTableWidget>(w, "moveSchedule")->rowCount() == 10);  // その他の住宅, 2025: 10 years
        QVERIFY(child<QLabel>(w, "moveLines")->text().contains("有利な扱い"));

        typeInto(child<QLineEdit>(w, "loanRate"), "101");
        QTRY_VERIFY(!child<FieldMessage>(w, "loanRateMessage")->text().isEmpty());
        QVERIFY(!treatments->isVisible());
        typeInto(child<QLineEdit>(w, "loanRate"), "1.2.3");
        QTRY_VERIFY(child<FieldMessage>(w, "loanRateMessage")->text().contains("0.8"));
        QStringList asked;
        script_->takeMessage(asked, QMessageBox::No);
        script_->run([&] { window.close(); });
    }

    // A co-owned case's move: each owner's best on his own loan and the household's total (the
    // engine's worked halves); his loan entries, which no row shows, stay through an edit.
    void aCoOwnedMoveGivesEachOwnersBestAndTheTotal() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        const QString path = scratch_->filePath("halves-move.kjy");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0\n50000\n40000\n2000\n0\nquovel:acquired=2010-04-01;sold=2026-03-31;movedIn=2010-05-01;"
                "owners=1/2[loanAmount=39000],1/2[loanAmount=19500+incomeTax=300+future=1];newHome.movedIn=2025-12-20;"
                "newHome.class=certified;loanAmount=39000;loanRate=0;loanYears=39;incomeTax=300\n");
        f.close();
        script_->chooseFile(path);
        choose(window, Command::OpenCase);
        auto* lines = child<QLabel>(w, "moveLines");
        QTRY_VERIFY(lines->text().contains("世帯の合計（各自の有利な扱い）: 差引 -2,879,300円"));
        QVERIFY2(lines->text().contains("共有者2（持分 1/2）の有利な扱い: 特別控除を受けない（長期譲渡）"), qPrintable(lines->text()));
        QVERIFY(!child<QTableWidget>(w, "moveTreatments")->isVisible());

        QLineEdit* hisDay = nullptr;
        for (auto* c : w.findChildren<QLineEdit*>()) {
            if (c->accessibleName() == "共有者2の取得日") hisDay = c;
        }
        QVERIFY(hisDay);
        typeInto(hisDay, "2010-04-01");
        const OwnerDetails& his = WindowProbe::document(window).details.owners.at(1);
        QCOMPARE(his.acquired, std::optional<Date>(*parseIsoDate("2010-04-01")));
        QCOMPARE(his.loanAmount, std::optional<std::int64_t>(19500));
        QCOMPARE(his.incomeTax, std::optional<std::int64_t>(300));
        QCOMPARE(his.unknown, (std::vector<DetailEntry>{{"future", "1"}}));
        QStringList asked;
        script_->takeMessage(asked, QMessageBox::No);
        script_->run([&] { window.close(); });
    }

    void anEditedDetailIsKeptForRecovery() {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/recovery";
        QDir(dir).removeRecursively();
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        typeInto(detail(w, "取得日(&A)"), "2023-05-01");
        const QStringList files = QDir(dir).entryList({"*.recovery"}, QDir::Files);
        QCOMPARE(files.size(), qsizetype(1));
        const QByteArray bytes = fileBytes(dir + "/" + files[0]);
        const auto recovered = parseRecovery(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        QVERIFY(recovered);
        QCOMPARE(recovered->details.acquired, parseIsoDate("2023-05-01"));
        QStringList asked;
        script_->takeMessage(asked, QMessageBox::Yes);
        script_->run([&] { window.close(); });
        QCOMPARE(asked.size(), qsizetype(1));  // the close question: the case is modified
        QVERIFY(QDir(dir).entryList({"*.recovery"}, QDir::Files).isEmpty());
    }

    // A details line the open could not read is kept until a detail is typed here: that says
    // once that it replaces the line, and the save writes the new one.
    void aDetailTypedOverAnUnreadableLineSaysItReplacesIt() {
        const QString path = scratch_->filePath("unread.kjy");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("5000\n70000\n0\n2500\n0\nquovel:acquired=2026-02-30;later=1\n");
        }
        TSimulationWindow window;
        window.show();
        QStringList log;
        script_->chooseFile(path);
        script_->takeMessage(log);  // the open's: the line is ignored
        script_->run([&] { choose(window, Command::OpenCase); });
        choose(window, Command::ShowComparison);
        ComparisonWindow& w = *comparisonWindowOf(window);
        script_->takeMessage(log);
        script_->run([&] { typeInto(detail(w, "取得日(&A)"), "2023-05-01"); });
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-30");  // said once: no second box
        QCOMPARE(log.size(), qsizetype(2));
        QCOMPARE(log[1], QString(w.windowTitle() + "|この事例ファイルの読めなかった詳細（日付・建物）の行は, ここで入力した詳細で置き換えます."));
        choose(window, Command::SaveCase);
        QCOMPARE(fileBytes(path), QByteArray("5000\n70000\n0\n2500\n0\nquovel:acquired=2023-05-01;sold=2026-06-30\n"));
    }

    // The what-if window computes the case as it is now: after new amounts, a detail typed in
    // the comparison window, and in its export.
    void theWhatIfWindowFollowsTheCase() {
        TSimulationWindow window;
        window.show();
        enterTexts(*script_, window, kExample);
        choose(window, Command::ShowWhatIf);
        WhatIfWindow* whatIf = whatIfWindowOf(window);
        QVERIFY(whatIf);
        QCOMPARE(whatIf->request().amounts.totalIncome, Yen(5'000'000));

        enterTexts(*script_, window, {"9000", "70000", "0", "2500", "0"});
        QCOMPARE(whatIf->request().amounts.totalIncome, Yen(9'000'000));
        const QString csv = scratch_->filePath("w.csv");
        QVERIFY(!whatIf->exportTo(csv));
        SweepRequest now = whatIf->request();
        const auto table = sweep(now);
        QVERIFY(std::holds_alternative<SweepTable>(table));
        QCOMPARE(fileBytes(csv), QByteArray::fromStdString(sweepCsv(now.field, std::get<SweepTable>(table))));

        choose(window, Command::ShowComparison);
        ComparisonWindow& w = *comparisonWindowOf(window);
        typeInto(detail(w, "建物の取得費・千円(&B)"), "12000");
        input(w, "建物の構造(&K)")->setFocus();
        qobject_cast<QComboBox*>(input(w, "建物の構造(&K)"))->setCurrentIndex(1);
        QCOMPARE(whatIf->request().details.buildingCost, std::optional(Exact{12'000'000}));
        QVERIFY(fieldBox(*whatIf)->findData(static_cast<int>(SweepField::BuildingCost)) >= 0);
    }

    // "chart" typed where chart.png exists: the question comes before anything is written, and
    // No leaves the file as it was.
    void anExportNamedWithoutItsExtensionAsksBeforeReplacing() {
        TSimulationWindow window;
        window.show();
        enterTexts(*script_, window, kExample);
        choose(window, Command::ShowWhatIf);
        WhatIfWindow* whatIf = whatIfWindowOf(window);
        const QString existing = scratch_->filePath("chart.png");
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old picture");
        }
        QStringList log;
        script_->whenShown<QFileDialog>([&](QFileDialog* dialog) {
            script_->takeMessage(log, QMessageBox::No);
            typeFileName(dialog, scratch_->filePath("chart"));
            if (dialog->isVisible()) dialog->reject();  // No keeps the dialog open
        });
        QPushButton* chartButton = nullptr;
        for (QPushButton* b : whatIf->findChildren<QPushButton*>()) {
            if (b->text() == "図を保存(&P)...") chartButton = b;
        }
        QVERIFY(chartButton);
        script_->run([&] { chartButton->click(); });
        QCOMPARE(log.size(), qsizetype(1));
        QVERIFY2(log[0].contains("chart.png"), qPrintable(log[0]));
        QCOMPARE(fileBytes(existing), QByteArray("old picture"));
    }

    void anImpossibleEntryIsToldInTheWindowAndKeepsTheCase() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        const CaseDetails before = WindowProbe::document(window).details;
        QLineEdit* sold = detail(w, "譲渡日(&S)");
        QVERIFY(sold->placeholderText().startsWith("空欄なら本日 "));

        typeInto(sold, "2026-02-30");
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(messageBeside(sold), QString("YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）"));
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ReducedRate), QString());
        QVERIFY(w.tableText().isEmpty());
        QVERIFY(WindowProbe::document(window).details == before);

        // A date the rules are not for: the computation's own message, beside the field.
        typeInto(sold, "2013-12-31");
        QCOMPARE(messageBeside(sold), QString("現行の税制は2014年1月1日以後の譲渡に使います"));
        QVERIFY(labelStarting(w, "計算できません"));

        typeInto(sold, "2026-06-30");
        QCOMPARE(messageBeside(sold), QString());
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ReducedRate), QString("4,831,400"));

        QLineEdit* building = detail(w, "建物の取得費・千円(&B)");
        typeInto(building, "12x");
        QCOMPARE(messageBeside(building), QString("建物の取得費は千円単位の整数（12桁まで）で入力してください"));
        typeInto(building, "10");
        QCOMPARE(messageBeside(building), QString());
        QCOMPARE(messageBeside(input(w, "建物の構造(&K)")), QString("建物の取得費には構造も入力してください"));
    }

    // abc-x.jp: built 1984, wood, 110 m2: 11,308,000 of a price of 25,000,000 for land and
    // building together; the entries are the case's, their messages beside them.
    void theBuildingsCostFromTheStandardConstructionPrice() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        enterTexts(*script_, window, {"0", "60000", "25000", "0", "0"});
        typeInto(detail(w, "取得日(&A)"), "1984-06-01");
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-01");
        auto* kind = qobject_cast<QComboBox*>(input(w, "建物の構造(&K)"));
        QVERIFY(kind);
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down);
        QCOMPARE(kind->currentText(), QString("木造"));
        QLineEdit* year = detail(w, "建物の建築年（取得費が不明なとき）(&J)");
        QLineEdit* area = detail(w, "建物の床面積・㎡(&Z)");
        typeInto(year, "1984");
        QCOMPARE(messageBeside(area), QString("建築年には建物の床面積も入力してください"));
        typeInto(area, "12.345");
        QCOMPARE(messageBeside(area), QString("床面積は㎡で、小数2桁までの数で入力してください（例 120.5）"));
        typeInto(area, "0");
        QCOMPARE(messageBeside(area), QString("建物の床面積は0より大きく10000㎡まで（小数2桁まで）で入力してください"));
        typeInto(area, "110");
        QCOMPARE(messageBeside(area), QString());
        QVERIFY(labelStarting(w, "建物の取得費は国税庁「建物の標準的な建築価額表」による見積り: 1984年・木造・木骨モルタル "
                                 "102,800円/㎡ × 110㎡ = 11,308,000円"));
        // 25,000,000 less 95 % of the building after 42 years.
        QCOMPARE(cell(w, ComparisonRow::Gain, Scenario::LongTerm), QString("45,742,600"));
        const CaseDetails& kept = WindowProbe::document(window).details;
        QCOMPARE(kept.buildingBuilt, std::optional<int>(1984));
        QCOMPARE(kept.buildingArea, std::optional<std::int64_t>(11000));
        QVERIFY(!kept.boughtUsed);

        typeInto(year, "1990");
        QCOMPARE(messageBeside(year), QString("建築年が取得の年より後です"));
        typeInto(year, "1984");
        QCheckBox* used = nullptr;
        for (QCheckBox* c : w.findChildren<QCheckBox*>()) {
            if (c->text().startsWith("中古で購入した建物")) used = c;
        }
        QVERIFY(used);
        used->click();
        QVERIFY(WindowProbe::document(window).details.boughtUsed);
        QVERIFY(labelStarting(w, "建物の取得費は国税庁")->text().contains("中古で取得: 取得までの0年の償却費 0円を控除"));
    }

    // A basis line that wraps after a change: the window grows within the screen or scrolls,
    // and the table's last row and the line itself are never cut.
    void aChangeThatWrapsTheBasisKeepsEveryRowInView() {
        TSimulationWindow window;
        window.show();
        enterTexts(*script_, window, {"8000", "120000", "30000", "4000", "80000"});  // a cost that holds a building
        choose(window, Command::ShowComparison);
        ComparisonWindow& w = *comparisonWindowOf(window);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(w.width() - 200, w.height());  // narrower than its content: lines wrap sooner
        const int before = w.height();
        auto* area = w.findChild<QScrollArea*>();
        QVERIFY(area != nullptr);
        const int contentBefore = area->widget()->height();
        typeInto(detail(w, "取得日(&A)"), "2016-04-01");
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-30");
        typeInto(detail(w, "入居日(&M)"), "2016-05-01");
        typeInto(detail(w, "建物の取得費・千円(&B)"), "20000");
        auto* structure = qobject_cast<QComboBox*>(input(w, "建物の構造(&K)"));
        structure->setFocus();
        QTest::keyClick(structure, Qt::Key_Down);
        QLabel* basis = labelStarting(w, "現行の税制・");
        QVERIFY(basis != nullptr);
        // The reasons in the table, the hint and the basis make it taller (the basis wraps on a
        // screen whose font is larger than the test's).
        QTRY_VERIFY(area->widget()->height() > contentBefore);
        QVERIFY(w.height() >= before);

        auto* table = w.findChild<QTableView*>();
        const QModelIndex last = table->model()->index(table->model()->rowCount() - 1, kScenarioCount - 1);
        QVERIFY(table->viewport()->rect().contains(table->visualRect(last)));
        const int bottom = basis->mapTo(area->widget(), QPoint(0, basis->height())).y();
        QVERIFY(area->widget()->height() >= bottom);  // the line is inside what scrolls
        const int hidden = area->widget()->height() - area->viewport()->height();
        QVERIFY2(hidden <= 0 || (area->verticalScrollBar()->isVisible() && area->verticalScrollBar()->maximum() >= hidden),
                 qPrintable(QString::number(hidden)));
    }

    // A change that makes the content taller than a window the screen stops from growing:
    // the content scrolls at its full height; the entries above the table are neither
    // squeezed nor moved.
    void aTallerContentScrollsAndLeavesTheEntriesAlone() {
        TSimulationWindow window;
        window.show();
        enterTexts(*script_, window, {"8000", "120000", "30000", "4000", "80000"});
        choose(window, Command::ShowComparison);
        ComparisonWindow& w = *comparisonWindowOf(window);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* area = w.findChild<QScrollArea*>();
        QWidget* content = area->widget();
        QTRY_VERIFY(content->height() > area->viewport()->height());  // the screen stopped it
        // The entries above the table; the move's group under it follows the table down.
        QList<QGroupBox*> groups = content->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
        const int tableTop = w.findChild<QTableView*>("table")->geometry().top();
        groups.removeIf([&](const QGroupBox* g) { return g->geometry().top() > tableTop; });
        QVERIFY(groups.size() >= 3);
        QList<QRect> before;
        for (const QGroupBox* g : groups) before << g->geometry();
        const int shorter = content->height();

        enterTexts(*script_, window, {"8000", "90000", "30000", "4000", "80000"});  // a row and a line more
        QTRY_VERIFY(content->height() > shorter);
        QTest::qWait(50);  // whatever layout is still to come
        QCOMPARE(content->height(), content->heightForWidth(content->width()));
        for (int i = 0; i < groups.size(); ++i) QCOMPARE(groups[i]->geometry(), before[i]);
        QCOMPARE(area->verticalScrollBar()->maximum(), content->height() - area->viewport()->height());
    }

    // The lines under the table are measured and drawn as a selectable, word-wrapped QLabel
    // would measure and draw them.
    void aLineUnderTheTableLooksAsAQLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("style");
        const QString japanese = "買換特例で課税を繰延べ: 譲渡益のうち買換資産の取得価額を超える部分にだけ課税され、"
                                 "残りは買換資産を売るときまで繰り延べられます。";
        QTest::newRow("one line") << "10年超の軽減税率が最も有利: 税額 4,831,400円" << 700 << QString();
        QTest::newRow("wrapped Japanese") << japanese << 260 << QString();
        QTest::newRow("lines of their own, red") << japanese + "\n" + japanese << 400 << "color: #c00000";
        QTest::newRow("wrapped English")
            << "Deferred by the replacement provision: only the gain above the replacement's cost is taxed now." << 180
            << QString();
        QTest::newRow("narrower than a word") << "reconstruction" << 30 << QString();
    }
    void aLineUnderTheTableLooksAsAQLabel() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, style);
        QLabel plain(text);
        plain.setWordWrap(true);
        plain.setTextInteractionFlags(Qt::TextSelectableByMouse);
        WrappedLabel ours;
        ours.setText(text);
        ours.setTextInteractionFlags(Qt::TextSelectableByMouse);
        for (QLabel* l : {&plain, static_cast<QLabel*>(&ours)}) {
            l->setStyleSheet(style);
            l->ensurePolished();
        }
        const int height = plain.heightForWidth(width);
        QCOMPARE(ours.heightForWidth(width), height);
        QCOMPARE(ours.heightForWidth(width + 200), plain.heightForWidth(width + 200));  // another width, measured anew
        QCOMPARE(ours.heightForWidth(width), height);
        for (QLabel* l : {&plain, static_cast<QLabel*>(&ours)}) l->resize(width, height + 6);  // room to centre in
        QCOMPARE(ours.grab().toImage(), plain.grab().toImage());
    }

    // Headings measured once come out as QHeaderView measures them, and are measured again
    // in a new font: a size kept from the old font would cut or pad every heading.
    void aMeasuredHeaderSizesAsQHeaderView() {
        ComparisonModel model(Language::Japanese, nullptr);
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            QHeaderView plain(o);
            MeasuredHeader ours(o);
            for (QHeaderView* h : {&plain, static_cast<QHeaderView*>(&ours)}) h->setModel(&model);
            QCOMPARE(ours.sizeHint(), plain.sizeHint());
            for (int i = 0; i < plain.count(); ++i) QCOMPARE(ours.sectionSizeHint(i), plain.sectionSizeHint(i));
            QFont larger = plain.font();
            larger.setPointSizeF(larger.pointSizeF() * 2);
            for (QHeaderView* h : {&plain, static_cast<QHeaderView*>(&ours)}) h->setFont(larger);
            QVERIFY(plain.sectionSizeHint(0) != QHeaderView(o).sectionSizeHint(0));
            for (int i = 0; i < plain.count(); ++i) QCOMPARE(ours.sectionSizeHint(i), plain.sectionSizeHint(i));
        }
    }

    // The table's cells are drawn as the style draws them: figures bold, italic and greyed, the
    // reasons' wrapped lines, a selected cell with focus, and figures too wide for their column.
    void theTablesCellsLookAsTheStyleDrawsThem_data() {
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<bool>("selected");
        QTest::newRow("as shown") << 0 << false;
        QTest::newRow("a cell selected") << 0 << true;
        QTest::newRow("narrow columns") << 46 << false;
    }
    void theTablesCellsLookAsTheStyleDrawsThem() {
        QFETCH(int, columnWidth);
        QFETCH(bool, selected);
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        typeInto(detail(w, "取得日(&A)"), "2023-05-01");
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-30");  // reasons in the cells of the last row
        auto* table = w.findChild<QTableView*>();
        if (columnWidth > 0) {
            for (int c = 0; c < kScenarioCount; ++c) table->horizontalHeader()->resizeSection(c, columnWidth);
        }
        if (selected) {
            table->setFocus();
            table->setCurrentIndex(table->model()->index(int(ComparisonRow::Tax), int(Scenario::ShortTerm)));
        }
        QTRY_VERIFY(table->isVisible());
        const QImage ours = table->viewport()->grab().toImage();
        QAbstractItemDelegate* delegate = table->itemDelegate();
        QStyledItemDelegate plain;
        table->setItemDelegate(&plain);
        const QImage styled = table->viewport()->grab().toImage();
        table->setItemDelegate(delegate);
        QCOMPARE(ours, styled);
    }

    // An entry that makes the table taller and gives it another best regime paints the table
    // once: the view's own timers repainted it again after the change's paint.
    void aChangePaintsTheTableOnce() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeInto(detail(w, "譲渡日(&S)"), "2026-06-30");
        auto* table = w.findChild<QTableView*>();
        w.findChild<QScrollArea*>()->ensureWidgetVisible(table, 0, 0);  // the test's screen is short
        QTest::qWait(50);
        QVERIFY(!table->visibleRegion().isEmpty());
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                count += e->type() == QEvent::Paint;
                return false;
            }
        } paints;
        const int heightBefore = table->height();
        const auto bestBefore = modelOf(w).table()->best;
        table->viewport()->installEventFilter(&paints);
        typeInto(detail(w, "取得日(&A)"), "2023-05-01");  // short-term only, the others' reasons
        QTRY_VERIFY(paints.count > 0);
        QTest::qWait(100);  // whatever the view would still paint
        QVERIFY(table->height() != heightBefore);
        QVERIFY(modelOf(w).table()->best != bestBefore);
        QCOMPARE(paints.count, 1);
    }

    // A message in red by palette looks as it did under the style sheet it replaces.
    void aMessageLooksAsUnderItsStyleSheet() {
        QLineEdit field;
        FieldMessage ours(&field);
        QLabel sheet;
        sheet.setStyleSheet("color: #c00000");
        sheet.setWordWrap(true);
        const QString text = "YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）";
        ours.setMessage(text);
        sheet.setText(text);
        for (QLabel* l : {static_cast<QLabel*>(&ours), &sheet}) {
            l->ensurePolished();
            l->resize(220, l->heightForWidth(220));
        }
        QCOMPARE(ours.grab().toImage(), sheet.grab().toImage());
        showInRed(ours, false);  // and back to the window's colours
        QLabel plain(text);
        plain.setWordWrap(true);
        plain.resize(ours.size());
        QCOMPARE(ours.grab().toImage(), plain.grab().toImage());
    }

    // Beside the main window where the screen has room, else off its table: under it at a
    // height that scrolls, else as little over it as can be.
    void placementBeside_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("shortest");
        QTest::addColumn<QRect>("expected");
        const QRect owner(0, 0, 614, 400);
        QTest::newRow("wide screen: right") << QRect(0, 0, 1920, 1080) << owner << QSize(750, 650) << 650 << QRect(614, 0, 750, 650);
        QTest::newRow("1280: what-if beside") << QRect(0, 0, 1280, 800) << owner << QSize(660, 560) << 560 << QRect(614, 0, 660, 560);
        QTest::newRow("1280: comparison under the table, shorter")
            << QRect(0, 0, 1280, 800) << owner << QSize(750, 700) << 350 << QRect(530, 218, 750, 574);
        QTest::newRow("owner at the right: left") << QRect(0, 0, 1920, 1080) << QRect(1300, 100, 614, 400) << QSize(600, 500) << 500
                                                  << QRect(700, 100, 600, 500);
        QTest::newRow("no room: as little over the table as can be")
            << QRect(0, 0, 640, 400) << QRect(0, 0, 614, 380) << QSize(640, 400) << 400 << QRect(0, 0, 640, 400);
    }
    void placementBeside() {
        QFETCH(QRect, screen);
        QFETCH(QRect, owner);
        QFETCH(QSize, frame);
        QFETCH(int, shortest);
        QFETCH(QRect, expected);
        const QRect table(owner.left() + 1, owner.top() + 38, 612, 180);
        QCOMPARE(quovel::placementBeside(owner, table, frame, shortest, screen), expected);
    }

    // The seller's situation: a condition, an inheritance, co-owners; each kept in the case.
    void theSellersSituationChangesTheFiguresAndIsKept() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QCheckBox* noDeduction = nullptr;
        for (QCheckBox* c : w.findChildren<QCheckBox*>()) {
            if (c->text() == "特別控除（3,000万円）を受けない(&N)") noDeduction = c;
        }
        QVERIFY(noDeduction);
        noDeduction->click();
        QCOMPARE(cell(w, ComparisonRow::SpecialDeduction, Scenario::LongTerm), QString("0"));
        QVERIFY(labelStarting(w, "特別控除なし: 特別控除を受けない"));

        auto* how = qobject_cast<QComboBox*>(input(w, "取得の方法(&W)"));
        QVERIFY(how);
        how->setFocus();
        QTest::keyClick(how, Qt::Key_Down);
        QCOMPARE(how->currentText(), QString("相続"));
        QVERIFY(input(w, "取得日（被相続人の取得日）(&A)"));
        QVERIFY(labelStarting(w, "相続で取得: 取得日と取得費は被相続人のもの"));

        QLineEdit* owners = detail(w, "共有者の持分(&P)");
        typeInto(owners, "1/2,1/3");
        QCOMPARE(messageBeside(owners), QString("持分の合計が1になりません"));
        typeInto(owners, "half");
        QCOMPARE(messageBeside(owners), QString("持分は 1/2,1/2 のように分数をカンマで区切って入力してください（4人まで）"));
        typeInto(owners, "1/2,1/2");
        QCOMPARE(messageBeside(owners), QString());
        QVERIFY(labelStarting(w, "共有者1（持分 1/2）: "));
        QVERIFY(labelStarting(w, "共有者1（持分 1/2）: ")->text().contains("共有者の合計（各自の最も有利な区分）: 税額 "));
        // Each owner: half the revenue, 35,000, less 5 % of it as the cost and half the expenses.
        QCOMPARE(cell(w, ComparisonRow::Gain, Scenario::LongTerm), QString("32,000,000"));

        QVERIFY(WindowProbe::document(window).details.noSpecialDeduction);
        QCOMPARE(WindowProbe::document(window).details.owners, (std::vector<OwnerDetails>{{.share = {1, 2}}, {.share = {1, 2}}}));
        QCOMPARE(WindowProbe::document(window).details.acquiredBy, std::optional<AcquiredBy>(AcquiredBy::Inheritance));
    }

    // Each co-owner's own entries: a row per share, empty for the case's own, a message under
    // the row for a wrong one, his figures under the table, kept in the case's details line.
    void eachOwnerHasARowOfHisOwn() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        auto owned = [&w](const QString& name) {
            for (QWidget* c : w.findChildren<QWidget*>()) {
                if (c->accessibleName() == name) return c;
            }
            return static_cast<QWidget*>(nullptr);
        };
        QLineEdit* shares = detail(w, "共有者の持分(&P)");
        auto* hisDay = qobject_cast<QLineEdit*>(owned("共有者2の取得日"));
        QVERIFY(hisDay && !hisDay->isVisible());  // no rows for a sole owner
        typeInto(shares, "0/2,1/1");
        QCOMPARE(messageBeside(shares), QString("共有者1: 持分は0より大きく1以下で入力してください"));
        typeInto(shares, "1/2,1/2");
        QVERIFY(hisDay->isVisible());
        QVERIFY(!owned("共有者3の取得日")->isVisible());

        typeInto(hisDay, "2023-02-30");
        QVERIFY(labelStarting(w, "YYYY-MM-DD の形で、実在する日付を入力してください"));
        QCOMPARE(WindowProbe::document(window).details.owners.at(1).acquired, std::optional<Date>());  // the wrong day is not taken
        typeInto(hisDay, "2023-04-01");
        QVERIFY(!labelStarting(w, "YYYY-MM-DD の形で、実在する日付を入力してください"));
        auto* year = qobject_cast<QLineEdit*>(owned("共有者1の特別控除を最後に使った年"));
        typeInto(year, "24");
        QVERIFY(labelStarting(w, "年は西暦4桁で入力してください"));
        typeInto(year, "");
        QVERIFY(!labelStarting(w, "年は西暦4桁で入力してください"));

        // His part is short-term; the first owner's, without dates, keeps the reduced rate.
        // The table is the first owner's, and says so.
        const QLabel* owners = labelStarting(w, "上の表は共有者1（持分 1/2）の数字\n共有者1（持分 1/2）: 10年超の軽減税率が最も有利");
        QVERIFY(owners);
        QVERIFY2(owners->text().contains("共有者2（持分 1/2）: 5年以下の短期譲渡が最も有利 譲渡所得 "), qPrintable(owners->text()));
        QVERIFY(owners->text().contains("共有者2の前提: "));
        QCOMPARE(modelOf(w).headerData(int(ComparisonRow::OriginalTax), Qt::Vertical, Qt::DisplayRole).toString(),
                 QString("税額（当初の税制・物件全体）"));

        auto* deduction = qobject_cast<QComboBox*>(owned("共有者2の特別控除（3,000万円）"));
        QVERIFY(deduction);
        deduction->setFocus();
        QTest::keyClick(deduction, Qt::Key_Down);
        QTest::keyClick(deduction, Qt::Key_Down);
        QCOMPARE(deduction->currentText(), QString("受けない"));
        QVERIFY(labelStarting(w, "上の表は共有者1（持分 1/2）の数字")->text().contains("5年以下の短期譲渡が最も有利 譲渡所得 "));
        const std::vector<OwnerDetails> kept{
            {.share = {1, 2}}, {.share = {1, 2}, .acquired = parseIsoDate("2023-04-01"), .noSpecialDeduction = true}};
        QCOMPARE(WindowProbe::document(window).details.owners, kept);
        QCOMPARE(QString::fromStdString(detailsLine(WindowProbe::document(window).details)),
                 QString("quovel:owners=1/2,1/2[acquired=2023-04-01+noDeduction=1]\n"));
        // His own loan balance, in whole thousands of yen.
        auto* loan = qobject_cast<QLineEdit*>(owned("共有者2の住宅ローン残高（千円）"));
        QVERIFY(loan);
        typeInto(loan, "4.5");
        QVERIFY(labelStarting(w, "千円単位の0以上の整数で入力してください"));
        typeInto(loan, "40000");
        QVERIFY(!labelStarting(w, "千円単位の0以上の整数で入力してください"));
        QCOMPARE(QString::fromStdString(detailsLine(WindowProbe::document(window).details)),
                 QString("quovel:owners=1/2,1/2[acquired=2023-04-01+noDeduction=1+loanBalance=40000]\n"));

        // Shown again from a case that holds them, as after opening it.
        CaseDocument opened = WindowProbe::document(window);
        opened.details.claimed = {{Provision::Replacement, 2026}};  // the file's, which the window does not show
        ComparisonWindow again(opened, Language::Japanese, nullptr);
        for (QWidget* c : again.findChildren<QWidget*>()) {
            if (c->accessibleName() == "共有者2の取得日") QCOMPARE(qobject_cast<QLineEdit*>(c)->text(), QString("2023-04-01"));
            if (c->accessibleName() == "共有者2の住宅ローン残高（千円）") QCOMPARE(qobject_cast<QLineEdit*>(c)->text(), QString("40000"));
            if (c->accessibleName() == "共有者2の特別控除（3,000万円）") QCOMPARE(qobject_cast<QComboBox*>(c)->currentText(), QString("受けない"));
        }
        // An edit there keeps what the window does not show.
        for (QWidget* c : again.findChildren<QWidget*>()) {
            if (c->accessibleName() == "共有者2の住宅ローン残高（千円）") typeInto(qobject_cast<QLineEdit*>(c), "30000");
        }
        QCOMPARE(opened.details.owners.at(1).loanBalance, std::optional<std::int64_t>(30000));
        QCOMPARE(opened.details.claimed, (std::vector<Claimed>{{Provision::Replacement, 2026}}));
        typeInto(shares, "");
        QVERIFY(!hisDay->isVisible());
        QVERIFY(WindowProbe::document(window).details.owners.empty());
    }

    // The entries keep their column and width when a message shows beside one or 相続 lengthens
    // a label (a long message only makes its row taller); their hints fit; a short message
    // stays on one line.
    void theEntriesStayPutAsMessagesAndLabelsChange() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<QLineEdit*> entries;
        for (QGroupBox* g : w.findChildren<QGroupBox*>()) {
            if (g->title() != "詳細（任意）" && g->title() != "売主の状況（任意）") continue;
            for (QLineEdit* e : g->findChildren<QLineEdit*>()) entries << e;
        }
        QCOMPARE(entries.size(), qsizetype(14));
        const auto places = [&] {
            QList<QPair<int, int>> at;
            for (const QLineEdit* e : entries) at << qMakePair(e->mapTo(&w, QPoint(0, 0)).x(), e->width());
            return at;
        };
        QTest::qWait(20);
        const auto before = places();
        for (const QLineEdit* e : entries) {
            const int hint = e->fontMetrics().horizontalAdvance(e->placeholderText());
            QVERIFY2(e->width() - e->textMargins().left() - e->textMargins().right() - 8 >= hint, qPrintable(e->placeholderText()));
        }
        auto* how = qobject_cast<QComboBox*>(input(w, "取得の方法(&W)"));
        how->setFocus();
        QTest::keyClick(how, Qt::Key_Down);
        QVERIFY(input(w, "取得日（被相続人の取得日）(&A)"));
        QLineEdit* shares = detail(w, "共有者の持分(&P)");
        typeInto(shares, "1/2,1/3");
        QLineEdit* building = detail(w, "建物の取得費・千円(&B)");
        typeInto(building, "12x");
        QTest::qWait(20);
        QCOMPARE(places(), before);
        typeInto(building, "");
        QTest::qWait(20);
        QCOMPARE(messageBeside(shares), QString("持分の合計が1になりません"));
        for (const FieldMessage* m : w.findChildren<FieldMessage*>()) {
            if (m->isVisible()) QVERIFY2(m->height() < 2 * m->fontMetrics().lineSpacing(), qPrintable(m->text()));
        }
        QCOMPARE(places(), before);
    }

    // 申告用の数字 by keyboard as the other analysis windows: Ctrl+C copies as it opens,
    // Escape closes it and gives the keyboard back; a close button too.
    void theReturnFiguresCopyAndCloseByKeyboard() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (b->text() == "申告用の数字(&F)") b->click();
        }
        auto* view = w.findChild<ReturnView*>();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowActive(view));
        QApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!view->tsv().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), view->tsv());
        QStringList buttons;
        for (const QPushButton* b : view->findChildren<QPushButton*>()) buttons << b->text();
        QVERIFY2(buttons.contains("閉じる(&Q)"), qPrintable(buttons.join(',')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!view->isVisible());
        QTRY_VERIFY(w.isActiveWindow());
    }

    // A co-owned case's building without its structure: the message beside the structure, not
    // in an owner's row nor naming him. Five shares: refused in place, and no owner's rows.
    void aCaseEntryIsToldBesideItAndNotInAnOwnersRow() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        typeInto(detail(w, "建物の取得費・千円(&B)"), "12000");
        QLineEdit* shares = detail(w, "共有者の持分(&P)");
        typeInto(shares, "1/2,1/2");
        const QString missing = "建物の取得費には構造も入力してください";
        QCOMPARE(messageBeside(input(w, "建物の構造(&K)")), missing);
        QStringList shown;
        for (const FieldMessage* m : w.findChildren<FieldMessage*>()) {
            if (m->isVisible()) shown << m->text();
        }
        QCOMPARE(shown, QStringList{missing});
        QVERIFY(labelStarting(w, "計算できません: " + missing));

        typeInto(shares, "1/4,1/4,1/4,1/8,1/8");
        QCOMPARE(messageBeside(shares), QString("共有者は4人までです（5人分の持分が入力されています）"));
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (c->accessibleName().startsWith("共有者1の")) QVERIFY2(!c->isVisible(), qPrintable(c->accessibleName()));
        }
        typeInto(shares, "1/2,1/2");
        QCOMPARE(messageBeside(shares), QString());
    }

    // What the figures rest on: the parts folded until asked for, the lines under the table,
    // a designated city and a loss's entries kept in the case, «70,000» refused.
    void theAnswerSaysWhatItRestsOn() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        auto* table = w.findChild<QTableView*>();
        QCheckBox* parts = nullptr;
        QCheckBox* city = nullptr;
        for (QCheckBox* c : w.findChildren<QCheckBox*>()) {
            if (c->text() == "税額の内訳を表示(&U)") parts = c;
            if (c->text() == "政令指定都市に住んでいる(&D)") city = c;
        }
        QVERIFY(parts && city);
        QVERIFY(table->isRowHidden(int(ComparisonRow::PrefectureTax)));
        QVERIFY(table->isRowHidden(int(ComparisonRow::DeferredGain)));  // no replacement price
        parts->click();
        QVERIFY(!table->isRowHidden(int(ComparisonRow::PrefectureTax)));
        QVERIFY(table->isRowHidden(int(ComparisonRow::DefenceSurtax)));  // a sale before 2027
        QCOMPARE(cell(w, ComparisonRow::PrefectureTax, Scenario::ReducedRate), QString("544,000"));
        // An undated sale is a sale on the day asked, and the answer says so first.
        QVERIFY(labelStarting(w, "譲渡日が未入力のため、本日（2026年12月1日）の譲渡としてその日の税制で計算しています\n"
                                 "取得日・入居日が未入力のため、所有期間・居住期間による判定をしていません"));
        QVERIFY(labelStarting(w, "10年超の軽減税率が最も有利: 税額 4,831,400円（取得日が未入力のため所有期間は未確認）"));

        city->click();
        QCOMPARE(cell(w, ComparisonRow::PrefectureTax, Scenario::ReducedRate), QString("272,000"));
        QCOMPARE(cell(w, ComparisonRow::CityTax, Scenario::ReducedRate), QString("1,088,000"));
        QVERIFY(WindowProbe::document(window).details.designatedCity);
        typeInto(detail(w, "売った家の住宅ローン残高・千円(&L)"), "45000");
        QCOMPARE(WindowProbe::document(window).details.loanBalance, std::optional<std::int64_t>(45000));

        // A text the original rules read as 70: refused under today's law.
        enterTexts(*script_, window, {"5000", "70,000", "0", "2500", "0"});
        QVERIFY(labelStarting(w, "計算できません: 譲渡収入「70,000」は"));
        QCOMPARE(cell(w, ComparisonRow::Tax, Scenario::ReducedRate), QString());
    }

    void ctrlCAndTheContextMenuCopyTheTable() {
        TSimulationWindow window;
        ComparisonWindow& w = openOnTheExample(window);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* table = w.findChild<QTableView*>();
        QApplication::clipboard()->clear();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, w.tableText());
        const QStringList lines = copied.split('\n');
        QCOMPARE(lines.value(0), QString("\t短期譲渡 5年以下\t長期譲渡 5年超\t軽減税率 10年超\t買換特例 10年超"));
        QVERIFY(lines.contains("税額合計\t13474200\t6907100\t4831400\t13001600"));
        QVERIFY(lines.contains("税額（当初の税制）\t21615000\t13260000\t4760000\t24960000"));

        QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(table->actions().size(), qsizetype(1));
        QCOMPARE(table->actions().value(0)->text(), QString("表をコピー(&C)"));
        QApplication::clipboard()->clear();
        table->actions().value(0)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

private:
    std::optional<QTemporaryDir> scratch_;
    std::optional<DialogScript> script_;
};

QTEST_MAIN(ComparisonWindowTests)
#include "comparison_window_tests.moc"

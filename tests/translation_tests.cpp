// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its analysis windows in the session's language, offscreen: CTest runs this
// program twice, under an English locale and under LANG=C (Japanese), and
// QUOVEL_EXPECT_LANGUAGE says which to expect. Also the guard that every text of the tables
// and of the .ts has its English translation.

#include <QAbstractButton>
#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QValueAxis>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <optional>

#include "test_day.h"
#include "analysis/comparison_model.h"
#include "analysis/comparison_window.h"
#include "analysis/export_dialog.h"
#include "analysis/report.h"
#include "app/simulation_window.h"
#include "analysis/whatif_window.h"
#include "menu_choice.h"
#include "dialog_script.h"
#include "document/recovery_file.h"
#include "example_case.h"
#include "pdf_fonts.h"
#include "platform/message_box.h"
#include "platform/table_texts.h"
#include "platform/translation.h"
#include "window_children.h"

using namespace quovel;
using namespace quovel::testing;

Q_DECLARE_METATYPE(std::optional<quovel::Language>)
Q_DECLARE_METATYPE(quovel::Language)

namespace {

bool english() { return qEnvironmentVariable("QUOVEL_EXPECT_LANGUAGE") == u"en"; }

// A Japanese text and its English translation, as this run expects to see it.
QString expected(const char* japanese, const char* english) {
    return QString::fromUtf8(::english() ? english : japanese);
}

QStringList menuTexts(TSimulationWindow& window) {
    QStringList seen;
    for (QAction* popup : window.menuBar()->actions()) {
        if (popup->isSeparator()) continue;  // the one before help
        QStringList items;
        for (QAction* a : popup->menu()->actions()) items << (a->isSeparator() ? "-" : a->text());
        seen << popup->text() + ":" + items.join(",");
    }
    return seen;
}

// Kana, kanji and the full- and half-width forms; not the ligatures a PDF's text may hold.
bool hasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x3000 && u <= 0x30ff) || (u >= 0x4e00 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef);
    });
}

// Under English, none of the texts may hold Japanese; what does is named.
void expectNoJapanese(const QStringList& texts, const char* where) {
    if (!::english()) return;
    for (const QString& t : texts) QVERIFY2(!hasJapanese(t), qPrintable(QString("%1: %2").arg(where, t)));
}

// What a window shows in words: its title, labels, buttons, group titles, choices and
// placeholders, list items, and a table's headings and cells.
QStringList shownTexts(QWidget& window) {
    QStringList seen{window.windowTitle()};
    for (QLabel* l : window.findChildren<QLabel*>()) seen << l->text();
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) seen << b->text();
    for (QGroupBox* g : window.findChildren<QGroupBox*>()) seen << g->title();
    for (QComboBox* c : window.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) seen << c->itemText(i);
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) seen << e->placeholderText();
    for (QListWidget* l : window.findChildren<QListWidget*>())
        for (int i = 0; i < l->count(); ++i) seen << l->item(i)->text();
    for (QAction* a : window.findChildren<QAction*>()) seen << a->text();
    return seen;
}

QStringList modelTexts(const QAbstractItemModel& m) {
    QStringList seen;
    for (int c = 0; c < m.columnCount(); ++c) seen << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < m.rowCount(); ++r) {
        seen << m.headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        for (int c = 0; c < m.columnCount(); ++c) seen << m.data(m.index(r, c), Qt::DisplayRole).toString();
    }
    return seen;
}

QStringList chartTexts(const QChart& chart) {
    QStringList seen{chart.title()};
    for (QAbstractAxis* axis : chart.axes()) seen << axis->titleText();
    for (QLegendMarker* marker : chart.legend()->markers()) {
        if (marker->isVisible()) seen << marker->label();
    }
    return seen;
}

QWidget* buddyOf(QWidget& window, const QString& label) {
    for (QLabel* l : window.findChildren<QLabel*>()) {
        if (l->text() == label) return l->buddy();
    }
    return nullptr;
}

QString leaveRecoveryFile(const QString& name, const QByteArray& bytes) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/recovery";
    QDir().mkpath(dir);
    QFile f(dir + "/" + name);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return f.fileName();
}

void clearRecovery() { QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively(); }

}  // namespace

class TranslationTests : public QObject {
    Q_OBJECT

    std::optional<DialogScript> script_;
    std::optional<OwnDataDirectory> dataDir_;

private slots:
    void initTestCase() {
        testing::pinTestDay();
        // The windows' recovery files stay out of the user's folder, each run in a folder of its own.
        dataDir_.emplace();
        QCoreApplication::setApplicationName(QStringLiteral("translation_tests.") + (english() ? "en" : "ja"));
        clearRecovery();
        QCOMPARE(sessionLanguage(), english() ? Language::English : Language::Japanese);
        QVERIFY(installTranslation(*QCoreApplication::instance(), sessionLanguage()));
    }
    void init() { script_.emplace(); }
    void cleanup() {
        QVERIFY2(!script_->hung(), "a dialog stayed open");
        script_.reset();
    }

    void choosesTheLanguage_data() {
        QTest::addColumn<std::optional<Language>>("option");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<Language>("chosen");
        const auto ja = Language::Japanese;
        const auto en = Language::English;
        QTest::newRow("C locale") << std::optional<Language>() << QStringList{"C"} << ja;
        QTest::newRow("nothing") << std::optional<Language>() << QStringList{} << ja;
        QTest::newRow("English") << std::optional<Language>() << QStringList{"en-US", "en-Latn-US", "en"} << en;
        QTest::newRow("British") << std::optional<Language>() << QStringList{"en_GB"} << en;
        QTest::newRow("Japanese") << std::optional<Language>() << QStringList{"ja-JP", "ja"} << ja;
        QTest::newRow("German, then English") << std::optional<Language>() << QStringList{"de-DE", "de", "en"} << en;
        QTest::newRow("German alone") << std::optional<Language>() << QStringList{"de-DE", "de"} << ja;
        QTest::newRow("Japanese before English") << std::optional<Language>() << QStringList{"ja", "en"} << ja;
        QTest::newRow("--lang ja over English") << std::optional<Language>(ja) << QStringList{"en-US"} << ja;
        QTest::newRow("--lang en over C") << std::optional<Language>(en) << QStringList{"C"} << en;
    }
    void choosesTheLanguage() {
        QFETCH(std::optional<Language>, option);
        QFETCH(QStringList, uiLanguages);
        QFETCH(Language, chosen);
        QCOMPARE(chooseLanguage(option, uiLanguages), chosen);
    }

    void theOptionTakesJaOrEnOnly() {
        QCOMPARE(parseLanguage("ja"), std::optional<Language>(Language::Japanese));
        QCOMPARE(parseLanguage("en"), std::optional<Language>(Language::English));
        for (const char* bad : {"", "EN", "english", "de", "en_US"}) QCOMPARE(parseLanguage(bad), std::nullopt);
    }

    // A table text without a translation would show Japanese in the English window; a lost
    // "&" would take its mnemonic away.
    void everyTableTextHasAnEnglishTranslation() {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/quovel_en.qm")));
        const std::vector<TableText> texts = tableTexts();
        QVERIFY(texts.size() > 40);
        for (const TableText& t : texts) {
            const QString source = QString::fromStdString(t.source);
            const QString english = translator.translate(t.context.c_str(), t.source.c_str());
            const QString where = QString::fromStdString(t.context) + " / " + source;
            QVERIFY2(!english.isEmpty(), qPrintable("no English for " + where));
            QVERIFY2(!hasJapanese(english), qPrintable("Japanese left in " + where));
            QVERIFY2(english.count(u'&') == source.count(u'&'), qPrintable("mnemonic lost in " + where));
        }
    }

    // A Japanese label keys a letter after its words, "取得日(&A)"; an English one underlines a
    // letter of its own words, "&Acquired on". The other language's style is found in either.
    void oneMnemonicStylePerLanguage() {
        QFile ts(QStringLiteral(QUOVEL_TS_FILE));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QString context, source;
        const QRegularExpression japaneseStyle(QStringLiteral("\\(&[A-Za-z0-9]\\)"));
        const QRegularExpression japaneseKey(QStringLiteral("^[^&]*\\(&[A-Z0-9]\\)(\\.\\.\\.)?:?$"));
        int checked = 0;
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"name") context = xml.readElementText();
            if (xml.name() == u"source") source = xml.readElementText();
            if (xml.name() != u"translation") continue;
            const QString english = xml.readElementText();
            if (!english.contains(u'&')) continue;
            ++checked;
            const QString where = context + " / " + source + " / " + english;
            QVERIFY2(!english.contains(japaneseStyle), qPrintable("Japanese mnemonic in English: " + where));
            // The classic input dialog's "&A 総所得金額" lists its keys before the label, in
            // both languages, as the original did.
            if (context.startsWith(u"quovel::") || context == u"Menu")
                QVERIFY2(source.contains(japaneseKey), qPrintable("English mnemonic in Japanese: " + where));
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(checked > 40);
    }

    // lupdate adds a new tr() text as unfinished; this keeps it from reaching a release.
    void theTranslationFileHasNothingUnfinished() {
        QFile ts(QStringLiteral(QUOVEL_TS_FILE));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        const QByteArray xml = ts.readAll();
        QVERIFY(xml.contains("<message>"));
        QVERIFY2(!xml.contains("type=\"unfinished\""), "a text waits for its translation");
        QVERIFY2(!xml.contains("type=\"vanished\"") && !xml.contains("type=\"obsolete\""),
                 "a text was dropped by lupdate");
    }

    void theMenuAndCaption() {
        TSimulationWindow window(sessionLanguage());
        QCOMPARE(window.windowTitle(), expected("居住用譲渡税額: [無題]", "Home sale tax: [Untitled]"));
        const QStringList japanese = {
            "ﾌｧｲﾙ(&F):新規作成(&N),オープン(&O),保管(&S),新規保管(&A),-,終了(&X)", "入力(&I):前提条件(&E)",
            "確認(&D):計算結果(&W)", "ｸﾞﾗﾌ(&G):総合グラフ(&T)",
            "分析(&A):税制の比較(&C),条件を変えた試算(&W),印刷(&P),PDFに保存(&S)", "ﾍﾙﾌﾟ(&H):Quovelについて(&A)",
        };
        const QStringList english = {
            "&File:&New,&Open...,&Save,Save &As...,-,E&xit", "&Input:&Enter amounts...", "&Display:Sho&w results",
            "&Graph:&Tax graph", "&Analysis:&Compare with today's law...,&What-if...,&Print...,&Save as PDF...",
            "&Help:&About Quovel",
        };
        QCOMPARE(menuTexts(window), ::english() ? english : japanese);
    }

    // The preconditions dialog's labels, then the message box of its check.
    void theDialogAndItsMessage() {
        TSimulationWindow window(sessionLanguage());
        QStringList labels, log;
        QString caption;
        script_->whenShown<TemplateDialog>([&](TemplateDialog* dialog) {
            caption = dialog->windowTitle();
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->x() < dialog->toPixels(20, 0, 0, 0).x()) labels << label->text();
            }
            typeTexts(dialog, {"", "", "", "", ""});
            script_->takeMessage(log);
            press(dialog, kOkButton);
            press(dialog, kCancelButton);
        });
        script_->run([&] { choose(window, Command::EditPreconditions); });
        QCOMPARE(caption, expected("前提条件入力", "Enter amounts"));
        const QStringList japanese = {"&A 総所得金額", "&B 譲渡収入", "&C 取得費", "&D 譲渡費用", "&E 買換資産"};
        const QStringList english = {"&A Income", "&B Revenue", "&C Cost", "&D Expenses", "&E New home"};
        QCOMPARE(labels, ::english() ? english : japanese);
        QCOMPARE(log, QStringList{expected("入力エラー|全ての項目を入力してください", "Input error|Please fill in every field.")});
    }

    // A message with a path keeps the path as it is.
    void theOpenFailureNamesThePath() {
        TSimulationWindow window(sessionLanguage());
        QStringList log;
        const QString path = QDir::temp().filePath(QStringLiteral("quovel-none-%1 が.kjy"));
        script_->chooseFile(path);
        script_->takeMessage(log);
        script_->run([&] { choose(window, Command::OpenCase); });
        QCOMPARE(log, QStringList{expected("ﾌｧｲﾙ:ｵｰﾌﾟﾝ|", "File: Open|") + path +
                                  expected(" が\n見つかりません.", "\nwas not found.")});
    }

    // A case file whose details line cannot be read: the amounts open, one message says so.
    void theIgnoredDetailsMessage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("damaged.kjy");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n2\n3\n4\n5\nquovel:sold=2026-02-30\n");
        file.close();
        TSimulationWindow window(sessionLanguage());
        QStringList log;
        script_->chooseFile(path);
        script_->takeMessage(log);
        script_->run([&] { choose(window, Command::OpenCase); });
        QCOMPARE(log, QStringList{expected("ﾌｧｲﾙ:ｵｰﾌﾟﾝ|この事例ファイルの詳細（日付・建物）の行は読めないため無視しました。\n金額は読み込みました。",
                                           "File: Open|The details line of this case file (dates, building) could not be read "
                                           "and was ignored.\nThe amounts were read.")});
    }

    // The window paints the labels of its language.
    void thePaintedLabels() {
        TSimulationWindow window(sessionLanguage());
        window.show();
        choose(window, Command::ShowResults);
        choose(window, Command::ShowGraph);
        const CaseDocument document = WindowProbe::document(window);
        QCOMPARE(clientAreaOf(window).image().copy(0, 0, 612, 341),
                 renderClientPicture(document, ::english() ? Language::English : Language::Japanese));
        QVERIFY(renderClientPicture(document, Language::English) != renderClientPicture(document, Language::Japanese));
    }

    // The headings, the best line, a field's message and the copied table, from the engine's
    // texts in the session's language; the window's own words through the translation.
    void theComparisonWindow() {
        TSimulationWindow window(sessionLanguage());
        QStringList summary;
        script_->enterTexts({"5000", "70000", "0", "2500", "0"}, summary);
        script_->run([&] { choose(window, Command::EditPreconditions); });
        choose(window, Command::ShowComparison);
        ComparisonWindow* w = comparisonWindowOf(window);
        QVERIFY(w != nullptr);
        const ComparisonModel& m = modelOf(*w);
        QCOMPARE(m.headerData(int(Scenario::ReducedRate), Qt::Horizontal, Qt::DisplayRole).toString(),
                 expected("軽減税率\n10年超", "Reduced rate\nover 10 years"));
        QCOMPARE(m.headerData(int(ComparisonRow::Tax), Qt::Vertical, Qt::DisplayRole).toString(),
                 expected("税額合計", "Total tax"));
        QCOMPARE(m.data(m.index(int(ComparisonRow::Applies), int(Scenario::ReducedRate)), Qt::DisplayRole).toString(),
                 expected("適用", "Applies"));
        QCOMPARE(m.data(m.index(int(ComparisonRow::Tax), int(Scenario::ReducedRate)), Qt::DisplayRole).toString(),
                 QString("4,831,400"));
        const QStringList texts = shownTexts(*w);
        QVERIFY(texts.contains(expected("10年超の軽減税率が最も有利: 税額 4,831,400円（取得日が未入力のため所有期間は未確認）",
                                        "Reduced rate (over 10 years) is the best choice: tax 4,831,400 yen (holding "
                                        "period not checked: no acquisition date)")));
        QVERIFY(texts.contains(expected("現行の税制による比較表(&T)", "Comparison &table under current law")));
        QVERIFY(w->tableText().startsWith(expected("\t短期譲渡 5年以下\t", "\tshort-term 5 years or less\t")));
        expectNoJapanese(texts + modelTexts(m) + QStringList{w->tableText()}, "comparison window");

        auto* acquired = qobject_cast<QLineEdit*>(buddyOf(*w, expected("取得日(&A)", "&Acquired on")));
        QVERIFY(acquired != nullptr);
        acquired->setFocus();
        QTest::keyClicks(acquired, "2016-13-01");
        const QStringList wrong = shownTexts(*w);
        QVERIFY(wrong.contains(expected("YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）",
                                        "Enter a real date as YYYY-MM-DD (for example 2012-04-01).")));
        QVERIFY(wrong.contains(expected("入力を直すと計算します", "The table is computed once the entries are corrected.")));
        expectNoJapanese(wrong, "comparison window with a wrong date");
    }

    // The controls, the chart's title, axes and legend, the readout and the crossings.
    void theWhatIfWindow() {
        WhatIfWindow w(texts(kExampleTexts), std::nullopt, nullptr, sessionLanguage());
        QCOMPARE(buddyOf(w, expected("金額(&F)", "&Amount")), fieldBox(w));
        QCOMPARE(buddyOf(w, expected("開始(&S)", "&Start")), fromEdit(w));
        QCOMPARE(buddyOf(w, expected("刻み(&T)", "S&tep")), stepEdit(w));
        QCOMPARE(fieldBox(w)->currentText(), expected("譲渡収入", "Transfer revenue"));
        QCOMPARE(rulesBox(w)->currentText(), expected("現行の税制", "current law"));
        QCOMPARE(message(w)->text(), expected("121点　取得日・入居日が未入力のため、所有期間・居住期間による判定をしていません",
                                               "121 points; No acquisition or moved-in date: neither the holding period "
                                               "nor the years lived were checked"));
        QChart& chart = *chartView(w)->chart();
        QCOMPARE(chart.title(), expected("譲渡収入を変えたときの譲渡税額（現行の税制）", "Tax as the transfer revenue changes (current law)"));
        QStringList axes;
        for (QAbstractAxis* axis : chart.axes()) axes << axis->titleText();
        QCOMPARE(axes, QStringList({expected("譲渡収入（千円）", "Transfer revenue (thousand yen)"),
                                    expected("譲渡税額（千円）", "Tax (thousand yen)")}));
        QStringList legend;
        for (QLegendMarker* marker : chart.legend()->markers())
            if (marker->isVisible()) legend << marker->label();
        QCOMPARE(legend, ::english() ? QStringList({"Short-term", "Long-term", "Reduced rate", "Replacement"})
                                     : QStringList({"短期譲渡", "長期譲渡", "軽減税率", "買換特例"}));
        QCOMPARE(crossingList(w)->item(0)->text(), expected("64,001 短期譲渡→買換特例", "64,001 short-term→replacement"));
        w.showReadoutAt(120000);
        QVERIFY2(readout(w)->text().startsWith(expected("譲渡収入 120,000千円:", "Transfer revenue 120,000 thousand yen:")),
                 qPrintable(readout(w)->text()));
        expectNoJapanese(shownTexts(w) + chartTexts(chart), "what-if window");
        // The chart in words, for a screen reader.
        const QStringList described = chartView(w)->accessibleDescription().split('\n');
        QCOMPARE(described.mid(0, 2),
                 QStringList({expected("税額（千円）、譲渡収入 60,000 から 180,000 まで",
                                       "Tax (thousand yen), transfer revenue from 60,000 to 180,000"),
                              expected("短期譲渡 0 から 45,970.8", "Short-term 0 to 45,970.8")}));
        expectNoJapanese(described, "what-if chart description");

        stepEdit(w)->setText("0");
        emit stepEdit(w)->editingFinished();
        QVERIFY(!w.table());
        expectNoJapanese({message(w)->text()}, "what-if message");
    }

    // The report's page, as pdftotext reads it: under English only the statutes' names, in
    // their own section, are Japanese.
    void theReportPdf() {
        QTemporaryDir dir;
        ReportCase report;
        report.fileName = "example.kjy";
        report.texts = texts(kExampleTexts);
        report.details = SaleDetails{.acquired = parseIsoDate("2016-04-01"), .sold = parseIsoDate("2026-06-30"),
                                     .buildingCost = Exact{20'000'000}, .structure = Structure::Wood};
        report.madeOn = *parseIsoDate("2026-12-20");
        report.language = sessionLanguage();
        report.answer = caseAnswer(CaseQuestion{RuleSetId::Current, report.texts, askedDetails(report)});
        const QString pdf = dir.filePath("report.pdf");
        QCOMPARE(writeReportPdf(report, pdf).value_or("ok"), QString("ok"));
        // Found under the name the session's language lists it by (FC_LANG is the test's).
        const std::vector<PdfFont> fonts = pdfFonts(pdf);
        QVERIFY(std::any_of(fonts.begin(), fonts.end(), [](const PdfFont& f) { return f.name == "BIZUDGothic-Regular"; }));
        // A heading too long for its column takes two lines, never a smaller size.
        for (const PdfTextStyle& s : pdfTextStyles(pdf)) QVERIFY2(s.points >= 7.5, qPrintable(s.family));
        const QString text = pdfPageText(pdf);
        const QStringList wanted = {
            expected("居住用財産の譲渡税額 試算書", "Tax on the sale of a home: estimate"),
            expected("作成日 2026年12月20日", "Made on 2026-12-20"),
            expected("ケース: example.kjy", "Case: example.kjy"),
            expected("最も有利な区分: 長期譲渡（税額 12,509,900円、手取額 103,490,100円）",
                     "Best regime: Long-term (tax 12,509,900 yen, net proceeds 103,490,100 yen)"),
            expected("取得日 2016年4月1日", "Acquired 2016-04-01"),
            expected("構造 木造", "Structure: wood"),
            expected("2027年1月1日以後の譲渡なら軽減税率の特例", "Sell on or after 2027-01-01 for the reduced rate"),
            expected("この試算はシミュレーションであり、税務上の助言ではありません。", "This estimate is a simulation, not tax advice."),
        };
        // Without blanks and line ends, so that a wrapped line still reads as one.
        const auto flat = [](QString t) { return t.remove(QRegularExpression("\\s+")); };
        for (const QString& w : wanted) QVERIFY2(flat(text).contains(flat(w)), qPrintable(w));
        if (::english()) {
            // The painted labels are the English ones, and nothing else is Japanese.
            QVERIFY(text.contains("Net proceeds") && text.contains("<=5 yrs"));
            const qsizetype sources = text.indexOf("Sources (Japanese statutes)");
            const qsizetype disclaimer = text.indexOf("This estimate is");
            QVERIFY(sources > 0 && disclaimer > sources);
            expectNoJapanese(text.left(sources).split('\n') + text.mid(disclaimer).split('\n'), "report");
        }
    }

    // What a screen reader hears of the client area, before and after the results.
    void theClientAreaSpeaks() {
        TSimulationWindow window(sessionLanguage());
        window.show();
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(&clientAreaOf(window));
        QVERIFY(area != nullptr);
        QCOMPARE(area->text(QAccessible::Name), expected("計算結果はありません", "No results"));
        QStringList summary;
        script_->enterTexts({"8000", "120000", "30000", "4000", "80000"}, summary);
        script_->run([&] { choose(window, Command::EditPreconditions); });
        choose(window, Command::ShowResults);
        choose(window, Command::ShowGraph);
        QAccessibleInterface* table = area->child(0);
        QCOMPARE(table->text(QAccessible::Name), expected("計算結果", "Results"));
        QCOMPARE(table->tableInterface()->columnDescription(0), expected("短期譲渡 ５年以下", "Short-term, 5 years or less"));
        QCOMPARE(table->tableInterface()->rowDescription(3), expected("譲渡税額", "Tax"));
        QCOMPARE(table->tableInterface()->cellAt(3, 0)->text(QAccessible::Description), expected("38142.5 千円", "38142.5 thousand yen"));
        QAccessibleInterface* graph = area->child(1);
        QCOMPARE(graph->text(QAccessible::Name), expected("総合グラフ", "Tax graph"));
        QCOMPARE(graph->child(1)->text(QAccessible::Name), expected("短期: 31.8 % of revenue", "Short-term: 31.8 % of revenue"));
        QStringList spoken{area->text(QAccessible::Name), table->text(QAccessible::Description)};
        for (int i = 0; i < graph->childCount(); ++i) spoken << graph->child(i)->text(QAccessible::Name);
        for (int c = 0; c < 4; ++c) spoken << table->tableInterface()->columnDescription(c);
        for (int r = 0; r < 5; ++r) spoken << table->tableInterface()->rowDescription(r);
        expectNoJapanese(spoken, "client area");
    }

    // Qt's own texts follow the program's language: the message boxes' buttons and the edit
    // fields' context menu, as the file and print dialogs do.
    void qtsOwnTextsSpeakTheLanguage() {
        QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), expected("はい(&Y)", "&Yes"));
        QCOMPARE(box.button(QMessageBox::No)->text(), expected("いいえ(&N)", "&No"));
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text().section(u'\t', 0, 0);  // without the shortcut
        QVERIFY2(items.contains(expected("すべてを選択", "Select All")), qPrintable(items.join(",")));
    }

    // The exports' file dialog: a folder's type and a file's date in the language, the date's
    // column wide enough for it (Qt writes the date in the system's locale, here C for Japanese).
    void theFileDialogsTypesAndDatesSpeakTheLanguage() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const QDateTime modified = QFileInfo(dir.filePath("sub")).lastModified();
        const QLocale language = english() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Japanese, QLocale::Japan);
        QString type, date;
        int dateWidth = 0, columnWidth = 0;
        script_->whenShown<QFileDialog>([&](QFileDialog* dialog) {
            QAbstractItemModel* files = dialog->proxyModel() ? static_cast<QAbstractItemModel*>(dialog->proxyModel())
                                                             : dialog->findChild<QFileSystemModel*>();
            auto* view = dialog->findChild<QTreeView*>("treeView");
            QModelIndex sub;
            // The folder is read in the background.
            QTRY_VERIFY_WITH_TIMEOUT((sub = files->match(view->rootIndex().isValid() ? files->index(0, 0, view->rootIndex())
                                                                                      : QModelIndex(),
                                                         Qt::DisplayRole, "sub", 1, Qt::MatchExactly)
                                               .value(0))
                                         .isValid(),
                                     5000);
            type = sub.siblingAtColumn(2).data().toString();
            date = sub.siblingAtColumn(3).data().toString();
            dateWidth = view->fontMetrics().horizontalAdvance(date);
            columnWidth = view->header()->sectionSize(3);
            dialog->reject();
        });
        script_->run([&] { chooseExportPath(nullptr, "?", dir.filePath("report.pdf"), {"PDF (*.pdf)"}); });
        QCOMPARE(type, expected("フォルダ", "Folder"));
        QCOMPARE(date, language.toString(modified, QLocale::ShortFormat));
        QVERIFY2(columnWidth > dateWidth, qPrintable(QStringLiteral("%1 <= %2").arg(columnWidth).arg(dateWidth)));
    }

    // In each analysis window every Alt key reaches one control, the close button's too.
    void theAnalysisWindowsKeysClashWithNothing() {
        TSimulationWindow window(sessionLanguage());
        choose(window, Command::ShowComparison);
        const WhatIfWindow whatIf(texts(kExampleTexts), std::nullopt, nullptr, sessionLanguage());
        for (const QWidget* w : {static_cast<const QWidget*>(comparisonWindowOf(window)),
                                 static_cast<const QWidget*>(&whatIf)}) {
            QStringList keyed;
            for (const QLabel* l : w->findChildren<QLabel*>()) {
                if (l->buddy() != nullptr) keyed << l->text();
            }
            for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) keyed << b->text();
            for (const QGroupBox* g : w->findChildren<QGroupBox*>()) keyed << g->title();
            QMap<QKeySequence, QString> owner;
            bool closeKeyed = false;
            for (const QString& text : keyed) {
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (key.isEmpty()) continue;
                QVERIFY2(!owner.contains(key), qPrintable(text + " and " + owner.value(key) + " in " + w->windowTitle()));
                owner.insert(key, text);
                closeKeyed = closeKeyed || text == expected("閉じる(&Q)", "&Close");
            }
            QVERIFY2(closeKeyed, qPrintable(w->windowTitle()));
        }
    }

    // A window manager's title bar, often bold and larger than the application's font, shows
    // the whole caption beside its icon and buttons: the box is wide enough for it.
    void aMessageBoxHasRoomForItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("summary") << QCoreApplication::translate("CaseCommands", "入力情報");
        QTest::newRow("close question") << QCoreApplication::translate("CaseCommands", "前提条件が変更されています");
    }
    void aMessageBoxHasRoomForItsCaption() {
        QFETCH(QString, caption);
        int width = 0;
        QFont title;
        script_->whenShown<QMessageBox>([&](QMessageBox* box) {
            width = box->width();
            title = box->font();
            box->button(QMessageBox::Yes)->click();
        });
        showMessageBox(nullptr, "?", caption.toStdString(), MessageStyle::YesNoQuestion);
        title.setBold(true);
        title.setPointSizeF(title.pointSizeF() * 1.2);
        const int needed = QFontMetrics(title).horizontalAdvance(caption) + 90;  // icon and three buttons
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // The message about a damaged recovery file, then the recovery question.
    void theRecoveryMessages() {
        clearRecovery();
        const QString damaged = leaveRecoveryFile("2-2.recovery", "quovel recovery 1\npath\ntext 3g\n");
        QStringList log;
        TSimulationWindow window(sessionLanguage());
        script_->takeMessage(log);
        script_->run([&] { window.offerRecovery(); });
        CaseDocument left;
        left.preconditions = texts(kExampleTexts);
        left.modified = true;
        const QString kept = leaveRecoveryFile("3-3.recovery", QByteArray::fromStdString(recoveryText(left)));
        const QString leftAt = QFileInfo(kept).lastModified().toString("yyyy-MM-dd HH:mm");
        script_->takeMessage(log, QMessageBox::No);
        script_->run([&] { window.offerRecovery(); });
        QCOMPARE(log, QStringList({expected("前提条件の復元|復元ファイルが壊れているため読み込みませんでした.\n",
                                            "Recover amounts|A recovery file is damaged and was not read:\n") +
                                       damaged + ".damaged",
                                   expected("前提条件の復元|前回保管されないまま終了した前提条件が残っています.\n事例: [無題]\n終了: %1\n"
                                            "復元しますか？\n(いいえ: 破棄します)",
                                            "Recover amounts|Amounts from a session that ended without saving were kept.\n"
                                            "Case: [Untitled]\nLeft: %1\nRecover them?\n(No: discard them)")
                                       .arg(leftAt)}));
        clearRecovery();
    }
};

QTEST_MAIN(TranslationTests)
#include "translation_tests.moc"

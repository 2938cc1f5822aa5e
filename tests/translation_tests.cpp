// The window in the session's language, offscreen: CTest runs this program twice, under an
// English locale and under LANG=C (Japanese), and QUOVEL_EXPECT_LANGUAGE says which to expect.
// Also the guard that every text of the tables and of the .ts has its English translation.

#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTranslator>
#include <QtTest>

#include <optional>

#include "app/simulation_window.h"
#include "dialog_script.h"
#include "platform/table_texts.h"
#include "platform/translation.h"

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

bool hasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

}  // namespace

class TranslationTests : public QObject {
    Q_OBJECT

    std::optional<DialogScript> script_;

private slots:
    void initTestCase() {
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
        script_->run([&] { window.commands().editPreconditions(); });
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
        script_->run([&] { window.commands().openCase(); });
        QCOMPARE(log, QStringList{expected("ﾌｧｲﾙ:ｵｰﾌﾟﾝ|", "File: Open|") + path +
                                  expected(" が\n見つかりません.", "\nwas not found.")});
    }

    // The window paints the labels of its language.
    void thePaintedLabels() {
        TSimulationWindow window(sessionLanguage());
        window.show();
        window.commands().showResults();
        window.commands().showGraph();
        CaseDocument document = window.document();
        QCOMPARE(window.clientArea().image().copy(0, 0, 612, 341),
                 renderClientPicture(document, ::english() ? Language::English : Language::Japanese));
        QVERIFY(renderClientPicture(document, Language::English) != renderClientPicture(document, Language::Japanese));
    }
};

QTEST_MAIN(TranslationTests)
#include "translation_tests.moc"

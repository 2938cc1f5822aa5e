// SPDX-License-Identifier: GPL-3.0-or-later
// The one-page report, read back as a PDF reader would: its text with pdftotext, its page with
// pdftoppm (poppler-utils).

#include <QApplication>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "test_day.h"
#include "analysis/report.h"
#include "engine/home_loan_credit.h"
#include "analysis/report_move.h"
#include "analysis/report_return.h"
#include "document/case_answer.h"
#include "engine/comparison_table.h"
#include "example_case.h"
#include "pdf_fonts.h"
#include "platform/document_font.h"
#include "platform/language_text.h"

using namespace quovel;
using namespace quovel::testing;

namespace {

Date day(const char* iso) { return parseIsoDate(iso).value_or(Date{}); }

// The report as the window hands it over: its case answered on the report's day.
ReportCase reportOf(const Texts& five, std::string name = "example.kjy", std::optional<SaleDetails> details = {}) {
    ReportCase report{std::move(name), texts(five), details, day("2026-12-20")};
    report.answer = caseAnswer(CaseQuestion{RuleSetId::Current, report.texts, askedDetails(report)});
    return report;
}

// Answered again with co-owners, a new home and their parts of the move.
void answerWith(ReportCase& report, std::vector<Owner> owners, std::optional<NewHome> home = {},
                std::vector<OwnerMove> moves = {}) {
    report.answer = caseAnswer(
        CaseQuestion{RuleSetId::Current, report.texts, askedDetails(report), std::move(owners), {}, std::move(home), std::move(moves)});
}

const SaleDetails kDetails{.acquired = day("2010-04-01"), .sold = day("2026-06-30"), .movedIn = day("2019-04-01"),
                           .buildingCost = Exact{20'000'000}, .structure = Structure::Wood};
const Texts kReducedTexts = {"0", "70000", "0", "2500", "0"};  // the published 4,831.4
const SaleDetails kHeldLong{.acquired = day("2000-01-01"), .sold = day("2026-06-30")};
// Every regime of the classic table in exponent form or seven characters.
const Texts kWidest = {"1", "1", "9999999", "9999999", "9999999"};

// Without blanks and line ends, so that a wrapped line still reads as one.
QString flat(QString text) { return text.remove(QRegularExpression("\\s+")); }

int countColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

// How far down the page the layout reaches.
double depthOf(const ReportCase& report) {
    QImage page(int(kPageWidth), int(kPageHeight), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    return paintReport(painter, reportContent(report));
}

}  // namespace

class ReportTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::pinTestDay();
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext missing: scripts/install-deps");
        QVERIFY(dir_.isValid());
    }

    void everyAmountAndFigureIsOnThePageAsText() {
        const QString pdf = dir_.filePath("example.pdf");
        const ReportCase report = reportOf(kExampleTexts);
        QCOMPARE(writeReportPdf(report, pdf).value_or("ok"), QString("ok"));
        const QString info = popplerOutput("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY2(info.contains("(A4)"), qPrintable(info));

        const QString text = pdfPageText(pdf);
        QStringList wanted = {"居住用財産の譲渡税額 試算書", "ケース: example.kjy", "作成日 2026年12月20日",
                              "8,000", "120,000", "30,000", "4,000", "80,000",
                              "この試算はシミュレーションであり、税務上の助言ではありません。"};
        const ResultGrid grid = fillResultGrid(computeScenarios(report.texts));
        for (const FieldText& cell : grid.cellText) wanted << QString::fromLatin1(textOf(cell).data(), qsizetype(textOf(cell).size()));
        const SaleResult r = std::get<SaleResult>(computeSale(RuleSetId::Current, amountsOf(report.texts), askedDetails(report)));
        for (const RegimeResult& x : r.regimes) {
            for (Yen yen : {x.gain, x.taxableGain, x.incomeTaxWithSurtax, x.residentTax, x.tax, x.netProceeds})
                wanted << QString::fromStdString(yenText(yen));
        }
        wanted << "最も有利な区分: 軽減税率（税額 7,957,600円、手取額 108,042,400円）"
               << "買換特例: 譲渡収入が1億円超";
        for (const RuleSet* set : ruleSets())
            for (const RuleEntry& e : set->entries) wanted << QString::fromUtf8(e.source.data(), qsizetype(e.source.size())).left(12);
        for (const QString& w : wanted) QVERIFY2(flat(text).contains(flat(w)), qPrintable(w));
    }

    // abc-x.jp: built 1984, wood, 110 m2 at 102,800 yen; the entries and what was estimated.
    void theBuildingsEstimateIsSaid() {
        const SaleDetails home{.acquired = day("1984-06-01"), .sold = day("2026-06-01"), .structure = Structure::Wood,
                               .buildingBuilt = 1984, .buildingArea = Exact{11'000}, .boughtUsed = true};
        QStringList lines;
        for (const ReportBlock& b : reportContent(reportOf({"0", "60000", "25000", "0", "0"}, "", home)).blocks) {
            if (const auto* t = std::get_if<ReportText>(&b)) lines << t->text;
        }
        const QString all = lines.join('\n');
        for (const char* w : {"建築年 1984年", "床面積 110㎡", "中古で購入",
                              "国税庁「建物の標準的な建築価額表」による見積り: 1984年・木造・木骨モルタル 102,800円/㎡ × 110㎡",
                              "契約書等で建物の価額が分かるときはその額が優先します"})
            QVERIFY2(all.contains(w), w);
    }

    // Co-owners: the comparison is the first owner's, each owner's best choice and the total
    // follow it; an heir's acquisition date says whose day it is.
    void coOwnersAndAnHeirAreNamed() {
        const SaleDetails shared{.acquired = day("1990-04-01"), .sold = day("2026-06-30"), .acquiredBy = AcquiredBy::Inheritance};
        ReportCase report = reportOf(kExampleTexts, "", shared);
        // The second owner bought his half himself in 2023: his part is short-term.
        SaleDetails own = shared;
        own.acquired = day("2023-04-01");
        own.acquiredBy = AcquiredBy::Purchase;
        answerWith(report, {{{1, 2}, shared}, {{1, 2}, own}});
        QStringList lines;
        for (const ReportBlock& b : reportContent(report).blocks) {
            if (const auto* t = std::get_if<ReportText>(&b)) lines << t->text;
        }
        const QString all = lines.join('\n');
        QVERIFY2(all.contains("共有者1（持分 1/2）: 10年超の軽減税率が最も有利 譲渡所得 "), qPrintable(all));
        QVERIFY2(all.contains("共有者2（持分 1/2）: 5年以下の短期譲渡が最も有利 譲渡所得 "), qPrintable(all));
        QVERIFY2(all.contains("共有者2の前提: "), qPrintable(all));
        QVERIFY(all.contains("共有者の合計（各自の最も有利な区分）: 税額 "));
        QVERIFY(all.contains("取得日（被相続人の取得日）1990年4月1日"));
        QVERIFY(all.contains("持分 1/2 の共有者の分"));
        answerWith(report, {{{1, 2}, shared}, {{1, 3}, shared}});
        lines.clear();
        for (const ReportBlock& b : reportContent(report).blocks) {
            if (const auto* t = std::get_if<ReportText>(&b)) lines << t->text;
        }
        QVERIFY(lines.join('\n').contains("持分の合計が1になりません"));
    }

    // The comparison's figures are the engine's comparison table's, the best regime's row
    // shaded; a case the rules refuse has a message and no table.
    void theComparisonIsTheEngineTable() {
        const ReportCase report = reportOf(kExampleTexts, "example.kjy", kDetails);
        const ReportContent content = reportContent(report);
        std::vector<const ReportTable*> tables;
        for (const ReportBlock& b : content.blocks)
            if (const auto* t = std::get_if<ReportTable>(&b)) tables.push_back(t);
        QCOMPARE(tables.size(), std::size_t(2));  // the amounts, the comparison
        const ReportTable& comparison = *tables[1];
        QCOMPARE(comparison.rows.size(), std::size_t(1 + kScenarioCount));
        double width = 0;
        for (const ReportTable::Column& c : comparison.columns) width += c.width;
        QCOMPARE(width, kReportContentWidth);

        const SaleResult r = std::get<SaleResult>(computeSale(RuleSetId::Current, amountsOf(report.texts), kDetails));
        const ComparisonTable t = comparisonTable(r, computeScenarios(report.texts));
        QVERIFY(t.best.has_value());
        for (int s = 0; s < kScenarioCount; ++s) {
            const auto regime = static_cast<Scenario>(s);
            const ReportTable::Row& row = comparison.rows[std::size_t(1 + s)];
            QCOMPARE(row.cells.size(), qsizetype(comparison.columns.size()));
            QCOMPARE(row.cells[6], QString::fromStdString(yenText(*t.at(ComparisonRow::Tax, regime).yen)));
            QCOMPARE(row.cells[7], QString::fromStdString(yenText(*t.at(ComparisonRow::NetProceeds, regime).yen)));
            QCOMPARE(row.shaded, t.best == regime);
            QCOMPARE(row.cells.back(), t.best == regime ? "◎" : t.applies[s] ? "○" : "×");
        }

        const ReportContent refused = reportContent(reportOf({"abc", "-999999", "", "1x", "9999999"}, "", kDetails));
        std::size_t refusedTables = 0;
        bool said = false;
        for (const ReportBlock& b : refused.blocks) {
            refusedTables += std::holds_alternative<ReportTable>(b);
            if (const auto* line = std::get_if<ReportText>(&b)) said = said || line->text.startsWith("計算できません: ");
        }
        QCOMPARE(refusedTables, std::size_t(1));
        QVERIFY(said);
    }

    // The report paints the answer it is given and computes nothing: a figure, the lines and
    // the move's error put into the answer by hand are on the page, though its texts now say
    // something else.
    void theReportPaintsTheAnswerItIsGiven() {
        ReportCase report = reportOf(kExampleTexts, "fixture.kjy", kDetails);
        report.texts = texts({"1", "2", "3", "4", "5"});
        SellerAnswer& seller = report.answer.sellers.front();
        const QString filing = QString::fromStdString(seller.filing.ja);
        seller.sale.regimes[static_cast<int>(Scenario::LongTerm)].tax = 123'456'789;
        seller.lines = {{"固定の行です", "a fixture's line"}};
        report.answer.home = NewHome{};
        report.answer.moveError = CaseError{SaleError{"newHomeMovedIn", {"固定の誤りです", "a fixture's error"}}, {}};

        QString all;
        const ReportTable* comparison = nullptr;
        const ReportContent content = reportContent(report);
        for (const ReportBlock& b : content.blocks) {
            if (const auto* t = std::get_if<ReportText>(&b)) all += t->text + '\n';
            if (const auto* t = std::get_if<ReportTable>(&b)) comparison = t;  // the last table
        }
        QVERIFY(comparison);
        QCOMPARE(comparison->rows[1 + static_cast<int>(Scenario::LongTerm)].cells[6], QString("123,456,789"));
        QVERIFY2(all.contains("固定の行です"), qPrintable(all));
        QVERIFY2(!all.contains(filing), qPrintable(filing));
        const auto move = movePage(report);
        QVERIFY(move);
        QString moveText;
        for (const ReportBlock& b : move->blocks)
            if (const auto* t = std::get_if<ReportText>(&b)) moveText += t->text;
        QVERIFY2(moveText.contains("計算できません: 固定の誤りです"), qPrintable(moveText));
    }

    // A deferral named as one, the tax in its parts, what was not checked, the return; a text
    // today's law cannot read is refused.
    void theReportSaysWhatTheFiguresRestOn() {
        const auto lines = [](const ReportContent& content) {
            QStringList out;
            for (const ReportBlock& b : content.blocks)
                if (const auto* t = std::get_if<ReportText>(&b)) out << t->text;
            return out.join('\n');
        };
        const SaleDetails lived{.acquired = day("2000-01-01"), .sold = day("2026-06-30"), .yearsLived = 20};
        const QString deferred = lines(reportContent(reportOf({"5000", "70000", "0", "2500", "70000"}, "", lived)));
        QVERIFY2(deferred.contains("買換特例で課税を繰延べ: 今回の税額 0円、繰延べた譲渡益 64,000,000円"), qPrintable(deferred));
        QVERIFY(deferred.contains("今課税される区分では10年超の軽減税率が最も有利: 税額 4,831,400円"));
        QVERIFY(deferred.contains("買換特例は課税の繰延べ: 繰延べる譲渡益 64,000,000円、買換資産が引き継ぐ取得費 6,000,000円"));
        QVERIFY(deferred.contains("確定申告が必要です（特例の適用にも必要）: 期限 2027年3月15日"));
        QVERIFY(!deferred.contains("未入力"));

        const QString undated = lines(reportContent(reportOf(kExampleTexts)));
        QVERIFY(undated.contains("（所有期間は未確認）"));
        QVERIFY(undated.contains("軽減税率の内訳（円未満切捨て）: 所得税 5,600,000円、復興特別所得税 117,600円、道府県民税 896,000円、市町村民税 1,344,000円"));
        QVERIFY(undated.contains("取得日・入居日が未入力のため、所有期間・居住期間による判定をしていません"));

        const QString refused = lines(reportContent(reportOf({"5000", "70,000", "0", "2500", "0"})));
        QVERIFY2(refused.contains("計算できません: 譲渡収入「70,000」は"), qPrintable(refused));
    }

    void thePageShowsTheBlueBandAndTheBars() {
        const QString pdf = dir_.filePath("pixels.pdf");
        QCOMPARE(writeReportPdf(reportOf(kExampleTexts), pdf).value_or("ok"), QString("ok"));
        QCOMPARE(popplerOutput("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, dir_.filePath("pixels")}), QString());
        const QImage page(dir_.filePath("pixels.png"));
        QCOMPARE(page.size(), QSize(595, 842));
        // The table band and the graph panel, some 520 x 290 points of the classic blue.
        QVERIFY(countColour(page, QColor(0, 0, 255)) > 100'000);
        const QColor bars[] = {{0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}};
        for (const QColor& bar : bars) QVERIFY2(countColour(page, bar) > 60, qPrintable(bar.name()));
    }

    void everyKindOfCaseFitsOnePage() {
        const std::pair<const char*, ReportCase> cases[] = {
            {"untitled", reportOf(kExampleTexts, "")},
            {"details", reportOf(kExampleTexts, "a-case-file-with-a-rather-long-name.kjy", kDetails)},
            {"widest figures", reportOf(kWidest, "", kDetails)},
            {"not numbers", reportOf({"abc", "-999999", "", "1x", "9999999"}, "", kDetails)},
            {"widest today", reportOf({"9999999", "9999999", "0", "0", "0"}, "", kHeldLong)},
        };
        for (const auto& [name, report] : cases) {
            const double depth = depthOf(report);
            QVERIFY2(depth <= kPageHeight - kPageMargin, qPrintable(QString("%1: %2").arg(name).arg(depth)));
            const QString pdf = dir_.filePath(QString(name) + ".pdf");
            QCOMPARE(writeReportPdf(report, pdf).value_or("ok"), QString("ok"));
            QVERIFY(popplerOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
        }
        const QString untitled = pdfPageText(dir_.filePath("untitled.pdf"));
        QVERIFY(untitled.contains("ケース: [無題]"));
        QVERIFY(!untitled.contains("日付と建物"));
        const QString details = pdfPageText(dir_.filePath("details.pdf"));
        for (const char* w : {"取得日 2010年4月1日", "譲渡日 2026年6月30日", "入居日 2019年4月1日", "建物の取得費 20,000千円",
                              "構造 木造", "居住期間 7年"})
            QVERIFY2(details.contains(w), w);
        const QString widest = pdfPageText(dir_.filePath("widest figures.pdf"));
        for (const FieldText& cell : fillResultGrid(computeScenarios(texts(kWidest))).cellText) {
            const QString c = QString::fromLatin1(textOf(cell).data(), qsizetype(textOf(cell).size()));
            QVERIFY2(widest.contains(c), qPrintable(c));
        }
        const SaleResult r = std::get<SaleResult>(
            computeSale(RuleSetId::Current, amountsOf(texts({"9999999", "9999999", "0", "0", "0"})), kHeldLong));
        const QString today = pdfPageText(dir_.filePath("widest today.pdf"));
        for (const RegimeResult& x : r.regimes) {
            for (Yen yen : {x.gain, x.incomeTaxWithSurtax, x.tax, x.netProceeds}) {
                const QString figure = QString::fromStdString(yenText(yen));
                QVERIFY2(today.contains(figure), qPrintable(figure));
            }
        }
        // Texts that are no plain number show what the computation read and what was typed.
        const QString odd = pdfPageText(dir_.filePath("not numbers.pdf"));
        QVERIFY(odd.contains("0（「abc」）"));
        QVERIFY(odd.contains("計算できません: "));
    }

    void printsThroughAPrinter() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir_.filePath("printed.pdf"));
        QCOMPARE(printReport(reportOf(kExampleTexts), printer).value_or("ok"), QString("ok"));
        QVERIFY(pdfPageText(dir_.filePath("printed.pdf")).contains("最も有利な区分: 軽減税率"));
    }

    // The second page only when asked: every figure of the return read back from it, and the
    // first page the same as without it, in text and in pixels. A regime that does not apply
    // says so in place of the figures.
    void theMovesPageWhenTheCaseHasANewHome() {
        // The engine's worked case: a gain of 8,000 thousand and a certified new home from
        // December 2025, 39,000 thousand at 0 % over 39 years.
        ReportCase report = reportOf({"0", "50000", "40000", "2000", "0"}, "move.kjy",
                                     SaleDetails{.acquired = day("2010-04-01"), .sold = day("2026-03-31"), .movedIn = day("2010-05-01")});
        const QString plainPdf = dir_.filePath("nomove.pdf");
        QCOMPARE(writeReportPdf(report, plainPdf).value_or("ok"), QString("ok"));
        QVERIFY(popplerOutput("pdfinfo", {plainPdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
        NewHome home;
        home.movedIn = day("2025-12-20");
        home.homeClass = HomeClass::Certified;
        home.loanAmount = Exact{39'000'000};
        home.loanRate = 0;
        home.loanYears = 39;
        home.repayment = Repayment::EqualPrincipal;
        home.incomeTax = {Exact{300'000}};
        answerWith(report, {}, home);
        const QString pdf = dir_.filePath("move.pdf");
        QCOMPARE(writeReportPdf(report, pdf).value_or("ok"), QString("ok"));
        QVERIFY(popplerOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));
        QCOMPARE(pdfPageText(pdf, 1), pdfPageText(plainPdf, 1));
        const QString page = flat(pdfPageText(pdf, 2));
        for (const char* text : {"住み替え", "特別控除を受けない（長期譲渡）", "1,625,200", "3,003,000", "-1,377,800", "2037年",
                                 "27,000,000", "189,000", "2023年から2028年", "措置法41条"})
            QVERIFY2(page.contains(QString::fromUtf8(text)), text);

        // Held in halves, each with his own loan (the second half of it): each owner's best
        // and the household's total, as the engine works them.
        NewHome half = home;
        half.loanAmount = Exact{19'500'000};
        answerWith(report, {{{1, 2}, *report.details}, {{1, 2}, *report.details}}, home,
                   {{{1, 2}, *report.details, home, true}, {{1, 2}, *report.details, half, true}});
        const QString shared = dir_.filePath("shared-move.pdf");
        QCOMPARE(writeReportPdf(report, shared).value_or("ok"), QString("ok"));
        const QString halves = flat(pdfPageText(shared));  // every page: the owners' come first
        for (const char* text : {"共有者1（持分1/2）の有利な扱い", "-2,190,400", "共有者2（持分1/2）の有利な扱い", "-688,900",
                                 "世帯の合計（各自の有利な扱い）:差引-2,879,300円"})
            QVERIFY2(halves.contains(QString::fromUtf8(text)), text);
    }

    void theReturnPageWhenAsked() {
        const auto pdfOf = [&](const ReportCase& report, const char* name) {
            const QString pdf = dir_.filePath(name);
            [&] { QCOMPARE(writeReportPdf(report, pdf).value_or("ok"), QString("ok")); }();
            return pdf;
        };
        const QString plain = pdfOf(reportOf(kReducedTexts), "plain.pdf");
        ReportCase asked = reportOf(kReducedTexts);
        asked.returnFigures = returnAnswer(asked.answer, std::nullopt);
        const QString withReturn = pdfOf(asked, "return.pdf");
        QVERIFY(popplerOutput("pdfinfo", {plain}).contains(QRegularExpression("Pages:\\s+1\\n")));
        QVERIFY(popplerOutput("pdfinfo", {withReturn}).contains(QRegularExpression("Pages:\\s+2\\n")));

        QCOMPARE(pdfPageText(withReturn, 1), pdfPageText(plain, 1));
        for (const PdfTextStyle& s : pdfTextStyles(withReturn))  // the notes too: nothing under 8 points
            QVERIFY2(s.points >= 8, qPrintable(QString("%1 %2").arg(s.family).arg(s.points)));
        const auto pixels = [&](const QString& pdf, const QString& name) {
            popplerOutput("pdftoppm", {"-r", "50", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, dir_.filePath(name)});
            return QImage(dir_.filePath(name + ".png"));
        };
        const QImage before = pixels(plain, "plain1"), after = pixels(withReturn, "return1");
        QVERIFY(!before.isNull());
        QVERIFY(before == after);

        const auto& figures = *asked.returnFigures;
        QVERIFY(std::holds_alternative<std::vector<ReturnFigures>>(figures));
        const ReturnFigures& f = std::get<std::vector<ReturnFigures>>(figures).front();
        QCOMPARE(f.regime, Scenario::ReducedRate);
        const QString second = flat(pdfPageText(withReturn, 2));
        int count = 0;
        for (const ReturnPart* part : {&f.statement, &f.schedule}) {
            for (const ReturnLine& l : part->lines) {
                if (!l.yen) continue;
                ++count;
                QVERIFY2(second.contains(QString::fromStdString(yenText(*l.yen))), l.key.data());
            }
        }
        QCOMPARE(count, 19);  // six on the statement, thirteen on the schedule
        for (const char* text : {"34,000,000", "4,831,400", "長期譲渡軽課分", "措法31条の3、措法35条1項", "登記事項証明書",
                                 "申告書や内訳書そのものではなく", "確定申告が必要です"})
            QVERIFY2(second.contains(text), text);

        // Held three years: the reduced rate asked for does not apply, and the page says why.
        ReportCase young = reportOf(kReducedTexts, "young.kjy", SaleDetails{.acquired = day("2023-05-01"), .sold = day("2026-06-30")});
        young.returnFigures = returnAnswer(young.answer, Scenario::ReducedRate);
        const QString refused = flat(pdfPageText(pdfOf(young, "young.pdf"), 2));
        QVERIFY2(refused.contains("軽減税率は適用できません:1月1日現在の所有期間が10年以下"), qPrintable(refused));
        QVERIFY(!refused.contains("34,000,000"));
        // The page paints the figures it is given: a reason put in their place is what it says.
        young.returnFigures = Message{"手で書いた理由", "a reason by hand"};
        const QString given = flat(pdfPageText(pdfOf(young, "given.pdf"), 2));
        QVERIFY2(given.contains("申告用の数字はありません:手で書いた理由"), qPrintable(given));

        // A home held in halves: a page for each owner, each with his own figures.
        ReportCase shared = reportOf(kReducedTexts, "shared.kjy");
        answerWith(shared, {{{1, 2}, askedDetails(shared)}, {{1, 2}, askedDetails(shared)}});
        shared.returnFigures = returnAnswer(shared.answer, std::nullopt);
        const QString sharedPdf = pdfOf(shared, "shared.pdf");
        QVERIFY(popplerOutput("pdfinfo", {sharedPdf}).contains(QRegularExpression("Pages:\\s+3\\n")));
        for (const int page : {2, 3}) {
            const QString text = flat(pdfPageText(sharedPdf, page));
            QVERIFY2(text.contains(QStringLiteral("（持分1/2）")) && text.contains("35,000,000") && text.contains("2,000,000"),
                     qPrintable(text));
        }
    }

    // Set in BIZ UDGothic, embedded, nothing under 7.5 points; the screen font only in the
    // picture of the window (whose text, at its scale, is larger than any of the page's).
    void theTextIsSetInTheDocumentFont() {
        const QString pdf = dir_.filePath("fonts.pdf");
        QCOMPARE(writeReportPdf(reportOf(kExampleTexts, "example.kjy", kDetails), pdf).value_or("ok"), QString("ok"));
        QStringList names;
        for (const PdfFont& f : pdfFonts(pdf)) {
            QVERIFY2(f.embedded, qPrintable(f.name));
            names << f.name;
        }
        names.sort();
        QCOMPARE(names, QStringList({"BIZUDGothic-Bold", "BIZUDGothic-Regular", "Unifont-JP"}));
        const std::vector<PdfTextStyle> styles = pdfTextStyles(pdf);
        QVERIFY(!styles.empty());
        for (const PdfTextStyle& s : styles) {
            QVERIFY2(s.points >= 7.5, qPrintable(QString("%1 %2").arg(s.family).arg(s.points)));
            if (s.family != "BIZUDGothic") QVERIFY2(s.family == "Unifont-JP" && s.points >= 12, qPrintable(s.family));
        }
        // Read back as drawn: no radical in place of an ideograph (⽤ for 用).
        const QString text = pdfPageText(pdf);
        QVERIFY(text.contains("居住用財産"));
        for (const QChar c : text) QVERIFY2(c.unicode() < 0x2F00 || c.unicode() > 0x2FDF, qPrintable(QString(c)));
    }

    // Lines break between words and Japanese characters, never inside a date or a figure.
    void aLineNeverBreaksInsideADateOrFigure_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("whole");
        QTest::newRow("date") << "短期譲渡: 1月1日現在の所有期間が5年超　2027年1月1日以後の譲渡なら軽減税率の特例"
                              << QStringList{"1月1日", "5年", "2027年1月1日"};
        QTest::newRow("figures") << "最も有利な区分: 軽減税率（税額 7,957,600円、手取額 108,042,400円）"
                                 << QStringList{"7,957,600円、", "108,042,400円）"};
        QTest::newRow("statute") << "措置法31条の3（平成4年～6年の譲渡） / 所得税法89条と住民税の税率の合算"
                                 << QStringList{"31条", "4年", "6年", "89条"};
        QTest::newRow("English") << "Sell on or after 2027-01-01 for the reduced rate (tax 12,509,900 yen)"
                                 << QStringList{"2027-01-01", "12,509,900", "reduced"};
    }
    void aLineNeverBreaksInsideADateOrFigure() {
        QFETCH(QString, text);
        QFETCH(QStringList, whole);
        const QFont font = documentFont(8);
        const double full = QFontMetricsF(font).horizontalAdvance(text);
        // From the widest piece that must stay whole to the whole line.
        for (double width = 70; width < full + 10; width += 1.5) {
            const QStringList lines = reportLines(text, font, width);
            QCOMPARE(flat(lines.join("")).remove(QChar(0x3000)), flat(text).remove(QChar(0x3000)));  // blanks end lines
            for (const QString& line : lines) {
                QVERIFY2(QFontMetricsF(font).horizontalAdvance(line) <= width + 0.01, qPrintable(line));
            }
            for (const QString& w : whole) {
                QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(w); }),
                         qPrintable(QString("%1 at %2: %3").arg(w).arg(width).arg(lines.join(" / "))));
            }
        }
        QCOMPARE(reportLines(text, font, full + 1), QStringList{text});
    }

    void anUnwritablePlaceIsSaid() {
        QVERIFY(QFile::link("/dev/full", dir_.filePath("full.pdf")));  // takes no byte
        for (const char* name : {"missing/report.pdf", "full.pdf"}) {
            const QString path = dir_.filePath(name);
            QCOMPARE(writeReportPdf(reportOf(kExampleTexts), path).value_or("ok"), path + " に書き込めません");
        }
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(ReportTests)
#include "report_tests.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/report.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "platform/language_text.h"
#include "analysis/export_file.h"
#include "analysis/sweep_chart.h"
#include "display/painters.h"
#include "platform/client_picture.h"
#include "platform/cp932.h"
#include "platform/qt_device_context.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

// The page's own words, translated in this context.
struct Report {
    Q_DECLARE_TR_FUNCTIONS(Report)
};
QString thousands(Yen yen) { return amountText(toThousands(yen)); }

const QColor kInk(0, 0, 0);
const QColor kHeadingInk(0, 0, 160);
const QColor kLine(150, 150, 150);
const QColor kBest(255, 245, 190);

constexpr double kContentWidth = kPageWidth - 2 * kPageMargin;
constexpr int kPdfResolution = 1200;

// Sizes are in points: the painter draws in points, so a pixel size is a point size here.
QFont font(int size, bool bold = false) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

QString reportTitle() { return Report::tr("居住用財産の譲渡税額 試算書"); }

// A cursor down the page.
class Page {
public:
    explicit Page(QPainter& painter) : p_(painter) {}

    double y = kPageMargin;

    // One line of text at x, or wrapped into width when it is longer; moves down past it.
    void text(const QString& s, int size, bool bold = false, double x = kPageMargin, double width = kContentWidth) {
        p_.setFont(font(size, bold));
        p_.setPen(kInk);
        const QRectF box(x, y, width, 1000);
        const QRectF used = p_.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, s);
        p_.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, s);
        y += used.height();
    }

    void heading(const QString& s) {
        y += 8;
        p_.setFont(font(11, true));
        p_.setPen(kHeadingInk);
        const double h = QFontMetricsF(p_.font()).height();
        p_.drawText(QRectF(kPageMargin, y, kContentWidth, h), Qt::AlignLeft | Qt::AlignVCenter, s);
        y += h + 1;
        p_.setPen(QPen(kHeadingInk, 0.6));
        p_.drawLine(QPointF(kPageMargin, y), QPointF(kPageMargin + kContentWidth, y));
        y += 4;
    }

    struct Cell {
        QString text;
        double width;
        Qt::Alignment align = Qt::AlignRight;
    };

    // A row of cells with a thin rule below, shaded when asked.
    void row(const std::vector<Cell>& cells, int size, bool bold = false, const QColor* shade = nullptr) {
        p_.setFont(font(size, bold));
        const double h = QFontMetricsF(p_.font()).height() + 3;
        double x = kPageMargin;
        if (shade) p_.fillRect(QRectF(x, y, kContentWidth, h), *shade);
        p_.setPen(kInk);
        for (const Cell& c : cells) {
            const QRectF box(x + 2, y, c.width - 4, h);
            p_.setFont(fitting(c.text, box.width(), size, bold));
            p_.drawText(box, c.align | Qt::AlignVCenter, c.text);
            x += c.width;
        }
        y += h;
        p_.setPen(QPen(kLine, 0.4));
        p_.drawLine(QPointF(kPageMargin, y), QPointF(kPageMargin + kContentWidth, y));
    }

    QPainter& painter() { return p_; }

private:
    // The row's font, smaller for a text that would not fit its cell (a longer translation).
    static QFont fitting(const QString& text, double width, int size, bool bold) {
        QFont f = font(size, bold);
        while (f.pixelSize() > kSmallestSize && QFontMetricsF(f).horizontalAdvance(text) > width)
            f.setPixelSize(f.pixelSize() - 1);
        return f;
    }
    static constexpr int kSmallestSize = 5;

    QPainter& p_;
};

// The value the computation reads, and the text as typed when it says something else.
QString amountCell(const FieldText& field) {
    const std::int32_t value = parseAmount(field);
    const QString typed = utf8(decodeCp932(textOf(field)));
    const QString shown = amountText(std::int64_t(value));
    if (typed.isEmpty()) return Report::tr("%1（空欄）").arg(shown);
    return typed == QString::number(value) ? shown : Report::tr("%1（「%2」）").arg(shown, typed);
}

void paintAmounts(Page& page, const Preconditions& texts, Language language) {
    page.heading(Report::tr("前提条件（単位：千円）"));
    std::vector<Page::Cell> names, values;
    const double w = kContentWidth / Preconditions::kFieldCount;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        names.push_back({amountName(i, language), w, Qt::AlignHCenter});
        values.push_back({amountCell(texts.field(i)), w, Qt::AlignHCenter});
    }
    page.row(names, 9);
    page.row(values, 10, true);
}

// The window's table and graph, through the painters, scaled to the page's width.
void paintClassic(Page& page, const Preconditions& texts, Language language) {
    page.heading(Report::tr("当初の税制による計算結果（単位：千円）"));
    CaseDocument document;
    document.preconditions = texts;
    document.grid = fillResultGrid(computeScenarios(texts));
    document.noResults = false;
    const double scale = kContentWidth / kClientWidth;
    QPainter& p = page.painter();
    p.save();
    p.translate(kPageMargin, page.y);
    p.scale(scale, scale);
    p.setClipRect(QRect(0, 0, kClientWidth, kClientHeight));  // a bar taller than the panel stays in the picture
    {
        QtDeviceContext dc(p);
        paintTable(dc, document, language);
        paintGraph(dc, document, language);
    }
    p.restore();
    page.y += kClientHeight * scale + 2;
    const ScenarioValues v = computeScenarios(texts);
    page.text(Report::tr("税額が最も低い区分: %1").arg(lineIn(regimeName(lowestTaxRegime(v)), language)), 9);
}

void paintDetails(Page& page, const SaleDetails& d, const SaleResult* r, Language language) {
    QStringList parts;
    if (d.acquired) parts << Report::tr("取得日 %1").arg(dateIn(*d.acquired, language));
    if (d.sold) parts << Report::tr("譲渡日 %1").arg(dateIn(*d.sold, language));
    if (d.movedIn) parts << Report::tr("入居日 %1").arg(dateIn(*d.movedIn, language));
    if (d.yearsLived) parts << Report::tr("居住年数 %1年").arg(*d.yearsLived);
    if (d.buildingCost) parts << Report::tr("建物の取得費 %1千円").arg(amountText(*d.buildingCost));
    if (d.structure) parts << Report::tr("構造 %1").arg(structureNameIn(*d.structure, language));
    if (r && r->holding)
        parts << Report::tr("所有期間（1月1日現在）%1年%2日").arg(r->holding->years).arg(r->holding->days);
    if (r && r->yearsLived) parts << Report::tr("居住期間 %1年").arg(*r->yearsLived);
    if (r && r->depreciation) parts << Report::tr("減価償却費 %1千円").arg(thousands(r->depreciation));
    if (parts.isEmpty()) return;  // no heading over nothing
    page.heading(Report::tr("日付と建物"));
    page.text(parts.join(Report::tr("　", "between the details")), 9);
}

void paintComparison(Page& page, const SaleOutcome& outcome, Language language) {
    page.heading(Report::tr("%1による比較（単位：千円）").arg(ruleSetName(RuleSetId::Law2026, language)));
    if (const auto* e = std::get_if<SaleError>(&outcome)) {
        page.text(Report::tr("計算できません: %1").arg(textIn(e->message, language)), 9);
        return;
    }
    const SaleResult& r = std::get<SaleResult>(outcome);
    const std::optional<Scenario> best = bestRegime(r);
    // Wide enough for the largest figures seven-character amounts give (9,499,999.05 in bold).
    const double w[] = {52, 70, 46, 66, 70, 62, 64, 68};
    const double last = kContentWidth - (52 + 70 + 46 + 66 + 70 + 62 + 64 + 68);
    page.row({{Report::tr("区分"), w[0], Qt::AlignLeft},
              {Report::tr("譲渡所得"), w[1]},
              {Report::tr("特別控除"), w[2]},
              {Report::tr("課税譲渡所得"), w[3]},
              {Report::tr("所得税・復興税"), w[4]},
              {Report::tr("住民税"), w[5]},
              {Report::tr("税額"), w[6]},
              {Report::tr("手取額"), w[7]},
              {Report::tr("適用"), last, Qt::AlignHCenter}},
             8, true);
    for (const RegimeResult& x : r.regimes) {
        const bool isBest = best == x.regime;
        page.row({{lineIn(regimeName(x.regime), language), w[0], Qt::AlignLeft},
                  {thousands(x.gain), w[1]},
                  {thousands(x.specialDeduction), w[2]},
                  {thousands(x.taxableGain), w[3]},
                  {thousands(x.incomeTaxWithSurtax), w[4]},
                  {thousands(x.residentTax), w[5]},
                  {thousands(x.tax), w[6]},
                  {thousands(x.netProceeds), w[7]},
                  {x.applies ? (isBest ? QStringLiteral("◎") : QStringLiteral("○")) : QStringLiteral("×"), last,
                   Qt::AlignHCenter}},
                 8, isBest, isBest ? &kBest : nullptr);
    }
    page.y += 2;
    if (best) {
        const RegimeResult& b = r.regime(*best);
        page.text(Report::tr("最も有利な区分: %1（税額 %2千円、手取額 %3千円）")
                      .arg(lineIn(regimeName(*best), language), thousands(b.tax), thousands(b.netProceeds)),
                  10, true);
    }
    QStringList why;
    for (const RegimeResult& x : r.regimes) {
        if (!x.applies) why << lineIn(regimeName(x.regime), language) + QStringLiteral(": ") + textIn(x.reasonText, language);
    }
    if (r.next) why << lineIn(r.next->hint, language);
    if (!why.isEmpty()) page.text(why.join(Report::tr("　", "between the reasons")), 8);
}

// The distinct sources of a rule set's entries, in table order.
QString sourcesOf(RuleSetId id, Language language) {
    QStringList sources;
    for (const RuleEntry& e : ruleSet(id).entries) {
        const QString s = utf8(e.source);
        if (!sources.contains(s)) sources << s;
    }
    return ruleSetName(id, language) + QStringLiteral(": ") + sources.join(QStringLiteral(" / "));
}

}  // namespace

double paintReport(QPainter& painter, const ReportCase& report) {
    Page page(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(font(9));
    painter.setPen(kInk);
    painter.drawText(QRectF(kPageMargin, page.y, kContentWidth, 20), Qt::AlignRight | Qt::AlignBottom,
                     Report::tr("作成日 %1").arg(dateIn(report.madeOn, report.language)));
    page.text(reportTitle(), 16, true);
    page.text(Report::tr("ケース: %1")
                  .arg(report.fileName.empty() ? Report::tr("[無題]") : QString::fromStdString(report.fileName)),
              10);

    paintAmounts(page, report.texts, report.language);
    paintClassic(page, report.texts, report.language);

    const SaleOutcome outcome =
        computeSale(RuleSetId::Law2026, amountsOf(report.texts), report.details.value_or(SaleDetails{}));
    const auto* result = std::get_if<SaleResult>(&outcome);
    paintComparison(page, outcome, report.language);
    if (report.details) paintDetails(page, *report.details, result, report.language);

    page.heading(Report::tr("根拠"));
    page.text(sourcesOf(RuleSetId::Original, report.language), 7);
    page.text(sourcesOf(RuleSetId::Law2026, report.language), 7);

    page.y += 6;
    page.text(Report::tr("この試算はシミュレーションであり、税務上の助言ではありません。申告の際は税務署または税理士にご確認ください。"),
              8, true);
    painter.restore();
    return page.y;
}

namespace {

// Draws the page on a device whose resolution is given, in points from its top-left corner.
bool paintOn(QPaintDevice& device, int resolution, const ReportCase& report) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.scale(resolution / 72.0, resolution / 72.0);
    paintReport(painter, report);
    return painter.end();
}

QPageLayout a4Page() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

}  // namespace

bool writeReportPdf(const ReportCase& report, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(a4Page());
    writer.setTitle(reportTitle());
    writer.setCreator(QStringLiteral("Quovel"));
    return paintOn(writer, kPdfResolution, report);
}

// Made in memory first: a writer on the file itself leaves half a PDF when the disk fills.
std::optional<QString> writeReportPdf(const ReportCase& report, const QString& path) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    if (!writeReportPdf(report, buffer)) return cannotWriteText(path);
    return exportFile(path, pdf);
}

std::optional<QString> printReport(const ReportCase& report, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(a4Page());
    if (paintOn(printer, printer.resolution(), report)) return std::nullopt;
    return cannotWriteText(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
}

Date today() {
    const QDate d = QDate::currentDate();
    return Date{std::chrono::year(d.year()), std::chrono::month(unsigned(d.month())), std::chrono::day(unsigned(d.day()))};
}

}  // namespace quovel

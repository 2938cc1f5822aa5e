#include "app/report.h"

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

#include "app/export_file.h"
#include "app/sweep_chart.h"
#include "display/painters.h"
#include "platform/client_picture.h"
#include "platform/cp932.h"
#include "platform/qt_device_context.h"

namespace quovel {

namespace {

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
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
            p_.drawText(QRectF(x + 2, y, c.width - 4, h), c.align | Qt::AlignVCenter, c.text);
            x += c.width;
        }
        y += h;
        p_.setPen(QPen(kLine, 0.4));
        p_.drawLine(QPointF(kPageMargin, y), QPointF(kPageMargin + kContentWidth, y));
    }

    QPainter& painter() { return p_; }

private:
    QPainter& p_;
};

// The value the computation reads, and the text as typed when it says something else.
QString amountCell(const FieldText& field) {
    const std::int32_t value = parseAmount(field);
    const QString typed = utf8(decodeCp932(textOf(field)));
    const QString shown = amountText(std::int64_t(value));
    if (typed.isEmpty()) return shown + QStringLiteral("（空欄）");
    return typed == QString::number(value) ? shown : shown + QStringLiteral("（「") + typed + QStringLiteral("」）");
}

void paintAmounts(Page& page, const Preconditions& texts) {
    page.heading(QStringLiteral("前提条件（単位：千円）"));
    std::vector<Page::Cell> names, values;
    const double w = kContentWidth / Preconditions::kFieldCount;
    for (int i = 0; i < Preconditions::kFieldCount; ++i) {
        names.push_back({utf8(fieldName(i)), w, Qt::AlignHCenter});
        values.push_back({amountCell(texts.field(i)), w, Qt::AlignHCenter});
    }
    page.row(names, 9);
    page.row(values, 10, true);
}

// The window's table and graph, through the painters, scaled to the page's width.
void paintClassic(Page& page, const Preconditions& texts) {
    page.heading(QStringLiteral("当初の税制による計算結果（単位：千円）"));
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
        paintTable(dc, document);
        paintGraph(dc, document);
    }
    p.restore();
    page.y += kClientHeight * scale + 2;
    const ScenarioValues v = computeScenarios(texts);
    page.text(QStringLiteral("税額が最も低い区分: ") + utf8(regimeName(lowestTaxRegime(v)).ja), 9);
}

void paintDetails(Page& page, const SaleDetails& d, const SaleResult* r) {
    page.heading(QStringLiteral("日付と建物"));
    QStringList parts;
    if (d.acquired) parts << QStringLiteral("取得日 ") + utf8(japaneseDateText(*d.acquired));
    if (d.sold) parts << QStringLiteral("譲渡日 ") + utf8(japaneseDateText(*d.sold));
    if (d.movedIn) parts << QStringLiteral("入居日 ") + utf8(japaneseDateText(*d.movedIn));
    if (d.yearsLived) parts << QStringLiteral("居住年数 %1年").arg(*d.yearsLived);
    if (d.buildingCost) parts << QStringLiteral("建物の取得費 ") + amountText(*d.buildingCost) + QStringLiteral("千円");
    if (d.structure) parts << QStringLiteral("構造 ") + utf8(structureName(*d.structure));
    if (r && r->holding)
        parts << QStringLiteral("所有期間（1月1日現在）%1年%2日").arg(r->holding->years).arg(r->holding->days);
    if (r && r->yearsLived) parts << QStringLiteral("居住期間 %1年").arg(*r->yearsLived);
    if (r && r->depreciation) parts << QStringLiteral("減価償却費 ") + thousands(r->depreciation) + QStringLiteral("千円");
    page.text(parts.join(QStringLiteral("　")), 9);
}

void paintComparison(Page& page, const SaleOutcome& outcome) {
    page.heading(utf8(ruleSet(RuleSetId::Law2026).title) + QStringLiteral("による比較（単位：千円）"));
    if (const auto* e = std::get_if<SaleError>(&outcome)) {
        page.text(QStringLiteral("計算できません: ") + utf8(e->message.ja), 9);
        return;
    }
    const SaleResult& r = std::get<SaleResult>(outcome);
    const std::optional<Scenario> best = bestRegime(r);
    // Wide enough for the largest figures seven-character amounts give (9,499,999.05 in bold).
    const double w[] = {52, 70, 46, 66, 70, 62, 64, 68};
    const double last = kContentWidth - (52 + 70 + 46 + 66 + 70 + 62 + 64 + 68);
    page.row({{QStringLiteral("区分"), w[0], Qt::AlignLeft},
              {QStringLiteral("譲渡所得"), w[1]},
              {QStringLiteral("特別控除"), w[2]},
              {QStringLiteral("課税譲渡所得"), w[3]},
              {QStringLiteral("所得税・復興税"), w[4]},
              {QStringLiteral("住民税"), w[5]},
              {QStringLiteral("税額"), w[6]},
              {QStringLiteral("手取額"), w[7]},
              {QStringLiteral("適用"), last, Qt::AlignHCenter}},
             8, true);
    for (const RegimeResult& x : r.regimes) {
        const bool isBest = best == x.regime;
        page.row({{utf8(regimeName(x.regime).ja), w[0], Qt::AlignLeft},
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
        page.text(QStringLiteral("最も有利な区分: ") + utf8(regimeName(*best).ja) + QStringLiteral("（税額 ") +
                      thousands(b.tax) + QStringLiteral("千円、手取額 ") + thousands(b.netProceeds) +
                      QStringLiteral("千円）"),
                  10, true);
    }
    QStringList why;
    for (const RegimeResult& x : r.regimes) {
        if (!x.applies) why << utf8(regimeName(x.regime).ja) + QStringLiteral(": ") + utf8(x.reasonText.ja);
    }
    if (r.next) why << utf8(r.next->hint.ja);
    if (!why.isEmpty()) page.text(why.join(QStringLiteral("　")), 8);
}

// The distinct sources of a rule set's entries, in table order.
QString sourcesOf(RuleSetId id) {
    QStringList sources;
    for (const RuleEntry& e : ruleSet(id).entries) {
        const QString s = utf8(e.source);
        if (!sources.contains(s)) sources << s;
    }
    return utf8(ruleSet(id).title) + QStringLiteral(": ") + sources.join(QStringLiteral(" / "));
}

}  // namespace

double paintReport(QPainter& painter, const ReportCase& report) {
    Page page(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(font(9));
    painter.setPen(kInk);
    painter.drawText(QRectF(kPageMargin, page.y, kContentWidth, 20), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("作成日 ") + utf8(japaneseDateText(report.madeOn)));
    page.text(QStringLiteral("居住用財産の譲渡税額 試算書"), 16, true);
    page.text(QStringLiteral("ケース: ") +
                  (report.fileName.empty() ? QStringLiteral("[無題]") : QString::fromStdString(report.fileName)),
              10);

    paintAmounts(page, report.texts);
    paintClassic(page, report.texts);

    const SaleOutcome outcome =
        computeSale(RuleSetId::Law2026, amountsOf(report.texts), report.details.value_or(SaleDetails{}));
    const auto* result = std::get_if<SaleResult>(&outcome);
    paintComparison(page, outcome);
    if (report.details) paintDetails(page, *report.details, result);

    page.heading(QStringLiteral("根拠"));
    page.text(sourcesOf(RuleSetId::Original), 7);
    page.text(sourcesOf(RuleSetId::Law2026), 7);

    page.y += 6;
    page.text(QStringLiteral("この試算はシミュレーションであり、税務上の助言ではありません。申告の際は税務署または税理士にご確認ください。"),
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
    writer.setTitle(QStringLiteral("居住用財産の譲渡税額 試算書"));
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

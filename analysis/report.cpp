// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/report.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "analysis/export_file.h"
#include "analysis/report_move.h"
#include "analysis/report_return.h"
#include "display/painters.h"
#include "platform/client_picture.h"
#include "platform/document_font.h"
#include "platform/qt_device_context.h"

namespace quovel {

namespace {

const QColor kInk(0, 0, 0);
const QColor kHeadingInk(0, 0, 160);
const QColor kLine(150, 150, 150);
const QColor kBest(255, 245, 190);

constexpr double kContentWidth = kReportContentWidth;
constexpr int kPdfResolution = 1200;

QFont font(int size, bool bold = false) { return documentFont(size, bold); }

// Pieces a line may break between: a date or a figure with its unit stays whole, a Latin word
// keeps its blanks, closing marks stay with what they close, any other character stands alone.
const QRegularExpression& pieces() {
    static const QRegularExpression re(QStringLiteral(
        "(?:[-+]?[0-9][0-9,.]*(?:年(?:[0-9]+月(?:[0-9]+日)?)?|月(?:[0-9]+日)?|千円|万円|億円|円|日|点|条|項|号|か月|%)|[!-~]+|.)"
        "[、。，．）」』】：:,.)%]*[\\s\u3000]*"));
    return re;
}

}  // namespace

QStringList reportLines(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString line;
    auto it = pieces().globalMatch(text);
    while (it.hasNext()) {
        const QString piece = it.next().captured();
        if (piece.contains(u'\n')) {  // a line end of the text's own
            lines << line + piece.section(u'\n', 0, 0);
            line = piece.section(u'\n', 1);
            continue;
        }
        if (!line.isEmpty() && metrics.horizontalAdvance((line + piece).trimmed()) > width) {
            lines << line;
            line.clear();
        }
        line += piece;
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    for (QString& l : lines) {
        while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    }
    return lines;
}

namespace {

// From one line to the next: the font's own spacing is tight for lines read on paper.
double lineStep(const QFont& f) { return QFontMetricsF(f).lineSpacing() * 1.08; }

// A cursor down the page.
class Page {
public:
    explicit Page(QPainter& painter) : p_(painter) {}

    double y = kPageMargin;

    // One line of text, or wrapped into the page's width when it is longer; moves down past it.
    void text(const QString& s, int size, bool bold) {
        p_.setFont(font(size, bold));
        p_.setPen(kInk);
        y += lines(reportLines(s, p_.font(), kContentWidth), QRectF(kPageMargin, y, kContentWidth, 0), Qt::AlignLeft);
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

    // Each row of cells with a thin rule below, shaded when asked. A heading too long for its
    // cell takes two lines, in the size of its neighbours.
    void table(const ReportTable& t) {
        for (const ReportTable::Row& r : t.rows) {
            p_.setFont(font(r.size, r.bold));
            std::vector<QStringList> cells;
            qsizetype most = 1;
            for (qsizetype i = 0; i < r.cells.size() && i < qsizetype(t.columns.size()); ++i) {
                cells.push_back(reportLines(r.cells[i], p_.font(), t.columns[std::size_t(i)].width - 4));
                most = std::max(most, cells.back().size());
            }
            const double h = lineStep(p_.font()) * double(most) + 3;
            double x = kPageMargin;
            if (r.shaded) p_.fillRect(QRectF(x, y, kContentWidth, h), kBest);
            p_.setPen(kInk);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const ReportTable::Column& c = t.columns[i];
                const double own = lineStep(p_.font()) * double(cells[i].size());
                lines(cells[i], QRectF(x + 2, y + (h - own) / 2, c.width - 4, 0), c.align);
                x += c.width;
            }
            y += h;
            p_.setPen(QPen(kLine, 0.4));
            p_.drawLine(QPointF(kPageMargin, y), QPointF(kPageMargin + kContentWidth, y));
        }
    }

    // The window's table and graph, through the painters, scaled to the page's width.
    void classic(const ReportClassic& c) {
        const double scale = kContentWidth / kClientWidth;
        p_.save();
        p_.translate(kPageMargin, y);
        p_.scale(scale, scale);
        p_.setClipRect(QRect(0, 0, kClientWidth, kClientHeight));  // a bar taller than the panel stays in the picture
        {
            QtDeviceContext dc(p_);
            paintTable(dc, c.document, c.language);
            paintGraph(dc, c.document, c.language);
        }
        p_.restore();
        y += kClientHeight * scale;
    }

    void operator()(const ReportHeading& h) { heading(h.text); }
    void operator()(const ReportText& t) { text(t.text, t.size, t.bold); }
    void operator()(const ReportTable& t) { table(t); }
    void operator()(const ReportClassic& c) { classic(c); }
    void operator()(const ReportGap& g) { y += g.points; }

private:
    // Draws lines one under another from the top of box in the painter's font; their height.
    double lines(const QStringList& ls, const QRectF& box, Qt::Alignment align) {
        const double step = lineStep(p_.font());
        double at = box.top();
        for (const QString& l : ls) {
            p_.drawText(QRectF(box.left(), at, box.width(), step), (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, l);
            at += step;
        }
        return at - box.top();
    }

    QPainter& p_;
};

}  // namespace

double paintReport(QPainter& painter, const ReportContent& content) {
    Page page(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font(9));
    painter.setPen(kInk);
    painter.drawText(QRectF(kPageMargin, page.y, kContentWidth, 20), Qt::AlignRight | Qt::AlignBottom, content.madeOn);
    for (const ReportBlock& block : content.blocks) std::visit(page, block);
    painter.restore();
    return page.y;
}

namespace {

// Draws the pages on a device whose resolution is given, in points from their top-left corner.
bool paintOn(QPagedPaintDevice& device, int resolution, const std::vector<ReportContent>& pages) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.scale(resolution / 72.0, resolution / 72.0);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage()) return false;
        paintReport(painter, pages[i]);
    }
    return painter.end();
}

// The report's page, and the return's figures after it when asked.
std::vector<ReportContent> pagesOf(const ReportCase& report) {
    std::vector<ReportContent> pages{reportContent(report)};
    if (auto move = movePage(report)) pages.push_back(std::move(*move));
    if (report.returnFigures) {
        for (ReportContent& page : returnPages(report)) pages.push_back(std::move(page));
    }
    return pages;
}

QPageLayout a4Page() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

}  // namespace

bool writeReportPdf(const ReportCase& report, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(a4Page());
    const std::vector<ReportContent> pages = pagesOf(report);
    writer.setTitle(pages.front().title);
    writer.setCreator(QStringLiteral("Quovel"));
    return paintOn(writer, kPdfResolution, pages);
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
    if (paintOn(printer, printer.resolution(), pagesOf(report))) return std::nullopt;
    return cannotWriteText(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
}

}  // namespace quovel

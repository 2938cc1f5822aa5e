// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/report.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include "analysis/export_file.h"
#include "analysis/report_return.h"
#include "display/painters.h"
#include "platform/client_picture.h"
#include "platform/qt_device_context.h"

namespace quovel {

namespace {

const QColor kInk(0, 0, 0);
const QColor kHeadingInk(0, 0, 160);
const QColor kLine(150, 150, 150);
const QColor kBest(255, 245, 190);

constexpr double kContentWidth = kReportContentWidth;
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

    // One line of text, or wrapped into the page's width when it is longer; moves down past it.
    void text(const QString& s, int size, bool bold) {
        p_.setFont(font(size, bold));
        p_.setPen(kInk);
        const QRectF box(kPageMargin, y, kContentWidth, 1000);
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

    // Each row of cells with a thin rule below, shaded when asked.
    void table(const ReportTable& t) {
        for (const ReportTable::Row& r : t.rows) {
            p_.setFont(font(r.size, r.bold));
            const double h = QFontMetricsF(p_.font()).height() + 3;
            double x = kPageMargin;
            if (r.shaded) p_.fillRect(QRectF(x, y, kContentWidth, h), kBest);
            p_.setPen(kInk);
            for (qsizetype i = 0; i < r.cells.size() && i < qsizetype(t.columns.size()); ++i) {
                const ReportTable::Column& c = t.columns[std::size_t(i)];
                const QRectF box(x + 2, y, c.width - 4, h);
                p_.setFont(fitting(r.cells[i], box.width(), r.size, r.bold));
                p_.drawText(box, c.align | Qt::AlignVCenter, r.cells[i]);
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
    if (report.returnPage) {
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

Date today() {
    const QDate d = QDate::currentDate();
    return Date{std::chrono::year(d.year()), std::chrono::month(unsigned(d.month())), std::chrono::day(unsigned(d.day()))};
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-page report of a case: its amounts, the classic table and graph, the comparison
// under the 2026 rules with its best regime and breakdown, the details, the rule sources and
// a disclaimer. One layout for the PDF file and the printer; text stays text, the graph
// vectors.

#include <QPainter>
#include <QString>

#include <optional>
#include <string>

#include "display/labels.h"
#include "engine/sale_tax.h"

class QIODevice;
class QPrinter;

namespace quovel {

struct ReportCase {
    std::string fileName;  // the case file's name as shown (UTF-8); empty while untitled
    Preconditions texts;
    std::optional<SaleDetails> details;
    Date madeOn;  // the report's date
    // The engine's texts and the painted labels; the page's own words follow the installed
    // translation.
    Language language = Language::Japanese;
};

// A4 in points, and the margin every side keeps.
inline constexpr double kPageWidth = 595.28;
inline constexpr double kPageHeight = 841.89;
inline constexpr double kPageMargin = 36;

// Paints the page on a painter whose units are points from the page's top-left corner.
// Returns how far down the page the last line reaches, in points.
double paintReport(QPainter& painter, const ReportCase& report);

// Writes the page as a one-page PDF onto a device open for writing; false when it cannot.
bool writeReportPdf(const ReportCase& report, QIODevice& device);

// Writes the page as a one-page PDF file, whole or not at all. None on success, else the
// message to show.
std::optional<QString> writeReportPdf(const ReportCase& report, const QString& path);

// Prints the page on a printer the caller has set up (the print dialog's).
std::optional<QString> printReport(const ReportCase& report, QPrinter& printer);

// Today in the local calendar, for madeOn.
Date today();

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the report says, as a value: every line written from the case's answer before the
// page is painted (report.cpp lays the blocks out, top to bottom). A new part of the
// report is a function in report_content.cpp that appends its blocks, and one call.

#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "document/case_answer.h"
#include "document/case_document.h"
#include "engine/message.h"
#include "engine/home_loan_credit.h"
#include "engine/move.h"
#include "engine/owners.h"
#include "engine/sale_tax.h"

namespace quovel {

struct ReportCase {
    std::string fileName;  // the case file's name as shown (UTF-8); empty while untitled
    Preconditions texts;
    std::optional<SaleDetails> details;  // the case's as given, shown with the figures
    Date madeOn;  // the report's date
    // The engine's texts and the painted labels; the page's own words follow the installed
    // translation.
    Language language = Language::Japanese;
    // The case answered under today's law by whoever asks for the report (caseAnswer): the
    // report paints it and computes nothing. Its co-owners and new home give their parts.
    CaseAnswer answer{};
    // Pages after the first with the figures for the return, only when asked (returnAnswer
    // of the answer, by whoever asks): one page per owner, or one saying why there are none.
    std::optional<ReturnAnswer> returnFigures{};
};

// The case's details, or none, asked on the report's day: an undated sale is a sale on it.
SaleDetails askedDetails(const ReportCase& report);

// A heading with a rule under it.
struct ReportHeading {
    QString text;
};

// A line, wrapped to the page's width when it is longer.
struct ReportText {
    QString text;
    int size;  // in points
    bool bold = false;
};

// Rows of cells; a text too wide for its cell is set smaller.
struct ReportTable {
    struct Column {
        double width;  // in points
        Qt::Alignment align;
    };
    struct Row {
        QStringList cells;
        int size;
        bool bold = false;
        bool shaded = false;  // the best regime's row
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// The main window's table and graph of the case, scaled to the page's width.
struct ReportClassic {
    CaseDocument document;  // its results filled in
    Language language;
};

// Room before the next block.
struct ReportGap {
    double points;
};

using ReportBlock = std::variant<ReportHeading, ReportText, ReportTable, ReportClassic, ReportGap>;

struct ReportContent {
    QString title;
    QString madeOn;  // at the top right
    std::vector<ReportBlock> blocks;
};

// A4 in points, the margin every side keeps, and the width between the margins.
inline constexpr double kPageWidth = 595.28;
inline constexpr double kPageHeight = 841.89;
inline constexpr double kPageMargin = 36;
inline constexpr double kReportContentWidth = kPageWidth - 2 * kPageMargin;

// Writes the report's lines from its answer, in the report's language.
ReportContent reportContent(const ReportCase& report);

// "居住用財産の譲渡税額 試算書", also the PDF's title.
QString reportTitle();

}  // namespace quovel

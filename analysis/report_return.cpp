// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/report_return.h"

#include <QCoreApplication>

#include "engine/comparison_table.h"
#include "platform/language_text.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

struct ReportReturn {
    Q_DECLARE_TR_FUNCTIONS(ReportReturn)
};

std::string Message::*member(Language language) { return language == Language::English ? &Message::en : &Message::ja; }

// Item, figure or text, note: the figures line up at the right of their column.
constexpr double kFigureWidth = 90;
constexpr double kNoteWidth = 150;

ReportTable partTable(const ReturnPart& part, Language language) {
    const auto in = member(language);
    ReportTable t;
    t.columns = {{kReportContentWidth - kFigureWidth - kNoteWidth, Qt::AlignLeft},
                 {kFigureWidth, Qt::AlignRight},
                 {kNoteWidth, Qt::AlignLeft}};
    for (const ReturnLine& l : part.lines) {
        const QString text = utf8(l.text.*in);
        if (l.yen) {
            t.rows.push_back({{utf8(l.label.*in), utf8(yenText(*l.yen)), text}, 8});
        } else {
            // A text stands where a figure would, running into the note's room.
            t.rows.push_back({{utf8(l.label.*in), QString(), text}, 8});
        }
    }
    return t;
}

void addFigures(ReportContent& page, const ReturnFigures& f, Language language) {
    const auto in = member(language);
    const auto text = [&](const QString& s, int size, bool bold = false) { page.blocks.push_back(ReportText{s, size, bold}); };
    QString regime = ReportReturn::tr("申告する方式: %1").arg(lineIn(regimeName(f.regime), language));
    if (!(f.owner.*in).empty()) regime += QStringLiteral(" — ") + utf8(f.owner.*in);
    text(regime, 10, true);
    for (const ReturnPart* part : {&f.statement, &f.schedule}) {
        page.blocks.push_back(ReportHeading{utf8(part->title.*in)});
        page.blocks.push_back(partTable(*part, language));
        for (const Message& n : part->notes) text(QStringLiteral("※ ") + utf8(n.*in), 8);
    }
    page.blocks.push_back(ReportHeading{utf8(f.checklist.title.*in)});
    for (const ReturnLine& l : f.checklist.lines) {
        QString line = QStringLiteral("[") + utf8(l.text.*in) + QStringLiteral("] ");
        if (!l.provision.empty()) line += utf8(std::string(l.provision)) + QStringLiteral(": ");
        text(line + utf8(l.label.*in), 8);
    }
    for (const Message& n : f.checklist.notes) text(QStringLiteral("※ ") + utf8(n.*in), 8);
}

}  // namespace

std::vector<ReportContent> returnPages(const ReportCase& report) {
    const auto page = [&] {
        ReportContent p;
        p.title = reportTitle();
        p.madeOn = ReportReturn::tr("作成日 %1").arg(dateIn(report.madeOn, report.language));
        p.blocks.push_back(ReportText{ReportReturn::tr("申告用の数字（単位：円）"), 16, true});
        return p;
    };
    if (!report.returnFigures) return {};
    const ReturnAnswer& figures = *report.returnFigures;
    if (const auto* refused = std::get_if<Message>(&figures)) {
        ReportContent p = page();
        p.blocks.push_back(ReportText{ReportReturn::tr("申告用の数字はありません: %1").arg(textIn(*refused, report.language)), 10});
        return {p};
    }
    std::vector<ReportContent> pages;
    for (const ReturnFigures& f : std::get<std::vector<ReturnFigures>>(figures)) {
        ReportContent p = page();
        p.blocks.push_back(ReportText{utf8(f.notForm.*member(report.language)), 8, true});
        for (const Message& m : f.unchecked) p.blocks.push_back(ReportText{lineIn(m, report.language), 8, true});
        addFigures(p, f, report.language);
        pages.push_back(std::move(p));
    }
    return pages;
}

}  // namespace quovel

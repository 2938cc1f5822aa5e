// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/report_move.h"

#include <QCoreApplication>

#include "engine/comparison_table.h"
#include "engine/move.h"
#include "platform/language_text.h"
#include "platform/utf8_text.h"

namespace quovel {

namespace {

struct ReportMove {
    Q_DECLARE_TR_FUNCTIONS(ReportMove)
};

// The first column takes what the figures leave of the page's width.
ReportTable tableOf(const MoveTable& t, double figureWidth, Language language, std::optional<std::size_t> shaded) {
    ReportTable table;
    const double first = kReportContentWidth - figureWidth * double(t.headings.size() - 1);
    for (std::size_t c = 0; c < t.headings.size(); ++c)
        table.columns.push_back({c == 0 ? first : figureWidth, c == 0 ? Qt::AlignLeft : Qt::AlignRight});
    ReportTable::Row heading{{}, 8, true};
    for (const Message& h : t.headings) heading.cells << textIn(h, language);
    table.rows.push_back(std::move(heading));
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const bool best = shaded == r;
        ReportTable::Row row{{}, 8, best, best};
        for (const Message& cell : t.rows[r]) row.cells << textIn(cell, language);
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace

std::optional<ReportContent> movePage(const ReportCase& report) {
    if (!report.answer.home) return std::nullopt;
    ReportContent page;
    page.title = reportTitle();
    page.madeOn = ReportMove::tr("作成日 %1").arg(dateIn(report.madeOn, report.language));
    page.blocks.push_back(ReportText{ReportMove::tr("住み替え: 譲渡の特例と新居の住宅ローン控除（単位：円）"), 16, true});
    const auto say = [&](const QString& text) { page.blocks.push_back(ReportText{text, 10}); };
    const CaseAnswer& answer = report.answer;
    const CaseError* error = answer.error ? &*answer.error : answer.moveError ? &*answer.moveError : nullptr;
    if (error) {
        say(ReportMove::tr("計算できません: %1").arg(textIn(error->error.message, report.language)));
        return page;
    }
    if (answer.householdMove) {
        // Each owner's own loan and credit: his best and the household's total.
        for (const Message& m : householdMoveLines(*answer.householdMove)) say(lineIn(m, report.language));
        return page;
    }
    if (!answer.ok() || !answer.seller().move) return page;
    const MoveAnswer& a = *answer.seller().move;
    const NewHome& home = a.home;
    say(ReportMove::tr("新居: %1、%2、入居日 %3、借入限度額 %4円、控除期間 %5年")
            .arg(textIn(homeClassName(home.homeClass), report.language),
                 home.existing ? ReportMove::tr("既存住宅") : ReportMove::tr("新築"), dateIn(home.movedIn, report.language),
                 utf8(yenText(a.credit.term.limit)))
            .arg(a.credit.term.years));
    page.blocks.push_back(ReportGap{4});
    page.blocks.push_back(ReportHeading{ReportMove::tr("譲渡の扱いごとの比較")});
    if (!a.treatments.empty()) page.blocks.push_back(tableOf(treatmentTable(a), 78, report.language, a.best));
    page.blocks.push_back(ReportGap{2});
    for (const Message& m : moveLines(a)) page.blocks.push_back(ReportText{lineIn(m, report.language), 8});
    if (!a.credit.years.empty()) {
        page.blocks.push_back(ReportGap{4});
        page.blocks.push_back(ReportHeading{ReportMove::tr("住宅ローン控除の年ごとの額")});
        page.blocks.push_back(tableOf(scheduleTable(a), 84, report.language, std::nullopt));
    }
    page.blocks.push_back(ReportGap{4});
    page.blocks.push_back(ReportText{ReportMove::tr("根拠: %1").arg(utf8(a.credit.term.source)), 8});
    return page;
}

}  // namespace quovel

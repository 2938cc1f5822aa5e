// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF as a reader finds it (poppler-utils): its text with pdftotext, the embedded fonts with
// pdffonts, and the family and size of each run of text with pdftohtml.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace quovel::testing {

// What a poppler tool prints, or "<tool failed>", which no check expects.
inline QString popplerOutput(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        return QStringLiteral("<%1 failed>").arg(tool);
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text laid out as on the page: of one page (the first is 1), or of all with 0.
inline QString pdfPageText(const QString& pdf, int page = 0) {
    QStringList arguments = {"-layout"};
    if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return popplerOutput("pdftotext", arguments << pdf << "-");
}

struct PdfFont {
    QString name;
    bool embedded = false;
};

// pdffonts' table: the name in the first column, emb fifth from the right.
inline std::vector<PdfFont> pdfFonts(const QString& pdf) {
    std::vector<PdfFont> fonts;
    const QStringList lines = popplerOutput("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(' ', Qt::SkipEmptyParts);
        if (columns.size() >= 6) fonts.push_back({columns.front(), columns[columns.size() - 5] == "yes"});
    }
    return fonts;
}

struct PdfTextStyle {
    QString family;
    double points = 0;
};

// The family and size, in points, of every style text is set in.
inline std::vector<PdfTextStyle> pdfTextStyles(const QString& pdf) {
    QProcess p;
    p.start("pdftohtml", {"-xml", "-i", "-zoom", "1", "-stdout", pdf});
    p.waitForFinished(30'000);
    std::vector<PdfTextStyle> styles;
    static const QRegularExpression fontLine("<fontspec id=\"\\d+\" size=\"([0-9.]+)\" family=\"([^\"]+)\"");
    auto it = fontLine.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        styles.push_back({m.captured(2), m.captured(1).toDouble()});
    }
    return styles;
}

}  // namespace quovel::testing

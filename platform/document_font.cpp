// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/document_font.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace quovel {

namespace {

// In order of choice when the first is missing: readable on paper, but IPAex maps radicals to
// ideographs' glyphs, so copied text can hold them.
// Each by its English name and the name a Japanese session lists it under; either finds it.
QStringList findFamilies() {
    const std::pair<const char*, const char*> wanted[] = {
        {kDocumentFamily, "BIZ UDゴシック"}, {"IPAexGothic", "IPAexゴシック"}, {"Noto Sans CJK JP", "Noto Sans CJK JP"}};
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const auto& [english, japanese] : wanted) {
        if (installed.contains(QString::fromUtf8(english)) || installed.contains(QString::fromUtf8(japanese))) found << english;
    }
    if (found.isEmpty() || found.front() != kDocumentFamily)
        std::fprintf(stderr, "quovel: font %s not found (Debian package fonts-morisawa-bizud-gothic); setting the report in %s\n",
                     kDocumentFamily, found.isEmpty() ? "the default font" : found.front().toUtf8().constData());
    return found;
}

}  // namespace

QFont documentFont(int size, bool bold) {
    // Only the names are kept: a font object must not outlive the application.
    static const QStringList families = findFamilies();
    QFont font;
    if (!families.isEmpty()) font.setFamilies(families);
    font.setPixelSize(size);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    font.setKerning(false);  // figures in a column line up digit under digit
    font.setHintingPreference(QFont::PreferNoHinting);  // measured as printed, at any size
    return font;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <cstdio>

namespace quovel {

namespace {

constexpr const char* kFamily = "Unifont-JP";
constexpr int kPixelSize = 16;

QFont pixelFont(const QString& family) {
    QFont font(family);
    font.setPixelSize(kPixelSize);
    font.setStyleHint(QFont::Monospace);
    // Whole pixels only: a cell must hold exactly the colours the painters chose.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QString findFamily() {
    if (QFontInfo(pixelFont(kFamily)).family() == kFamily) return kFamily;

    QString fallback = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (QFontDatabase::isFixedPitch(family)) {
            fallback = family;
            break;
        }
    }
    std::fprintf(stderr, "quovel: font %s not found (Debian package fonts-unifont); drawing text in %s\n", kFamily,
                 fallback.toUtf8().constData());
    return fallback;
}

}  // namespace

QFont screenFont() {
    // Only the name is kept: a font object must not outlive the application.
    static const QString family = findFamily();
    return pixelFont(family);
}

}  // namespace quovel

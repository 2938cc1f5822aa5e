// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's client area as it shows after the results command and then the graph
// command: 612 x 341 pixels, the table band, row 180 in the window colour, the graph panel
// and row 340 in the window colour.

#include <QImage>

#include "document/case_document.h"
#include "engine/message.h"
#include "platform/client_image.h"

namespace quovel {

inline constexpr int kClientWidth = 612;
inline constexpr int kClientHeight = 341;

// Needs a QGuiApplication. A document without results gives the bare window colour.
QImage renderClientPicture(const CaseDocument& document, Language language = Language::Japanese);

// Draws every character the table and the graph can show once onto client, then erases it:
// the font renders a glyph slowly the first time only, and the image's pages are new, so the
// window does this before its first command and that command then paints at full speed.
void warmScreenGlyphs(ClientImage& client, Language language = Language::Japanese);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font a printed page is set in: BIZ UDGothic, an outline Japanese font made for
// documents, with a real bold and one set of digits, all of the same width. Its PDF text reads
// back as the characters drawn (a font that maps radicals to the same glyphs as the
// ideographs would give 用 back as ⽤).

#include <QFont>

namespace quovel {

// size in the painter's units: on a page painted in points, points. Needs a
// QGuiApplication. Without BIZ UDGothic another Japanese outline font, said once on stderr.
QFont documentFont(int size, bool bold = false);

// The family documentFont asks for first.
inline constexpr const char* kDocumentFamily = "BIZ UDGothic";

}  // namespace quovel

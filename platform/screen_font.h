// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font every device context draws text in: Unifont-JP at 16 pixels, whose half-width
// characters are 8 pixels wide and full-width ones 16, the grid the table's offsets count.

#include <QFont>

namespace quovel {

// Needs a QGuiApplication. Without Unifont-JP, a monospaced Japanese font, said once on stderr.
QFont screenFont();

}  // namespace quovel

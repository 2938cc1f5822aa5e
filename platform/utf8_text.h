// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 text of the Qt-free layers (the engine's messages, the tables' texts) as a QString.

#include <QString>

#include <string_view>

namespace quovel {

inline QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace quovel

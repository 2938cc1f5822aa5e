// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amount texts as the terminal gives them (UTF-8) and as a case holds them (code page 932).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/simulation.h"

namespace quovel {

// Fills out with up to five texts in field order; missing ones stay empty. A text that code
// page 932 cannot encode, or that takes more than 7 bytes there, is refused: the result is
// then a message naming the text, and out is left empty.
std::optional<std::string> textsToPreconditions(std::span<const std::string_view> utf8,
                                                Preconditions& out);

// The field's text in UTF-8, for echoing it.
std::string fieldToUtf8(const FieldText& field);

}  // namespace quovel

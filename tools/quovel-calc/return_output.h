// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc's figures for the return (--format return, return-json): the regime chosen or
// the best applicable one, under today's law only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "display/labels.h"
#include "engine/return_figures.h"

namespace quovel {

// The two forms of the return, which OutputFormat's return and return-json choose.
enum class ReturnFormat { Table, Json };

// ShortTerm|LongTerm|ReducedRate|Replacement, as the JSON names them.
inline constexpr std::string_view kRegimeNames = "ShortTerm|LongTerm|ReducedRate|Replacement";
std::optional<Scenario> parseRegime(std::string_view key);

// The text to print, ending in a line feed; or, when the regime does not apply, why not.
// The table is in the language given; JSON keeps the forms' Japanese names beside stable keys.
std::variant<std::string, Message> returnOutput(ReturnFormat format, const SaleResult& sale,
                                                std::optional<Scenario> regime, Language language);

}  // namespace quovel

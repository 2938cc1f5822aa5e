// SPDX-License-Identifier: GPL-3.0-or-later
// parseAmount on arbitrary bytes, against the C library's reading of the same digits.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "engine/simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = quovel::parseAmount(text);

    // strtoll skips the same blanks, takes one sign and saturates; it stops at a zero byte.
    const std::string cText(text.substr(0, text.find('\0')));
    const long long wide = std::strtoll(cText.c_str(), nullptr, 10);
    const long long expected = std::clamp<long long>(wide, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max());
    if (value != expected) std::abort();

    // What a field keeps of the text reads the same way the field overload does.
    quovel::FieldText field{};
    quovel::assignText(field, text);
    if (quovel::parseAmount(field) != quovel::parseAmount(quovel::textOf(field))) std::abort();
    return 0;
}

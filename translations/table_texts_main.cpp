// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tables' texts as lupdate reads them, so that updating the translation keeps
// their entries and adds new ones: one QT_TRANSLATE_NOOP line per text.

#include <cstdio>
#include <string>

#include "platform/table_texts.h"

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

}  // namespace

int main() {
    std::puts("// Generated from the program's tables; read by lupdate only.");
    for (const quovel::TableText& t : quovel::tableTexts()) {
        std::printf("QT_TRANSLATE_NOOP(%s, %s)\n", quoted(t.context).c_str(), quoted(t.source).c_str());
    }
    return 0;
}

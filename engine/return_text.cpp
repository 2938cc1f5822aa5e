// SPDX-License-Identifier: GPL-3.0-or-later
// The return's figures as text: aligned for a terminal, tab-separated for a spreadsheet.

#include <algorithm>

#include "engine/comparison_table.h"
#include "engine/return_figures.h"

namespace quovel {

namespace {

using TextOf = std::string Message::*;  // &Message::ja or &Message::en

// Terminal columns: a full-width character takes two. Our texts are ASCII or CJK.
std::size_t columns(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += length == 1 ? 1 : 2;
        i += length;
    }
    return n;
}

std::string heading(const ReturnFigures& f, TextOf language) {
    const Message title{"申告用の数字: " + regimeName(f.regime).ja + "（金額は円）",
                        "Figures for the return: " + regimeName(f.regime).en + " (amounts in yen)"};
    std::string out = title.*language;
    if (!(f.owner.*language).empty()) out += " — " + f.owner.*language;
    return out;
}

std::array<const ReturnPart*, 3> partsOf(const ReturnFigures& f) { return {&f.statement, &f.schedule, &f.checklist}; }

// What a line's third column holds: the document's attach-or-keep, a figure's note, a text.
std::string valueText(const ReturnLine& l, TextOf language, bool digitsOnly) {
    if (l.yen) return digitsOnly ? std::to_string(*l.yen) : yenText(*l.yen);
    return l.text.*language;
}

}  // namespace

std::string returnTableText(const ReturnFigures& f, TextOf language) {
    std::string out = heading(f, language) + '\n' + f.notForm.*language + '\n';
    for (const Message& m : f.unchecked) out += m.*language + '\n';
    for (const ReturnPart* p : partsOf(f)) {
        out += '\n' + p->title.*language + '\n';
        std::size_t width = 0;
        for (const ReturnLine& l : p->lines) width = std::max(width, columns(l.label.*language));
        std::size_t figureWidth = 0;
        for (const ReturnLine& l : p->lines) {
            if (l.yen) figureWidth = std::max(figureWidth, yenText(*l.yen).size());
        }
        for (const ReturnLine& l : p->lines) {
            if (l.keep) {
                out += "  [" + l.text.*language + "] ";
                if (!l.provision.empty()) out += std::string(l.provision) + ": ";
                out += l.label.*language + '\n';
                continue;
            }
            const std::string& label = l.label.*language;
            out += "  " + label + std::string(width - columns(label) + 2, ' ');
            if (l.yen) {
                const std::string figure = yenText(*l.yen);
                out += std::string(figureWidth - figure.size(), ' ') + figure;
                if (!(l.text.*language).empty()) out += "  " + l.text.*language;
            } else {
                out += l.text.*language;
            }
            out += '\n';
        }
        for (const Message& note : p->notes) out += "  ※ " + note.*language + '\n';
    }
    return out;
}

std::string returnTsv(const ReturnFigures& f, TextOf language) {
    std::string out = heading(f, language) + '\n';
    for (const ReturnPart* p : partsOf(f)) {
        for (const ReturnLine& l : p->lines) {
            out += p->shortTitle.*language + '\t' + l.label.*language + '\t' + valueText(l, language, true);
            if (l.yen && !(l.text.*language).empty()) out += '\t' + l.text.*language;
            if (l.keep && !l.provision.empty()) out += '\t' + std::string(l.provision);
            out += '\n';
        }
    }
    out += f.notForm.*language + '\n';
    for (const Message& m : f.unchecked) out += m.*language + '\n';
    return out;
}

}  // namespace quovel

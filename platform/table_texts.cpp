// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/table_texts.h"

#include <algorithm>

#include "document/captions.h"
#include "engine/simulation.h"
#include "platform/translation.h"
#include "resources/dialog_templates.h"
#include "resources/menu.h"

namespace quovel {

namespace {

bool hasNonAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Every message the input checks can give: the empty-field one, then each field's range one.
std::vector<InputError> inputErrors() {
    std::vector<InputError> errors;
    Preconditions texts;
    if (auto error = validatePreconditions(texts)) errors.push_back(*error);
    for (int bad = 0; bad < Preconditions::kFieldCount; ++bad) {
        for (int i = 0; i < Preconditions::kFieldCount; ++i) assignText(texts.field(i), i == bad ? "-1" : "0");
        if (auto error = validatePreconditions(texts)) errors.push_back(*error);
    }
    return errors;
}

}  // namespace

std::vector<TableText> tableTexts() {
    std::vector<TableText> texts;
    const auto add = [&texts](const char* context, std::string_view source) {
        if (!hasNonAscii(source)) return;
        const TableText text{context, std::string(source)};
        const auto same = [&text](const TableText& t) { return t.context == text.context && t.source == text.source; };
        if (std::none_of(texts.begin(), texts.end(), same)) texts.push_back(text);
    };
    for (const MenuPopup& popup : mainMenu()) {
        add(kMenuContext, popup.text);
        for (const MenuItem& item : popup.items) add(kMenuContext, item.text);
    }
    for (const DialogTemplate* t : {&inputDataTemplate(), &aboutTemplate(), fileTemplate(kOpenTemplate),
                                    fileTemplate(kSaveTemplate)}) {
        const std::string context(t->name);
        add(context.c_str(), t->caption);
        for (const ControlTemplate& c : t->controls)
            if (c.kind != ControlKind::Icon) add(context.c_str(), c.text);
    }
    for (const InputError& error : inputErrors()) {
        add(kValidationContext, error.text);
        add(kValidationContext, error.caption);
    }
    const CaptionWords words;
    add(kCaptionContext, words.prefix);
    add(kCaptionContext, words.untitled);
    return texts;
}

}  // namespace quovel

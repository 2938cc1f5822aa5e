// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog templates, as data: coordinates in dialog units (a quarter of the dialog font's
// average character width across, an eighth of its height down).

#include <span>
#include <string_view>

namespace quovel {

enum class ControlKind { Static, Edit, ListBox, Button, DefaultButton, Icon };

// Style bits, as far as the widgets need them.
enum ControlStyle : unsigned {
    kLeft = 0,
    kCentered = 1u << 0,
    kGroup = 1u << 1,
    kTabStop = 1u << 2,
    kBorder = 1u << 3,
    kVScroll = 1u << 4,
    kSorted = 1u << 5,
    kNotify = 1u << 6,
    kAutoHScroll = 1u << 7,
};

inline constexpr int kNoId = -1;

struct ControlTemplate {
    ControlKind kind;
    int id;
    std::string_view text;  // UTF-8; for an icon, the icon's resource name
    int x, y, w, h;
    unsigned style;
};

struct DialogTemplate {
    std::string_view caption;  // UTF-8
    int x, y, w, h;            // position relative to the owner's client area
    std::string_view fontName; // empty: the system font
    int pointSize;             // 0: the system font
    std::span<const ControlTemplate> controls;
    std::string_view name;     // the resource name; the translation context of its texts
};

// Control ids of the file dialogs and the preconditions dialog.
inline constexpr int kFileNameField = 4095;
inline constexpr int kDirectoryText = 4094;
inline constexpr int kFileList = 4093;
inline constexpr int kDirectoryList = 4092;
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr int kFirstAmountField = 101;  // 101 to 105, in Preconditions order

const DialogTemplate& inputDataTemplate();  // "INPUTDATA"
const DialogTemplate& aboutTemplate();      // "ABOUT"
inline constexpr int kOpenTemplate = 32512;
inline constexpr int kSaveTemplate = 32513;
const DialogTemplate* fileTemplate(int number);  // 32512 or 32513; null for any other

}  // namespace quovel

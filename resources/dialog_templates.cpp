// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/dialog_templates.h"

namespace quovel {

namespace {

using K = ControlKind;
constexpr unsigned kEditStyle = kBorder | kTabStop | kLeft;
constexpr unsigned kListStyle = kBorder | kVScroll | kTabStop | kSorted | kNotify;
constexpr unsigned kUnitStyle = kLeft | kGroup;

constexpr ControlTemplate kInputData[] = {
    {K::Static, kNoId, "&A 総所得金額", 12, 5, 50, 9, kLeft},
    {K::Static, kNoId, "&B 譲渡収入", 12, 20, 50, 9, kLeft},
    {K::Static, kNoId, "&C 取得費", 12, 35, 50, 9, kLeft},
    {K::Static, kNoId, "&D 譲渡費用", 12, 50, 50, 9, kLeft},
    {K::Static, kNoId, "&E 買換資産", 12, 65, 50, 9, kLeft},
    {K::Edit, 101, "", 67, 3, 35, 12, kEditStyle},
    {K::Edit, 102, "", 67, 18, 35, 12, kEditStyle},
    {K::Edit, 103, "", 67, 33, 35, 12, kEditStyle},
    {K::Edit, 104, "", 67, 48, 35, 12, kEditStyle},
    {K::Edit, 105, "", 67, 63, 35, 12, kEditStyle},
    {K::Static, kNoId, "千円", 106, 5, 17, 9, kUnitStyle},
    {K::Static, kNoId, "千円", 106, 20, 17, 9, kUnitStyle},
    {K::Static, kNoId, "千円", 106, 35, 17, 9, kUnitStyle},
    {K::Static, kNoId, "千円", 106, 50, 17, 9, kUnitStyle},
    {K::Static, kNoId, "千円", 106, 65, 17, 9, kUnitStyle},
    {K::DefaultButton, kOkButton, "&OK", 27, 86, 35, 12, kTabStop},
    {K::Button, kCancelButton, "&Cancel", 67, 86, 36, 12, kTabStop},
    {K::Static, kNoId, "取得価額", 26, 74, 34, 9, kLeft},
};

constexpr unsigned kCreditStyle = kCentered | kGroup;
constexpr ControlTemplate kAbout[] = {
    {K::Button, kOkButton, "&OK", 36, 90, 34, 14, kTabStop},
    {K::Static, kNoId, "Ostrivane Volume 4", 7, 5, 90, 10, kCreditStyle},
    {K::Icon, kNoId, "ICON_1", 43, 27, 21, 20, 0},
    {K::Static, kNoId, "Copyright (C) 2026", 7, 50, 90, 10, kCreditStyle},
    {K::Static, kNoId, "GPL-3.0-or-later", 7, 76, 90, 10, kCreditStyle},
    {K::Static, kNoId, "The Quovel team", 7, 64, 90, 10, kCreditStyle},
    {K::Static, kNoId, "Quovel ver 0.1", 7, 16, 90, 10, kCreditStyle},
};

constexpr unsigned kLabelStyle = kLeft | kGroup;
constexpr ControlTemplate kOpen[] = {
    {K::Static, kNoId, "ﾌｧｲﾙ名(&N):", 6, 8, 42, 10, kLabelStyle},
    {K::Edit, kFileNameField, "", 48, 6, 92, 12, kBorder | kTabStop | kAutoHScroll},
    {K::Static, kNoId, "ﾃﾞｨﾚｸﾄﾘ名:", 6, 20, 42, 10, kLabelStyle},
    {K::Static, kDirectoryText, "", 48, 20, 92, 10, kLabelStyle},
    {K::Static, kNoId, "ﾌｧｲﾙ一覧(&F):", 6, 32, 64, 10, kLabelStyle},
    {K::ListBox, kFileList, "", 6, 44, 64, 82, kListStyle},
    {K::Static, kNoId, "ﾃﾞｨﾚｸﾄﾘ一覧(&D):", 76, 32, 64, 10, kLabelStyle},
    {K::ListBox, kDirectoryList, "", 76, 44, 64, 82, kListStyle},
    {K::DefaultButton, kOkButton, "&OK", 146, 5, 50, 14, kTabStop},
    {K::Button, kCancelButton, "&Cancel", 146, 23, 50, 14, kTabStop},
};

constexpr ControlTemplate kSave[] = {
    {K::Static, kNoId, "ﾌｧｲﾙ名(&N):", 6, 8, 42, 10, kLabelStyle},
    {K::Edit, kFileNameField, "", 48, 6, 92, 12, kBorder | kTabStop | kAutoHScroll},
    {K::Static, kNoId, "ﾃﾞｨﾚｸﾄﾘ名:", 6, 20, 42, 10, kLabelStyle},
    {K::Static, kDirectoryText, "", 48, 20, 92, 10, kLabelStyle},
    {K::Static, kNoId, "ﾃﾞｨﾚｸﾄﾘ一覧(&D):", 6, 32, 64, 10, kLabelStyle},
    {K::ListBox, kDirectoryList, "", 6, 44, 64, 82, kListStyle},
    {K::DefaultButton, kOkButton, "&OK", 146, 5, 50, 14, kTabStop},
    {K::Button, kCancelButton, "&Cancel", 146, 23, 50, 14, kTabStop},
};

constexpr DialogTemplate kInputDataTemplate{"前提条件入力", 60, 33, 130, 101, "", 0, kInputData, "INPUTDATA"};
constexpr DialogTemplate kAboutTemplate{"Quovelについて", 120, 36, 104, 111, "Tms Rmn", 10, kAbout, "ABOUT"};
constexpr DialogTemplate kOpenDialog{"ﾌｧｲﾙ:ｵｰﾌﾟﾝ", 20, 24, 202, 130, "System", 12, kOpen, "32512"};
constexpr DialogTemplate kSaveDialog{"ﾌｧｲﾙ:新規保管", 20, 24, 202, 130, "System", 12, kSave, "32513"};

}  // namespace

const DialogTemplate& inputDataTemplate() { return kInputDataTemplate; }
const DialogTemplate& aboutTemplate() { return kAboutTemplate; }

const DialogTemplate* fileTemplate(int number) {
    if (number == kOpenTemplate) return &kOpenDialog;
    if (number == kSaveTemplate) return &kSaveDialog;
    return nullptr;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/menu.h"

namespace quovel {

namespace {

constexpr MenuItem kFileItems[] = {
    {"新規作成(&N)", Command::NewCase},
    {"オープン(&O)", Command::OpenCase},
    {"保管(&S)", Command::SaveCase},
    {"新規保管(&A)", Command::SaveCaseAs},
    {"", Command::Exit, true},
    {"終了(&X)", Command::Exit},
};
constexpr MenuItem kInputItems[] = {{"前提条件(&E)", Command::EditPreconditions}};
constexpr MenuItem kCheckItems[] = {{"計算結果(&W)", Command::ShowResults}};
constexpr MenuItem kGraphItems[] = {{"総合グラフ(&T)", Command::ShowGraph}};
constexpr MenuItem kAnalysisItems[] = {
    {"税制の比較(&C)", Command::ShowComparison},
    {"条件を変えた試算(&W)", Command::ShowWhatIf},
    {"印刷(&P)", Command::PrintReport},
    {"PDFに保存(&S)", Command::SaveReportPdf},
};
constexpr MenuItem kHelpItems[] = {{"Quovelについて(&A)", Command::ShowAbout}};

constexpr MenuPopup kMainMenu[] = {
    {"ﾌｧｲﾙ(&F)", kFileItems},
    {"入力(&I)", kInputItems},
    {"確認(&D)", kCheckItems},
    {"ｸﾞﾗﾌ(&G)", kGraphItems},
    {"分析(&A)", kAnalysisItems},
    {"ﾍﾙﾌﾟ(&H)", kHelpItems, true},
};

}  // namespace

std::span<const MenuPopup> mainMenu() { return kMainMenu; }

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options that describe the new home and its loan, for weighing the sale's relief against
// the housing-loan credit it bars: --new-home-moved-in and the rest.

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/detail_table.h"
#include "engine/home_loan_credit.h"

namespace quovel {

// The option of a detail, as its row describes it.
QCommandLineOption optionOf(const DetailRow& row);

class MoveOptions {
public:
    MoveOptions();
    std::vector<const QCommandLineOption*> options() const;

    using ValueOf = std::function<std::string(const QCommandLineOption&)>;
    // The new home, none when no option of it is given, or why the options cannot be read.
    std::variant<std::optional<NewHome>, std::string> read(const QCommandLineParser& parser, const ValueOf& valueOf) const;

private:
    QCommandLineOption movedIn_, class_, existing_, family_, floorArea_, amount_, rate_, years_, repayment_, balances_, incomeTax_;
};

}  // namespace quovel

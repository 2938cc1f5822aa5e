// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options that choose the rule set and give the sale's details that today's law takes:
// --rules, the dates, the building, the conditions of the home-sale provisions, the owner's
// share and how the home was acquired; where the seller lives (--designated-city) and what
// the loss provisions need (--replacement-loan, --loan-balance, --taxable-income).

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/quovel-calc/case_rules.h"
#include "tools/quovel-calc/move_options.h"

namespace quovel {

class RuleOptions {
public:
    RuleOptions();
    void addTo(QCommandLineParser& parser) const;

    // An option's value as the bytes the user gave.
    using ValueOf = std::function<std::string(const QCommandLineOption&)>;

    // What the options ask for, or why they cannot be read: an unknown rule set or structure,
    // a day that does not exist, an amount or number that is none, details without a dated
    // rule set.
    std::variant<CaseRules, std::string> read(const QCommandLineParser& parser, const ValueOf& valueOf) const;

private:
    struct DateOption {
        QCommandLineOption option;
        std::optional<Date> SaleDetails::*member;
    };
    struct FlagOption {
        QCommandLineOption option;
        bool SaleDetails::*member;
    };
    struct NumberOption {
        QCommandLineOption option;
        std::optional<int> SaleDetails::*member;
        int low, high;
    };

    // Every option that needs a dated rule set.
    std::vector<const QCommandLineOption*> detailOptions() const;

    QCommandLineOption rules_;
    QCommandLineOption today_;
    std::array<DateOption, 5> dates_;
    QCommandLineOption buildingCost_;
    QCommandLineOption structure_;
    QCommandLineOption buildingArea_;
    std::array<FlagOption, 4> flags_;
    std::array<NumberOption, 3> numbers_;
    QCommandLineOption share_;
    QCommandLineOption acquiredBy_;
    QCommandLineOption addition_;
    QCommandLineOption designatedCity_;
    QCommandLineOption replacementLoan_;
    struct AmountOption {
        QCommandLineOption option;
        std::optional<Exact> LossDetails::*member;
    };
    std::array<AmountOption, 2> lossAmounts_;
    MoveOptions move_;
    QCommandLineOption claimed_;  // repeatable: PROVISION:YEAR
};

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options that choose the rule set and give the sale's details that today's law takes:
// --rules, the dates, the building, the conditions of the home-sale provisions, the owner's
// share and how the home was acquired; where the seller lives (--designated-city) and what
// the loss provisions need (--replacement-loan, --loan-balance, --taxable-income).

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "document/detail_table.h"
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
    // A detail of the case's table and its option.
    struct DetailOption {
        const DetailRow* row;
        QCommandLineOption option;
    };

    // Every option that needs a dated rule set, in the order --help lists them.
    std::vector<const QCommandLineOption*> detailOptions() const;
    const DetailOption& detail(std::string_view key) const;
    // One detail's value from the command line into the engine's details, or why it cannot be read.
    std::optional<std::string> readDetail(const DetailOption& d, const QCommandLineParser& parser, const ValueOf& valueOf,
                                          SaleDetails& into) const;

    QCommandLineOption rules_;
    QCommandLineOption today_;
    std::vector<DetailOption> details_;  // the table's, but the new home's, by their place in --help
    QCommandLineOption share_;
    MoveOptions move_;
};

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/rule_options.h"

#include <charconv>

#include <QStringList>

namespace quovel {

namespace {

constexpr std::string_view kRuleSetNames = "original|2026";
constexpr std::string_view kStructureNames = "wood|mortar|rc|brick|steel4|steel3|steel";

QCommandLineOption option(const char* name, const QString& description, const char* valueName,
                          const QString& defaultValue = {}) {
    return QCommandLineOption(QString::fromLatin1(name), description, QString::fromLatin1(valueName), defaultValue);
}

std::string dashed(const QCommandLineOption& o) { return "--" + o.names().constFirst().toStdString(); }

std::string quoted(std::string_view bytes) { return "\"" + std::string(bytes) + "\""; }

// Thousands of yen as digits with an optional fraction: no sign other than a minus, no
// exponent, nothing after it. The engine refuses what is out of range or finer than a yen.
std::optional<double> amountOf(const std::string& text) {
    double value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

RuleOptions::RuleOptions()
    : rules_(option("rules",
                    QStringLiteral("The rule set: original (the default: the rules the window computes) "
                                   "or 2026 (today's law: each regime's breakdown and whether it applies)."),
                    "NAME", QStringLiteral("original"))),
      dates_{{{option("acquired",
                      QStringLiteral("With --rules 2026: the day the home was acquired (YYYY-MM-DD); the "
                                     "holding period is counted to 1 January of the year of sale."),
                      "DATE"),
               &SaleDetails::acquired},
              {option("sold", QStringLiteral("With --rules 2026: the day of the sale (YYYY-MM-DD)."), "DATE"),
               &SaleDetails::sold},
              {option("moved-in",
                      QStringLiteral("With --rules 2026: the day the seller moved in (YYYY-MM-DD), for the "
                                     "replacement provision's 10 years lived there."),
                      "DATE"),
               &SaleDetails::movedIn}}},
      buildingCost_(option("building-cost",
                           QStringLiteral("With --rules 2026: the building's part of the acquisition cost in "
                                          "thousands of yen, depreciated from --acquired to --sold."),
                           "N")),
      structure_(option("structure",
                        QStringLiteral("The building's structure, with --building-cost: %1.")
                            .arg(QString::fromLatin1(kStructureNames)),
                        "KIND")),
      designatedCity_(QStringLiteral("designated-city"),
                      QStringLiteral("With --rules 2026: the seller lives in a designated city (a city designated by "
                                     "government ordinance), whose resident tax has its own split of prefecture and "
                                     "city tax.")),
      replacementLoan_(QStringLiteral("replacement-loan"),
                       QStringLiteral("With --rules 2026: the replacement home is bought with a housing loan of 10 "
                                      "years or more, so that a loss on the sale may be set against other income.")),
      lossAmounts_{{{option("loan-balance",
                            QStringLiteral("With --rules 2026: the sold home's housing loan on the day before the "
                                           "contract, in thousands of yen; a loss up to what the revenue leaves of it "
                                           "may be set against other income."),
                            "N"),
                     &LossDetails::loanBalance},
                    {option("taxable-income",
                            QStringLiteral("With --rules 2026: this year's taxable income after deductions and "
                                           "before a loss is set against it, in thousands of yen, for the tax the "
                                           "loss saves."),
                            "N"),
                     &LossDetails::taxableIncome}}} {}

void RuleOptions::addTo(QCommandLineParser& parser) const {
    parser.addOption(rules_);
    for (const DateOption& d : dates_) parser.addOption(d.option);
    parser.addOption(buildingCost_);
    parser.addOption(structure_);
    parser.addOption(designatedCity_);
    parser.addOption(replacementLoan_);
    for (const AmountOption& a : lossAmounts_) parser.addOption(a.option);
}

std::variant<CaseRules, std::string> RuleOptions::read(const QCommandLineParser& parser, const ValueOf& valueOf) const {
    CaseRules out;
    const std::string name = valueOf(rules_);
    const auto id = parseRuleSetId(name);
    if (!id) return "unknown rule set " + quoted(name) + "; use " + std::string(kRuleSetNames);
    out.id = *id;

    if (out.id == RuleSetId::Original) {
        const QCommandLineOption* details[] = {&dates_[0].option,       &dates_[1].option, &dates_[2].option,
                                               &buildingCost_,          &structure_,       &designatedCity_,
                                               &replacementLoan_,       &lossAmounts_[0].option,
                                               &lossAmounts_[1].option};
        for (const QCommandLineOption* o : details) {
            if (parser.isSet(*o)) return dashed(*o) + " needs --rules 2026";
        }
        return out;
    }

    for (const DateOption& d : dates_) {
        if (!parser.isSet(d.option)) continue;
        const std::string text = valueOf(d.option);
        const auto date = parseIsoDate(text);
        if (!date) return dashed(d.option) + ' ' + quoted(text) + " is not a real day written YYYY-MM-DD";
        out.details.*d.member = *date;
    }
    if (parser.isSet(buildingCost_)) {
        const std::string text = valueOf(buildingCost_);
        const auto amount = amountOf(text);
        if (!amount) return dashed(buildingCost_) + ' ' + quoted(text) + " is not an amount in thousands of yen";
        out.details.buildingCost = *amount;
    }
    if (parser.isSet(structure_)) {
        const std::string text = valueOf(structure_);
        const auto structure = parseStructure(text);
        if (!structure) return "unknown structure " + quoted(text) + "; use " + std::string(kStructureNames);
        if (!out.details.buildingCost) return dashed(structure_) + " needs --building-cost";
        out.details.structure = *structure;
    }
    out.details.designatedCity = parser.isSet(designatedCity_);
    out.details.loss.replacementLoan = parser.isSet(replacementLoan_);
    for (const AmountOption& a : lossAmounts_) {
        if (!parser.isSet(a.option)) continue;
        const std::string text = valueOf(a.option);
        const auto amount = amountOf(text);
        if (!amount) return dashed(a.option) + ' ' + quoted(text) + " is not an amount in thousands of yen";
        out.details.loss.*a.member = *amount;
    }
    return out;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/rule_options.h"

#include <charconv>

#include <QStringList>

namespace quovel {

namespace {

// "original|2026": every rule set's key.
std::string ruleSetKeys() {
    std::string keys;
    for (const RuleSet* set : ruleSets()) keys += (keys.empty() ? "" : "|") + std::string(set->key);
    return keys;
}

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
                        "KIND")) {}

void RuleOptions::addTo(QCommandLineParser& parser) const {
    parser.addOption(rules_);
    for (const DateOption& d : dates_) parser.addOption(d.option);
    parser.addOption(buildingCost_);
    parser.addOption(structure_);
}

std::variant<CaseRules, std::string> RuleOptions::read(const QCommandLineParser& parser, const ValueOf& valueOf) const {
    CaseRules out;
    const std::string name = valueOf(rules_);
    const auto id = parseRuleSetId(name);
    if (!id) return "unknown rule set " + quoted(name) + "; use " + ruleSetKeys();
    out.id = *id;

    if (out.id == RuleSetId::Original) {
        const QCommandLineOption* details[] = {&dates_[0].option, &dates_[1].option, &dates_[2].option,
                                               &buildingCost_, &structure_};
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
    return out;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/rule_options.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <QStringList>

#include "engine/exact.h"

#include "platform/clock.h"

namespace quovel {

namespace {

// "original|current": every rule set's key.
std::string ruleSetKeys() {
    std::string keys;
    for (const RuleSet* set : ruleSets()) keys += (keys.empty() ? "" : "|") + std::string(set->key);
    return keys;
}

constexpr std::string_view kStructureNames = "wood|mortar|rc|brick|steel4|steel3|steel";
constexpr std::string_view kAcquiredByNames = "purchase|inheritance|gift";

QCommandLineOption option(const char* name, const QString& description, const char* valueName = nullptr,
                          const QString& defaultValue = {}) {
    if (!valueName) return QCommandLineOption(QString::fromLatin1(name), description);
    return QCommandLineOption(QString::fromLatin1(name), description, QString::fromLatin1(valueName), defaultValue);
}

std::string dashed(const QCommandLineOption& o) { return "--" + o.names().constFirst().toStdString(); }

std::string quoted(std::string_view bytes) { return "\"" + std::string(bytes) + "\""; }

// Thousands of yen as digits with an optional fraction, held exactly in yen: no sign other than
// a minus, no exponent, nothing after it. The engine refuses what is out of range or finer than
// a yen.
std::optional<Exact> amountOf(const std::string& text) { return parseExact(text, kYenDecimals); }

// Square metres, held in hundredths; the engine refuses what is finer.
std::optional<Exact> areaOf(const std::string& text) { return parseExact(text, 2); }

std::optional<int> wholeOf(const std::string& text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// --share's place in --help among the details' (DetailRow::helpPlace), and the new home's.
constexpr int kSharePlace = 50;
constexpr int kMovePlace = 70;

RuleOptions::RuleOptions()
    : rules_(option("rules",
                    QStringLiteral("The rule set: original (the default: the rules the window computes) "
                                   "or current (today's law, for sales from 2014-01-01: each regime's breakdown "
                                   "and whether it applies; 2026 is read as current)."),
                    "NAME", QStringLiteral("original"))),
      today_(option("today",
                    QStringLiteral("The day the question is asked (YYYY-MM-DD; by default today): a sale without "
                                   "a date is a sale on it, under its law, and the report is dated it."),
                    "DATE")),
      share_(option("share",
                    QStringLiteral("With --rules current: one co-owner's share N/D; the amounts are the whole "
                                   "property's, the figures his part. With --case and a file that lists owners: the owner "
                                   "of that share, with his own entries."),
                    "N/D")) {
    for (const DetailRow& row : detailRows()) {
        if (!row.option.empty() && row.combine != Combine::NewHome) details_.push_back({&row, optionOf(row)});
    }
    std::stable_sort(details_.begin(), details_.end(),
                     [](const DetailOption& a, const DetailOption& b) { return a.row->helpPlace < b.row->helpPlace; });
}

const RuleOptions::DetailOption& RuleOptions::detail(std::string_view key) const {
    return *std::find_if(details_.begin(), details_.end(), [key](const DetailOption& d) { return d.row->key == key; });
}

std::vector<const QCommandLineOption*> RuleOptions::detailOptions() const {
    std::vector<std::pair<int, const QCommandLineOption*>> placed;
    for (const DetailOption& d : details_) placed.push_back({d.row->helpPlace, &d.option});
    placed.push_back({kSharePlace, &share_});
    for (const QCommandLineOption* o : move_.options()) placed.push_back({kMovePlace, o});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const QCommandLineOption*> out;
    for (const auto& p : placed) out.push_back(p.second);
    return out;
}

void RuleOptions::addTo(QCommandLineParser& parser) const {
    parser.addOption(rules_);
    parser.addOption(today_);
    for (const QCommandLineOption* o : detailOptions()) parser.addOption(*o);
}

std::optional<std::string> RuleOptions::readDetail(const DetailOption& d, const QCommandLineParser& parser,
                                                   const ValueOf& valueOf, SaleDetails& into) const {
    const DetailRow& row = *d.row;
    if (row.type == DetailType::Flag) {
        if (parser.isSet(d.option)) row.give(into, true);
        return std::nullopt;
    }
    if (row.type == DetailType::Claimed) {
        // The bytes given, as valueOf reads them, one value at a time.
        for (const QString& value : parser.values(d.option)) {
            const std::string text = value.toLatin1().toStdString();
            const std::size_t colon = text.rfind(':');
            const auto provision = colon == std::string::npos ? std::nullopt : parseProvision(text.substr(0, colon));
            const auto year = colon == std::string::npos ? std::nullopt : wholeOf(text.substr(colon + 1));
            if (!provision || !year || *year < row.low || *year > row.high)
                return dashed(d.option) + ' ' + quoted(text) +
                       " is not PROVISION:YEAR (35, 31-3, 36-2, 36-5, 41-5 or 41-5-2, and a year from 1000 to 9999)";
            row.give(into, Claimed{*provision, *year});
        }
        return std::nullopt;
    }
    if (!parser.isSet(d.option)) return std::nullopt;
    const std::string text = valueOf(d.option);
    switch (row.type) {
    case DetailType::Date: {
        const auto date = parseIsoDate(text);
        if (!date) return dashed(d.option) + ' ' + quoted(text) + " is not a real day written YYYY-MM-DD";
        row.give(into, *date);
        return std::nullopt;
    }
    case DetailType::Thousands:
    case DetailType::Area: {
        const auto amount = row.type == DetailType::Area ? areaOf(text) : amountOf(text);
        if (!amount)
            return dashed(d.option) + ' ' + quoted(text) +
                   (row.type == DetailType::Area ? " is not a floor area in square metres" : " is not an amount in thousands of yen");
        row.give(into, *amount);
        return std::nullopt;
    }
    case DetailType::Number: {
        const auto number = wholeOf(text);
        if (!number || *number < row.low || *number > row.high)
            return dashed(d.option) + ' ' + quoted(text) + " is not a number from " + std::to_string(row.low) + " to " +
                   std::to_string(row.high);
        row.give(into, *number);
        return std::nullopt;
    }
    case DetailType::Structure: {
        const auto structure = parseStructure(text);
        if (!structure) return "unknown structure " + quoted(text) + "; use " + std::string(kStructureNames);
        if (!into.buildingCost && !into.buildingBuilt && !into.buildingArea)
            return dashed(d.option) + " needs --building-cost or --building-built";
        row.give(into, *structure);
        return std::nullopt;
    }
    case DetailType::AcquiredBy: {
        const auto how = parseAcquiredBy(text);
        if (!how) return "unknown way of acquiring " + quoted(text) + "; use " + std::string(kAcquiredByNames);
        row.give(into, *how);
        if (*how == AcquiredBy::Purchase && into.inherited)
            return dashed(detail("inherited").option) +
                   " does not go with --acquired-by purchase: an inheritance date means the home was inherited";
        return std::nullopt;
    }
    case DetailType::Flag:
    case DetailType::Claimed:
    case DetailType::Rate:
    case DetailType::HomeClass:
    case DetailType::Owners:
        break;
    }
    return std::nullopt;
}

std::variant<CaseRules, std::string> RuleOptions::read(const QCommandLineParser& parser, const ValueOf& valueOf) const {
    CaseRules out;
    // One value each: a second would quietly take the first one's place.
    for (const QCommandLineOption* o : detailOptions()) {
        if (o != &detail("claimed").option && !o->valueName().isEmpty() && parser.values(*o).size() > 1)
            return dashed(*o) + " is given more than once";
    }
    if (parser.values(rules_).size() > 1) return dashed(rules_) + " is given more than once";
    const std::string name = valueOf(rules_);
    const auto id = parseRuleSetId(name);
    if (!id) return "unknown rule set " + quoted(name) + "; use " + ruleSetKeys();
    out.id = *id;
    if (parser.isSet(today_)) {
        const std::string text = valueOf(today_);
        const auto date = parseIsoDate(text);
        if (!date) return dashed(today_) + ' ' + quoted(text) + " is not a real day written YYYY-MM-DD";
        pinToday(*date);
    }
    out.askedOn = today();  // the run's one reading of the clock
    out.details.askedOn = out.askedOn;

    if (out.id == RuleSetId::Original) {
        for (const QCommandLineOption* o : detailOptions()) {
            if (parser.isSet(*o)) return dashed(*o) + " needs --rules current";
        }
        return out;
    }

    // In the order of --help, but the structure after the building's year and area, which it needs.
    auto readAll = [&](int from, int to) -> std::optional<std::string> {
        for (const DetailOption& d : details_) {
            if (d.row->helpPlace < from || d.row->helpPlace >= to || d.row->type == DetailType::Structure) continue;
            if (auto problem = readDetail(d, parser, valueOf, out.details)) return problem;
        }
        return std::nullopt;
    };
    if (auto problem = readAll(0, kSharePlace)) return *problem;
    if (auto problem = readDetail(detail("structure"), parser, valueOf, out.details)) return *problem;
    if (parser.isSet(share_)) {
        const std::string text = valueOf(share_);
        const auto share = parseShare(text);
        if (!share) return dashed(share_) + ' ' + quoted(text) + " is not a share written N/D";
        out.details.share = *share;
    }
    if (auto problem = readAll(kSharePlace, kMovePlace)) return *problem;
    auto home = move_.read(parser, valueOf);
    if (auto* problem = std::get_if<std::string>(&home)) return *problem;
    out.newHome = std::get<std::optional<NewHome>>(std::move(home));
    if (auto problem = readAll(kMovePlace, std::numeric_limits<int>::max())) return *problem;
    return out;
}

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/rule_options.h"

#include <charconv>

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
      dates_{{{option("acquired",
                      QStringLiteral("With --rules current: the day the home was acquired (YYYY-MM-DD); the "
                                     "holding period is counted to 1 January of the year of sale. After an "
                                     "inheritance or a gift, the decedent's or donor's day."),
                      "DATE"),
               &SaleDetails::acquired},
              {option("sold", QStringLiteral("With --rules current: the day of the sale (YYYY-MM-DD)."), "DATE"),
               &SaleDetails::sold},
              {option("moved-in",
                      QStringLiteral("With --rules current: the day the seller moved in (YYYY-MM-DD), for the "
                                     "replacement provision's 10 years lived there."),
                      "DATE"),
               &SaleDetails::movedIn},
              {option("moved-out",
                      QStringLiteral("With --rules current: the day the seller moved out (YYYY-MM-DD); it ends "
                                     "the years lived, and a sale after 31 December of the third year after it "
                                     "has none of the home-sale provisions."),
                      "DATE"),
               &SaleDetails::movedOut},
              {option("inherited",
                      QStringLiteral("With --rules current: the day the inheritance began (YYYY-MM-DD), for "
                                     "--inheritance-tax-addition and --vacant-inherited-home."),
                      "DATE"),
               &SaleDetails::inherited}}},
      buildingCost_(option("building-cost",
                           QStringLiteral("With --rules current: the building's part of the acquisition cost in "
                                          "thousands of yen, depreciated from --acquired to --sold."),
                           "N")),
      structure_(option("structure",
                        QStringLiteral("The building's structure, with --building-cost or --building-built: %1.")
                            .arg(QString::fromLatin1(kStructureNames)),
                        "KIND")),
      buildingArea_(option("building-area",
                           QStringLiteral("With --building-built and without --building-cost: the building's floor "
                                          "area in square metres (up to two decimals), for its cost from the tax "
                                          "agency's table of standard construction prices."),
                           "M2")),
      flags_{{{option("related-buyer",
                      QStringLiteral("With --rules current: the buyer is the seller's spouse, a lineal relative or "
                                     "another related person: no special deduction, reduced rate or replacement.")),
               &SaleDetails::relatedBuyer},
              {option("no-special-deduction",
                      QStringLiteral("With --rules current: the seller does not claim the special deduction; the "
                                     "reduced rate then applies to the whole taxable gain.")),
               &SaleDetails::noSpecialDeduction},
              {option("vacant-inherited-home",
                      QStringLiteral("With --rules current and --inherited: the special deduction for an "
                                     "inherited vacant home in place of the ordinary one; no reduced rate or "
                                     "replacement.")),
               &SaleDetails::vacantInheritedHome},
              {option("bought-used",
                      QStringLiteral("With --building-built: the home was bought used; the standard construction "
                                     "price is less the depreciation from the year built to the year bought.")),
               &SaleDetails::boughtUsed}}},
      numbers_{{{option("claimed-in",
                        QStringLiteral("With --rules current: the last year the seller used the special deduction "
                                       "(35), as --claimed 35:YEAR."),
                        "YEAR"),
                 &SaleDetails::claimedIn, 1000, 9999},
                {option("heirs", QStringLiteral("With --vacant-inherited-home: the number of heirs of the home."), "N"),
                 &SaleDetails::heirs, 1, 1000},
                {option("building-built",
                        QStringLiteral("With --rules current and without --building-cost: the year the building was "
                                       "built; with --building-area and --structure its cost is taken from the tax "
                                       "agency's table of standard construction prices (buildings from 1965), at "
                                       "most the acquisition cost, the land being the rest."),
                        "YEAR"),
                 &SaleDetails::buildingBuilt, 1000, 9999}}},
      share_(option("share",
                    QStringLiteral("With --rules current: one co-owner's share N/D; the amounts are the whole "
                                   "property's, the figures his part. With --case and a file that lists owners: the owner "
                                   "of that share, with his own entries."),
                    "N/D")),
      acquiredBy_(option("acquired-by",
                         QStringLiteral("With --rules current: how the home was acquired: %1.")
                             .arg(QString::fromLatin1(kAcquiredByNames)),
                         "HOW")),
      addition_(option("inheritance-tax-addition",
                       QStringLiteral("With --inherited: the inheritance tax on this home in thousands of yen, "
                                      "added to the cost when sold within 3 years and 10 months."),
                       "N")),
      designatedCity_(QStringLiteral("designated-city"),
                      QStringLiteral("With --rules current: the seller lives in a designated city (a city designated by "
                                     "government ordinance), whose resident tax has its own split of prefecture and "
                                     "city tax.")),
      replacementLoan_(QStringLiteral("replacement-loan"),
                       QStringLiteral("With --rules current: the replacement home is bought with a housing loan of 10 "
                                      "years or more, so that a loss on the sale may be set against other income.")),
      lossAmounts_{{{option("loan-balance",
                            QStringLiteral("With --rules current: the sold home's housing loan on the day before the "
                                           "contract, in thousands of yen; a loss up to what the revenue leaves of it "
                                           "may be set against other income."),
                            "N"),
                     &LossDetails::loanBalance},
                    {option("taxable-income",
                            QStringLiteral("With --rules current: this year's taxable income after deductions and "
                                           "before a loss is set against it, in thousands of yen, for the tax the "
                                           "loss saves."),
                            "N"),
                     &LossDetails::taxableIncome}}},
      claimed_(option("claimed",
                      QStringLiteral("With --rules current: a provision an earlier sale used and its year, "
                                     "PROVISION:YEAR (35, 31-3, 36-2, 36-5, 41-5 or 41-5-2; 36の2 is read too), given "
                                     "once for each; each provision rules others out over its own years."),
                      "PROVISION:YEAR")) {}

std::vector<const QCommandLineOption*> RuleOptions::detailOptions() const {
    std::vector<const QCommandLineOption*> out;
    for (const DateOption& d : dates_) out.push_back(&d.option);
    out.push_back(&buildingCost_);
    out.push_back(&structure_);
    out.push_back(&buildingArea_);
    for (const FlagOption& f : flags_) out.push_back(&f.option);
    for (const NumberOption& n : numbers_) out.push_back(&n.option);
    for (const QCommandLineOption* o : {&share_, &acquiredBy_, &addition_, &designatedCity_, &replacementLoan_})
        out.push_back(o);
    for (const AmountOption& a : lossAmounts_) out.push_back(&a.option);
    for (const QCommandLineOption* o : move_.options()) out.push_back(o);
    out.push_back(&claimed_);
    return out;
}

void RuleOptions::addTo(QCommandLineParser& parser) const {
    parser.addOption(rules_);
    parser.addOption(today_);
    for (const QCommandLineOption* o : detailOptions()) parser.addOption(*o);
}

std::variant<CaseRules, std::string> RuleOptions::read(const QCommandLineParser& parser, const ValueOf& valueOf) const {
    CaseRules out;
    // One value each: a second would quietly take the first one's place.
    for (const QCommandLineOption* o : detailOptions()) {
        if (o != &claimed_ && !o->valueName().isEmpty() && parser.values(*o).size() > 1)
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
    if (parser.isSet(buildingArea_)) {
        const std::string text = valueOf(buildingArea_);
        const auto area = areaOf(text);
        if (!area) return dashed(buildingArea_) + ' ' + quoted(text) + " is not a floor area in square metres";
        out.details.buildingArea = *area;
    }
    for (const FlagOption& f : flags_) out.details.*f.member = parser.isSet(f.option);
    for (const NumberOption& n : numbers_) {
        if (!parser.isSet(n.option)) continue;
        const std::string text = valueOf(n.option);
        const auto number = wholeOf(text);
        if (!number || *number < n.low || *number > n.high)
            return dashed(n.option) + ' ' + quoted(text) + " is not a number from " + std::to_string(n.low) + " to " +
                   std::to_string(n.high);
        out.details.*n.member = *number;
    }
    if (parser.isSet(structure_)) {
        const std::string text = valueOf(structure_);
        const auto structure = parseStructure(text);
        if (!structure) return "unknown structure " + quoted(text) + "; use " + std::string(kStructureNames);
        if (!out.details.buildingCost && !out.details.buildingBuilt && !out.details.buildingArea)
            return dashed(structure_) + " needs --building-cost or --building-built";
        out.details.structure = *structure;
    }
    if (parser.isSet(share_)) {
        const std::string text = valueOf(share_);
        const auto share = parseShare(text);
        if (!share) return dashed(share_) + ' ' + quoted(text) + " is not a share written N/D";
        out.details.share = *share;
    }
    if (parser.isSet(acquiredBy_)) {
        const std::string text = valueOf(acquiredBy_);
        const auto how = parseAcquiredBy(text);
        if (!how) return "unknown way of acquiring " + quoted(text) + "; use " + std::string(kAcquiredByNames);
        out.details.acquiredBy = *how;
        if (*how == AcquiredBy::Purchase && out.details.inherited)
            return dashed(dates_[4].option) + " does not go with --acquired-by purchase: an inheritance date means the home was inherited";
    }
    if (parser.isSet(addition_)) {
        const std::string text = valueOf(addition_);
        const auto amount = amountOf(text);
        if (!amount) return dashed(addition_) + ' ' + quoted(text) + " is not an amount in thousands of yen";
        out.details.inheritanceTaxAddition = *amount;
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
    auto home = move_.read(parser, valueOf);
    if (auto* problem = std::get_if<std::string>(&home)) return *problem;
    out.newHome = std::get<std::optional<NewHome>>(std::move(home));
    // The bytes given, as valueOf reads them, one value at a time.
    for (const QString& value : parser.values(claimed_)) {
        const std::string text = value.toLatin1().toStdString();
        const std::size_t colon = text.rfind(':');
        const auto provision = colon == std::string::npos ? std::nullopt : parseProvision(text.substr(0, colon));
        const auto year = colon == std::string::npos ? std::nullopt : wholeOf(text.substr(colon + 1));
        if (!provision || !year || *year < 1000 || *year > 9999)
            return dashed(claimed_) + ' ' + quoted(text) +
                   " is not PROVISION:YEAR (35, 31-3, 36-2, 36-5, 41-5 or 41-5-2, and a year from 1000 to 9999)";
        out.details.claimed.push_back({*provision, *year});
    }
    return out;
}

}  // namespace quovel

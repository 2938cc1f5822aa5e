// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/move_options.h"

#include <charconv>
#include <tuple>

#include "engine/exact.h"

namespace quovel {

namespace {

constexpr std::string_view kClassNames = "certified|zeh|energy|other";

std::string dashed(const QCommandLineOption& o) { return "--" + o.names().constFirst().toStdString(); }
std::string quoted(std::string_view bytes) { return "\"" + std::string(bytes) + "\""; }

// Digits with an optional fraction and minus; the engine refuses what is out of range.
std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// "30000,29000,..." : one amount in thousands of yen or more, split by commas, held in yen.
std::optional<std::vector<Exact>> amountsOf(std::string_view text) {
    std::vector<Exact> out;
    for (;;) {
        const std::size_t comma = text.find(',');
        const auto n = parseExact(text.substr(0, comma), kYenDecimals);
        if (!n) return std::nullopt;
        out.push_back(*n);
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

QCommandLineOption valued(const char* name, const char* text, const char* valueName) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(text), QString::fromLatin1(valueName));
}

}  // namespace

MoveOptions::MoveOptions()
    : movedIn_(valued("new-home-moved-in",
                      "With --rules current: the day the seller moves into the new home (YYYY-MM-DD), bought with a "
                      "housing loan; the answer weighs each treatment of the sale against the loan credit it bars.",
                      "DATE")),
      class_(valued("new-home-class", "With --new-home-moved-in: the new home's energy class: certified|zeh|energy|other (the default).",
                    "CLASS")),
      existing_(QStringLiteral("new-home-existing"), QStringLiteral("With --new-home-moved-in: the new home is an existing (used) home.")),
      family_(QStringLiteral("new-home-family"),
              QStringLiteral("With --new-home-moved-in: the household has a child under 19 or a spouse under 40, for the "
                             "higher limit.")),
      floorArea_(valued("new-home-floor-area", "With --new-home-moved-in: the new home's floor area in square metres.", "M2")),
      amount_(valued("loan-amount", "With --new-home-moved-in: the housing loan in thousands of yen.", "N")),
      rate_(valued("loan-rate", "With --loan-amount: the loan's yearly rate in percent (0 when not given).", "PERCENT")),
      years_(valued("loan-years", "With --loan-amount: the repayment period in years; under 10 gives no credit.", "N")),
      repayment_(valued("loan-repayment", "With --loan-amount: equal (equal monthly payments, the default) or principal "
                                          "(equal principal).",
                        "HOW")),
      balances_(valued("loan-balances",
                       "With --new-home-moved-in: the year-end balances in thousands of yen, from the year of moving in, "
                       "split by commas, in place of the ones the loan gives.",
                       "N,N,...")),
      incomeTax_(valued("income-tax",
                        "With --new-home-moved-in: each year's income tax before the credit in thousands of yen (one "
                        "figure for every year, or one per year split by commas); without it, the tax on "
                        "--taxable-income.",
                        "N")) {}

std::vector<const QCommandLineOption*> MoveOptions::options() const {
    return {&movedIn_, &class_, &existing_, &family_, &floorArea_, &amount_, &rate_, &years_, &repayment_, &balances_, &incomeTax_};
}

std::variant<std::optional<NewHome>, std::string> MoveOptions::read(const QCommandLineParser& parser, const ValueOf& valueOf) const {
    if (!parser.isSet(movedIn_)) {
        for (const QCommandLineOption* o : options()) {
            if (parser.isSet(*o)) return dashed(*o) + " needs --new-home-moved-in";
        }
        return std::optional<NewHome>{};
    }
    NewHome h;
    const std::string day = valueOf(movedIn_);
    const auto date = parseIsoDate(day);
    if (!date) return dashed(movedIn_) + ' ' + quoted(day) + " is not a real day written YYYY-MM-DD";
    h.movedIn = *date;
    if (parser.isSet(class_)) {
        const std::string text = valueOf(class_);
        const auto c = parseHomeClass(text);
        if (!c) return "unknown home class " + quoted(text) + "; use " + std::string(kClassNames);
        h.homeClass = *c;
    }
    h.existing = parser.isSet(existing_);
    h.family = parser.isSet(family_);
    if (parser.isSet(repayment_)) {
        const std::string text = valueOf(repayment_);
        const auto r = parseRepayment(text);
        if (!r) return "unknown repayment " + quoted(text) + "; use equal|principal";
        h.repayment = *r;
    }
    // The floor area in hundredths, the loan in yen, the rate as its double.
    for (auto [option, member, decimals] : {std::tuple{&floorArea_, &NewHome::floorArea, 2},
                                            std::tuple{&amount_, &NewHome::loanAmount, kYenDecimals}}) {
        if (!parser.isSet(*option)) continue;
        const std::string text = valueOf(*option);
        const auto n = parseExact(text, decimals);
        if (!n) return dashed(*option) + ' ' + quoted(text) + " is not a number";
        h.*member = *n;
    }
    if (parser.isSet(rate_)) {
        const std::string text = valueOf(rate_);
        const auto n = numberOf(text);
        if (!n) return dashed(rate_) + ' ' + quoted(text) + " is not a number";
        h.loanRate = *n;
    }
    if (parser.isSet(years_)) {
        const std::string text = valueOf(years_);
        int years = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), years);
        if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
            return dashed(years_) + ' ' + quoted(text) + " is not a whole number of years";
        h.loanYears = years;
    }
    for (auto [option, member] : {std::pair{&balances_, &NewHome::balances}, std::pair{&incomeTax_, &NewHome::incomeTax}}) {
        if (!parser.isSet(*option)) continue;
        const std::string text = valueOf(*option);
        auto list = amountsOf(text);
        if (!list) return dashed(*option) + ' ' + quoted(text) + " is not amounts in thousands of yen split by commas";
        h.*member = std::move(*list);
    }
    return std::optional<NewHome>{std::move(h)};
}

}  // namespace quovel

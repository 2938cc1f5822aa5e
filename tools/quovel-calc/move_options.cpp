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

QCommandLineOption optionOf(const DetailRow& row) {
    const QString name = QString::fromLatin1(row.option.data(), qsizetype(row.option.size()));
    const QString help = QString::fromUtf8(row.help.data(), qsizetype(row.help.size()));
    if (row.valueName.empty()) return QCommandLineOption(name, help);
    return QCommandLineOption(name, help, QString::fromLatin1(row.valueName.data(), qsizetype(row.valueName.size())));
}

namespace {

QCommandLineOption detailOption(std::string_view key) { return optionOf(*detailRow(key)); }

}  // namespace

// The new home's details from the case's table; its floor area, repayment and balances are the
// command line's alone.
MoveOptions::MoveOptions()
    : movedIn_(detailOption("newHome.movedIn")),
      class_(detailOption("newHome.class")),
      existing_(detailOption("newHome.existing")),
      family_(detailOption("newHome.family")),
      floorArea_(valued("new-home-floor-area", "With --new-home-moved-in: the new home's floor area in square metres.", "M2")),
      amount_(detailOption("loanAmount")),
      rate_(detailOption("loanRate")),
      years_(detailOption("loanYears")),
      repayment_(valued("loan-repayment", "With --loan-amount: equal (equal monthly payments, the default) or principal "
                                          "(equal principal).",
                        "HOW")),
      balances_(valued("loan-balances",
                       "With --new-home-moved-in: the year-end balances in thousands of yen, from the year of moving in, "
                       "split by commas, in place of the ones the loan gives.",
                       "N,N,...")),
      incomeTax_(detailOption("incomeTax")) {}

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

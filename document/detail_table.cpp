// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/detail_table.h"
#include "document/case_blanks.h"
#include "engine/standard_price.h"

#include <algorithm>

namespace quovel {

namespace {

// ---- The file's values -------------------------------------------------------------------
// The holder of a member is the case's or one owner's details.

template <auto date>
bool readDate(auto& d, std::string_view v) {
    d.*date = parseIsoDate(v);
    return (d.*date).has_value();
}

template <auto date>
std::optional<std::string> writeDate(const auto& d) {
    if (!(d.*date)) return std::nullopt;
    return isoText(*(d.*date));
}

template <auto amount>
bool readThousands(auto& d, std::string_view v) {
    d.*amount = parseThousands(v);
    return (d.*amount).has_value();
}

template <auto amount>
std::optional<std::string> writeThousands(const auto& d) {
    if (!(d.*amount)) return std::nullopt;
    return std::to_string(*(d.*amount));
}

// 1 to high, whatever the window and the command line take.
template <auto number, int high>
bool readNumber(auto& d, std::string_view v) {
    const auto n = parseThousands(v);
    if (!n || *n < 1 || *n > high) return false;
    d.*number = static_cast<int>(*n);
    return true;
}

template <auto number>
std::optional<std::string> writeNumber(const auto& d) {
    if (!(d.*number)) return std::nullopt;
    return std::to_string(*(d.*number));
}

template <bool CaseDetails::*flag>
bool readFlag(CaseDetails& d, std::string_view v) {
    d.*flag = v == "1";
    return v == "1";
}

template <bool CaseDetails::*flag>
std::optional<std::string> writeFlag(const CaseDetails& d) {
    if (!(d.*flag)) return std::nullopt;
    return "1";
}

// An owner's own condition: "1" or "0", either against the case's.
template <std::optional<bool> OwnerDetails::*flag>
bool readOwnFlag(OwnerDetails& o, std::string_view v) {
    if (v != "0" && v != "1") return false;
    o.*flag = v == "1";
    return true;
}

template <std::optional<bool> OwnerDetails::*flag>
std::optional<std::string> writeOwnFlag(const OwnerDetails& o) {
    if (!(o.*flag)) return std::nullopt;
    return std::string(*(o.*flag) ? "1" : "0");
}

// A rate as written: digits with at most one point, read again where it is used.
constexpr std::size_t kRateLength = 12;

bool isRateText(std::string_view v) {
    return !v.empty() && v.size() <= kRateLength && v.front() != '.' && v.back() != '.' && std::count(v.begin(), v.end(), '.') <= 1 &&
           std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

template <auto rate>
bool readRate(auto& d, std::string_view v) {
    if (!isRateText(v)) return false;
    d.*rate = std::string(v);
    return true;
}

template <auto rate>
std::optional<std::string> writeRate(const auto& d) {
    return d.*rate;
}

// A kind written by its key: parse and key are the type's own.
template <auto member, auto parse>
bool readKind(auto& d, std::string_view v) {
    d.*member = parse(v);
    return (d.*member).has_value();
}

template <auto member, auto keyOf>
std::optional<std::string> writeKind(const auto& d) {
    if (!(d.*member)) return std::nullopt;
    return std::string(keyOf(*(d.*member)));
}

bool readArea(CaseDetails& d, std::string_view v) {
    d.buildingArea = parseArea(v);
    return d.buildingArea.has_value();
}

std::optional<std::string> writeArea(const CaseDetails& d) {
    if (!d.buildingArea) return std::nullopt;
    return areaText(*d.buildingArea);
}

bool readClaimed(CaseDetails& d, std::string_view v) {
    for (;;) {
        const std::size_t comma = v.find(',');
        const std::string_view one = v.substr(0, comma);
        const std::size_t colon = one.find(':');
        if (colon == std::string_view::npos) return false;
        const auto provision = parseProvision(one.substr(0, colon));
        const auto year = parseThousands(one.substr(colon + 1));
        if (!provision || !year || *year < 1000 || *year > 9999) return false;
        d.claimed.push_back({*provision, static_cast<int>(*year)});
        if (comma == std::string_view::npos) return true;
        v.remove_prefix(comma + 1);
    }
}

std::optional<std::string> writeClaimed(const CaseDetails& d) {
    if (d.claimed.empty()) return std::nullopt;
    std::string out;
    for (const Claimed& c : d.claimed)
        out += (out.empty() ? "" : ",") + std::string(provisionAscii(c.provision)) + ":" + std::to_string(c.year);
    return out;
}

// What separates the owners and their entries; none of it may stand in a kept value.
bool isOwnerValueChar(unsigned char c) {
    return !isCaseFileBlank(c) && c != ';' && c != ',' && c != '+' && c != '[' && c != ']';
}

// "1/2" or "1/2[key=value+key=value]".
std::optional<OwnerDetails> readOwner(std::string_view v) {
    const std::size_t open = v.find('[');
    const auto share = parseShare(v.substr(0, open));
    if (!share) return std::nullopt;
    OwnerDetails o{.share = *share};
    if (open == std::string_view::npos) return o;
    if (!v.ends_with(']') || open + 2 == v.size()) return std::nullopt;  // "1/2[]" is no one's entries
    const bool read = readKeyValues(v.substr(open + 1, v.size() - open - 2), '+', [&o](std::string_view key, std::string_view value) {
        if (const OwnerRow* row = ownerRow(key)) return row->read(o, value);
        if (!std::all_of(value.begin(), value.end(), isOwnerValueChar)) return false;
        o.unknown.push_back({std::string(key), std::string(value)});
        return true;
    });
    if (!read) return std::nullopt;
    return o;
}

std::string ownerText(const OwnerDetails& o) {
    std::string own;
    auto add = [&own](std::string_view key, std::string_view value) {
        own += own.empty() ? "[" : "+";
        own += key;
        own += '=';
        own += value;
    };
    for (const OwnerRow& row : ownerRows()) {
        if (const auto value = row.write(o)) add(row.key, *value);
    }
    for (const DetailEntry& e : o.unknown) add(e.key, e.value);
    return shareText(o.share) + (own.empty() ? "" : own + "]");
}

bool readOwners(CaseDetails& d, std::string_view v) {
    for (;;) {
        const std::size_t comma = v.find(',');
        const auto owner = readOwner(v.substr(0, comma));
        if (!owner) return false;
        d.owners.push_back(*owner);
        if (comma == std::string_view::npos) return d.owners.size() <= std::size_t(kMaxOwners);
        v.remove_prefix(comma + 1);
    }
}

std::optional<std::string> writeOwners(const CaseDetails& d) {
    if (d.owners.empty()) return std::nullopt;
    std::string out;
    for (const OwnerDetails& o : d.owners) out += (out.empty() ? "" : ",") + ownerText(o);
    return out;
}

// ---- The engine's details ----------------------------------------------------------------
// A member of SaleDetails by its path: &SaleDetails::loss, &LossDetails::loanBalance.

template <auto... path>
auto& at(SaleDetails& s) {
    return (s .* ... .* path);
}

template <auto... path>
const auto& at(const SaleDetails& s) {
    return (s .* ... .* path);
}

// Whole thousands of yen as the file and the window write them, in yen.
Exact saleAmount(std::int64_t thousands) { return Exact{thousands * 1000}; }

template <auto from, auto... to>
void copyTo(SaleDetails& s, const CaseDetails& d) {
    at<to...>(s) = d.*from;
}

template <auto from, auto... to>
void amountTo(SaleDetails& s, const CaseDetails& d) {
    if (d.*from) at<to...>(s) = saleAmount(*(d.*from));
}

void areaTo(SaleDetails& s, const CaseDetails& d) {
    if (d.buildingArea) s.buildingArea = Exact{*d.buildingArea};
}

void acquiredByTo(SaleDetails& s, const CaseDetails& d) { s.acquiredBy = d.acquiredBy.value_or(AcquiredBy::Purchase); }

template <class T, auto... to>
void give(SaleDetails& s, const GivenValue& v) {
    at<to...>(s) = std::get<T>(v);
}

void giveClaimed(SaleDetails& s, const GivenValue& v) { s.claimed.push_back(std::get<Claimed>(v)); }

template <auto... path>
void replace(SaleDetails& out, const SaleDetails& given) {
    if (at<path...>(given)) at<path...>(out) = at<path...>(given);
}

template <auto... path>
void orFlag(SaleDetails& out, const SaleDetails& given) {
    at<path...>(out) = at<path...>(out) || at<path...>(given);
}

void addClaimed(SaleDetails& out, const SaleDetails& given) {
    out.claimed.insert(out.claimed.end(), given.claimed.begin(), given.claimed.end());
}

// Purchase is what neither says.
void replaceAcquiredBy(SaleDetails& out, const SaleDetails& given) {
    if (given.acquiredBy != AcquiredBy::Purchase) out.acquiredBy = given.acquiredBy;
}

template <auto member>
void clearOwn(OwnerDetails& o) {
    (o.*member).reset();
}

// ---- The rows ------------------------------------------------------------------------------

using D = CaseDetails;
using S = SaleDetails;
using L = LossDetails;
using T = DetailType;
using C = Combine;

constexpr const char* kDateHint = "YYYY-MM-DD";
constexpr const char* kThousandsHint = QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "千円");

constexpr const char* kDateMessage =
    QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）");
constexpr const char* kAmountMessage =
    QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "千円単位の整数（12桁まで）で入力してください");

// The new home's, in the move group.
constexpr const char* kMoveThousandsHint = QT_TRANSLATE_NOOP("quovel::MoveGroup", "千円");
constexpr const char* kMoveAmountMessage = QT_TRANSLATE_NOOP("quovel::MoveGroup", "千円単位の整数（12桁まで）で入力してください");

// In the order they are written.
constexpr DetailRow kDetailRows[] = {
    {"acquired", T::Date, 0, 0, "acquired", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "取得日(&A)"), kDateHint, "acquired", "DATE",
     "With --rules current: the day the home was acquired (YYYY-MM-DD); the holding period is counted to 1 January of "
     "the year of sale. After an inheritance or a gift, the decedent's or donor's day.",
     10, {}, C::Replace, readDate<&D::acquired>, writeDate<&D::acquired>, copyTo<&D::acquired, &S::acquired>,
     give<Date, &S::acquired>, replace<&S::acquired>,
     kDateMessage},
    {"sold", T::Date, 0, 0, "sold", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "譲渡日(&S)"), kDateHint, "sold", "DATE",
     "With --rules current: the day of the sale (YYYY-MM-DD).", 11, {}, C::Replace, readDate<&D::sold>,
     writeDate<&D::sold>, copyTo<&D::sold, &S::sold>, give<Date, &S::sold>, replace<&S::sold>,
     kDateMessage},
    {"movedIn", T::Date, 0, 0, "movedIn", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "入居日(&M)"), kDateHint, "moved-in", "DATE",
     "With --rules current: the day the seller moved in (YYYY-MM-DD), for the replacement provision's 10 years lived "
     "there.",
     12, {}, C::Replace, readDate<&D::movedIn>, writeDate<&D::movedIn>, copyTo<&D::movedIn, &S::movedIn>,
     give<Date, &S::movedIn>, replace<&S::movedIn>,
     kDateMessage},
    {"building", T::Thousands, 0, 0, "buildingCost", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "建物の取得費・千円(&B)"), kThousandsHint, "building-cost",
     "N",
     "With --rules current: the building's part of the acquisition cost in thousands of yen, depreciated from "
     "--acquired to --sold.",
     20, {}, C::Replace, readThousands<&D::buildingCost>, writeThousands<&D::buildingCost>,
     amountTo<&D::buildingCost, &S::buildingCost>, give<Exact, &S::buildingCost>, replace<&S::buildingCost>,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "建物の取得費は千円単位の整数（12桁まで）で入力してください")},
    {"structure", T::Structure, 0, 0, "structure", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "建物の構造(&K)"), nullptr, "structure", "KIND",
     "The building's structure, with --building-cost or --building-built: wood|mortar|rc|brick|steel4|steel3|steel.", 21,
     {}, C::Replace, readKind<&D::structure, parseStructure>, writeKind<&D::structure, structureKey>,
     copyTo<&D::structure, &S::structure>, give<Structure, &S::structure>, replace<&S::structure>},
    {"built", T::Number, 1000, 9999, "buildingBuilt", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "建物の建築年（取得費が不明なとき）(&J)"), "YYYY",
     "building-built", "YEAR",
     "With --rules current and without --building-cost: the year the building was built; with --building-area and "
     "--structure its cost is taken from the tax agency's table of standard construction prices (buildings from 1965), "
     "at most the acquisition cost, the land being the rest.",
     42, {}, C::Replace, readNumber<&D::buildingBuilt, 9999>, writeNumber<&D::buildingBuilt>,
     copyTo<&D::buildingBuilt, &S::buildingBuilt>, give<int, &S::buildingBuilt>, replace<&S::buildingBuilt>,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "建築年は西暦4桁で入力してください（例 1995）")},
    {"area", T::Area, 0, 0, "buildingArea", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "建物の床面積・㎡(&Z)"), QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "㎡"), "building-area", "M2",
     "With --building-built and without --building-cost: the building's floor area in square metres (up to two "
     "decimals), for its cost from the tax agency's table of standard construction prices.",
     22, {}, C::Replace, readArea, writeArea, areaTo, give<Exact, &S::buildingArea>, replace<&S::buildingArea>,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "床面積は㎡で、小数2桁までの数で入力してください（例 120.5）")},
    {"boughtUsed", T::Flag, 0, 0, "boughtUsed", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "中古で購入した建物（建築から取得までの償却費を引く）"), nullptr,
     "bought-used", {},
     "With --building-built: the home was bought used; the standard construction price is less the depreciation from "
     "the year built to the year bought.",
     33, {}, C::OrFlag, readFlag<&D::boughtUsed>, writeFlag<&D::boughtUsed>, copyTo<&D::boughtUsed, &S::boughtUsed>,
     give<bool, &S::boughtUsed>, orFlag<&S::boughtUsed>},
    {"movedOut", T::Date, 0, 0, "movedOut", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "住まなくなった日(&O)"), kDateHint, "moved-out", "DATE",
     "With --rules current: the day the seller moved out (YYYY-MM-DD); it ends the years lived, and a sale after 31 "
     "December of the third year after it has none of the home-sale provisions.",
     13, {}, C::Replace, readDate<&D::movedOut>, writeDate<&D::movedOut>, copyTo<&D::movedOut, &S::movedOut>,
     give<Date, &S::movedOut>, replace<&S::movedOut>,
     kDateMessage},
    {"relatedBuyer", T::Flag, 0, 0, "relatedBuyer", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "買主が配偶者・親族など特別の関係がある者(&R)"), nullptr,
     "related-buyer", {},
     "With --rules current: the buyer is the seller's spouse, a lineal relative or another related person: no special "
     "deduction, reduced rate or replacement.",
     30, {}, C::OrFlag, readFlag<&D::relatedBuyer>, writeFlag<&D::relatedBuyer>,
     copyTo<&D::relatedBuyer, &S::relatedBuyer>, give<bool, &S::relatedBuyer>, orFlag<&S::relatedBuyer>},
    // %1: the special deduction's amount, from the rule set.
    {"claimedIn", T::Number, 1000, 9999, "claimedIn", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "特別控除（%1）を最後に使った年(&Y)"), nullptr,
     "claimed-in", "YEAR",
     "With --rules current: the last year the seller used the special deduction (35), as --claimed 35:YEAR.", 40, {},
     C::Replace, readNumber<&D::claimedIn, 9999>, writeNumber<&D::claimedIn>, copyTo<&D::claimedIn, &S::claimedIn>,
     give<int, &S::claimedIn>, replace<&S::claimedIn>,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "年は西暦4桁で入力してください（例 2024）")},
    {"claimed", T::Claimed, 1000, 9999, "claimed", nullptr, nullptr, "claimed", "PROVISION:YEAR",
     "With --rules current: a provision an earlier sale used and its year, PROVISION:YEAR (35, 31-3, 36-2, 36-5, 41-5 "
     "or 41-5-2; 36の2 is read too), given once for each; each provision rules others out over its own years.",
     90, {}, C::AddTo, readClaimed, writeClaimed, copyTo<&D::claimed, &S::claimed>, giveClaimed, addClaimed},
    // %1: the special deduction's amount, from the rule set.
    {"noDeduction", T::Flag, 0, 0, "noSpecialDeduction", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "特別控除（%1）を受けない(&N)"), nullptr,
     "no-special-deduction", {},
     "With --rules current: the seller does not claim the special deduction; the reduced rate then applies to the "
     "whole taxable gain.",
     31, {}, C::OrFlag, readFlag<&D::noSpecialDeduction>, writeFlag<&D::noSpecialDeduction>,
     copyTo<&D::noSpecialDeduction, &S::noSpecialDeduction>, give<bool, &S::noSpecialDeduction>,
     orFlag<&S::noSpecialDeduction>},
    // quovel-calc's --share chooses one owner; it is no detail of the file.
    {"owners", T::Owners, 0, 0, "share", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "共有者の持分(&P)"), "1/2,1/2", {}, {}, {}, 0, {}, C::None, readOwners,
     writeOwners, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "持分は 1/2,1/2 のように分数をカンマで区切って入力してください（4人まで）")},
    {"acquiredBy", T::AcquiredBy, 0, 0, "acquiredBy", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "取得の方法(&W)"), nullptr, "acquired-by", "HOW",
     "With --rules current: how the home was acquired: purchase|inheritance|gift.", 60, "acquiredBy", C::Replace,
     readKind<&D::acquiredBy, parseAcquiredBy>, writeKind<&D::acquiredBy, acquiredByKey>, acquiredByTo,
     give<AcquiredBy, &S::acquiredBy>, replaceAcquiredBy},
    {"inherited", T::Date, 0, 0, "inherited", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "相続開始日(&I)"), kDateHint, "inherited", "DATE",
     "With --rules current: the day the inheritance began (YYYY-MM-DD), for --inheritance-tax-addition and "
     "--vacant-inherited-home.",
     14, {}, C::Replace, readDate<&D::inherited>, writeDate<&D::inherited>, copyTo<&D::inherited, &S::inherited>,
     give<Date, &S::inherited>, replace<&S::inherited>,
     kDateMessage},
    {"inheritanceTax", T::Thousands, 0, 0, "inheritanceTaxAddition", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "取得費に加算する相続税額・千円(&X)"),
     kThousandsHint, "inheritance-tax-addition", "N",
     "With --inherited: the inheritance tax on this home in thousands of yen, added to the cost when sold within 3 "
     "years and 10 months.",
     61, "inheritanceTaxAddition", C::Replace, readThousands<&D::inheritanceTax>, writeThousands<&D::inheritanceTax>,
     amountTo<&D::inheritanceTax, &S::inheritanceTaxAddition>, give<Exact, &S::inheritanceTaxAddition>,
     replace<&S::inheritanceTaxAddition>,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "相続税額は千円単位の整数（12桁まで）で入力してください")},
    {"vacantHome", T::Flag, 0, 0, "vacantHome", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "相続した空き家の特別控除を使う(&V)"), nullptr,
     "vacant-inherited-home", {},
     "With --rules current and --inherited: the special deduction for an inherited vacant home in place of the "
     "ordinary one; no reduced rate or replacement.",
     32, {}, C::OrFlag, readFlag<&D::vacantHome>, writeFlag<&D::vacantHome>,
     copyTo<&D::vacantHome, &S::vacantInheritedHome>, give<bool, &S::vacantInheritedHome>,
     orFlag<&S::vacantInheritedHome>},
    {"heirs", T::Number, 1, 1000, "heirs", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "相続人の数(&H)"), nullptr, "heirs", "N",
     "With --vacant-inherited-home: the number of heirs of the home.", 41, {}, C::Replace, readNumber<&D::heirs, 1000>,
     writeNumber<&D::heirs>, copyTo<&D::heirs, &S::heirs>, give<int, &S::heirs>, replace<&S::heirs>,
     QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "相続人の数は1から1000までの整数で入力してください")},
    {"designatedCity", T::Flag, 0, 0, "designatedCity", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "政令指定都市に住んでいる(&D)"), nullptr,
     "designated-city", {},
     "With --rules current: the seller lives in a designated city (a city designated by government ordinance), whose "
     "resident tax has its own split of prefecture and city tax.",
     62, "designatedCity", C::OrFlag, readFlag<&D::designatedCity>, writeFlag<&D::designatedCity>,
     copyTo<&D::designatedCity, &S::designatedCity>, give<bool, &S::designatedCity>, orFlag<&S::designatedCity>},
    {"replacementLoan", T::Flag, 0, 0, "replacementLoan", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "買換資産を10年以上の住宅ローンで取得(&E)"), nullptr,
     "replacement-loan", {},
     "With --rules current: the replacement home is bought with a housing loan of 10 years or more, so that a loss on "
     "the sale may be set against other income.",
     63, {}, C::OrFlag, readFlag<&D::replacementLoan>, writeFlag<&D::replacementLoan>,
     copyTo<&D::replacementLoan, &S::loss, &L::replacementLoan>, give<bool, &S::loss, &L::replacementLoan>,
     orFlag<&S::loss, &L::replacementLoan>},
    {"loanBalance", T::Thousands, 0, 0, "loanBalance", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "売った家の住宅ローン残高・千円(&L)"), kThousandsHint,
     "loan-balance", "N",
     "With --rules current: the sold home's housing loan on the day before the contract, in thousands of yen; a loss up "
     "to what the revenue leaves of it may be set against other income.",
     64, {}, C::Replace, readThousands<&D::loanBalance>, writeThousands<&D::loanBalance>,
     amountTo<&D::loanBalance, &S::loss, &L::loanBalance>, give<Exact, &S::loss, &L::loanBalance>,
     replace<&S::loss, &L::loanBalance>,
     kAmountMessage},
    {"taxableIncome", T::Thousands, 0, 0, "taxableIncome", QT_TRANSLATE_NOOP("quovel::ComparisonWindow", "課税所得金額（損益通算前）・千円(&G)"),
     kThousandsHint, "taxable-income", "N",
     "With --rules current: this year's taxable income after deductions and before a loss is set against it, in "
     "thousands of yen, for the tax the loss saves.",
     65, {}, C::Replace, readThousands<&D::taxableIncome>, writeThousands<&D::taxableIncome>,
     amountTo<&D::taxableIncome, &S::loss, &L::taxableIncome>, give<Exact, &S::loss, &L::taxableIncome>,
     replace<&S::loss, &L::taxableIncome>,
     kAmountMessage},
    // The new home and its loan: newHomeOf and quovel-calc's MoveOptions read them into the move's home.
    {"newHome.movedIn", T::Date, 0, 0, "newHomeMovedIn", QT_TRANSLATE_NOOP("quovel::MoveGroup", "新居の入居日(&C)"), kDateHint,
     "new-home-moved-in", "DATE",
     "With --rules current: the day the seller moves into the new home (YYYY-MM-DD), bought with a housing loan; the "
     "answer weighs each treatment of the sale against the loan credit it bars.",
     70, {}, C::NewHome, readDate<&D::newHomeMovedIn>, writeDate<&D::newHomeMovedIn>, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("quovel::MoveGroup", "YYYY-MM-DD の形で、実在する日付を入力してください（例 2025-04-01）")},
    {"newHome.class", T::HomeClass, 0, 0, "newHome.class", nullptr, nullptr, "new-home-class", "CLASS",
     "With --new-home-moved-in: the new home's energy class: certified|zeh|energy|other (the default).", 71, {},
     C::NewHome, readKind<&D::newHomeClass, parseHomeClass>, writeKind<&D::newHomeClass, homeClassKey>,
     nullptr, nullptr, nullptr},
    {"newHome.existing", T::Flag, 0, 0, "newHome.existing", nullptr, nullptr, "new-home-existing", {},
     "With --new-home-moved-in: the new home is an existing (used) home.", 72, {}, C::NewHome,
     readFlag<&D::newHomeExisting>, writeFlag<&D::newHomeExisting>, nullptr, nullptr, nullptr},
    {"newHome.family", T::Flag, 0, 0, "newHome.family", nullptr, nullptr, "new-home-family", {},
     "With --new-home-moved-in: the household has a child under 19 or a spouse under 40, for the higher limit.", 73, {},
     C::NewHome, readFlag<&D::newHomeFamily>, writeFlag<&D::newHomeFamily>, nullptr, nullptr, nullptr},
    {"loanAmount", T::Thousands, 0, 0, "loanAmount", QT_TRANSLATE_NOOP("quovel::MoveGroup", "借入金額・千円"), kMoveThousandsHint,
     "loan-amount", "N", "With --new-home-moved-in: the housing loan in thousands of yen.", 75, {}, C::NewHome,
     readThousands<&D::loanAmount>, writeThousands<&D::loanAmount>, nullptr, nullptr, nullptr, kMoveAmountMessage},
    {"loanRate", T::Rate, 0, 0, "loanRate", QT_TRANSLATE_NOOP("quovel::MoveGroup", "借入金利・%"), "0.8", "loan-rate", "PERCENT",
     "With --loan-amount: the loan's yearly rate in percent (0 when not given).", 76, {}, C::NewHome,
     readRate<&D::loanRate>, writeRate<&D::loanRate>, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("quovel::MoveGroup", "金利は 0.8 のように%の数で入力してください")},
    // The window takes 1 to 50, the credit's longest term (MoveGroup::read).
    {"loanYears", T::Number, 1, 99, "loanYears", QT_TRANSLATE_NOOP("quovel::MoveGroup", "返済期間・年"), nullptr, "loan-years", "N",
     "With --loan-amount: the repayment period in years; under 10 gives no credit.", 77, {}, C::NewHome,
     readNumber<&D::loanYears, 99>, writeNumber<&D::loanYears>, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("quovel::MoveGroup", "返済期間は1から50までの整数（年）で入力してください")},
    {"incomeTax", T::Thousands, 0, 0, "incomeTax", QT_TRANSLATE_NOOP("quovel::MoveGroup", "各年の所得税額・千円"), kMoveThousandsHint,
     "income-tax", "N",
     "With --new-home-moved-in: each year's income tax before the credit in thousands of yen (one figure for every "
     "year, or one per year split by commas); without it, the tax on --taxable-income.",
     80, {}, C::NewHome, readThousands<&D::incomeTax>, writeThousands<&D::incomeTax>, nullptr, nullptr, nullptr,
     kMoveAmountMessage},
};

// ---- A co-owner's own entries, over the case's ---------------------------------------------

template <auto own, auto... to>
void layOwn(SaleDetails& s, const OwnerDetails& o, bool) {
    if (o.*own) at<to...>(s) = *(o.*own);
}

// Income is a person's own: a later owner without his own has none offset.
void layIncome(SaleDetails& s, const OwnerDetails& o, bool first) {
    if (o.totalIncome) {
        s.loss.totalIncome = *o.totalIncome * 1000;
    } else if (!first) {
        s.loss.noIncomeGiven = true;
    }
}

void layTaxableIncome(SaleDetails& s, const OwnerDetails& o, bool first) {
    if (o.taxableIncome) {
        s.loss.taxableIncome = saleAmount(*o.taxableIncome);
    } else if (!first) {
        s.loss.taxableIncome.reset();
    }
}

// The case's loan balance is the whole home's: an owner without his own takes his part by his share.
void layLoanBalance(SaleDetails& s, const OwnerDetails& o, bool) {
    if (o.loanBalance) {
        s.loss.loanBalance = saleAmount(*o.loanBalance);
    } else if (s.loss.loanBalance) {
        s.loss.wholeLoanBalance = true;
    }
}

using O = OwnerDetails;

constexpr OwnerRow kOwnerRows[] = {
    {"acquired", T::Date, 0, 0, "acquired", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "取得日"), readDate<&O::acquired>,
     writeDate<&O::acquired>, clearOwn<&O::acquired>, layOwn<&O::acquired, &S::acquired>},
    {"movedIn", T::Date, 0, 0, "movedIn", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "入居日"), readDate<&O::movedIn>,
     writeDate<&O::movedIn>, clearOwn<&O::movedIn>, layOwn<&O::movedIn, &S::movedIn>},
    {"movedOut", T::Date, 0, 0, "movedOut", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "住まなくなった日"), readDate<&O::movedOut>,
     writeDate<&O::movedOut>, clearOwn<&O::movedOut>, layOwn<&O::movedOut, &S::movedOut>},
    {"claimedIn", T::Number, 1000, 9999, "claimedIn", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "特別控除を最後に使った年"),
     readNumber<&O::claimedIn, 9999>, writeNumber<&O::claimedIn>, clearOwn<&O::claimedIn>, layOwn<&O::claimedIn, &S::claimedIn>},
    {"noDeduction", T::Flag, 0, 0, "noSpecialDeduction", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "特別控除"),
     readOwnFlag<&O::noSpecialDeduction>, writeOwnFlag<&O::noSpecialDeduction>, clearOwn<&O::noSpecialDeduction>,
     layOwn<&O::noSpecialDeduction, &S::noSpecialDeduction>},
    {"acquiredBy", T::AcquiredBy, 0, 0, "acquiredBy", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "取得の方法"),
     readKind<&O::acquiredBy, parseAcquiredBy>, writeKind<&O::acquiredBy, acquiredByKey>, clearOwn<&O::acquiredBy>,
     layOwn<&O::acquiredBy, &S::acquiredBy>},
    {"income", T::Thousands, 0, 0, "totalIncome", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "総所得金額（千円）"),
     readThousands<&O::totalIncome>, writeThousands<&O::totalIncome>, clearOwn<&O::totalIncome>, layIncome},
    {"taxableIncome", T::Thousands, 0, 0, "taxableIncome", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "課税所得金額（千円）"),
     readThousands<&O::taxableIncome>, writeThousands<&O::taxableIncome>, clearOwn<&O::taxableIncome>, layTaxableIncome},
    {"loanBalance", T::Thousands, 0, 0, "loanBalance", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "住宅ローン残高（千円）"),
     readThousands<&O::loanBalance>, writeThousands<&O::loanBalance>, clearOwn<&O::loanBalance>, layLoanBalance},
    {"replacementLoan", T::Flag, 0, 0, "replacementLoan", QT_TRANSLATE_NOOP("quovel::OwnersEditor", "買換資産の住宅ローン"),
     readOwnFlag<&O::replacementLoan>, writeOwnFlag<&O::replacementLoan>, clearOwn<&O::replacementLoan>,
     layOwn<&O::replacementLoan, &S::loss, &L::replacementLoan>},
    // His loan on the new home: ownerMovesOver lays them over the case's.
    {"loanAmount", T::Thousands, 0, 0, "loanAmount", nullptr, readThousands<&O::loanAmount>, writeThousands<&O::loanAmount>,
     clearOwn<&O::loanAmount>, nullptr},
    {"loanRate", T::Rate, 0, 0, "loanRate", nullptr, readRate<&O::loanRate>, writeRate<&O::loanRate>, clearOwn<&O::loanRate>, nullptr},
    {"loanYears", T::Number, 1, 99, "loanYears", nullptr, readNumber<&O::loanYears, 99>, writeNumber<&O::loanYears>,
     clearOwn<&O::loanYears>, nullptr},
    {"incomeTax", T::Thousands, 0, 0, "incomeTax", nullptr, readThousands<&O::incomeTax>, writeThousands<&O::incomeTax>,
     clearOwn<&O::incomeTax>, nullptr},
};


}  // namespace

std::span<const DetailRow> detailRows() { return kDetailRows; }
std::span<const OwnerRow> ownerRows() { return kOwnerRows; }

const DetailRow* detailRow(std::string_view key) {
    for (const DetailRow& row : kDetailRows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

const DetailRow* detailRowOfField(std::string_view field) {
    for (const DetailRow& row : kDetailRows) {
        if (row.field == field) return &row;
    }
    return nullptr;
}

int entryLength(const DetailRow& row) {
    switch (row.type) {
    case DetailType::Thousands: return 12;  // parseThousands' digits
    case DetailType::Rate: return int(kRateLength);
    case DetailType::Number: return int(std::to_string(row.high).size());
    case DetailType::Owners: return 80;
    default: return 10;
    }
}

const OwnerRow* ownerRow(std::string_view key) {
    for (const OwnerRow& row : kOwnerRows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

namespace {

bool isKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    });
}

}  // namespace

bool readKeyValues(std::string_view rest, char separator, const std::function<bool(std::string_view, std::string_view)>& take) {
    std::vector<std::string_view> seen;
    for (;;) {
        const std::size_t end = rest.find(separator);
        const std::string_view entry = rest.substr(0, end);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = entry.substr(0, equals);
        if (!isKey(key) || std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
        seen.push_back(key);
        if (!take(key, entry.substr(equals + 1))) return false;
        if (end == std::string_view::npos) return true;
        rest.remove_prefix(end + 1);
    }
}

}  // namespace quovel

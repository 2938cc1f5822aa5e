// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/case_details.h"
#include "document/case_blanks.h"
#include "engine/standard_price.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <charconv>

namespace quovel {

namespace {

bool isKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    });
}

// key=value entries split by separator: each key well formed and given once; take(key, value)
// reads one and says whether it could.
template <class Take>
bool readEntries(std::string_view rest, char separator, Take take) {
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

// One known key: how it reads its value into the details and writes it back.
struct KnownKey {
    std::string_view key;
    bool (*read)(CaseDetails&, std::string_view);
    std::optional<std::string> (*write)(const CaseDetails&);
};

// A date of the case's or of one owner's: the holder is the member's class.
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

bool readBuilding(CaseDetails& d, std::string_view v) {
    d.buildingCost = parseThousands(v);
    return d.buildingCost.has_value();
}

std::optional<std::string> writeBuilding(const CaseDetails& d) {
    if (!d.buildingCost) return std::nullopt;
    return std::to_string(*d.buildingCost);
}

bool readStructure(CaseDetails& d, std::string_view v) {
    d.structure = parseStructure(v);
    return d.structure.has_value();
}

std::optional<std::string> writeStructure(const CaseDetails& d) {
    if (!d.structure) return std::nullopt;
    return std::string(structureKey(*d.structure));
}

bool readArea(CaseDetails& d, std::string_view v) {
    d.buildingArea = parseArea(v);
    return d.buildingArea.has_value();
}

std::optional<std::string> writeArea(const CaseDetails& d) {
    if (!d.buildingArea) return std::nullopt;
    return areaText(*d.buildingArea);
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

template <std::optional<std::int64_t> OwnerDetails::*member>
bool readOwnThousands(OwnerDetails& o, std::string_view v) {
    o.*member = parseThousands(v);
    return (o.*member).has_value();
}

template <std::optional<std::int64_t> OwnerDetails::*member>
std::optional<std::string> writeOwnThousands(const OwnerDetails& o) {
    if (!(o.*member)) return std::nullopt;
    return std::to_string(*(o.*member));
}

template <std::optional<bool> OwnerDetails::*member>
bool readOwnFlag(OwnerDetails& o, std::string_view v) {
    if (v != "0" && v != "1") return false;
    o.*member = v == "1";
    return true;
}

template <std::optional<bool> OwnerDetails::*member>
std::optional<std::string> writeOwnFlag(const OwnerDetails& o) {
    if (!(o.*member)) return std::nullopt;
    return std::string(*(o.*member) ? "1" : "0");
}

// A rate as written: digits with at most one point, read again where it is used.
bool isRateText(std::string_view v) {
    return !v.empty() && v.size() <= 12 && v.front() != '.' && v.back() != '.' && std::count(v.begin(), v.end(), '.') <= 1 &&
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

// A co-owner's own entry: its key, how it reads and writes his value.
struct OwnerKey {
    std::string_view key;
    bool (*read)(OwnerDetails&, std::string_view);
    std::optional<std::string> (*write)(const OwnerDetails&);
};

constexpr OwnerKey kOwnerKeys[] = {
    {"acquired", readDate<&OwnerDetails::acquired>, writeDate<&OwnerDetails::acquired>},
    {"movedIn", readDate<&OwnerDetails::movedIn>, writeDate<&OwnerDetails::movedIn>},
    {"movedOut", readDate<&OwnerDetails::movedOut>, writeDate<&OwnerDetails::movedOut>},
    {"claimedIn",
     [](OwnerDetails& o, std::string_view v) {
         const auto n = parseThousands(v);
         if (!n || *n < 1 || *n > 9999) return false;
         o.claimedIn = static_cast<int>(*n);
         return true;
     },
     [](const OwnerDetails& o) { return o.claimedIn ? std::optional(std::to_string(*o.claimedIn)) : std::nullopt; }},
    {"noDeduction",
     [](OwnerDetails& o, std::string_view v) {
         if (v != "0" && v != "1") return false;
         o.noSpecialDeduction = v == "1";
         return true;
     },
     [](const OwnerDetails& o) {
         return o.noSpecialDeduction ? std::optional(std::string(*o.noSpecialDeduction ? "1" : "0")) : std::nullopt;
     }},
    {"acquiredBy",
     [](OwnerDetails& o, std::string_view v) {
         o.acquiredBy = parseAcquiredBy(v);
         return o.acquiredBy.has_value();
     },
     [](const OwnerDetails& o) {
         return o.acquiredBy ? std::optional(std::string(acquiredByKey(*o.acquiredBy))) : std::nullopt;
     }},
    {"income", readOwnThousands<&OwnerDetails::totalIncome>, writeOwnThousands<&OwnerDetails::totalIncome>},
    {"taxableIncome", readOwnThousands<&OwnerDetails::taxableIncome>, writeOwnThousands<&OwnerDetails::taxableIncome>},
    {"loanBalance", readOwnThousands<&OwnerDetails::loanBalance>, writeOwnThousands<&OwnerDetails::loanBalance>},
    {"replacementLoan", readOwnFlag<&OwnerDetails::replacementLoan>, writeOwnFlag<&OwnerDetails::replacementLoan>},
    {"loanAmount", readOwnThousands<&OwnerDetails::loanAmount>, writeOwnThousands<&OwnerDetails::loanAmount>},
    {"loanRate", readRate<&OwnerDetails::loanRate>, writeRate<&OwnerDetails::loanRate>},
    {"loanYears", readNumber<&OwnerDetails::loanYears, 99>, writeNumber<&OwnerDetails::loanYears>},
    {"incomeTax", readOwnThousands<&OwnerDetails::incomeTax>, writeOwnThousands<&OwnerDetails::incomeTax>},
};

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
    const bool read = readEntries(v.substr(open + 1, v.size() - open - 2), '+', [&o](std::string_view key, std::string_view value) {
        const auto known = std::find_if(std::begin(kOwnerKeys), std::end(kOwnerKeys), [&](const OwnerKey& k) { return k.key == key; });
        if (known != std::end(kOwnerKeys)) return known->read(o, value);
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
    for (const OwnerKey& k : kOwnerKeys) {
        if (const auto value = k.write(o)) add(k.key, *value);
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

bool readAcquiredBy(CaseDetails& d, std::string_view v) {
    d.acquiredBy = parseAcquiredBy(v);
    return d.acquiredBy.has_value();
}

std::optional<std::string> writeAcquiredBy(const CaseDetails& d) {
    if (!d.acquiredBy) return std::nullopt;
    return std::string(acquiredByKey(*d.acquiredBy));
}

bool readInheritanceTax(CaseDetails& d, std::string_view v) {
    d.inheritanceTax = parseThousands(v);
    return d.inheritanceTax.has_value();
}

std::optional<std::string> writeInheritanceTax(const CaseDetails& d) {
    if (!d.inheritanceTax) return std::nullopt;
    return std::to_string(*d.inheritanceTax);
}

template <std::optional<std::int64_t> CaseDetails::*member>
bool readThousands(CaseDetails& d, std::string_view v) {
    d.*member = parseThousands(v);
    return (d.*member).has_value();
}

template <std::optional<std::int64_t> CaseDetails::*member>
std::optional<std::string> writeThousands(const CaseDetails& d) {
    if (!(d.*member)) return std::nullopt;
    return std::to_string(*(d.*member));
}

// In the order they are written.
constexpr KnownKey kKnownKeys[] = {
    {"acquired", readDate<&CaseDetails::acquired>, writeDate<&CaseDetails::acquired>},
    {"sold", readDate<&CaseDetails::sold>, writeDate<&CaseDetails::sold>},
    {"movedIn", readDate<&CaseDetails::movedIn>, writeDate<&CaseDetails::movedIn>},
    {"building", readBuilding, writeBuilding},
    {"structure", readStructure, writeStructure},
    {"built", readNumber<&CaseDetails::buildingBuilt, 9999>, writeNumber<&CaseDetails::buildingBuilt>},
    {"area", readArea, writeArea},
    {"boughtUsed", readFlag<&CaseDetails::boughtUsed>, writeFlag<&CaseDetails::boughtUsed>},
    {"movedOut", readDate<&CaseDetails::movedOut>, writeDate<&CaseDetails::movedOut>},
    {"relatedBuyer", readFlag<&CaseDetails::relatedBuyer>, writeFlag<&CaseDetails::relatedBuyer>},
    {"claimedIn", readNumber<&CaseDetails::claimedIn, 9999>, writeNumber<&CaseDetails::claimedIn>},
    {"claimed", readClaimed, writeClaimed},
    {"noDeduction", readFlag<&CaseDetails::noSpecialDeduction>, writeFlag<&CaseDetails::noSpecialDeduction>},
    {"owners", readOwners, writeOwners},
    {"acquiredBy", readAcquiredBy, writeAcquiredBy},
    {"inherited", readDate<&CaseDetails::inherited>, writeDate<&CaseDetails::inherited>},
    {"inheritanceTax", readInheritanceTax, writeInheritanceTax},
    {"vacantHome", readFlag<&CaseDetails::vacantHome>, writeFlag<&CaseDetails::vacantHome>},
    {"heirs", readNumber<&CaseDetails::heirs, 1000>, writeNumber<&CaseDetails::heirs>},
    {"designatedCity", readFlag<&CaseDetails::designatedCity>, writeFlag<&CaseDetails::designatedCity>},
    {"replacementLoan", readFlag<&CaseDetails::replacementLoan>, writeFlag<&CaseDetails::replacementLoan>},
    {"loanBalance", readThousands<&CaseDetails::loanBalance>, writeThousands<&CaseDetails::loanBalance>},
    {"taxableIncome", readThousands<&CaseDetails::taxableIncome>, writeThousands<&CaseDetails::taxableIncome>},
    {"newHome.movedIn", readDate<&CaseDetails::newHomeMovedIn>, writeDate<&CaseDetails::newHomeMovedIn>},
    {"newHome.class",
     [](CaseDetails& d, std::string_view v) {
         d.newHomeClass = parseHomeClass(v);
         return d.newHomeClass.has_value();
     },
     [](const CaseDetails& d) { return d.newHomeClass ? std::optional(std::string(homeClassKey(*d.newHomeClass))) : std::nullopt; }},
    {"newHome.existing", readFlag<&CaseDetails::newHomeExisting>, writeFlag<&CaseDetails::newHomeExisting>},
    {"newHome.family", readFlag<&CaseDetails::newHomeFamily>, writeFlag<&CaseDetails::newHomeFamily>},
    {"loanAmount", readThousands<&CaseDetails::loanAmount>, writeThousands<&CaseDetails::loanAmount>},
    {"loanRate", readRate<&CaseDetails::loanRate>, writeRate<&CaseDetails::loanRate>},
    {"loanYears", readNumber<&CaseDetails::loanYears, 99>, writeNumber<&CaseDetails::loanYears>},
    {"incomeTax", readThousands<&CaseDetails::incomeTax>, writeThousands<&CaseDetails::incomeTax>},
};

const KnownKey* knownKey(std::string_view key) {
    for (const KnownKey& k : kKnownKeys) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

}  // namespace

bool OwnerDetails::ownEntries() const {
    return acquired || movedIn || movedOut || claimedIn || noSpecialDeduction || acquiredBy || totalIncome || taxableIncome ||
           loanBalance || replacementLoan || loanAmount || loanRate || loanYears || incomeTax || !unknown.empty();
}

bool CaseDetails::empty() const {
    return !acquired && !sold && !movedIn && !buildingCost && !structure && !buildingBuilt && !buildingArea && !boughtUsed &&
           !movedOut && !relatedBuyer && !claimedIn && claimed.empty() &&
           !noSpecialDeduction && owners.empty() && !acquiredBy && !inherited && !inheritanceTax && !vacantHome && !heirs &&
           !designatedCity && !replacementLoan && !loanBalance && !taxableIncome && !newHomeMovedIn && !newHomeClass &&
           !newHomeExisting && !newHomeFamily && !loanAmount && !loanRate && !loanYears && !incomeTax && unknown.empty();
}

std::string detailsLine(const CaseDetails& details) {
    if (details.empty()) return {};
    std::string line(kDetailsPrefix);
    auto add = [&line](std::string_view key, std::string_view value) {
        if (line.size() > kDetailsPrefix.size()) line += ';';
        line += key;
        line += '=';
        line += value;
    };
    for (const KnownKey& k : kKnownKeys) {
        if (const auto value = k.write(details)) add(k.key, *value);
    }
    for (const DetailEntry& e : details.unknown) add(e.key, e.value);
    line += '\n';
    return line;
}

bool isDetailsToken(std::string_view token) {
    return token.size() > kMaxTextBytes && token.starts_with(kDetailsPrefix);
}

std::optional<CaseDetails> parseDetailsToken(std::string_view token, std::size_t maxBytes) {
    if (!isDetailsToken(token) || token.size() > maxBytes) return std::nullopt;
    CaseDetails details;
    const bool read = readEntries(token.substr(kDetailsPrefix.size()), ';', [&details](std::string_view key, std::string_view value) {
        if (const KnownKey* k = knownKey(key)) return k->read(details, value);
        if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return isCaseFileBlank(c) || c == ';'; })) return false;
        details.unknown.push_back({std::string(key), std::string(value)});
        return true;
    });
    if (!read) return std::nullopt;
    return details;
}

namespace {

// Reads from offset until there are `want` bytes in `into` or the file ends; false on an error.
bool readFrom(int fd, std::string& into, std::size_t offset, std::size_t want) {
    const std::size_t start = into.size();
    into.resize(start + want);
    std::size_t filled = 0;
    while (filled < want) {
        const ssize_t n = ::pread(fd, into.data() + start + filled, want - filled, static_cast<off_t>(offset + filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    into.resize(start + filled);
    return true;
}

// A damaged token as it stands in the file, read on past the scanned part when it goes on
// (up to kMaxUnreadDetailsBytes); empty when it is longer or cannot be read.
std::string wholeToken(int fd, std::string token, std::size_t endOffset, bool mayGoOn) {
    constexpr std::size_t kChunk = 64 * 1024;
    while (mayGoOn) {
        std::string more;
        if (!readFrom(fd, more, endOffset, kChunk)) return {};
        const auto blank = std::find_if(more.begin(), more.end(), [](char c) { return isCaseFileBlank(static_cast<unsigned char>(c)); });
        token.append(more.begin(), blank);
        if (token.size() > kMaxUnreadDetailsBytes) return {};
        if (blank != more.end() || more.size() < kChunk) break;
        endOffset += more.size();
    }
    return token;
}

}  // namespace

FoundDetails findDetails(int fd) {
    // Enough for a details token that starts anywhere in the scanned part, and one byte more.
    const std::size_t scan = kDetailsScanBytes + kMaxDetailsBytes + 1;
    std::string head;
    FoundDetails found;
    if (!readFrom(fd, head, 0, scan)) {
        found.damaged = true;
        return found;
    }
    auto blank = [&head](std::size_t i) { return isCaseFileBlank(static_cast<unsigned char>(head[i])); };
    std::size_t i = 0;
    for (int before = 0;; ++before) {
        while (i < head.size() && blank(i)) ++i;
        if (i >= head.size() || i >= kDetailsScanBytes) return found;
        const std::size_t start = i;
        while (i < head.size() && !blank(i)) ++i;
        const std::string_view token(head.data() + start, i - start);
        if (isDetailsToken(token)) {
            const auto details = parseDetailsToken(token);  // one cut off at the buffer's end is too long
            found.textTokens = std::min(before, Preconditions::kFieldCount);
            found.details = details.value_or(CaseDetails{});
            found.damaged = !details;
            if (found.damaged) found.unread = wholeToken(fd, std::string(token), i, i == scan);
            return found;
        }
    }
}

namespace {

// Whole thousands of yen as the file and the window write them, in yen.
Exact thousandsExact(std::int64_t thousands) { return Exact{thousands * 1000}; }

}  // namespace

SaleDetails saleDetails(const CaseDetails& d, Date askedOn) {
    SaleDetails s;
    s.askedOn = askedOn;
    s.acquired = d.acquired;
    s.sold = d.sold;
    s.movedIn = d.movedIn;
    if (d.buildingCost) s.buildingCost = thousandsExact(*d.buildingCost);
    s.structure = d.structure;
    s.buildingBuilt = d.buildingBuilt;
    if (d.buildingArea) s.buildingArea = Exact{*d.buildingArea};
    s.boughtUsed = d.boughtUsed;
    s.movedOut = d.movedOut;
    s.relatedBuyer = d.relatedBuyer;
    s.claimedIn = d.claimedIn;
    s.claimed = d.claimed;
    s.noSpecialDeduction = d.noSpecialDeduction;
    s.acquiredBy = d.acquiredBy.value_or(AcquiredBy::Purchase);
    s.inherited = d.inherited;
    if (d.inheritanceTax) s.inheritanceTaxAddition = thousandsExact(*d.inheritanceTax);
    s.vacantInheritedHome = d.vacantHome;
    s.heirs = d.heirs;
    s.designatedCity = d.designatedCity;
    s.loss.replacementLoan = d.replacementLoan;
    if (d.loanBalance) s.loss.loanBalance = thousandsExact(*d.loanBalance);
    if (d.taxableIncome) s.loss.taxableIncome = thousandsExact(*d.taxableIncome);
    return s;
}

namespace {

double rateOf(const std::string& text) {
    double rate = 0;  // from_chars: a point whatever the locale
    std::from_chars(text.data(), text.data() + text.size(), rate, std::chars_format::fixed);
    return rate;
}

}  // namespace

std::optional<NewHome> newHomeOf(const CaseDetails& d) {
    if (!d.newHomeMovedIn) return std::nullopt;
    NewHome h;
    h.movedIn = *d.newHomeMovedIn;
    h.homeClass = d.newHomeClass.value_or(HomeClass::Other);
    h.existing = d.newHomeExisting;
    h.family = d.newHomeFamily;
    if (d.loanAmount) h.loanAmount = thousandsExact(*d.loanAmount);
    if (d.loanRate) h.loanRate = rateOf(*d.loanRate);
    h.loanYears = d.loanYears;
    if (d.incomeTax) h.incomeTax = {thousandsExact(*d.incomeTax)};
    return h;
}

std::vector<OwnerMove> ownerMovesOver(const std::vector<Owner>& owners, const std::vector<OwnerDetails>& kept,
                                      const NewHome& home) {
    const bool anyOwn = std::any_of(kept.begin(), kept.end(), [](const OwnerDetails& o) { return o.loanAmount.has_value(); });
    const bool soleBorrower = !anyOwn && kept.size() == 1 && (home.loanAmount || !home.balances.empty());
    std::vector<OwnerMove> out;
    for (std::size_t i = 0; i < owners.size() && i < kept.size(); ++i) {
        const OwnerDetails& o = kept[i];
        OwnerMove m{owners[i].share, owners[i].details, home, soleBorrower || o.loanAmount.has_value()};
        if (o.loanAmount) {
            m.home.loanAmount = thousandsExact(*o.loanAmount);
            m.home.balances.clear();  // typed balances are the case's loan's
        }
        if (o.loanRate) m.home.loanRate = rateOf(*o.loanRate);
        if (o.loanYears) m.home.loanYears = o.loanYears;
        // The case's income tax is the first owner's, as its income is.
        if (o.incomeTax) {
            m.home.incomeTax = {thousandsExact(*o.incomeTax)};
        } else if (i > 0) {
            m.home.incomeTax.clear();
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<OwnerMove> ownerMovesOf(const CaseDetails& d, Date askedOn) {
    const auto home = newHomeOf(d);
    if (!home || d.owners.empty()) return {};
    return ownerMovesOver(ownersOf(d, askedOn), d.owners, *home);
}

std::vector<Owner> ownersOf(const CaseDetails& d, Date askedOn) {
    return ownersOver(d.owners, saleDetails(d, askedOn));
}

std::vector<Owner> ownersOver(const std::vector<OwnerDetails>& kept, const SaleDetails& shared) {
    std::vector<Owner> owners;
    for (const OwnerDetails& o : kept) {
        SaleDetails own = shared;
        const bool first = owners.empty();
        if (o.totalIncome) {
            own.loss.totalIncome = *o.totalIncome * 1000;
        } else if (!first) {
            own.loss.noIncomeGiven = true;
        }
        if (o.taxableIncome) {
            own.loss.taxableIncome = thousandsExact(*o.taxableIncome);
        } else if (!first) {
            own.loss.taxableIncome.reset();
        }
        if (o.loanBalance) {
            own.loss.loanBalance = thousandsExact(*o.loanBalance);
        } else if (shared.loss.loanBalance) {
            own.loss.wholeLoanBalance = true;
        }
        if (o.replacementLoan) own.loss.replacementLoan = *o.replacementLoan;
        if (o.acquired) own.acquired = o.acquired;
        if (o.movedIn) own.movedIn = o.movedIn;
        if (o.movedOut) own.movedOut = o.movedOut;
        if (o.claimedIn) own.claimedIn = o.claimedIn;
        if (o.noSpecialDeduction) own.noSpecialDeduction = *o.noSpecialDeduction;
        if (o.acquiredBy) own.acquiredBy = *o.acquiredBy;
        owners.push_back({o.share, own});
    }
    return owners;
}

std::optional<std::int64_t> parseArea(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.size() > 7 || (point != std::string_view::npos && (decimals.empty() || decimals.size() > 2))) return std::nullopt;
    const auto units = parseThousands(whole);
    if (!units) return std::nullopt;
    std::int64_t cents = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = i < decimals.size() ? decimals[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return *units * 100 + cents;
}

std::optional<std::int64_t> parseThousands(std::string_view digits) {
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace quovel

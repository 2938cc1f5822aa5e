// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/case_details.h"
#include "document/case_blanks.h"
#include "document/detail_table.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <charconv>

namespace quovel {

bool OwnerDetails::ownEntries() const {
    const auto& rows = ownerRows();
    return std::any_of(rows.begin(), rows.end(), [this](const OwnerRow& row) { return row.write(*this).has_value(); }) ||
           !unknown.empty();
}

bool CaseDetails::empty() const {
    // A row writes nothing exactly when its detail is unset.
    const auto& rows = detailRows();
    return std::none_of(rows.begin(), rows.end(), [this](const DetailRow& row) { return row.write(*this).has_value(); }) &&
           unknown.empty();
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
    for (const DetailRow& row : detailRows()) {
        if (const auto value = row.write(details)) add(row.key, *value);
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
    const bool read = readKeyValues(token.substr(kDetailsPrefix.size()), ';', [&details](std::string_view key, std::string_view value) {
        if (const DetailRow* row = detailRow(key)) return row->read(details, value);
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
    for (const DetailRow& row : detailRows()) {
        if (row.toSale) row.toSale(s, d);
    }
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
        for (const OwnerRow& row : ownerRows()) {
            if (row.lay) row.lay(own, o, owners.empty());
        }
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

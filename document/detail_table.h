// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each detail of a case described once: its key in the details line, its type and range, the
// engine's name of it, its label in the window, its option in quovel-calc and how that option
// meets a case file's value, its name in quovel-calc's JSON. The details line's reader and
// writer, the co-owners' bracket entries, the mapping to the engine, quovel-calc's options and
// the window's labels all read these rows.
//
// The labels, hints and messages are source texts of the window's contexts: marked for lupdate,
// translated where the window builds its form (no Qt here). The new home's rows (Combine::NewHome)
// are the move group's (kMoveLabelContext), the others the comparison window's.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "document/case_details.h"

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x  // as Qt defines it, so that either may come first
#endif

namespace quovel {

enum class DetailType {
    Date,        // YYYY-MM-DD
    Thousands,   // thousands of yen: whole in the file and the window, a fraction allowed on the command line
    Number,      // a whole number from low to high (a year, a count); the file reads 1 to high
    Area,        // square metres, up to two decimals
    Flag,        // "1" in the file, an option without value; an owner's own is "0" or "1"
    Rate,        // percent, as written
    Structure,   // wood|mortar|rc|...
    AcquiredBy,  // purchase|inheritance|gift
    HomeClass,   // certified|zeh|energy|other
    Owners,      // the shares, each with its own entries in brackets
    Claimed,     // PROVISION:YEAR, one or more
};

// How a value given on quovel-calc's command line meets the case file's.
enum class Combine {
    None,      // the command line has no option for it
    Replace,   // the command line's value in place of the file's
    AddTo,     // the command line's values after the file's
    OrFlag,    // set when either sets it; neither takes it away
    NewHome,   // the command line's new home in place of the file's, whole
};

// A value as the command line gives it, for the engine's details.
using GivenValue = std::variant<Date, Exact, int, bool, Structure, AcquiredBy, Claimed>;

struct DetailRow {
    std::string_view key;  // in the details line
    DetailType type;
    int low = 0, high = 0;   // a Number typed in the window or on the command line
    std::string_view field;  // the engine's name (SaleError::field), where it has one
    const char* label;       // the window's label (kCaseLabelContext / kMoveLabelContext), or none
    const char* hint;        // the window's placeholder, or none
    // quovel-calc: its option, the option's value name (none for a flag), its help line.
    std::string_view option, valueName, help;
    int helpPlace;  // the option's place in --help
    std::string_view json;  // the name in quovel-calc's JSON of the sale, where it has one
    Combine combine;

    // The file: reads the value into the details (false when it cannot), writes it back (none
    // when unset, which is also when the details leave it out).
    bool (*read)(CaseDetails&, std::string_view);
    std::optional<std::string> (*write)(const CaseDetails&);
    // The engine's details from the case's.
    void (*toSale)(SaleDetails&, const CaseDetails&);
    // The command line's value into the engine's details, and the file's meeting the command line's.
    void (*give)(SaleDetails&, const GivenValue&);
    void (*merge)(SaleDetails& out, const SaleDetails& given);
    const char* message = nullptr;  // what the window says beside a wrong entry (as the label)
};

// A co-owner's own entry, in his brackets after his share.
struct OwnerRow {
    std::string_view key;
    DetailType type;
    int low = 0, high = 0;   // a Number typed in a window
    std::string_view field;  // the engine's name, where a message about it stands under his entry
    const char* label;       // the owners editor's column (kOwnerLabelContext), or none
    bool (*read)(OwnerDetails&, std::string_view);
    std::optional<std::string> (*write)(const OwnerDetails&);
    void (*clear)(OwnerDetails&);  // unset: his entry emptied, the case's again
    // His entry over the case's details (first: he is the first owner), for the sale; none for
    // what only the move takes (ownerMovesOver).
    void (*lay)(SaleDetails& own, const OwnerDetails&, bool first);
};

inline constexpr const char* kCaseLabelContext = "quovel::ComparisonWindow";
inline constexpr const char* kOwnerLabelContext = "quovel::OwnersEditor";
inline constexpr const char* kMoveLabelContext = "quovel::MoveGroup";

// In the order the details line writes them.
std::span<const DetailRow> detailRows();
// In the order his brackets write them.
std::span<const OwnerRow> ownerRows();

const DetailRow* detailRow(std::string_view key);
const OwnerRow* ownerRow(std::string_view key);
// The row of the engine's name of a detail.
const DetailRow* detailRowOfField(std::string_view field);

// How many characters the window's entry of the row takes.
int entryLength(const DetailRow& row);

// key=value entries split by separator, each key well formed and given once: take(key, value)
// reads one and says whether it could.
bool readKeyValues(std::string_view rest, char separator, const std::function<bool(std::string_view, std::string_view)>& take);

}  // namespace quovel

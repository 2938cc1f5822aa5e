// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures a seller copies onto the return for one regime: the computation part of the
// statement of the sale (譲渡所得の内訳書), the separate-taxation schedule (申告書第三表) and
// what to attach or keep. A worksheet of figures to copy, never a filled-in form: the form's
// sections are named by their printed names, without box letters.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <span>

#include "engine/owners.h"
#include "engine/sale_tax.h"

namespace quovel {

// Where the gain goes on the schedule. 長期譲渡 特定分 (sales for quality housing development)
// and 短期譲渡 軽減分 (sales to the state and the like) are for sales the program does not model.
enum class ReturnSection { ShortTermGeneral, LongTermGeneral, LongTermReduced };

enum class CostBasis {
    PurchasePrice,  // the purchase price less the building's depreciation
    Deemed,         // 5 % of the revenue, when that is more
};

enum class Keep {
    Attach,  // goes with the return
    Keep,    // kept, shown when the tax office asks
};

struct ReturnLine {
    std::string_view key;         // the JSON key: "revenue", "taxableAmount", ...
    Message label;                // the printed name, with the English after it in English
    std::optional<Yen> yen;       // a figure in whole yen; none for a text line
    Message text;                 // a text line's value, or a short note beside a figure
    std::string_view provision{}; // a checklist line: the provision it is for; empty for all
    std::optional<Keep> keep{};   // a checklist line: attach it or keep it
};

struct ReturnPart {
    std::string_view key;  // "statement", "schedule", "checklist"
    Message shortTitle;    // 譲渡所得の内訳書, 申告書第三表, 添付書類
    Message title;
    std::vector<ReturnLine> lines;
    std::vector<Message> notes;  // what the part leaves out or the reader must know
    std::string_view source;     // where the form's names and the list come from

    const ReturnLine* line(std::string_view key) const;
};

struct ReturnFigures {
    Scenario regime{};
    Message owner;               // empty for a sole owner
    ReturnSection section{};
    CostBasis costBasis{};
    std::vector<std::string_view> provisions;  // 特例適用条文, in the order they are quoted
    ReturnPart statement, schedule, checklist;
    Message notForm;  // that this is a worksheet, not the form
    std::vector<Message> unchecked;  // what the figures could not check (no dates): said with them
};

// The regime's figures; the best applicable regime when none is named. Refused, with the
// reason, when the regime does not apply or none applies.
std::variant<ReturnFigures, Message> returnFigures(const SaleResult& sale, std::optional<Scenario> regime = {},
                                                   Message owner = {});

// One owner's sale; a sole owner has no name. A case's are its answer's (sellerSales,
// document/case_answer.h).
struct OwnerSale {
    Message owner;
    SaleResult sale;
};


// «措法35条1項»-style provision names joined for the schedule's 特例適用条文 line.
std::string provisionsText(const ReturnFigures& f);

// The figures as aligned text, a part after the other, in one language (&Message::ja or
// &Message::en), whole yen with separators. Ends with a line feed.
std::string returnTableText(const ReturnFigures& f, std::string Message::*language = &Message::ja);

// The same as tab-separated lines for a spreadsheet: part, item, figure (plain digits) or
// text. Every line ends with a line feed.
std::string returnTsv(const ReturnFigures& f, std::string Message::*language = &Message::ja);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quovel-calc/household_output.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/comparison_table.h"
#include "document/case_answer.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/json_writer.h"
#include "tools/quovel-calc/move_output.h"
#include "tools/quovel-calc/sale_output.h"
#include "platform/printable_text.h"

namespace quovel {

namespace {

int refuse(const std::string& message) {
    std::fprintf(stderr, "quovel-calc: %s\n", printable(message).c_str());
    return kExitUsage;
}

int printOut(const std::string& out) {
    if (const int error = writeAll(STDOUT_FILENO, out)) {
        std::fprintf(stderr, "quovel-calc: cannot write the standard output: %s\n", std::strerror(error));
        return kExitFailed;
    }
    return kExitOk;
}

bool sameShare(Share a, Share b) {
    return static_cast<__int128>(a.numerator) * b.denominator == static_cast<__int128>(b.numerator) * a.denominator;
}

std::string sharesText(const std::vector<OwnerDetails>& owners) {
    std::string text;
    for (const OwnerDetails& o : owners) text += (text.empty() ? "" : ", ") + shareText(o.share);
    return text;
}

// The owner --share names, or the message why none is.
std::variant<std::size_t, std::string> chosenOwner(const std::vector<OwnerDetails>& owners, Share given) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        if (!sameShare(owners[i].share, given)) continue;
        if (!found) {
            found = i;
            continue;
        }
        // Two owners of the same share are one answer only when nothing of their own differs.
        OwnerDetails other = owners[i];
        other.share = owners[*found].share;
        if (!(other == owners[*found]))
            return "--share " + shareText(given) + " is held by more than one owner of this case (" +
                   sharesText(owners) + ") with entries of their own; --format table or json shows each";
    }
    if (!found)
        return "--share " + shareText(given) + " is not a share of this case's owners (" + sharesText(owners) + ")";
    return *found;
}

bool appliesToEvery(const HouseholdResult& h, int regime) {
    return std::all_of(h.owners.begin(), h.owners.end(), [&](const SaleResult& o) { return o.regimes[regime].applies; });
}

// ---- table ----

constexpr std::size_t kLabelWidth = 22;  // as the owner's table has it
constexpr std::size_t kMinColumnWidth = 14;

void appendRow(std::string& out, std::string_view label, const std::array<std::string, kScenarioCount>& cells,
               std::size_t width) {
    out += label;
    out.append(kLabelWidth - label.size(), ' ');
    for (const std::string& cell : cells) {
        if (cell.size() < width) out.append(width - cell.size(), ' ');
        out += cell;
    }
    out += '\n';
}

// Each owner's move beside his sale, and the household's total of their best nets.
struct MoveOfHousehold {
    const HouseholdMove* move = nullptr;
    std::optional<MoveAnswer> of(std::size_t i) const {
        if (!move) return std::nullopt;
        return move->owners[i];
    }
};

}  // namespace

void appendHouseholdTable(std::string& out, const HouseholdAnswer& answer) {
    const Preconditions& texts = answer.texts;
    const HouseholdResult& h = answer.household;
    const MoveOfHousehold m{answer.move};
    const std::string count = std::to_string(h.owners.size());
    for (std::size_t i = 0; i < h.owners.size(); ++i) {
        const SaleResult& o = h.owners[i];
        out += "Owner " + std::to_string(i + 1) + " of " + count + ", share " + shareText(*o.share) + '\n';
        appendSaleTable(out, CalcResult{texts, {}, {}, o, {}});
        if (const auto best = h.best[i]) {
            out += "Best choice: " + regimeName(*best).en + ", tax " + thousandsText(o.regime(*best).tax) +
                   ", net proceeds " + thousandsText(o.regime(*best).netProceeds) + '\n';
        } else {
            out += "Best choice: none, no regime applies\n";
        }
        if (const auto move = m.of(i)) appendMoveTable(out, *move);
        out += '\n';
    }
    out += "Household of " + count + " owners; thousands of yen\n";
    std::array<std::string, kScenarioCount> headings, tax, net, applies;
    std::size_t width = kMinColumnWidth;
    for (int s = 0; s < kScenarioCount; ++s) {
        headings[s] = regimeName(static_cast<Scenario>(s)).en;
        tax[s] = thousandsText(h.tax[s]);
        net[s] = thousandsText(h.netProceeds[s]);
        applies[s] = appliesToEvery(h, s) ? "yes" : "no";
        for (const std::string* cell : {&headings[s], &tax[s], &net[s]}) width = std::max(width, cell->size() + 2);
    }
    appendRow(out, "", headings, width);
    appendRow(out, "Tax", tax, width);
    appendRow(out, "Net proceeds", net, width);
    appendRow(out, "Applies to every owner", applies, width);
    out += "Each owner's best choice together: tax " + thousandsText(h.bestTax) + '\n';
    if (m.move) out += "Each owner's best treatment of the move together: net " + thousandsText(m.move->totalNet) + '\n';
}

// ---- json ----

namespace {

void appendFigure(JsonWriter& json, JsonLiteral key, Yen yen) { json.key(key).number(thousandsText(yen)); }

}  // namespace

// Keys in sorted order, as in every other object printed.
void appendHouseholdJson(std::string& out, const HouseholdAnswer& answer) {
    const Preconditions& texts = answer.texts;
    const RuleSetId rules = answer.rules;
    const HouseholdResult& h = answer.household;
    const MoveOfHousehold m{answer.move};
    JsonWriter json(out);
    json.beginObject().key("household").beginObject();
    appendFigure(json, "bestTax", h.bestTax);
    if (m.move) {
        json.key("move").beginObject();
        appendFigure(json, "net", m.move->totalNet);
        json.endObject();
    }
    json.key("scenarios").beginArray();
    for (int s = 0; s < kScenarioCount; ++s) {
        json.beginObject().key("applies").boolean(appliesToEvery(h, s));
        appendFigure(json, "netProceeds", h.netProceeds[s]);
        json.member("scenario", scenarioKey(static_cast<Scenario>(s)));
        appendFigure(json, "tax", h.tax[s]);
        json.endObject();
    }
    json.endArray().endObject().key("owners").beginArray();
    for (std::size_t i = 0; i < h.owners.size(); ++i) {
        const OwnerBest best{h.best[i]};
        writeSaleJson(json, CalcResult{texts, {}, {}, h.owners[i], m.of(i)}, &best);
    }
    json.endArray().key("preconditions").beginArray();
    for (int i = 0; i < Preconditions::kFieldCount; ++i) json.value(fieldToUtf8(texts.field(i)));
    json.endArray().member("rules", ruleSet(rules).key).endObject();
    json.flush();
    out += '\n';
}

int runHousehold(const InputCase& read, const CaseOutput& output, const PrintOne& printOne) {
    const std::optional<Share> given = read.rules.details.share;
    std::optional<std::size_t> chosen;
    if (given) {
        auto owner = chosenOwner(read.owners, *given);
        if (const auto* problem = std::get_if<std::string>(&owner)) return refuse(*problem);
        chosen = std::get<std::size_t>(owner);
    } else if (const auto refusal = formatOf(output.format).householdRefusal()) {
        return refuse(*refusal);
    }

    // The whole household is answered even for one owner: the shares must sum to 1.
    CaseQuestion question = caseQuestion(read.texts, read.rules.details, read.owners, read.rules.newHome, read.rules.id);
    question.figuresOnly = true;  // the formats write their own lines
    const CaseAnswer answer = caseAnswer(question);
    if (answer.error) return refuse(saleErrorText(answer.error->error));
    const HouseholdResult& h = *answer.household;

    const bool ownLoans = std::any_of(read.owners.begin(), read.owners.end(), [](const OwnerDetails& o) { return o.loanAmount.has_value(); });
    if (chosen && read.rules.newHome && !ownLoans) {
        // His own sale, answered again as a seller of his own beside the new home.
        SaleDetails his = question.owners[*chosen].details;
        his.share = question.owners[*chosen].share;
        CaseQuestion alone = caseQuestion(read.texts, his, {}, read.rules.newHome, read.rules.id);
        alone.figuresOnly = true;
        CaseAnswer one = caseAnswer(alone);
        if (one.error) return refuse(saleErrorText(one.error->error));
        if (one.moveError) return refuse(saleErrorText(one.moveError->error));
        SellerAnswer& seller = one.sellers.front();
        return printOne(CalcResult{read.texts, {}, {}, std::move(seller.sale), std::move(seller.move)});
    }
    // Each owner's move on his own share with his own loan.
    if (answer.moveError) return refuse(saleErrorText(answer.moveError->error));
    const MoveOfHousehold m{answer.householdMove ? &*answer.householdMove : nullptr};
    if (chosen) return printOne(CalcResult{read.texts, {}, {}, h.owners[*chosen], m.of(*chosen)});
    std::string out;
    formatOf(output.format).appendHousehold(out, HouseholdAnswer{read.texts, read.rules.id, h, m.move});
    return printOut(out);
}

}  // namespace quovel

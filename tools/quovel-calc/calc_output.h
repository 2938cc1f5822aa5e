// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways quovel-calc prints what it computes. Each format is one class in calc_output.cpp
// holding all it prints (header, case, error, sweep rows, household), chosen by formatOf's
// switch over every format: a format added here without its class does not compile. Each
// part appends to out, so a batch or a sweep reuses one buffer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/message.h"
#include "engine/owners.h"
#include "engine/rule_set.h"
#include "engine/sweep.h"
#include "tools/quovel-calc/calc_result.h"

namespace quovel {

// return and return-json are the figures for the return of one regime, under today's law.
enum class OutputFormat { Table, Csv, Json, Return, ReturnJson };

inline constexpr std::string_view kOutputFormatNames = "table|csv|json|return|return-json";
std::optional<OutputFormat> parseOutputFormat(std::string_view name);

// In a batch every case carries its line number; a single case has none.
using CaseNumber = std::optional<long>;

// What a case is printed with besides its result.
struct CaseChoice {
    CaseNumber number;
    std::optional<Scenario> regime;  // the return's; the best applicable one when none
};

// A case file's co-owners, computed: each owner's sale and move and the household's total.
struct HouseholdAnswer {
    const Preconditions& texts;
    RuleSetId rules;
    const HouseholdResult& household;
    const HouseholdMove* move;  // with a new home
};

// A sweep's rows and crossings in one form.
class SweepFormat {
public:
    virtual void appendHeader(std::string& out, SweepField field) const = 0;
    virtual void appendRow(std::string& out, SweepField field, const SweepRow& row) const = 0;
    virtual void appendCrossings(std::string& out, SweepField field, const std::vector<SweepCrossing>& found) const = 0;

protected:
    ~SweepFormat() = default;
};

class CaseFormat {
public:
    // Whether the result's cells are made for it (the table draws them); CSV prints only the
    // figures, and JSON makes the cells it prints from them.
    virtual bool showsCells() const = 0;
    // The figures for the return: five texts or a case file under today's law, no new home.
    virtual bool returnFigures() const = 0;
    // Whether it has room for the move as a whole (the new home's loan credit).
    virtual bool showsMove() const = 0;
    // What comes before the first case: CSV's header line, with a leading case column when
    // the cases are numbered; a dated rule set adds columns.
    virtual void appendHeader(std::string& out, bool numbered, RuleSetId rules) const = 0;
    // Between two cases of a batch.
    virtual void appendSeparator(std::string& out) const = 0;
    // The case, ending in a line feed; or why it has nothing to print (the return's regime
    // does not apply).
    virtual std::optional<Message> appendCase(std::string& out, const CalcResult& result,
                                              const CaseChoice& choice) const = 0;
    // In place of a case that could not be computed: {"error":"..."} as its line. CSV quotes it
    // into the scenario column so that the columns stay aligned.
    virtual void appendError(std::string& out, std::string_view message, CaseNumber number,
                             RuleSetId rules) const = 0;
    // The rows of a sweep; none for a format that has no sweep (refused on the command line).
    virtual const SweepFormat* sweep() const = 0;
    // Why every owner of a household cannot be printed together; none when they can.
    virtual std::optional<std::string> householdRefusal() const = 0;
    // Only where householdRefusal gives none.
    virtual void appendHousehold(std::string& out, const HouseholdAnswer& answer) const = 0;

protected:
    ~CaseFormat() = default;
};

const CaseFormat& formatOf(OutputFormat format);

// A CSV field, quoted only when it has to be: every CSV text quovel-calc writes goes through it.
void appendCsvField(std::string& out, std::string_view text);

// The parts of formatOf(format), for the tests.
void appendHeader(std::string& out, OutputFormat format, bool numbered, RuleSetId rules = RuleSetId::Original);
void appendCase(std::string& out, OutputFormat format, const CalcResult& result, CaseNumber number);
void appendError(std::string& out, OutputFormat format, std::string_view message, CaseNumber number,
                 RuleSetId rules = RuleSetId::Original);

// The original rules' forms, for the tests and the picture.
// The table's labels are the window's in language; appendCase takes the session's language.
std::string tableText(const ResultGrid& grid, Language language = Language::Japanese);
std::string jsonText(const CalcResult& result);  // one line, no line feed
std::string jsonErrorText(std::string_view message);

}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against the worked examples, rounding rules and validation order.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "fixtures.h"

namespace quovel {
namespace {

using testing::texts;

// ---- parseAmount ----

struct ParseCase {
    // Read up to its terminating zero, so a case with a zero byte inside needs an explicit length
    // and is tested separately.
    const char* text;
    std::int32_t value;
};

// Leading blanks are skipped, one sign is taken, then digits up to the first other character. A
// text with no digit right after the blanks and sign gives 0, so "- 3" and "+-3" are 0 while " -3"
// is -3. Full-width digits are multi-byte characters, not ASCII digits, and stop the reading at
// once.
TEST(ParseAmount, ReadsLikeTheDialogDoes) {
    // The last literal is split because a hex escape takes as many hex digits as follow: "\xA05"
    // would be one escape, not the byte A0 and then a 5.
    const ParseCase cases[] = {
        {"", 0},          {"8000", 8000},      {" 12", 12},        {"\t\n\v\f\r7", 7},
        {"12abc", 12},    {"abc", 0},          {"-", 0},           {"+", 0},
        {" ", 0},         {"+7", 7},           {"-0", 0},          {"0000000", 0},
        {"9999999", 9999999}, {"-999999", -999999}, {" -3", -3},  {"- 3", 0},
        {"+-3", 0},       {"１２３", 0},       {"1 000", 1},       {"\xA0" "5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseAmount(std::string_view(c.text)), c.value) << c.text;
}

// The length 5 carries the view past the zero byte, so the parser itself has to stop there. The
// literal is in two pieces because "\034" would be a single octal escape.
TEST(ParseAmount, StopsAtAZeroByteAndSaturatesLongRuns) {
    EXPECT_EQ(parseAmount(std::string_view("12\0" "34", 5)), 12);
    EXPECT_EQ(parseAmount(std::string_view("99999999999999")), 2147483647);
    // The smallest 32-bit value is reached by its own digits here and by saturation in the next
    // line. It is written as -2147483647 - 1 because 2147483648 does not fit an int, so negating
    // it would give a wider type.
    EXPECT_EQ(parseAmount(std::string_view("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(parseAmount(std::string_view("-99999999999999")), -2147483647 - 1);
}

// ---- validatePreconditions ----

struct ValidationCase {
    const char* name;
    std::vector<std::string> texts;
    // On refusal this is the error's text; its caption is the same for each refused case and is
    // checked in the loop.
    const char* message;  // nullptr: accepted
};

// Two passes in a fixed order: an empty field anywhere is reported before any sign is looked at,
// then the lowest-numbered negative field names the error. The sign is that of the parsed amount,
// so "-0" and "- 3" pass as 0, while " -3" fails. A field holding one blank counts as filled in.
TEST(ValidatePreconditions, ChecksCompletenessFirstThenTheFirstFailingField) {
    const ValidationCase cases[] = {
        {"all empty", {"", "", "", "", ""}, "全ての項目を入力してください"},
        {"only the last empty", {"1", "2", "3", "4", ""}, "全ての項目を入力してください"},
        {"empty wins over a negative", {"-5", "1", "", "1", "1"}, "全ての項目を入力してください"},
        {"first negative field only", {"1", "-1", "1", "-1", "1"}, "譲渡収入"},
        {"field 1 negative", {"-999999", "1", "1", "1", "1"}, "総所得金額"},
        {"field 3 negative", {"1", "1", "-1", "1", "1"}, "取得費"},
        {"field 4 negative", {"1", "1", "1", "-1", "1"}, "譲渡費用"},
        {"field 5 negative", {"1", "1", "1", "1", "-1"}, "買換資産取得価額"},
        {"blank before the sign", {" -3", "1", "1", "1", "1"}, "総所得金額"},
        {"not numbers are zero", {"abc", "-", "+", " ", "１２３"}, nullptr},
        {"sign then blank", {"- 3", "12abc", "-0", "0000000", "9999999"}, nullptr},
        {"the example", {"8000", "120000", "30000", "4000", "80000"}, nullptr},
    };
    for (const auto& c : cases) {
        const auto error = validatePreconditions(texts(c.texts));
        if (c.message == nullptr) {
            EXPECT_FALSE(error.has_value()) << c.name;
        } else {
            // ASSERT rather than EXPECT: the next lines dereference the optional, which must not
            // happen when it is empty.
            ASSERT_TRUE(error.has_value()) << c.name;
            EXPECT_EQ(error->text, c.message) << c.name;
            EXPECT_EQ(error->caption, "入力エラー") << c.name;
        }
    }
}

// The input mixes trailing letters, a leading blank, a negative and an empty field, so validation
// takes its refusing path. "12abc" must stay as typed and not be replaced by the 12 it parses to.
TEST(ValidatePreconditions, NeverAltersTheTexts) {
    const Preconditions p = texts({"12abc", " 1", "-5", "x", ""});
    const Preconditions before = p;
    (void)validatePreconditions(p);
    for (int i = 0; i < Preconditions::kFieldCount; ++i) EXPECT_EQ(p.field(i), before.field(i));
    EXPECT_EQ(textOf(p.totalIncome), "12abc");
}

// ---- computeScenarios ----

struct Regime {
    // Expected figures of one regime. Net is revenue less expenses less tax: in the first
    // example's long-term case 120000 - 4000 - 21840 = 94160.
    double gain, tax, net;
};

struct ScenarioCase {
    const char* name;
    // In field order: total income, revenue, acquisition cost, expenses, price of the replacement
    // property.
    std::vector<std::string> texts;
    Regime shortTerm, longTerm, reducedRate, replacement;
};

// In the first example the gain is 120000 - 30000 - 4000 - 30000 = 56000, the last 30000 being the
// special deduction. The long-term tax is 39 % of it, 21840, and the reduced rate 14 %, 7840. The
// short-term tax is the larger of 52 % flat, 29120, and the progressive candidate 1.1 *
// (progressiveTax(63500) - progressiveTax(8000)) = 1.1 * (37020 - 2345) = 38142.5.
TEST(ComputeScenarios, WorkedExamples) {
    // The replacement gain of the first example: the share of revenue not reinvested, (120000 -
    // 80000) / 120000, times the gain before the special deduction, 86000.
    const double third = 28666.666666666668;
    const ScenarioCase cases[] = {
        {"first example", {"8000", "120000", "30000", "4000", "80000"},
         {56000, 38142.5, 77857.5}, {56000, 21840, 94160}, {56000, 7840, 108160},
         {third, 11180, 104820}},
        {"no replacement property", {"8000", "120000", "30000", "4000", "0"},
         {56000, 38142.5, 77857.5}, {56000, 21840, 94160}, {56000, 7840, 108160},
         {86000, 33540, 82460}},
        {"progressive candidate wins", {"20000", "200000", "10000", "5000", "250000"},
         {155000, 110467.50000000001, 84532.49999999999}, {155000, 60450, 134550},
         {155000, 27400, 167600}, {0, 0, 195000}},
        {"cost below 5 % of revenue", {"0", "100000", "1000", "0", "50000"},
         {65000, 41437, 58563}, {65000, 25350, 74650}, {65000, 9400, 90600},
         {47500, 18525, 81475}},
        {"gain exactly at the reduced-rate threshold", {"0", "100000", "10000", "0", "0"},
         {60000, 37862, 62138}, {60000, 23400, 76600}, {60000, 8400, 91600},
         {90000, 35100, 64900}},
        {"no revenue", {"5000", "0", "3000", "200", "100"},
         {0, 0, -200}, {0, 0, -200}, {0, 0, -200}, {0, 0, -200}},
        {"empty case", {"", "", "", "", ""}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"loss below the special deduction", {"0", "10000", "8000", "1000", "0"},
         {-29000, -4867.5, 13867.5}, {-29000, -11310, 20310}, {-29000, -4060, 13060},
         {1000, 390, 8610}},
        {"expenses above revenue", {"0", "1000", "0", "2000", "0"},
         {-31050, -5205.75, 4205.75}, {-31050, -12109.5, 11109.5}, {-31050, -4347, 3347},
         {0, 0, -1000}},
        {"small gain: flat rate beats a negative progressive candidate", {"8000", "32300", "2000", "0", "0"},
         {300, 156, 32144}, {300, 117, 32183}, {300, 42, 32258}, {30300, 11817, 20483}},
    };
    for (const auto& c : cases) {
        const ScenarioValues v = computeScenarios(texts(c.texts));
        // The order must match the numeric values of Scenario, because the loop casts its index to
        // that type.
        const Regime* regimes[] = {&c.shortTerm, &c.longTerm, &c.reducedRate, &c.replacement};
        for (int s = 0; s < kScenarioCount; ++s) {
            const auto scenario = static_cast<Scenario>(s);
            const std::string where = std::string(c.name) + ", scenario " + std::to_string(s);
            // Gain, tax and net are computed in floating point and get a tolerance. Revenue and
            // expenses are the parsed whole numbers and must match exactly.
            EXPECT_NEAR(v.at(scenario, ResultRow::Gain), regimes[s]->gain, 1e-6) << where;
            EXPECT_EQ(v.at(scenario, ResultRow::Revenue), parseAmount(std::string_view(c.texts[1]))) << where;
            EXPECT_EQ(v.at(scenario, ResultRow::Expenses), parseAmount(std::string_view(c.texts[3]))) << where;
            EXPECT_NEAR(v.at(scenario, ResultRow::Tax), regimes[s]->tax, 1e-6) << where;
            EXPECT_NEAR(v.at(scenario, ResultRow::NetProceeds), regimes[s]->net, 1e-6) << where;
        }
    }
}

// Compares without tolerance, since the 1e-6 above would hide a change in the last bit. 1.1 has no
// exact binary form, and the product lands one step above 110467.5. The second check shows that
// the two literals really are different doubles.
TEST(ComputeScenarios, KeepsTheStoredDoublesExactly) {
    const ScenarioValues v = computeScenarios(texts({"20000", "200000", "10000", "5000", "250000"}));
    EXPECT_EQ(v.at(Scenario::ShortTerm, ResultRow::Tax), 110467.50000000001);
    EXPECT_NE(v.at(Scenario::ShortTerm, ResultRow::Tax), 110467.5);

    const ScenarioValues first = computeScenarios(texts({"8000", "120000", "30000", "4000", "80000"}));
    // These two are exact halves, so their cells depend on the tie rule: 38142.5 shows as 38142
    // and 77857.5 as 77858.
    EXPECT_EQ(first.at(Scenario::ShortTerm, ResultRow::Tax), 38142.5);
    EXPECT_EQ(first.at(Scenario::ShortTerm, ResultRow::NetProceeds), 77857.5);
}

TEST(ComputeScenarios, ExtendedPrecisionChangesTheCellOverPlainDouble) {
    // The deemed cost 0.05 * 120430 stays extended, so G rounds to 82322.5 and
    // 0.2 * G - 3600 keeps a tail in extended that plain double arithmetic drops: the tax
    // is 12864.500000000002 (cell 12865), where doubles alone give exactly 12864.5 (12864).
    const ScenarioValues v = computeScenarios(texts({"9967", "120430", "5699", "2086", "193892"}));
    // Five percent of revenue, 6021.5, exceeds the entered cost of 5699 and takes its place:
    // 120430 - 6021.5 - 2086 - 30000 = 82322.5.
    EXPECT_EQ(v.at(Scenario::ReducedRate, ResultRow::Gain), 82322.5);
    EXPECT_EQ(v.at(Scenario::ReducedRate, ResultRow::Tax), 12864.500000000002);
    // The contrast: the same formula in doubles ends on the tie 12864.5, which rounds to the even
    // 12864 and would put another figure in the cell.
    const double plain = 0.2 * 82322.5 - 3600;
    EXPECT_EQ(plain, 12864.5);
    EXPECT_EQ(textOf(fillResultGrid(v).cellText[cellIndex(Scenario::ReducedRate, ResultRow::Tax)]), "12865");
}

TEST(ProgressiveTax, IsContinuousAtEveryThreshold) {
    // Each point follows from the one before: 240 + 0.20 * 1400 = 520 at 3000, then 520 + 0.30 *
    // 2500 = 1270 at 5500. Points one above a threshold show the next rate. Below zero the first
    // rate of 15 % goes on, which the loss cases need: 1.1 * progressiveTax(-29500) = -4867.5.
    const std::pair<double, double> points[] = {
        {-100, -15},  {0, 0},       {1600, 240},   {1601, 240.2},  {3000, 520},
        {5500, 1270}, {6000, 1445}, {10000, 3245}, {20000, 8745},  {20001, 8745.65},
    };
    for (auto [x, tax] : points) EXPECT_NEAR(progressiveTax(x), tax, 1e-9) << x;
}

// ---- toCellText, fillResultGrid, roundToPixels ----

TEST(ToCellText, RoundsHalfToEvenAndKeepsTheSign) {
    // A result that rounds to zero loses its minus sign, so -0.4, -0.5 and -0.0 all show "0".
    // 9999999.4 and -999999.4 are the near side of the plain limits: they round back to figures
    // that still fit.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {0.5, "0"},           {0.7, "1"},            {1.5, "2"},
        {2.5, "2"},         {38142.5, "38142"},   {77857.5, "77858"},    {99999.5, "100000"},
        {110467.50000000001, "110468"},           {9999999, "9999999"},  {-0.4, "0"},
        {-4867.5, "-4868"}, {-999999, "-999999"}, {-0.5, "0"},            {-0.0, "0"},
        {-2.5, "-2"},       {9999999.4, "9999999"}, {-999999.4, "-999999"}, {5e-324, "0"},
        {-5e-324, "0"},     {NAN, "nan"},          {INFINITY, "inf"},       {-INFINITY, "-inf"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(toCellText(v), text) << v;
}

TEST(ToCellText, WideFiguresKeepAsManyDigitsAsSevenCharactersHold) {
    // The limit applies after rounding: -999999.5 becomes -1000000, eight characters, and switches
    // form. A sign or a longer exponent costs mantissa digits. 9999500000 would round up to
    // 1.000E10, eight characters, so it drops a digit. The largest double is cut to 1.7E308, as
    // 1.8E308 is beyond the range of a double.
    const std::pair<double, const char*> cases[] = {
        {9999999.5, "1.000E7"},   {9999999.6, "1.000E7"},  {10000000, "1.000E7"},
        {10308313, "1.031E7"},    {-999999.5, "-1.00E6"},  {-999999.6, "-1.00E6"},
        {12345678, "1.235E7"},    {10315000, "1.032E7"},   {10325000, "1.032E7"},  // ties to even
        {99995000, "1.000E8"},    {9999500000, "1.00E10"}, {2e14, "2.00E14"},
        {2.0999e14, "2.10E14"},   {-1000000, "-1.00E6"},   {-1499999, "-1.50E6"},
        {-1234567, "-1.23E6"},    {-2.6e14, "-2.6E14"},    {1e300, "1.0E300"},
        {-1e300, "-1E300"},       {1.7976931348623157e308, "1.7E308"},
        {-1.7976931348623157e308, "-1E308"},
    };
    for (auto [v, text] : cases) {
        EXPECT_EQ(toCellText(v), text) << v;
        char* end = nullptr;
        const double back = std::strtod(text, &end);
        // The whole text must read back as a finite number: nothing left over, and no mantissa
        // rounded up past the largest double.
        EXPECT_EQ(*end, '\0') << text;
        EXPECT_TRUE(std::isfinite(back)) << text;
    }
}

// The conversion as first written, through strings at every step: the oracle for the fast one.
std::string referenceCellText(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    const double n = std::nearbyint(v);
    // Catches negative zero too: -0.4 rounds to -0.0, which equals 0.
    if (n == 0) return "0";
    // Both limits are seven characters wide, the negative one spending one on its sign.
    if (n >= -999'999 && n <= 9'999'999) return std::to_string(static_cast<long>(n));
    // Tries the longest mantissa first, so the first text that passes both tests keeps the most
    // digits.
    for (int precision = 7; precision >= 0; --precision) {
        char buffer[32];
        // Prints v and not the rounded n, so the figure is rounded once and ties are judged on the
        // true value.
        const auto printed = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
        std::string text(buffer, printed.ptr);
        const std::size_t e = text.find('e');
        // to_chars writes a sign and at least two exponent digits, as in 1.031e+07; going through
        // stoi leaves 1.031E7.
        text = text.substr(0, e) + 'E' + std::to_string(std::stoi(text.substr(e + 1)));
        double back = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        if (text.size() <= 7 && read.ec == std::errc{}) return text;
    }
    // Reached when each form is too long or out of range: the largest double gives 1.8E308 and
    // 2E308, and from_chars refuses both.
    return v > 0 ? "1.7E308" : "-1E308";
}

// Any bit pattern, whole numbers with halves and near-halves around the plain limits, and
// ties of the exponent form's last digit at every exponent.
double randomFigure(std::mt19937_64& random) {
    const auto pick = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const double sign = random() % 2 ? -1 : 1;
    switch (random() % 4) {
        // Can yield NaN, infinities and subnormals as well.
        case 0: return std::bit_cast<double>(random());
        case 1: {
            // The range reaches past both plain limits, so both output forms come up.
            const double whole = std::floor(pick(-2e7, 2e7));
            const double halves[] = {0, 0.5, std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0), pick(0, 1)};
            return whole + halves[random() % 5];
        }
        // The largest double is about 10 to the 308.25, so the top of this range can overflow to
        // infinity.
        case 2: return sign * std::pow(10.0, pick(0, 308.26));
        default: {
            // A trailing 5 after two to four digits, since the number of mantissa digits varies:
            // 10315 times 1000 is the tie 10315000 seen above. The largest product, 99995e299, is
            // still finite.
            const double tie = static_cast<double>(10 * std::uniform_int_distribution<int>(10, 9999)(random) + 5);
            const double scaled = tie * std::pow(10.0, static_cast<double>(random() % 300));
            const double nudged[] = {scaled, std::nextafter(scaled, 0.0), std::nextafter(scaled, INFINITY)};
            return sign * nudged[random() % 3];
        }
    }
}

TEST(ToCellText, EveryPlainWholeNumberIsItsDecimalDigits) {
    for (std::int32_t n = -999'999; n <= 9'999'999; ++n) {
        char digits[12];
        const std::string_view expected(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
        FieldText cell;
        cell.fill('#');
        const int length = writeCellText(n, cell);
        // The last byte must be zero even for seven digits, where it is the terminator. The plain
        // test keeps the assertion macros out of nearly eleven million rounds, and FAIL ends the
        // run at the first mismatch.
        if (length != static_cast<int>(expected.size()) || textOf(cell) != expected || cell[7] != '\0') {
            FAIL() << n << " gives " << std::string(cell.data(), cell.size());
        }
    }
}

TEST(ToCellText, MatchesTheReferenceForRandomFigures) {
    // A fixed seed, so a failing figure comes up again in the next run.
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 200'000; ++i) {
        const double v = randomFigure(random);
        const std::string expected = referenceCellText(v);
        FieldText cell;
        cell.fill('#');  // a cell written before: nothing of it may stay
        ASSERT_EQ(writeCellText(v, cell), static_cast<int>(expected.size())) << v;
        // The raw bytes are compared first; textOf then also shows that the terminator was
        // written, as leftover '#' would lengthen the text.
        ASSERT_EQ(std::string(cell.data(), expected.size()), expected) << v;
        ASSERT_EQ(textOf(cell), expected) << v;
        ASSERT_EQ(toCellText(v), expected) << v;
    }
}

TEST(FillResultGrid, FirstExampleCellsLengthsAndOffsets) {
    const ResultGrid grid = fillResultGrid(computeScenarios(texts({"8000", "120000", "30000", "4000", "80000"})));
    // Five rows per scenario, in the order gain, revenue, expenses, tax, net proceeds.
    const char* cells[] = {"56000", "120000", "4000", "38142", "77858",
                           "56000", "120000", "4000", "21840", "94160",
                           "56000", "120000", "4000", "7840",  "108160",
                           "28667", "120000", "4000", "11180", "104820"};
    for (int k = 0; k < kCellCount; ++k) {
        EXPECT_EQ(textOf(grid.cellText[k]), cells[k]) << k;
        EXPECT_EQ(grid.cellLength[k], static_cast<std::int16_t>(std::string_view(cells[k]).size())) << k;
        // Right-aligns the text in seven columns of 8 pixels: "56000" has five characters and
        // starts at (7 - 5) * 8 = 16.
        EXPECT_EQ(grid.cellX[k], (7 - grid.cellLength[k]) * 8) << k;
    }
    EXPECT_EQ(grid.cellX[0], 16);
    EXPECT_EQ(grid.cellX[1], 8);
    EXPECT_EQ(grid.cellX[2], 24);
}

TEST(FillResultGrid, EmptyCaseGivesTwentyZeros) {
    const ResultGrid grid = fillResultGrid(computeScenarios(Preconditions{}));
    for (int k = 0; k < kCellCount; ++k) {
        EXPECT_EQ(textOf(grid.cellText[k]), "0");
        EXPECT_EQ(grid.cellLength[k], 1);
        EXPECT_EQ(grid.cellX[k], 48);
    }
}

TEST(FillResultGrid, StaysWithinTheColumnForExtremeInputs) {
    // Revenue 1 against huge costs: the replacement gain reaches about 2e14.
    const std::vector<std::vector<std::string>> extremes = {
        {"0", "1", "9999999", "9999999", "9999999"},
        {"-999999", "-999999", "9999999", "-999999", "9999999"},
        {"9999999", "9999999", "-999999", "-999999", "-999999"},
    };
    for (const auto& five : extremes) {
        const ResultGrid grid = fillResultGrid(computeScenarios(texts(five)));
        for (int k = 0; k < kCellCount; ++k) {
            // A length of at most 7 is what keeps the offset (7 - length) * 8 from going negative.
            EXPECT_GE(grid.cellLength[k], 1);
            EXPECT_LE(grid.cellLength[k], 7);
            EXPECT_GE(grid.cellX[k], 0);
        }
    }
}

// Unlike the cell text, halves go away from zero here: 2.5 gives 3, not 2. 0.49999999999999994
// must give 0, although adding 0.5 and taking the floor would give 1, because the sum itself
// rounds up. NaN gives 0 and values out of range saturate.
TEST(RoundToPixels, HalfAwayFromZero) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 3},   {-2.5, -3},    {0.5, 1},   {2.49, 2},  {-0.49, 0},
        {0.0, 0},   {NAN, 0},      {0.49999999999999994, 0},
        {1e300, 2147483647},       {-1e300, -2147483647 - 1},
    };
    for (auto [x, pixels] : cases) EXPECT_EQ(roundToPixels(x), pixels) << x;
}

}  // namespace
}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc's parts: texts in, the three formats out, and the streaming batch.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "platform/cp932.h"
#include "platform/translation.h"
#include "tools/quovel-calc/batch.h"
#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/case_rules.h"
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/json_writer.h"
#include "platform/printable_text.h"

namespace quovel {
namespace {

CalcResult calculated(std::vector<std::string_view> texts) {
    Preconditions p;
    const auto problem = textsToPreconditions(texts, p);
    EXPECT_FALSE(problem.has_value()) << *problem;
    return calculate(p);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        out.push_back(text.substr(start, nl - start));
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// ---- texts ----

struct TextsCase {
    std::vector<std::string_view> utf8;
    const char* problem;  // a part of the message, or nullptr: accepted
    std::string_view lastField;  // the bytes of the last given text when accepted
};

TEST(CalcTexts, AcceptsWhatAFieldHoldsAndNamesTheFirstTextThatDoesNot) {
    const TextsCase cases[] = {
        {{"8000", "120000", "30000", "4000", "80000"}, nullptr, "80000"},
        {{"1234567"}, nullptr, "1234567"},
        {{"１２３"}, nullptr, "\x82\x50\x82\x51\x82\x52"},
        {{"ｱｲｳｴｵｶｷ"}, nullptr, "\xB1\xB2\xB3\xB4\xB5\xB6\xB7"},  // half-width: one byte each
        {{"1", "２３４a"}, nullptr, "\x82\x51\x82\x52\x82\x53" "a"},
        {{"12345678"}, "text 1 (\"12345678\") is 8 bytes in code page 932; at most 7 fit", {}},
        {{"1", "2", "１２３４"}, "text 3 (\"１２３４\") is 8 bytes", {}},
        {{"1", "€"}, "text 2 (\"€\") holds a character that code page 932 cannot encode", {}},
        {{"1", "2", "3", "\xFF"}, "text 4 is not valid UTF-8", {}},
        {{std::string_view("1\0" "2", 3)}, "text 1 holds a zero byte", {}},
        {{"12345678", "€"}, "text 1 ", {}},
    };
    for (const auto& c : cases) {
        Preconditions p;
        assignText(p.totalIncome, "stale");
        const auto problem = textsToPreconditions(c.utf8, p);
        const std::string where = std::string(c.utf8.back());
        if (c.problem == nullptr) {
            ASSERT_FALSE(problem.has_value()) << where << ": " << *problem;
            EXPECT_EQ(textOf(p.field(static_cast<int>(c.utf8.size()) - 1)), c.lastField) << where;
            for (int i = static_cast<int>(c.utf8.size()); i < Preconditions::kFieldCount; ++i) {
                EXPECT_EQ(textOf(p.field(i)), "") << where;  // missing texts are empty
            }
        } else {
            ASSERT_TRUE(problem.has_value()) << where;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
            for (int i = 0; i < Preconditions::kFieldCount; ++i) EXPECT_EQ(textOf(p.field(i)), "") << where;
        }
    }
}

TEST(CalcTexts, EchoesTheFieldInUtf8) {
    Preconditions p;
    ASSERT_FALSE(textsToPreconditions(std::vector<std::string_view>{"１ｱ2 x", "-5"}, p));
    EXPECT_EQ(fieldToUtf8(p.totalIncome), "１ｱ2 x");
    EXPECT_EQ(fieldToUtf8(p.transferRevenue), "-5");
}

// ---- what messages quote ----

TEST(CalcUtf8, PrintableEscapesControlsAndStrayBytesAndKeepsTheRest) {
    struct Case {
        std::string_view bytes, shown;
        bool utf8;
    };
    const Case cases[] = {
        {"plain 123 -5", "plain 123 -5", true},
        {"１２３ｱ€😀", "１２３ｱ€😀", true},
        {"\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J", true},
        {"a\nb\tc\r\x7F", "a\\x0Ab\\x09c\\x0D\\x7F", true},
        {"\xC2\x9B" "2J", "\\xC2\\x9B2J", true},  // the one-character CSI
        {std::string_view("1\0" "2", 3), "1\\x002", true},
        {"bad\xFF.kjy", "bad\\xFF.kjy", false},
        {"x\xE3\x81y", "x\\xE3\\x81y", false},             // cut short
        {"\xED\xA0\x80", "\\xED\\xA0\\x80", false},          // a surrogate
        {"\xC0\xAF", "\\xC0\\xAF", false},                    // overlong
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", false},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.bytes), c.shown);
        EXPECT_EQ(isUtf8(c.bytes), c.utf8) << c.shown;
    }
}

// ---- the three formats ----

TEST(CalcOutput, FirstExampleInEveryFormat) {
    const CalcResult first = calculated({"8000", "120000", "30000", "4000", "80000"});

    // Columns as the window's pixels: labels at 32 (column 4), the scenario columns at 188,
    // 300, 412, 524 with headings 8 pixels left; a full-width character takes two columns.
    EXPECT_EQ(tableText(first.grid),
              "    単位：千円        短期譲渡      長期譲渡      軽減税率      買換適用\n"
              "                      ５年以下      ５ 年 超      長期譲渡      長期譲渡\n"
              "                                    10年以下      10 年 超      10 年 超\n"
              "    譲渡所得金額         56000         56000         56000         28667\n"
              "    譲渡収入            120000        120000        120000        120000\n"
              "    譲渡費用              4000          4000          4000          4000\n"
              "    譲渡税額             38142         21840          7840         11180\n"
              "    税引後手取額         77858         94160        108160        104820\n");

    std::string csv;
    appendHeader(csv, OutputFormat::Csv, false);
    appendCase(csv, OutputFormat::Csv, first, std::nullopt);
    EXPECT_EQ(csv,
              "scenario,gain,revenue,expenses,tax,netProceeds\n"
              "ShortTerm,56000,120000,4000,38142.5,77857.5\n"
              "LongTerm,56000,120000,4000,21840,94160\n"
              "ReducedRate,56000,120000,4000,7840.000000000001,108160\n"
              "Replacement,28666.666666666668,120000,4000,11180,104820\n");

    std::string json;
    appendHeader(json, OutputFormat::Json, false);
    appendCase(json, OutputFormat::Json, first, std::nullopt);
    EXPECT_EQ(json,
              R"({"preconditions":["8000","120000","30000","4000","80000"],"rules":"original","scenarios":[)"
              R"({"cells":["56000","120000","4000","38142","77858"],"expenses":4000,"gain":56000,)"
              R"("netProceeds":77857.5,"revenue":120000,"scenario":"ShortTerm","tax":38142.5},)"
              R"({"cells":["56000","120000","4000","21840","94160"],"expenses":4000,"gain":56000,)"
              R"("netProceeds":94160,"revenue":120000,"scenario":"LongTerm","tax":21840},)"
              R"({"cells":["56000","120000","4000","7840","108160"],"expenses":4000,"gain":56000,)"
              R"("netProceeds":108160,"revenue":120000,"scenario":"ReducedRate","tax":7840.000000000001},)"
              R"({"cells":["28667","120000","4000","11180","104820"],"expenses":4000,)"
              R"("gain":28666.666666666668,"netProceeds":104820,"revenue":120000,)"
              R"("scenario":"Replacement","tax":11180}]})"
              "\n");
}

TEST(CalcOutput, FiguresReadBackAsTheSameDoubles) {
    const std::vector<std::vector<std::string_view>> inputs = {
        {"20000", "200000", "10000", "5000", "250000"},  // 110467.50000000001
        {"0", "1", "9999999", "9999999", "9999999"},     // about 2e14, and large negatives
        {"8000", "120000", "30000", "4000", "80000"},
        {"１２３", "1", "2", "-5", ""},
    };
    for (const auto& texts : inputs) {
        const CalcResult r = calculated(texts);
        const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(jsonText(r))).object();
        const QJsonArray echoed = root.value(u"preconditions").toArray();
        ASSERT_EQ(echoed.size(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(echoed[i].toString().toStdString(), texts[i]);

        std::string csv;
        appendCase(csv, OutputFormat::Csv, r, std::nullopt);
        const auto rows = lines(csv);
        const QJsonArray scenarios = root.value(u"scenarios").toArray();
        ASSERT_EQ(scenarios.size(), kScenarioCount);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kScenarioCount));
        const char* keys[] = {"gain", "revenue", "expenses", "tax", "netProceeds"};
        for (int s = 0; s < kScenarioCount; ++s) {
            const QJsonObject scenario = scenarios[s].toObject();
            const char* field = rows[s].c_str();
            field = std::strchr(field, ',') + 1;
            for (int row = 0; row < kRowCount; ++row) {
                const double v = r.values.values[s * kRowCount + row];
                EXPECT_EQ(scenario.value(QLatin1StringView(keys[row])).toDouble(), v) << keys[row];
                char* end = nullptr;
                EXPECT_EQ(std::strtod(field, &end), v) << rows[s];
                field = end + (*end == ',' ? 1 : 0);
                EXPECT_EQ(scenario.value(u"cells").toArray()[row].toString().toStdString(),
                          textOf(r.grid.cellText[s * kRowCount + row]));
            }
        }
    }
}

TEST(CalcOutput, TableRightAlignsEveryCellAtItsColumnEdge) {
    // Wide, negative and exponent cells: each still ends where a seven-digit figure would.
    const CalcResult r = calculated({"0", "1", "9999999", "9999999", "9999999"});
    const auto table = lines(tableText(r.grid));
    ASSERT_EQ(table.size(), 8u);
    for (int row = 0; row < kRowCount; ++row) {
        const std::string& line = table[3 + row];
        // The label is full-width: three UTF-8 bytes, two columns, per character.
        const std::size_t labelEnd = line.find(' ', 4);
        const std::size_t labelColumns = 4 + (labelEnd - 4) / 3 * 2;
        const std::string cells = line.substr(labelEnd);
        std::size_t column = labelColumns;
        std::vector<std::size_t> ends;
        for (std::size_t i = 0; i < cells.size(); ++i, ++column) {
            if (cells[i] != ' ' && (i + 1 == cells.size() || cells[i + 1] == ' ')) ends.push_back(column + 1);
        }
        EXPECT_EQ(ends, (std::vector<std::size_t>{30, 44, 58, 72})) << line;
    }
}

TEST(CalcOutput, ErrorLinesKeepEachFormatsShape) {
    std::string json, table, csv;
    appendError(json, OutputFormat::Json, "text 2 \"x\" is bad", 3);
    appendError(table, OutputFormat::Table, "text 2 \"x\" is bad", 3);
    appendError(csv, OutputFormat::Csv, "text 2 \"x\" is bad", 3);
    EXPECT_EQ(json, "{\"error\":\"text 2 \\\"x\\\" is bad\"}\n");
    EXPECT_EQ(table, json);
    // Quoted into the scenario column, with the five figure columns empty.
    EXPECT_EQ(csv, "3,\"{\"\"error\"\":\"\"text 2 \\\"\"x\\\"\" is bad\"\"}\",,,,,\n");
}

// ---- JSON in QJsonDocument's form ----

std::string qtCompact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

TEST(CalcJson, NumbersAndStringsComeOutAsQJsonDocumentWritesThem) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> numbers = {0.0, -0.0, 4.4, -29995.6, 100000, 1e15, 9e15, 9.1e15, 9007199254740992.0,
                                   9007199254740994.0, 1e16, 1.2345678901234568e17, 9.2233720368547758e18,
                                   1e21, 0.001, 0.0001, 1e-7, 5e-324, 1.7976931348623157e308,
                                   std::nan(""), kInf, -kInf};
    std::mt19937_64 random(14);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        const double scaled = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 70);
        numbers.insert(numbers.end(), {any, scaled, -scaled, std::round(scaled), std::round(scaled / 1e4) * 1e4});
        // Figures with a few decimals, as taxes have them, their neighbours, and some past 2^31.
        const double units = static_cast<double>(random() % 1'000'000'000'000) / std::pow(10.0, static_cast<double>(random() % 8));
        const double decimals = std::round(units) / std::pow(10.0, static_cast<double>(1 + random() % 4));
        numbers.insert(numbers.end(), {decimals, -decimals, std::nextafter(decimals, 0.0), std::nextafter(decimals, kInf)});
    }
    for (double v : numbers) {
        QJsonArray qt;
        qt.append(v);
        std::string mine;
        JsonWriter(mine).beginArray().value(v).endArray();
        ASSERT_EQ(mine, qtCompact(qt)) << std::hexfloat << v;
    }

    std::vector<std::string> texts = {"", "plain", "a\"b\\c/d", "\b\f\n\r\t", "\x01\x1F\x7F", "\xC2\x80 \xE2\x80\xA8",
                                      "１２３ｱ😀", "\xFF", "x\xE3\x81y", "\xED\xA0\x80", "\xC0\xAF",
                                      "\xF4\x90\x80\x80", std::string("\0", 1)};
    const std::string_view alphabet[] = {"a", "\"", "\\", "\n", "\x01", "\x7F", "あ", "\xE3", "\x81", "\xC3", "\xFF"};
    for (int i = 0; i < 20000; ++i) {
        std::string& text = texts.emplace_back();
        for (std::size_t n = random() % 10; n > 0; --n) text += alphabet[random() % std::size(alphabet)];
    }
    for (const std::string& text : texts) {
        QJsonArray qt;
        qt.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        std::string mine;
        JsonWriter(mine).beginArray().value(text).endArray();
        ASSERT_EQ(mine, qtCompact(qt)) << printable(text);
    }
}

// A field of up to seven random bytes: digits, signs and blanks, the odd letter, half-width
// kana, full-width digits and bytes that are no code page 932 at all.
FieldText randomField(std::mt19937& random) {
    const std::string_view pieces[] = {"0", "1", "5", "9", "9", "-", "+", " ", "a",
                                       "\xB1", "\x82\x4F", "\x82\x58", "\x80", "\xFF", "\x1B"};
    std::string bytes;
    for (std::size_t n = random() % 8; n > 0; --n) bytes += pieces[random() % std::size(pieces)];
    FieldText field{};
    assignText(field, bytes);
    return field;
}

// Each line is what QJsonDocument makes of it again, and holds the case's texts, cells and
// figures.
TEST(CalcJson, RandomCasesReadBackAsTheirTextsCellsAndFigures) {
    std::mt19937 random(10);
    for (int i = 0; i < 4000; ++i) {
        Preconditions texts;
        for (int f = 0; f < Preconditions::kFieldCount; ++f) texts.field(f) = randomField(random);
        const CalcResult r = calculate(texts);
        const std::string line = jsonText(r);
        QJsonParseError error{};
        const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        ASSERT_EQ(parsed.toJson(QJsonDocument::Compact).toStdString(), line);

        const QJsonArray echoed = parsed.object().value(u"preconditions").toArray();
        ASSERT_EQ(echoed.size(), Preconditions::kFieldCount);
        for (int f = 0; f < Preconditions::kFieldCount; ++f) {
            EXPECT_EQ(echoed[f].toString().toStdString(), fieldToUtf8(texts.field(f))) << line;
        }
        const QJsonArray scenarios = parsed.object().value(u"scenarios").toArray();
        ASSERT_EQ(scenarios.size(), kScenarioCount);
        const char* keys[] = {"gain", "revenue", "expenses", "tax", "netProceeds"};
        for (int s = 0; s < kScenarioCount; ++s) {
            const QJsonObject scenario = scenarios[s].toObject();
            for (int row = 0; row < kRowCount; ++row) {
                const int k = s * kRowCount + row;
                EXPECT_EQ(scenario.value(u"cells").toArray()[row].toString().toStdString(), textOf(r.grid.cellText[k]));
                if (std::isfinite(r.values.values[k])) {
                    EXPECT_EQ(scenario.value(QLatin1StringView(keys[row])).toDouble(), r.values.values[k]) << line;
                }
            }
        }
    }
}

// ---- streaming ----

struct Captured {
    int status;
    std::string out;
    std::string err;
};

std::string readAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

Captured batch(const std::string& input, OutputFormat format, const char* outPath = nullptr,
               const CaseRules& rules = {}) {
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    std::FILE* out = outPath ? std::fopen(outPath, "w") : std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = runBatch(fileno(in), fileno(out), err, format, rules);
    std::fclose(in);
    std::string outText;
    if (outPath) std::fclose(out); else outText = readAll(out);
    return {status, outText, readAll(err)};
}

TEST(CalcBatch, OneJsonLinePerInputLineWithErrorsInPlace) {
    const std::string input = std::string("8000\t120000\t30000\t4000\t80000\n") +
                              "\n" +                           // five empty texts
                              "1\t-5\n" +                      // missing texts are empty
                              "1\t１２３４\t3\n" +             // too long
                              std::string(5000, '7') + "\n" +  // over-long line, not buffered
                              "1\t2\t3\t4\t5\t6\n" +           // a sixth text
                              "20000\t200000\t10000\t5000\t250000\r\n" +
                              "１２３\tx\t\t4\t5";              // no final line feed
    const Captured run = batch(input, OutputFormat::Json);
    EXPECT_EQ(run.status, 1);

    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 8u) << run.out;
    const std::vector<std::vector<std::string_view>> good = {
        {"8000", "120000", "30000", "4000", "80000"}, {"", "", "", "", ""}, {"1", "-5", "", "", ""}};
    for (std::size_t i = 0; i < good.size(); ++i) EXPECT_EQ(out[i], jsonText(calculated(good[i])));
    EXPECT_EQ(out[3], jsonErrorText("text 2 (\"１２３４\") is 8 bytes in code page 932; at most 7 fit "
                                    "(a full-width character takes 2)"));
    EXPECT_EQ(out[4], jsonErrorText("the line is longer than 1024 bytes"));
    EXPECT_EQ(out[5], jsonErrorText("the line holds more than 5 texts"));
    EXPECT_EQ(out[6], jsonText(calculated({"20000", "200000", "10000", "5000", "250000"})));
    EXPECT_EQ(out[7], jsonText(calculated({"１２３", "x", "", "4", "5"})));

    const auto err = lines(run.err);
    ASSERT_EQ(err.size(), 3u) << run.err;
    EXPECT_EQ(err[0].rfind("quovel-calc: line 4: text 2 ", 0), 0u) << err[0];
    EXPECT_EQ(err[1], "quovel-calc: line 5: the line is longer than 1024 bytes");
    EXPECT_EQ(err[2], "quovel-calc: line 6: the line holds more than 5 texts");
}

TEST(CalcBatch, CsvHasOneHeaderAndTheLineNumberInEveryRow) {
    const Captured run = batch("8000\t120000\t30000\t4000\t80000\n1234567890\n\n", OutputFormat::Csv);
    EXPECT_EQ(run.status, 1);
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 1u + 4 + 1 + 4);
    EXPECT_EQ(out[0], "case,scenario,gain,revenue,expenses,tax,netProceeds");
    EXPECT_EQ(out[1], "1,ShortTerm,56000,120000,4000,38142.5,77857.5");
    EXPECT_EQ(out[4], "1,Replacement,28666.666666666668,120000,4000,11180,104820");
    EXPECT_EQ(out[5].rfind("2,\"{\"\"error\"\":", 0), 0u) << out[5];
    EXPECT_EQ(out[6], "3,ShortTerm,0,0,0,0,0");
}

TEST(CalcBatch, TablesFollowOneAnotherAndCleanInputSucceeds) {
    const Captured run = batch("8000\t120000\t30000\t4000\t80000\n\t\t\t\t\n", OutputFormat::Table);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const CalcResult first = calculated({"8000", "120000", "30000", "4000", "80000"});
    // In the window's language for this session.
    const Language language = sessionLanguage();
    EXPECT_EQ(run.out, tableText(first.grid, language) + "\n" + tableText(calculate(Preconditions{}).grid, language));
    EXPECT_EQ(batch("", OutputFormat::Json).out, "");
}

TEST(CalcBatch, AFailedWriteIsReported) {
    const Captured run = batch("1\t2\t3\t4\t5\n", OutputFormat::Json, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the standard output"), std::string::npos) << run.err;
}

TEST(CalcLineReader, SplitsAcrossChunksAndSkipsOverLongLines) {
    // Lengths on both sides of the limit and past the 64 KiB chunk, so that short and
    // over-long lines alike straddle the chunk boundaries.
    std::string input;
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; input.size() < 2 * 1024 * 1024; ++i) {
        const std::size_t length = (i * 389) % 3000 + (i % 97 == 0 ? 70000 : 0);
        lengths.push_back(length);
        input += std::string(length, static_cast<char>('a' + i % 26)) + '\n';
    }
    input += "tttt";  // no final line feed
    lengths.push_back(4);

    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    LineReader reader(fileno(in), kMaxBatchLineBytes, nullptr);
    std::string_view line;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const auto status = reader.next(line);
        if (lengths[i] > kMaxBatchLineBytes) {
            ASSERT_EQ(status, LineReader::Status::TooLong) << i;
        } else {
            ASSERT_EQ(status, LineReader::Status::Line) << i;
            ASSERT_EQ(line.size(), lengths[i]) << i;
            ASSERT_EQ(line.find_first_not_of(line.empty() ? 'a' : line[0]), std::string_view::npos) << i;
        }
    }
    EXPECT_EQ(line, "tttt");
    EXPECT_EQ(reader.next(line), LineReader::Status::End);
    EXPECT_FALSE(reader.failed());
    std::fclose(in);
}

TEST(CalcLineReader, AnswersALineWithoutWaitingForMoreInput) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int waits = 0;
    LineReader reader(fds[0], kMaxBatchLineBytes, [&waits] { ++waits; });
    ASSERT_EQ(::write(fds[1], "1\t2\n", 4), 4);
    std::string_view line;
    ASSERT_EQ(reader.next(line), LineReader::Status::Line);  // the pipe is still open
    EXPECT_EQ(line, "1\t2");
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(::write(fds[1], "3", 1), 1);
    ::close(fds[1]);
    ASSERT_EQ(reader.next(line), LineReader::Status::Line);
    EXPECT_EQ(line, "3");
    EXPECT_EQ(reader.next(line), LineReader::Status::End);
    ::close(fds[0]);
}

// A descriptor that another program made non-blocking (a shared terminal, say): reading
// waits for input and writing waits for room, as they would on a blocking one.
TEST(CalcStreams, WaitOnNonBlockingDescriptors) {
    using namespace std::chrono_literals;
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::fcntl(in[0], F_SETFL, O_NONBLOCK), 0);
    std::thread feeder([&in] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(20ms);
            EXPECT_EQ(::write(in[1], "1\t2\n", 4), 4);
        }
        ::close(in[1]);
    });
    LineReader reader(in[0], kMaxBatchLineBytes, nullptr);
    int lines = 0;
    std::string_view line;
    while (reader.next(line) == LineReader::Status::Line) ++lines;
    feeder.join();
    ::close(in[0]);
    EXPECT_EQ(lines, 5);
    EXPECT_FALSE(reader.failed()) << std::strerror(reader.error());

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::fcntl(out[1], F_SETFL, O_NONBLOCK), 0);
    std::size_t received = 0;
    std::thread drain([&out, &received] {
        std::this_thread::sleep_for(50ms);  // the pipe fills first
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) received += static_cast<std::size_t>(n);
        ::close(out[0]);
    });
    FdWriter writer(out[1]);
    writer.buffer().assign(1 << 20, 'x');
    EXPECT_TRUE(writer.flush()) << std::strerror(writer.error());
    ::close(out[1]);
    drain.join();
    EXPECT_EQ(received, std::size_t{1} << 20);
}

// ---- the program ----

struct Launch {
    std::vector<std::string> args{};  // bytes, as argv holds them
    std::vector<std::string> env{};   // "NAME=value" sets, "NAME" removes
    const char* output = nullptr;   // a file for the standard output, or kClosed; captured if null
    int input = -1;                 // a descriptor for the standard input; /dev/null if -1
};
constexpr const char* kClosed = "";

struct Ran {
    int status;
    std::string out;
    std::string err;
};

int scratchFile() {
    char name[] = "/tmp/quovel-calc-output-XXXXXX";
    const int fd = ::mkostemp(name, O_CLOEXEC);  // the program gets only what it is given
    ::unlink(name);
    return fd;
}

std::string drained(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

Ran run(const Launch& launch) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : launch.env) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name + '=', 0) == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    std::vector<std::string> args = {QUOVEL_CALC_PATH};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);

    const int out = scratchFile(), err = scratchFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (launch.input >= 0) {
        posix_spawn_file_actions_adddup2(&actions, launch.input, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (launch.output == kClosed) {
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    } else if (launch.output != nullptr) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, launch.output, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), drained(out), drained(err)};
}

const std::vector<std::string> kFirst = {"8000", "120000", "30000", "4000", "80000"};

std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail = kFirst) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A name that is not UTF-8 names that file and no other: not the one that replacing the
// stray byte with U+FFFD would name, which is there to be hit.
TEST(CalcProgram, FileArgumentsAreTheBytesOfArgv) {
    testing::TempDir dir;
    const std::string replaced = dir.file("bad\xEF\xBF\xBD.kjy");
    const std::string raw = dir.file("bad\xFF.kjy");
    testing::writeBytes(replaced, "victim\n");

    const Ran write = run({with({"--write", raw}, {"1", "2", "3", "4", "5"})});
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(testing::readBytes(replaced), "victim\n");
    EXPECT_EQ(testing::readBytes(raw), "1\n2\n3\n4\n5\n");

    std::filesystem::remove(raw);
    testing::writeBytes(replaced, testing::kExampleFile);
    const Ran missing = run({{"--case", raw}});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, printable(raw) + " が\n見つかりません.\n");
    testing::writeBytes(raw, "0\n1\n9999999\n9999999\n9999999\n");
    const Ran found = run({{"--case", raw, "--format", "csv"}});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, run({{"--format", "csv", "0", "1", "9999999", "9999999", "9999999"}}).out);

    const Ran drawn = run({with({"--png", dir.file("pic\xFF.png")})});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"bad\xEF\xBF\xBD.kjy", "bad\xFF.kjy", "pic\xFF.png"}));
}

// Every drawn file goes to the name's own bytes, never to the look-alike that U+FFFD spells;
// the chart's format is the extension of those bytes.
TEST(CalcProgram, DrawnFilesAreNamedByTheBytesOfArgv) {
    testing::TempDir dir;
    const std::vector<std::string> sweep = {"--sweep", "revenue=0:100000:5000", "--plot"};
    struct Case {
        std::vector<std::string> options;  // before the file's name
        std::string name;                  // holding a stray \xFF
        std::string begins;
    };
    const Case cases[] = {
        {{"--png"}, "pic\xFF.png", "\x89PNG\r\n"},
        {{"--pdf"}, "report\xFF.pdf", "%PDF-"},
        {sweep, "chart\xFF.svg", "<?xml"},
        {sweep, "chart\xFF.PNG", "\x89PNG\r\n"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const std::string lookAlike = std::string(c.name).replace(c.name.find('\xFF'), 1, "\xEF\xBF\xBD");
        testing::writeBytes(dir.file(lookAlike), "victim\n");
        std::vector<std::string> options = c.options;
        options.push_back(dir.file(c.name));
        const Ran ran = run({with(options)});
        EXPECT_EQ(ran.status, 0) << printable(c.name) << ": " << ran.err;
        EXPECT_TRUE(testing::readBytes(dir.file(lookAlike)) == "victim\n") << printable(c.name);  // not dumped
        EXPECT_EQ(testing::readBytes(dir.file(c.name)).rfind(c.begins, 0), 0u) << printable(c.name);
        expected.insert(expected.end(), {c.name, lookAlike});
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
}

// Every message that quotes an argument, a path or an input line shows its control bytes
// escaped; every output that cannot be written fails.
TEST(CalcProgram, MessagesAndExitStatuses) {
    testing::TempDir dir;
    const std::string escape = dir.file("x\x1B[2J.kjy");
    const std::string escapedDir = dir.file("x\\x1B[2J");  // as messages show dir.file("x\x1B[2J")
    const std::string damaged = dir.file("d\x1B[2J.kjy");
    testing::writeBytes(damaged, "1\n2\n3\n4\n5\nquovel:acquired=2021-13-01\n");
    const std::string fullChart = dir.file("full.svg");  // the extension picks the format
    std::filesystem::create_symlink("/dev/full", fullChart);
    const std::vector<std::string> sweep = {"--sweep", "revenue=0:10:5"};
    const int batchInput = scratchFile();
    const std::string hostile = "\x1B]0;owned\x07\x1B[2J12345678\n";
    ASSERT_EQ(::write(batchInput, hostile.data(), hostile.size()), static_cast<ssize_t>(hostile.size()));
    ::lseek(batchInput, 0, SEEK_SET);
    struct Case {
        Launch launch;
        int status;
        std::string err;  // a part of the standard error
    };
    const Case cases[] = {
        {{{"1", "2", "\xFF", "4", "5"}}, 2, "quovel-calc: text 3 is not valid UTF-8\n"},
        {{{"1", "2", "3", "4", "\xEF\xBF\xBD"}}, 2, "text 5 (\"\xEF\xBF\xBD\") holds a character that code page 932"},
        {{{"--help"}, {}, "/dev/full"}, 1, "quovel-calc: cannot write the standard output: No space left on device"},
        {{{"--version"}, {}, kClosed}, 1, "quovel-calc: cannot write the standard output: Bad file descriptor"},
        {{{"--help-all"}}, 2, "Unknown option 'help-all'"},
        {{with({"--png", "/dev/full"})}, 1, "quovel-calc: cannot write the picture to /dev/full: No space left"},
        {{with({"--pdf", "/dev/full"})}, 1, "quovel-calc: cannot write the report to /dev/full: No space left"},
        {{with({sweep[0], sweep[1], "--plot", fullChart})}, 1,
         "quovel-calc: cannot write the chart to " + fullChart + ": No space left"},
        {{with({"--pdf", dir.file("x\x1B[2J/r.pdf")})}, 1,
         "cannot write the report to " + escapedDir + "/r.pdf: No such file or directory"},
        {{with({sweep[0], sweep[1], "--plot", dir.file("x\x1B[2J/c.svg")})}, 1,
         "cannot write the chart to " + escapedDir + "/c.svg: No such file or directory"},
        {{with({sweep[0], sweep[1], "--plot", dir.file("x\x1B[2J.gif")})}, 1,
         "a chart is a .png or .svg file, by its extension: " + escapedDir + ".gif\n"},
        {{{"--pdf", dir.file("r.pdf"), "--case", escape}}, 1, "x\\x1B[2J.kjy が\n見つかりません."},
        {{{sweep[0], sweep[1], "--case", escape}}, 1, "x\\x1B[2J.kjy が\n見つかりません."},
        {{{"--rules", "2026", sweep[0], sweep[1], "--case", damaged}}, 0,
         "quovel-calc: " + dir.file("d\\x1B[2J.kjy") + ": its details line (dates, building) cannot be read"},
        {{with({"--sweep", "\x1B[2J=0:1:1"})}, 2, "the swept field is one of income, revenue, cost, expenses, "
                                                  "replacement, building: \\x1B[2J=0:1:1\n"},
        {{{"--case", escape}}, 1, "x\\x1B[2J.kjy が\n見つかりません."},
        {{with({"--write", escape}, {"1", "12345678\x1B", "3", "4", "5"})}, 2, "text 2 (\"12345678\\x1B\") is 9 bytes"},
        {{with({"--format", "\x1B[2J"})}, 2, "unknown format \"\\x1B[2J\""},
        {{{"--\x1B[2J"}}, 2, "Unknown option '\\x1B[2J'"},
        {{{"--batch"}, {}, nullptr, batchInput}, 1, "line 1: text 1 (\"\\x1B]0;owned\\x07\\x1B[2J12345678\") is 22"},
    };
    for (const Case& c : cases) {
        const Ran ran = run(c.launch);
        const std::string what = printable(c.launch.args.front());
        EXPECT_EQ(ran.status, c.status) << what << ": " << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << what << ": " << printable(ran.err);
        EXPECT_EQ(ran.err.find_first_of("\x1B\x07"), std::string::npos) << what << ": " << printable(ran.err);
        EXPECT_EQ(ran.out.find_first_of("\x1B\x07"), std::string::npos) << what << ": " << printable(ran.out);
    }
    ::close(batchInput);
    EXPECT_FALSE(std::filesystem::exists(escape));
    const Ran help = run({{"--help"}});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("--help-all"), std::string::npos) << help.out;  // not offered, so refusing it is right
}

bool isClientPicture(const std::string& png) {
    return png.size() > 24 && png.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0 &&
           png.compare(16, 8, std::string("\0\0\x02\x64\0\0\x01\x55", 8)) == 0;  // 612 x 341
}

TEST(CalcProgram, DrawsWithoutADisplayWhateverThePlatformSays) {
    const std::vector<std::vector<std::string>> environments = {
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"},
        {"DISPLAY=:149", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"},  // a display with no server
        {"DISPLAY", "WAYLAND_DISPLAY=none", "QT_QPA_PLATFORM=wayland"},
    };
    testing::TempDir dir;
    for (const auto& env : environments) {
        const std::string picture = dir.file("p.png");
        std::filesystem::remove(picture);
        const Ran ran = run({with({"--png", picture}), env});
        EXPECT_EQ(ran.status, 0) << env.back() << ": " << ran.err;
        EXPECT_TRUE(isClientPicture(testing::readBytes(picture))) << env.back();
    }
}

// A full disk: each old file stays as it was, no temporary is left, and the run fails.
TEST(CalcProgram, DrawnFilesThatDoNotFitLeaveTheOldOnes) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    testing::TempDir dir;
    const std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    }
    const std::vector<std::string> sweep = {"--rules", "2026", "--sweep", "revenue=0:250000:500", "--plot"};
    struct Case {
        std::vector<std::string> options;  // before the file's name
        std::string name;
        std::string what;
    };
    const Case cases[] = {
        {{"--png"}, "old.png", "picture"},
        {{"--pdf"}, "old.pdf", "report"},
        {sweep, "chart.svg", "chart"},
        {sweep, "chart.png", "chart"},
    };
    for (const Case& c : cases) testing::writeBytes(mountPoint + "/" + c.name, "the old " + c.name);
    {
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    std::vector<Ran> ran;
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back(mountPoint + "/" + c.name);
        ran.push_back(run({with(options)}));
    }
    std::vector<std::string> left, kept;
    for (const auto& e : std::filesystem::directory_iterator(mountPoint)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    for (const Case& c : cases) kept.push_back(testing::readBytes(mountPoint + "/" + c.name));
    ::umount2(mountPoint.c_str(), MNT_DETACH);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(ran[i].status, 1) << c.name;
        const std::string message =
            "cannot write the " + c.what + " to " + mountPoint + "/" + c.name + ": No space left on device";
        EXPECT_NE(ran[i].err.find(message), std::string::npos) << ran[i].err;
        EXPECT_TRUE(kept[i] == "the old " + c.name) << c.name;  // not dumped
    }
    EXPECT_EQ(left, (std::vector<std::string>{"chart.png", "chart.svg", "filler", "old.pdf", "old.png"}));
}

// Standard input that another program left non-blocking: the batch waits for each line.
TEST(CalcProgram, BatchWaitsOnANonBlockingInput) {
    using namespace std::chrono_literals;
    int in[2];
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(in[0], F_SETFL, O_NONBLOCK), 0);
    std::thread feeder([&in] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(100ms);
            EXPECT_EQ(::write(in[1], "8000\t120000\t30000\t4000\t80000\n", 29), 29);
        }
        ::close(in[1]);
    });
    Launch launch{{"--batch", "--format", "json"}};
    launch.input = in[0];
    const Ran ran = run(launch);
    feeder.join();
    ::close(in[0]);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(lines(ran.out).size(), 3u) << ran.out;
}

// ---- today's law ----

std::vector<std::string> law(std::vector<std::string> options, const std::vector<std::string>& texts) {
    options.insert(options.begin(), {"--rules", "2026"});
    return with(std::move(options), texts);
}

const std::vector<std::string> kReduced = {"0", "70000", "0", "2500", "0"};  // the published 4,831.4
const std::vector<std::string> kSmall = {"0", "50000", "0", "1500", "0"};    // 1,633.6 + 640 = 2,273.6

TEST(CalcLaw, WorkedExamplesInEveryFormat) {
    const Ran table = run({law({"--acquired", "2021-01-01", "--sold", "2026-06-30"}, kReduced)});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out,
              "Rules current; thousands of yen\n"
              "Revenue 70000, expenses 2500, acquisition cost 0, depreciation 0, cost used 3500\n"
              "                          short-term     long-term  reduced rate   replacement\n"
              "Gain                           64000         64000         64000         64000\n"
              "Special deduction              30000         30000         30000             0\n"
              "Taxable gain                   34000         34000         34000         64000\n"
              "Income tax with surtax       10414.2        5207.1        3471.4        9801.6\n"
              "Resident tax                    3060          1700          1360          3200\n"
              "Tax                          13474.2        6907.1        4831.4       13001.6\n"
              "Net proceeds                 54025.8       60592.9       62668.6       54498.4\n"
              "Applies                          yes            no            no            no\n"
              "long-term does not apply: held 5 years or less at 1 January (short-term)\n"
              "reduced rate does not apply: held 10 years or less at 1 January\n"
              "replacement does not apply: no replacement home\n"
              "Next: sell on or after 2027-01-01 for the long-term rate: tax 6,567,100 yen less\n"
              "no moved-in date: the years lived were not checked\n"
              "a return is needed (also to claim a provision): by 2027-03-15\n");

    const Ran csv = run({law({"--format", "csv"}, kSmall)});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "scenario,gain,revenue,expenses,tax,netProceeds,"
              "specialDeduction,taxableGain,incomeTax,residentTax,applies,reason,appliesFrom\n"
              "ShortTerm,46000,50000,1500,6340.8,42159.2,30000,16000,4900.8,1440,true,,\n"
              "LongTerm,46000,50000,1500,3250.4,45249.6,30000,16000,2450.4,800,true,,\n"
              "ReducedRate,46000,50000,1500,2273.6,46226.4,30000,16000,1633.6,640,true,,\n"
              "Replacement,46000,50000,1500,9344.9,39155.1,0,46000,7044.9,2300,false,no replacement home,\n");

    // JSON: the same figures as exact decimals, keys in QJsonDocument's order, one line.
    const Ran json = run({law({"--format", "json", "--acquired", "2016-01-01", "--sold", "2026-06-30"}, kReduced)});
    EXPECT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(lines(json.out).size(), 1u) << json.out;
    const std::string line = lines(json.out).front();
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(line));
    EXPECT_EQ(parsed.toJson(QJsonDocument::Compact).toStdString(), line);
    EXPECT_EQ(line.rfind(R"({"cost":3500,"depreciation":0,"filing":{"deadline":"2027-03-15","required":true},)"
                         R"("next":{"from":"2027-01-01","hint":"sell on or after 2027-01-01 for the reduced rate: tax )"
                         R"(2,075,700 yen less","scenario":"ReducedRate","taxSaved":2075.7},"notChecked":["residence"],)"
                         R"("preconditions":["0","70000","0","2500","0"],"rules":"current","scenarios":[)", 0),
              0u) << line;
    EXPECT_NE(line.find(R"({"applies":false,"appliesFrom":"2027-01-01","cityTax":816,"expenses":2500,"gain":64000,)"
                        R"("incomeTax":3471.4,"incomeTaxBase":3400,"netProceeds":62668.6,"prefectureTax":544,)"
                        R"("reason":"held 10 years or less at 1 January","reconstructionSurtax":71.4,)"
                        R"("residentTax":1360,"revenue":70000,"scenario":"ReducedRate","specialDeduction":30000,)"
                        R"("tax":4831.4,"taxableGain":34000})"),
              std::string::npos) << line;
    EXPECT_NE(line.find(R"({"applies":true,"cityTax":1020,"expenses":2500,"gain":64000,"incomeTax":5207.1,)"),
              std::string::npos)
        << line;  // no reason and no date where a regime applies
}

// Which regimes apply, and the next date, for a sale on 30 June 2026.
std::string eligibility(const Ran& ran) {
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object();
    std::string out;
    for (const QJsonValue s : root.value(u"scenarios").toArray()) {
        const QJsonObject o = s.toObject();
        out += o.value(u"applies").toBool() ? "yes " : "no(" + o.value(u"reason").toString().toStdString() + ") ";
    }
    return out + root.value(u"next").toObject().value(u"hint").toString().toStdString();
}

TEST(CalcLaw, HoldingPeriodAndYearsLivedDecideWhatApplies) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> texts;
        std::string expected;
    };
    const std::string overFive = "no(held over 5 years at 1 January (long-term)) ";
    const std::string tenOrLess = "no(held 10 years or less at 1 January) ";
    const std::string noHome = "no(no replacement home) ";
    const std::vector<std::string> reinvested = {"0", "70000", "0", "2500", "70000"};
    const Case cases[] = {
        {{}, kReduced, "yes yes yes " + noHome},  // no dates: nothing is ruled out by time
        {{}, reinvested, "yes yes yes yes "},
        {{}, {"0", "100001", "0", "0", "100001"}, "yes yes yes no(revenue over 100,000 thousand yen) "},
        {{}, {"0", "100000", "0", "0", "100000"}, "yes yes yes yes "},
        {{"--acquired", "2021-01-01"}, kReduced,
         "yes no(held 5 years or less at 1 January (short-term)) " + tenOrLess + noHome +
             "sell on or after 2027-01-01 for the long-term rate: tax 6,567,100 yen less"},
        {{"--acquired", "2020-12-31"}, kReduced,
         overFive + "yes " + tenOrLess + noHome + "sell on or after 2031-01-01 for the reduced rate: tax 2,075,700 yen less"},
        {{"--acquired", "2016-01-01"}, kReduced,
         overFive + "yes " + tenOrLess + noHome + "sell on or after 2027-01-01 for the reduced rate: tax 2,075,700 yen less"},
        {{"--acquired", "2015-12-31"}, kReduced, overFive + "yes yes " + noHome},
        {{"--acquired", "2010-01-01", "--moved-in", "2016-07-01"}, reinvested,
         overFive + "yes yes no(lived there less than 10 years) " +
             "sell on or after 2026-07-01 for the replacement provision: tax 4,831,400 yen less now (deferred, not saved)"},
        {{"--acquired", "2010-01-01", "--moved-in", "2016-06-30"}, reinvested, overFive + "yes yes yes "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--sold", "2026-06-30", "--format", "json"});
        const Ran ran = run({law(options, c.texts)});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(eligibility(ran), c.expected) << (c.options.empty() ? c.texts[1] : c.options[1]);
    }
}

// The fields that say what the figures rest on, as the issue names them.
TEST(CalcLaw, TheAnswerSaysWhatItRestsOn) {
    auto json = [](std::vector<std::string> options, const std::vector<std::string>& texts) {
        options.insert(options.end(), {"--format", "json"});
        const Ran ran = run({law(std::move(options), texts)});
        EXPECT_EQ(ran.status, 0) << ran.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(ran.out)).object();
    };
    const auto scenario = [](const QJsonObject& root, int s) { return root.value(u"scenarios").toArray().at(s).toObject(); };

    // The replacement provision defers 59,500 of 85,000 and carries 10,500 into the new home.
    const QJsonObject deferred = json({}, {"0", "100000", "10000", "5000", "70000"});
    EXPECT_EQ(scenario(deferred, 3).value(u"deferredGain").toDouble(), 59'500);
    EXPECT_EQ(scenario(deferred, 3).value(u"carriedCost").toDouble(), 10'500);
    EXPECT_FALSE(scenario(deferred, 2).contains(u"deferredGain"));
    EXPECT_EQ(deferred.value(u"notChecked").toArray(), (QJsonArray{"holding", "residence"}));
    EXPECT_FALSE(deferred.value(u"filing").toObject().contains(u"deadline"));  // no sale date

    // Everything checked: no notChecked; 15 March 2031 is a Saturday.
    const QJsonObject checked = json({"--acquired", "2000-01-01", "--sold", "2030-06-01", "--moved-in", "2000-01-01"}, kReduced);
    EXPECT_FALSE(checked.contains(u"notChecked"));
    EXPECT_EQ(checked.value(u"filing").toObject(), (QJsonObject{{"deadline", "2031-03-17"}, {"required", true}}));
    EXPECT_EQ(scenario(checked, 2).value(u"defenceSurtax").toDouble(), 34);  // sales from 2027
    EXPECT_EQ(scenario(checked, 2).value(u"reconstructionSurtax").toDouble(), 37.4);
    EXPECT_FALSE(scenario(deferred, 2).contains(u"defenceSurtax"));

    // A designated city: 20,007 taxable long-term, 100 yen less resident tax.
    const std::vector<std::string> oddCost = {"0", "100000", "49993", "0", "0"};
    const QJsonObject city = json({"--designated-city"}, oddCost), elsewhere = json({}, oddCost);
    EXPECT_TRUE(city.value(u"designatedCity").toBool());
    EXPECT_FALSE(elsewhere.contains(u"designatedCity"));
    EXPECT_EQ(scenario(city, 1).value(u"prefectureTax").toDouble(), 200.07);
    EXPECT_EQ(scenario(city, 1).value(u"cityTax").toDouble(), 800.28);
    EXPECT_EQ(scenario(elsewhere, 1).value(u"residentTax").toDouble(), 1000.3);
    EXPECT_EQ(scenario(city, 1).value(u"residentTax").toDouble(), 1000.2);

    // A loss under each provision, and one without.
    const std::vector<std::string> loss = {"8000", "30000", "50000", "1000", "40000"};
    const std::vector<std::string> held = {"--acquired", "2010-01-01", "--sold", "2026-06-30"};
    auto plus = [&](std::vector<std::string> more) {
        more.insert(more.begin(), held.begin(), held.end());
        return more;
    };
    EXPECT_EQ(json(plus({"--replacement-loan", "--taxable-income", "6000"}), loss).value(u"loss").toObject(),
              (QJsonObject{{"amount", 21000}, {"carryForward", 13000}, {"offsetThisYear", 8000}, {"provision", "41の5"},
                           {"taxSaved", 1388.7}}));
    EXPECT_EQ(json(plus({"--loan-balance", "45000"}), {"8000", "30000", "50000", "0", "0"}).value(u"loss").toObject(),
              (QJsonObject{{"amount", 20000}, {"carryForward", 7000}, {"offsetThisYear", 8000}, {"provision", "41の5の2"}}));
    const QJsonObject none = json(held, loss);
    EXPECT_EQ(none.value(u"loss").toObject().value(u"reason").toString(),
              "no loan on a replacement home and no loan balance on the home sold");
    EXPECT_FALSE(none.value(u"filing").toObject().value(u"required").toBool());
    EXPECT_EQ(scenario(none, 3).value(u"reason").toString(), "a loss: no gain to defer");

    // The table says the same in lines.
    const Ran table = run({law(plus({"--replacement-loan"}), loss)});
    EXPECT_NE(table.out.find("loss 21,000 thousand yen (措法41の5): 8,000 thousand yen set against this year's other "
                             "income, 13,000 thousand yen carried forward three years (in years of total income up to "
                             "30,000 thousand yen)\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("no moved-in date: the years lived were not checked\n"), std::string::npos) << table.out;
}

TEST(CalcLaw, BuildingDepreciationLowersTheCost) {
    // Reinforced concrete, 50,000, 20 years: 13,500 (the published check); 60,000 - 13,500 is used.
    const Ran ran = run({law({"--building-cost", "50000", "--structure", "rc", "--acquired", "2006-03-01", "--sold",
                              "2026-03-01", "--format", "json"},
                             {"0", "100000", "60000", "0", "0"})});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out.rfind(R"({"cost":46500,"depreciation":13500,)", 0), 0u) << ran.out;
}

// The dates a case file keeps count under today's law, each replaced by an option given.
TEST(CalcLaw, ACaseFileBringsItsDetails) {
    testing::TempDir dir;
    const std::string texts = "0\n70000\n0\n2500\n0\n";
    const std::string kept = dir.file("kept.kjy"), damaged = dir.file("damaged.kjy"), half = dir.file("half.kjy");
    testing::writeBytes(kept, texts + "quovel:acquired=2021-01-01;sold=2026-06-30\n");
    testing::writeBytes(damaged, texts + "quovel:acquired=2021-13-01;sold=2026-06-30\n");
    testing::writeBytes(half, texts + "quovel:acquired=2015-12-31\n");
    const std::string overFive = "no(held over 5 years at 1 January (long-term)) ";
    const std::string tenOrLess = "no(held 10 years or less at 1 January) ";
    const std::string noHome = "no(no replacement home) ";
    struct Case {
        std::vector<std::string> options;
        std::string expected;
        std::string err;
    };
    const Case cases[] = {
        {{"--case", kept},
         "yes no(held 5 years or less at 1 January (short-term)) " + tenOrLess + noHome +
             "sell on or after 2027-01-01 for the long-term rate: tax 6,567,100 yen less",
         ""},
        {{"--case", kept, "--acquired", "2015-12-31"}, overFive + "yes yes " + noHome, ""},
        {{"--case", half, "--sold", "2026-06-30"}, overFive + "yes yes " + noHome, ""},
        {{"--case", damaged}, "yes yes yes " + noHome,
         "quovel-calc: " + damaged + ": its details line (dates, building) cannot be read and is left out"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--format", "json"});
        const Ran ran = run({law(options, {})});
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(eligibility(ran), c.expected) << c.options.back();
        EXPECT_EQ(ran.err.rfind(c.err, 0), 0u) << ran.err;
    }
    const Ran refused = run({law({"--case", half}, {})});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "quovel-calc: a sale date is needed with the acquisition or moved-in date\n");
    // The original rules take the texts alone, as the window's results command does.
    EXPECT_EQ(run({{"--case", kept, "--format", "json"}}).out,
              run({{"--format", "json", "0", "70000", "0", "2500", "0"}}).out);
}

TEST(CalcLaw, TheSellersSituation) {
    // Tax answer 3208 without the special deduction: taxable 40,000 at 15 % plus the surtax.
    const Ran answer = run({law({"--no-special-deduction", "--format", "json"}, {"0", "145000", "100000", "5000", "0"})});
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_NE(answer.out.find(R"("deduction":"the special deduction is not claimed")"), std::string::npos) << answer.out;
    EXPECT_NE(answer.out.find(R"("incomeTax":6126,"incomeTaxBase":6000,"netProceeds":131874,"prefectureTax":800,)"
                              R"("reconstructionSurtax":126,"residentTax":2000,"revenue":145000,)"
                              R"("scenario":"LongTerm","specialDeduction":0,"tax":8126,"taxableGain":40000})"),
              std::string::npos)
        << answer.out;

    // One of two owners of halves is a seller of half the amounts.
    const std::vector<std::string> dates = {"--acquired", "2018-01-01", "--sold", "2026-06-30"};
    std::vector<std::string> half = dates;
    half.insert(half.end(), {"--share", "1/2", "--format", "json"});
    std::vector<std::string> single = dates;
    single.insert(single.end(), {"--format", "json"});
    const Ran owner = run({law(half, {"0", "150000", "0", "5000", "0"})});
    const Ran alone = run({law(single, {"0", "75000", "0", "2500", "0"})});
    ASSERT_EQ(owner.status, 0) << owner.err;
    const auto scenarios = [](const std::string& json) { return json.substr(json.find(R"("scenarios")")); };
    EXPECT_EQ(scenarios(owner.out), scenarios(alone.out).insert(scenarios(alone.out).size() - 2, R"(,"share":"1/2")"));

    // An inherited vacant home: its deduction, and what the seller must confirm.
    const Ran vacant = run({law({"--acquired", "1975-01-01", "--sold", "2025-06-30", "--inherited", "2023-01-10",
                                 "--vacant-inherited-home", "--heirs", "3"},
                                {"0", "60000", "1000", "0", "0"})});
    EXPECT_EQ(vacant.status, 0) << vacant.err;
    for (const char* line : {"Acquired by inheritance: the acquisition date and cost are the decedent's\n",
                             "Special deduction: the vacant inherited home deduction (3 heirs, 20000 thousand yen)\n",
                             "To confirm: the building was made earthquake-resistant or demolished\n",
                             "reduced rate does not apply: an inherited vacant home the heir did not live in\n"})
        EXPECT_NE(vacant.out.find(line), std::string::npos) << line << vacant.out;

    // After the replacement provision's end.
    const Ran late = run({law({"--acquired", "2000-01-01", "--sold", "2028-01-01"}, {"0", "80000", "10000", "2000", "60000"})});
    EXPECT_NE(late.out.find("replacement does not apply: sold after the provision ended (2027-12-31)\n"), std::string::npos)
        << late.out;
}

// A case file's co-owners: each owner's part as the comparison window computes it.
TEST(CalcLaw, ACaseFilesCoOwnersAreEachComputed) {
    testing::TempDir dir;
    const std::string texts = "0\n150000\n0\n5000\n0\n", dates = "quovel:acquired=2018-01-01;sold=2026-06-30;";
    const auto caseFile = [&](const std::string& name, const std::string& owners) {
        const std::string path = dir.file(name);
        testing::writeBytes(path, texts + dates + "owners=" + owners + "\n");
        return path;
    };
    const std::string halves = caseFile("halves.kjy", "1/2,1/2");
    const std::vector<std::string> sale = {"--acquired", "2018-01-01", "--sold", "2026-06-30"};
    const auto alone = [&](std::vector<std::string> options, const std::vector<std::string>& amounts) {
        options.insert(options.begin(), sale.begin(), sale.end());
        return run({law(options, amounts)});
    };
    const std::vector<std::string> half = {"0", "75000", "0", "2500", "0"};

    // Table: each owner is a seller of half the amounts; the household twice that.
    const Ran table = run({law({"--case", halves}, {})});
    ASSERT_EQ(table.status, 0) << table.err;
    std::string owner = alone({}, half).out;
    owner.insert(owner.find('\n', owner.find('\n') + 1) + 1, "Share 1/2: the figures are this owner's part of the amounts\n");
    owner += "Best choice: long-term, tax 7872, net proceeds 64628\n\n";
    EXPECT_EQ(table.out, "Owner 1 of 2, share 1/2\n" + owner + "Owner 2 of 2, share 1/2\n" + owner +
                             "Household of 2 owners; thousands of yen\n"
                             "                          short-term     long-term  reduced rate   replacement\n"
                             "Tax                          30713.2         15744       11012.6         27933\n"
                             "Net proceeds                114286.8        129256      133987.4        117067\n"
                             "Applies to every owner            no           yes            no            no\n"
                             "Each owner's best choice together: tax 15744\n");

    // JSON: each owner's object is the single seller's with his share and best choice.
    const Ran json = run({law({"--case", halves, "--format", "json"}, {})});
    ASSERT_EQ(json.status, 0) << json.err;
    std::string single = alone({"--format", "json"}, half).out;
    single.pop_back();  // the line feed
    // His texts are the whole property's, as the file holds them.
    const std::string halfTexts = R"("preconditions":["0","75000","0","2500","0"])";
    single.replace(single.find(halfTexts), halfTexts.size(), R"("preconditions":["0","150000","0","5000","0"])");
    const std::string object = R"({"best":"LongTerm",)" + single.substr(1, single.size() - 2) + R"(,"share":"1/2"})";
    EXPECT_EQ(json.out, R"({"household":{"bestTax":15744,"scenarios":[)"
                        R"({"applies":false,"netProceeds":114286.8,"scenario":"ShortTerm","tax":30713.2},)"
                        R"({"applies":true,"netProceeds":129256,"scenario":"LongTerm","tax":15744},)"
                        R"({"applies":false,"netProceeds":133987.4,"scenario":"ReducedRate","tax":11012.6},)"
                        R"({"applies":false,"netProceeds":117067,"scenario":"Replacement","tax":27933}]},)"
                        R"("owners":[)" + object + "," + object +
                            R"(],"preconditions":["0","150000","0","5000","0"],"rules":"current"})" "\n");

    // --share picks the owner of that share, with his own entries over the case's.
    const std::string own = caseFile("own.kjy", "3/4,1/4[acquired=2023-04-01+noDeduction=1]");
    struct Pick {
        const char* name;
        std::vector<std::string> options;   // with the case file
        std::vector<std::string> expected;  // the same owner given on the command line
    };
    const std::vector<std::string> quarter = {"--share", "1/4", "--acquired", "2023-04-01", "--no-special-deduction"};
    const auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Pick picks[] = {
        {"his own entries", {"--share", "1/4", "--format", "json"}, plus(quarter, {"--format", "json"})},
        {"the case's entries", {"--share", "3/4", "--format", "json"}, {"--share", "3/4", "--format", "json"}},
        {"the same share written otherwise", {"--share", "2/8", "--format", "json"}, plus(quarter, {"--format", "json"})},
        {"CSV of one owner", {"--share", "1/4", "--format", "csv"}, plus(quarter, {"--format", "csv"})},
        {"his return", {"--share", "1/4", "--format", "return-json"}, plus(quarter, {"--format", "return-json"})},
    };
    for (const Pick& p : picks) {
        const std::vector<std::string> options = plus({"--case", own}, p.options);
        const std::vector<std::string>& expected = p.expected;
        const Ran picked = run({law(options, {})});
        EXPECT_EQ(picked.status, 0) << p.name << picked.err;
        EXPECT_EQ(picked.out, alone(expected, {"0", "150000", "0", "5000", "0"}).out) << p.name;
    }

    struct Refusal {
        const char* name;
        std::vector<std::string> options;
        std::string err;
    };
    const Refusal refusals[] = {
        {"a share none holds", {"--case", own, "--share", "1/2"},
         "--share 1/2 is not a share of this case's owners (3/4, 1/4)"},
        {"a share two different owners hold", {"--case", caseFile("twins.kjy", "1/2[movedIn=2018-02-01],1/2"), "--share", "1/2"},
         "--share 1/2 is held by more than one owner of this case (1/2, 1/2) with entries of their own; --format table or "
         "json shows each"},
        {"CSV of the household", {"--case", halves, "--format", "csv"},
         "a case with co-owners has no CSV form (one table, one header): --share N/D gives one owner's rows; --format "
         "table or json gives every owner and the household"},
        {"the household's return", {"--case", halves, "--format", "return"},
         "a return is each co-owner's own: --share N/D gives that owner's figures for the return"},
        {"shares not summing to 1", {"--case", caseFile("short.kjy", "1/2,1/4")}, "the shares do not sum to 1"},
        {"an owner's own error", {"--case", caseFile("moved.kjy", "1/2,1/2[movedIn=2020-01-01+movedOut=2019-01-01]")},
         "owner 2: the moved-out date is before the moved-in date"},
    };
    for (const Refusal& r : refusals) {
        const Ran refused = run({law(r.options, {})});
        EXPECT_EQ(refused.status, 2) << r.name;
        EXPECT_EQ(refused.out, "") << r.name;
        EXPECT_EQ(refused.err, "quovel-calc: " + r.err + "\n") << r.name;
    }
    // Two owners of one share with nothing of their own are one answer.
    EXPECT_EQ(run({law({"--case", halves, "--share", "1/2"}, {})}).out, alone({"--share", "1/2"}, {"0", "150000", "0", "5000", "0"}).out);
    // The original rules take the texts alone, owners or not.
    EXPECT_EQ(run({{"--case", halves, "--format", "json"}}).out, run({{"--format", "json", "0", "150000", "0", "5000", "0"}}).out);
}

TEST(CalcLaw, BadInputIsNamedWithExitStatus2) {
    testing::TempDir dir;
    const std::string caseFile = dir.file("negative.kjy");
    testing::writeBytes(caseFile, "0\n-5\n0\n0\n0\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;  // a part of the standard error
    };
    const Case cases[] = {
        {with({"--rules", "1992"}), "unknown rule set \"1992\"; use original|current"},
        {with({"--rules", "\x1B[2J"}), "unknown rule set \"\\x1B[2J\""},
        {law({"--sold", "2026-02-30"}, kReduced), "--sold \"2026-02-30\" is not a real day written YYYY-MM-DD"},
        {law({"--acquired", "2026/01/01", "--sold", "2026-06-30"}, kReduced),
         "--acquired \"2026/01/01\" is not a real day"},
        {law({"--moved-in", "\x1B]0;x\x07", "--sold", "2026-06-30"}, kReduced), "--moved-in \"\\x1B]0;x\\x07\" is not"},
        {law({"--acquired", "2026-05-01", "--sold", "2026-04-30"}, kReduced),
         "quovel-calc: the sale date is before the acquisition date\n"},
        {law({"--acquired", "2020-01-01"}, kReduced), "a sale date is needed with the acquisition or moved-in date"},
        {law({"--sold", "2013-12-31"}, kReduced), "the current rules are for sales on or after 2014-01-01"},
        {law({"--building-cost", "100", "--structure", "adobe"}, kReduced),
         "unknown structure \"adobe\"; use wood|mortar|rc|brick|steel4|steel3|steel"},
        {law({"--building-cost", "100", "--structure", "wood", "--sold", "2026-06-30"}, kReduced),
         "a building cost needs the acquisition and sale dates"},
        {law({"--building-cost", "100", "--acquired", "2020-01-01", "--sold", "2026-06-30"}, kReduced),
         "a building cost needs its structure"},
        {law({"--structure", "wood"}, kReduced), "--structure needs --building-cost"},
        {law({"--building-cost", "1e3", "--structure", "wood"}, kReduced),
         "--building-cost \"1e3\" is not an amount in thousands of yen"},
        {law({"--building-cost", "-5", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the building cost must be from 0 to 1000000000000 (thousand yen)"},
        {law({"--building-cost", "100.0005", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             kReduced),
         "the building cost must be whole yen"},
        {law({"--building-cost", "1", "--structure", "wood", "--acquired", "2020-01-01", "--sold", "2026-06-30"},
             {"0", "70000", "0", "2500", "0"}),
         "the building cost exceeds the acquisition cost"},
        {law({}, {"0", "70,000", "0", "2500", "0"}), "quovel-calc: text 2: the revenue \"70,000\" is not a plain whole number"},
        {law({}, {"0", "70000", "0.5", "2500", "0"}), "text 3: the acquisition cost \"0.5\" is not a plain whole number"},
        {law({"--loan-balance", "lots"}, kReduced), "--loan-balance \"lots\" is not an amount in thousands of yen"},
        {law({"--taxable-income", "-5"}, kReduced), "the taxable income must be from 0 to 1000000000000"},
        {with({"--designated-city"}), "--designated-city needs --rules current"},
        {with({"--replacement-loan"}), "--replacement-loan needs --rules current"},
        {law({}, {"0", "-5", "0", "0", "0"}), "quovel-calc: text 2: the revenue must be from 0 to 1000000000000"},
        {law({"--case", caseFile}, {}), "text 2: the revenue must be from 0"},
        {with({"--acquired", "2020-01-01", "--sold", "2026-06-30"}), "--acquired needs --rules current"},
        {with({"--rules", "original", "--building-cost", "1"}), "--building-cost needs --rules current"},
        {law({"--png", dir.file("p.png")}, kReduced), "--rules current does not go with --png"},
        {law({"--write", dir.file("w.kjy")}, kReduced), "--rules current does not go with --write"},
        {law({"--batch", "--acquired", "2026-05-01", "--sold", "2026-04-30"}, {}),
         "the sale date is before the acquisition date"},  // refused before any line is read
        {law({"--share", "0/2"}, kReduced), "a share must be above 0 and at most 1"},
        {law({"--share", "3/2"}, kReduced), "a share must be above 0 and at most 1"},
        {law({"--share", "half"}, kReduced), "--share \"half\" is not a share written N/D"},
        {law({"--sold", "2026-06-30", "--moved-in", "2020-01-01", "--moved-out", "2019-12-31"}, kReduced),
         "the moved-out date is before the moved-in date"},
        {law({"--sold", "2026-06-30", "--inheritance-tax-addition", "500"}, kReduced),
         "an inheritance tax addition needs the day the inheritance began"},
        {law({"--sold", "2026-06-30", "--claimed-in", "2027"}, kReduced),
         "the year a provision was used must be the year of sale or earlier"},
        {law({"--claimed-in", "last"}, kReduced), "--claimed-in \"last\" is not a number from 1000 to 9999"},
        {law({"--acquired-by", "theft"}, kReduced), "unknown way of acquiring \"theft\"; use purchase|inheritance|gift"},
        {with({"--related-buyer"}), "--related-buyer needs --rules current"},
    };
    for (const Case& c : cases) {
        const Ran ran = run({c.args});
        std::string what;
        for (std::size_t i = 0; i < 6 && i < c.args.size(); ++i) what += printable(c.args[i]) + ' ';
        EXPECT_EQ(ran.status, 2) << what << ": " << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << what << ": " << printable(ran.err);
        EXPECT_EQ(ran.err.find_first_of("\x1B\x07"), std::string::npos) << what;
        EXPECT_EQ(ran.out, "") << what;
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"negative.kjy"}));
}

TEST(CalcLaw, OriginalRulesAreTheDefaultAndPrintAsBefore) {
    for (const char* format : {"table", "csv", "json"}) {
        const Ran chosen = run({with({"--rules", "original", "--format", format})});
        const Ran plain = run({with({"--format", format})});
        EXPECT_EQ(chosen.status, 0) << chosen.err;
        EXPECT_EQ(chosen.out, plain.out) << format;
    }
    // The CSV of the original rules gains no column; its JSON names the rules and nothing more.
    EXPECT_EQ(lines(run({with({"--format", "csv"})}).out).front(), "scenario,gain,revenue,expenses,tax,netProceeds");
}

TEST(CalcLaw, BatchLinesAreTheSingleCasesWithRefusalsInPlace) {
    const std::vector<std::string> options = {"--acquired", "2016-01-01", "--sold", "2026-06-30"};
    CaseRules rules{RuleSetId::Current, {}};
    rules.details.acquired = parseIsoDate("2016-01-01");
    rules.details.sold = parseIsoDate("2026-06-30");
    const std::string input = "0\t70000\t0\t2500\t0\n0\t-5\n0\t50000\t0\t1500\t0\n";

    const Captured json = batch(input, OutputFormat::Json, nullptr, rules);
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, "quovel-calc: line 2: text 2: the revenue must be from 0 to 1000000000000 (thousand yen)\n");
    auto single = [&](const std::vector<std::string>& texts, const char* format) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"--format", format});
        return run({law(args, texts)}).out;
    };
    EXPECT_EQ(json.out, single(kReduced, "json") +
                            jsonErrorText("text 2: the revenue must be from 0 to 1000000000000 (thousand yen)") + "\n" +
                            single(kSmall, "json"));

    // CSV: the refused line fills every column, so the rows stay aligned under the header.
    const auto csv = lines(batch(input, OutputFormat::Csv, nullptr, rules).out);
    ASSERT_EQ(csv.size(), 1u + 4 + 1 + 4);
    EXPECT_EQ(csv[0], "case,scenario,gain,revenue,expenses,tax,netProceeds,"
                      "specialDeduction,taxableGain,incomeTax,residentTax,applies,reason,appliesFrom");
    EXPECT_EQ(csv[3], "1,ReducedRate,64000,70000,2500,4831.4,62668.6,30000,34000,3471.4,1360,false,"
                      "held 10 years or less at 1 January,2027-01-01");
    EXPECT_EQ(std::count(csv[5].begin(), csv[5].end(), ','), std::count(csv[0].begin(), csv[0].end(), ',')) << csv[5];
    EXPECT_EQ(csv[5].rfind("2,\"{\"\"error\"\":\"\"text 2: ", 0), 0u) << csv[5];
}

}  // namespace
}  // namespace quovel

// SPDX-License-Identifier: GPL-3.0-or-later
// quovel-calc's parts: texts in, the three formats out, and the streaming batch.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "tools/quovel-calc/fd_streams.h"
#include "tools/quovel-calc/json_writer.h"
#include "document/detail_table.h"
#include "tools/quovel-calc/case_rules.h"
#include "tools/quovel-calc/sale_output.h"
#include "tools/quovel-calc/exit_status.h"
#include "tools/quovel-calc/single.h"
#include "platform/printable_text.h"

#include "directory_sync_failure.h"

namespace quovel {
using testing::lines;

namespace {

CalcResult calculated(std::vector<std::string_view> texts) {
    Preconditions p;
    const auto problem = textsToPreconditions(texts, p);
    EXPECT_FALSE(problem.has_value()) << *problem;
    return calculate(p);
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

Captured batch(const std::string& input, OutputFormat format, const char* outPath = nullptr) {
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    std::FILE* out = outPath ? std::fopen(outPath, "w") : std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = runBatch(fileno(in), fileno(out), err, format);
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

}  // namespace
}  // namespace quovel

namespace quovel {
namespace {

// The file holds the case once it is renamed: a folder that cannot be synced after it is said,
// and is no failure.
TEST(CalcWrite, AFileWrittenWhoseFolderCannotBeSyncedIsSavedAndSaysSo) {
    testing::TempDir dir;
    const std::string path = dir.file("case.kjy");
    ::testing::internal::CaptureStderr();
    const int status = [&] {
        const testing::DirectorySyncFails failing;
        return runWrite(path, {"8000", "120000", "30000", "4000", "80000"});
    }();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitOk);
    EXPECT_EQ(said, path + " に保管しましたが、ディスクに書き込まれたかはまだ確かめられません。\n（フォルダを同期できませんでした）\n");
    EXPECT_EQ(testing::readBytes(path), "8000\n120000\n30000\n4000\n80000\n");
}

// A case file's details under the command line's, each as its row combines them.
TEST(CalcCaseDetails, TheCommandLineReplacesAddsToOrSetsTheFilesDetails) {
    const auto day = [](const char* iso) { return parseIsoDate(iso).value(); };
    CaseDetails file;
    file.acquired = day("2010-04-01");
    file.sold = day("2025-06-01");
    file.relatedBuyer = true;
    file.claimed = {{Provision::SpecialDeduction, 2020}};
    file.acquiredBy = AcquiredBy::Gift;
    file.loanBalance = 100;
    file.taxableIncome = 5000;
    SaleDetails given;
    given.askedOn = day("2026-01-05");
    given.sold = day("2026-02-01");
    given.claimed = {{Provision::Replacement, 2022}};
    given.designatedCity = true;
    given.loss.loanBalance = Exact{200'500};
    given.share = Share{1, 2};

    const SaleDetails out = detailsOf(file, given);
    EXPECT_EQ(out.askedOn, day("2026-01-05"));
    EXPECT_EQ(out.acquired, day("2010-04-01"));  // the file's, where the command line gives none
    EXPECT_EQ(out.sold, day("2026-02-01"));      // the command line's in its place
    EXPECT_TRUE(out.relatedBuyer);               // a condition neither takes away
    EXPECT_TRUE(out.designatedCity);
    EXPECT_EQ(out.claimed, (std::vector<Claimed>{{Provision::SpecialDeduction, 2020}, {Provision::Replacement, 2022}}));
    EXPECT_EQ(out.acquiredBy, AcquiredBy::Gift);  // purchase is what the command line says by saying nothing
    EXPECT_EQ(out.loss.loanBalance, Exact{200'500});
    EXPECT_EQ(out.loss.taxableIncome, Exact{5'000'000});
    EXPECT_EQ(out.share, (Share{1, 2}));

    given.acquiredBy = AcquiredBy::Inheritance;
    EXPECT_EQ(detailsOf(file, given).acquiredBy, AcquiredBy::Inheritance);
}

// A detail the table gives a JSON name is written under that name in the sale's JSON.
TEST(CalcJson, TheDetailsTablesJsonNamesAreTheSalesMembers) {
    CaseDetails file;
    file.acquired = parseIsoDate("2000-04-01");
    file.sold = parseIsoDate("2025-06-01");
    file.acquiredBy = AcquiredBy::Inheritance;
    file.inherited = parseIsoDate("2024-01-10");
    file.inheritanceTax = 500;
    file.designatedCity = true;
    CaseRules rules;
    rules.id = RuleSetId::Current;
    rules.askedOn = *parseIsoDate("2026-01-05");
    rules.details = detailsOf(file, SaleDetails{.askedOn = rules.askedOn});
    Preconditions texts;
    const std::vector<std::string_view> five = {"5000", "70000", "20000", "2500", "0"};
    ASSERT_FALSE(textsToPreconditions(five, texts).has_value());
    const auto result = calculate(texts, rules, false);
    ASSERT_TRUE(std::holds_alternative<CalcResult>(result));
    std::string out;
    {
        JsonWriter json(out);
        writeSaleJson(json, std::get<CalcResult>(result), nullptr);
    }
    const QJsonObject sale = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    int named = 0;
    for (const DetailRow& row : detailRows()) {
        if (row.json.empty()) continue;
        ++named;
        EXPECT_TRUE(sale.contains(QString::fromLatin1(row.json.data(), qsizetype(row.json.size())))) << row.key << " in " << out;
    }
    EXPECT_EQ(named, 3);
}

}  // namespace
}  // namespace quovel

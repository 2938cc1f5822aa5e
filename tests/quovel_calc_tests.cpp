// quovel-calc's parts: texts in, the three formats out, and the streaming batch.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/translation.h"
#include "tools/quovel-calc/batch.h"
#include "tools/quovel-calc/calc_output.h"
#include "tools/quovel-calc/calc_texts.h"
#include "tools/quovel-calc/fd_streams.h"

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
              R"({"preconditions":["8000","120000","30000","4000","80000"],"scenarios":[)"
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

}  // namespace
}  // namespace quovel

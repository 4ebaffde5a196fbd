// The RFC 4180 reader behind vellumar-qadb's CSV and TSV import.
#include "CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read
{
    Records records;
    std::vector<long> lines;
    std::string problem;
};

// Gathers what the reader passes to its callback, record by record, with the problem text it
// returns. The problem is empty when the whole text was read.
Read ReadAll(const std::string& text, char separator = ',')
{
    Read read;
    read.problem = qadb::ReadSeparatedRecords(text, separator, [&](std::vector<std::string>& fields, long line) {
        read.records.push_back(fields);
        read.lines.push_back(line);
    });
    return read;
}

TEST(CsvReader, SplitsRecordsAndFieldsAsRfc4180Says)
{
    struct Case
    {
        const char* name;
        std::string text;
        Records records;
        std::vector<long> lines;
    };
    const Case cases[] = {
        {"plain with LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CRLF and no final break", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"quoted separator, quote and breaks", "a,\"x, \"\"y\"\"\r\nz\"\n2,3\n",
         {{"a", "x, \"y\"\r\nz"}, {"2", "3"}}, {1, 3}},
        {"empty fields", ",\"\",\n", {{"", "", ""}}, {1}},
        {"blank lines are no records", "a\n\n\nb\n", {{"a"}, {"b"}}, {1, 4}},
        {"byte order mark", "\xEF\xBB\xBFNumber,Topic\n", {{"Number", "Topic"}}, {1}},
    };
    for (const Case& c : cases) {
        const Read read = ReadAll(c.text);
        EXPECT_EQ(read.problem, "") << c.name;
        EXPECT_EQ(read.records, c.records) << c.name;
        EXPECT_EQ(read.lines, c.lines) << c.name;
    }
    // With a tab as separator, a quoted tab stays part of the field.
    EXPECT_EQ(ReadAll("a\t\"b\tc\"\n", '\t').records, (Records{{"a", "b\tc"}}));
}

TEST(CsvReader, QuotingMistakesNameTheirLine)
{
    struct Case
    {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"a,b\n1,\"open\n2,3\n", "line 2: the quoted field that starts here never ends"},
        {"a,b\n1,\"x\"y\n", "line 2: text after the closing quote of a field"},
        {"a,b\n1,x\"y\n", "line 2: a quote inside a field that does not start with one"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.text).problem, c.problem) << c.text;
    }
}

} // namespace

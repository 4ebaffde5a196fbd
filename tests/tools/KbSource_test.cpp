/*
 * Checks the parser of knowledge-base source text from single strings up to the sample data in the
 * source tree. Most cases build a record with Header and Record, pass it to ParseKbText and
 * compare the fields, or the file, line and field named by the KbParseError. Folder cases write
 * such records into a temporary directory. The expected line numbers rest on the ten-line layout
 * that Record produces, so a change to that layout shifts them.
 */
#include "KbSource.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using kbsource::KbParseError;
using kbsource::KbRecord;
using kbsource::ParseKbDirectory;
using kbsource::ParseKbFile;
using kbsource::ParseKbText;

// The defaults make a valid record, so a case names only the field it is about and any error comes
// from that field.
struct Header
{
    std::string Number = "1";
    std::string Topic = "A topic";
    std::string Keywords = "one, two";
    std::string Category = "File";
    std::string Ver = "1.0";
};

std::string Record(const Header& h, const std::string& q = "Question?", const std::string& a = "Answer.")
{
    return "Number: " + h.Number + "\nTopic: " + h.Topic + "\nKeywords: " + h.Keywords +
           "\nCategory: " + h.Category + "\nVer: " + h.Ver + "\nQ:\n" + q + "\nA:\n" + a + "\n---\n";
}

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(KbSourceText, ReadsAllFieldsOfEachRecord)
{
    // Blanks around a header value are dropped, while those at the start of a question or answer
    // line stay. Keywords, Category and Ver may be empty. The last "---" has no line break after
    // it and still closes its record.
    const std::string text = "# comment before\n\n"
                             "Number: 1203\n"
                             "Topic:   How can I read a text file line by line?  \n"
                             "Keywords: file, text, readln\n"
                             "Category: DDE / OLE\n"
                             "Ver: 1.1\n"
                             "Q:\n"
                             "First line,\n"
                             "\n"
                             "  indented after a kept blank line.\n"
                             "A:\n"
                             "    while not Eof(F) do\n"
                             "      ReadLn(F, Line);\n"
                             "---\n"
                             "# between records\n"
                             "Number: -7\n"
                             "Topic: Second\n"
                             "Keywords:\n"
                             "Category:\n"
                             "Ver:\n"
                             "Q:\n"
                             "q\n"
                             "A:\n"
                             "a\n"
                             "---";
    const auto records = ParseKbText(text, "data/x.kb");
    ASSERT_EQ(records.size(), 2u);
    const KbRecord& r = records[0];
    EXPECT_EQ(r.Number, 1203);
    EXPECT_EQ(r.Topic, "How can I read a text file line by line?");
    EXPECT_EQ(r.Keywords, "file, text, readln");
    EXPECT_EQ(r.Category, "DDE / OLE");
    EXPECT_EQ(r.Ver, "1.1");
    EXPECT_EQ(r.Q, "First line,\n\n  indented after a kept blank line.");
    EXPECT_EQ(r.A, "    while not Eof(F) do\n      ReadLn(F, Line);");
    EXPECT_EQ(r.File, "data/x.kb");
    EXPECT_EQ(r.Line, 3);
    EXPECT_EQ(records[1].Number, -7);
    EXPECT_EQ(records[1].Keywords, "");
    EXPECT_EQ(records[1].Line, 17);
}

struct TextCase
{
    const char* Name;
    std::string Q, A;         // as written in the file
    std::string WantQ, WantA; // as read
};

// Each case written as one record's question and answer and read back.
void ExpectReadAs(const std::vector<TextCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Uses the default header, so only the question and answer differ between cases.
        const auto records = ParseKbText(Record({}, c.Q, c.A), "t.kb");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Q, c.WantQ);
        EXPECT_EQ(records[0].A, c.WantA);
    }
}

TEST(KbSourceText, TrimsBlankEdgesAndTakesEscapedAndNonAsciiTextAsWritten)
{
    // Blank lines at the edges go, but the indent of the first text line stays, as in "\tq". One
    // leading backslash is taken off an escaped line, so a line written as two backslashes and x
    // reads as one backslash and x. "Q:" inside a question is plain text, as are "A:" with a
    // trailing blank and a line of four dashes, because a marker must match its whole line.
    const std::vector<TextCase> cases = {
        {"blank edges dropped", "\n  \n\tq\n\n", "\n\na\n \n", "\tq", "a"},
        {"inner blanks and trailing blanks kept", "x  \n\n\ny", "a\t", "x  \n\n\ny", "a\t"},
        {"escaped markers", "\\A:\n\\---", "\\---\n\\A:\n\\\\x\n\\Q:", "A:\n---", "---\nA:\n\\x\nQ:"},
        {"unescaped Q: and near-markers are text", "Q:\n\nA: \n\n----", " A:\n--- x",
         "Q:\n\nA: \n\n----", " A:\n--- x"},
        {"non-ASCII kept byte-exact", "Grüße, Jürgen — ½ € 日本", "Datei \"Übersicht.txt\" café 🙂",
         "Grüße, Jürgen — ½ € 日本", "Datei \"Übersicht.txt\" café 🙂"},
    };
    ExpectReadAs(cases);
}

TEST(KbSourceText, FlowsProseLinesIntoParagraphsAndKeepsOtherBreaks)
{
    // Unindented prose lines are joined by one space, and the blanks before the join are dropped.
    // A blank, indented or escaped line breaks the flow on both sides. A list item starts its own
    // line and takes in only indented lines after it: "- one" and "  more" become "- one more",
    // while the unindented "Done." stays apart. "3.x" is no item, yet it is not joined to the item
    // above for the same reason.
    const std::vector<TextCase> cases = {
        {"prose lines become one line", "How do I\nread a file?", "First part,  \nsecond part.",
         "How do I read a file?", "First part, second part."},
        {"a blank line ends a paragraph", "one\ntwo\n\nthree\nfour", "a\n \nb",
         "one two\n\nthree four", "a\n\nb"},
        {"indented lines keep their breaks", "Call it as\n    Foo(1);\n    Bar(2);\nand return.",
         "x\n\ty\nz", "Call it as\n    Foo(1);\n    Bar(2);\nand return.", "x\n\ty\nz"},
        {"list items with continued lines", "Check:\n- one\n  more\n- two\nDone.",
         "1. first\n2) second\n  line\n3.x not an item", "Check:\n- one more\n- two\nDone.",
         "1. first\n2) second line\n3.x not an item"},
        {"escaped lines keep their breaks", "text\n\\Q: literal\nmore", "\\\\server\nshare",
         "text\nQ: literal\nmore", "\\server\nshare"},
    };
    ExpectReadAs(cases);
}

TEST(KbSourceText, ReadsWindowsLineEndingsAndByteOrderMarkLikeUnixText)
{
    const std::string unix = Record({}, "line 1\n\nline 2", "x\n  y") + "# c\n" + Record({.Number = "2"});
    // The second text is the first with a byte order mark in front and each line feed turned into
    // CR LF, so the two must parse alike.
    std::string windows = "\xEF\xBB\xBF";
    for (char c : unix) {
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const auto a = ParseKbText(unix, "u.kb");
    const auto b = ParseKbText(windows, "w.kb");
    // Both sizes are asserted first because the loop below indexes both lists.
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Number, b[i].Number);
        EXPECT_EQ(a[i].Topic, b[i].Topic);
        EXPECT_EQ(a[i].Ver, b[i].Ver);
        EXPECT_EQ(a[i].Q, b[i].Q);
        EXPECT_EQ(a[i].A, b[i].A);
        // CR LF has to count as one line break, and the mark must not hide the first "Number:".
        EXPECT_EQ(a[i].Line, b[i].Line);
    }
}

TEST(KbSourceText, AcceptsValuesAtTheirLimitsCountedInCharacters)
{
    // The letters take two bytes each in UTF-8, so the 80-character Topic is 160 bytes long and a
    // limit counted in bytes would refuse it. Ver has five characters in six bytes.
    const Header h{.Number = "2147483647",
                   .Topic = Repeat("ä", 80),
                   .Keywords = Repeat("é", 125),
                   .Category = Repeat("ß", 15),
                   .Ver = "ü.2.3"};
    const auto records = ParseKbText(Record(h) + Record({.Number = "-2147483648"}), "t.kb");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Number, 2147483647);
    EXPECT_EQ(records[0].Topic, h.Topic);
    // Written as a subtraction because 2147483648 without its sign does not fit a 32-bit int.
    EXPECT_EQ(records[1].Number, -2147483647 - 1);
}

TEST(KbSourceText, AnswersNoRecordsForCommentsOnly)
{
    EXPECT_TRUE(ParseKbText("", "t.kb").empty());
    // "#Number: 3" is a comment, so it opens no record that would then be incomplete.
    EXPECT_TRUE(ParseKbText("# only a comment\n\n   \n#Number: 3\n", "t.kb").empty());
}

// What the error must report: Line and Field are compared exactly, Reason only as a part of the
// message.
struct BadCase
{
    const char* Name;
    std::string Text;
    int Line;
    std::string Field;
    std::string Reason; // a part of the reason
};

// The last three cases are bytes that UTF-8 forbids: E9 with no continuation bytes after it, C0 AF
// as an overlong form of a slash, and ED A0 80, which encodes a surrogate. The error names the
// line that holds them, so the bad second line of the answer gives 10.
TEST(KbSourceText, RejectsMalformedRecordsNamingFileLineAndField)
{
    const std::string ok = Record({}); // lines 1-10
    const std::vector<BadCase> cases = {
        {"topic too long", ok + Record({.Number = "2", .Topic = Repeat("ä", 81)}), 12, "Topic",
         "longer than 80 characters (81)"},
        {"keywords too long", Record({.Keywords = Repeat("k", 126)}), 3, "Keywords",
         "longer than 125 characters (126)"},
        {"category too long", Record({.Category = Repeat("ü", 16)}), 4, "Category",
         "longer than 15 characters (16)"},
        {"ver too long", Record({.Ver = "1.0.10"}), 5, "Ver", "longer than 5 characters (6)"},
        {"topic empty", Record({.Topic = "   "}), 2, "Topic", "empty"},
        {"number not a number", Record({.Number = "12a"}), 1, "Number", "not a decimal integer (\"12a\")"},
        {"number empty", Record({.Number = ""}), 1, "Number", "not a decimal integer"},
        {"number with fraction", Record({.Number = "1.5"}), 1, "Number", "not a decimal integer"},
        {"number hexadecimal", Record({.Number = "0x10"}), 1, "Number", "not a decimal integer"},
        {"number too large", Record({.Number = "2147483648"}), 1, "Number",
         "outside the 32-bit signed range"},
        {"number too small", Record({.Number = "-2147483649"}), 1, "Number",
         "outside the 32-bit signed range"},
        {"duplicate number", ok + "\n" + Record({.Number = "+1"}), 12, "Number", "1 already used at t.kb:1"},
        {"record without Number", "# c\nTopic: x\n", 2, "Number", "must start with a line \"Number:\""},
        {"stray text outside records", ok + "some text\n", 11, "Number",
         "must start with a line \"Number:\""},
        {"header missing", "Number: 1\nTopic: t\nCategory: File\nVer: 1\nQ:\nq\nA:\na\n---\n", 3, "Keywords",
         "missing"},
        {"headers out of order", "Number: 1\nKeywords: k\nTopic: t\n", 2, "Topic", "missing"},
        {"header repeated", "Number: 1\nNumber: 1\n", 2, "Topic", "missing"},
        {"header name in wrong case", "Number: 1\ntopic: t\n", 2, "Topic", "missing"},
        {"file ends in the headers", "Number: 1\nTopic: t\n", 1, "Keywords", "missing"},
        {"Q: missing", "Number: 1\nTopic: t\nKeywords: k\nCategory: c\nVer: 1\nquestion\nA:\na\n---\n", 6,
         "Q", "missing"},
        {"A: missing", "Number: 1\nTopic: t\nKeywords: k\nCategory: c\nVer: 1\nQ:\nq\n---\n", 1, "A",
         "missing"},
        {"Q empty", Record({}, "\n  \n"), 6, "Q", "empty"},
        {"A empty", Record({}, "q", ""), 8, "A", "empty"},
        {"record not closed", ok + Record({.Number = "5"}).substr(0, Record({}).size() - 4), 11, "A",
         "record 5 not closed"},
        {"two records run together",
         "Number: 1\nTopic: t\nKeywords: k\nCategory: c\nVer: 1\nQ:\nq\nA:\na\n" + Record({.Number = "2"}),
         17, "A", "second line \"A:\""},
        {"marker with trailing blank does not close",
         "Number: 1\nTopic: t\nKeywords: k\nCategory: c\nVer: 1\nQ:\nq\nA:\na\n--- \n", 1, "A", "not closed"},
        {"invalid UTF-8 in a header", Record({.Topic = "caf\xE9"}), 2, "Topic", "not valid UTF-8"},
        {"overlong UTF-8 in the answer", Record({}, "q", "ok\n\xC0\xAF"), 10, "A", "not valid UTF-8"},
        {"surrogate in the question", Record({}, "\xED\xA0\x80"), 7, "Q", "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ParseKbText(c.Text, "t.kb");
            // Reached only if the parser did not throw; without it a wrongly accepted text would
            // pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const KbParseError& e) {
            EXPECT_EQ(e.File(), "t.kb");
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_EQ(e.Field(), c.Field);
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with file, line and field.
            EXPECT_EQ(
                std::string(e.what()).rfind("t.kb:" + std::to_string(c.Line) + ": " + c.Field + ": ", 0), 0u)
                << e.what();
        }
    }
}

TEST(KbSourceText, FormatsTheMessageAsFileLineFieldReason)
{
    const KbParseError e("data/file.kb", 212, "Topic", "longer than 80 characters (93)");
    EXPECT_STREQ(e.what(), "data/file.kb:212: Topic: longer than 80 characters (93)");
    // A line of 0 and an empty field are left out of the message, which suits a problem with the
    // file as a whole.
    EXPECT_STREQ(KbParseError("a.kb", 0, "", "cannot be opened").what(), "a.kb: cannot be opened");
}

TEST(KbSourceFiles, ReadsFolderInFileNameOrderAndOnlyKbFiles)
{
    testsupport::TempDir dir;
    // Written before a.kb and with its numbers descending, so the expected order 30, 20, 10 shows
    // that files are sorted by name while records keep their order within a file.
    dir.Write("b.kb", Record({.Number = "20"}) + Record({.Number = "10"}));
    dir.Write("a.kb", Record({.Number = "30"}));
    dir.Write("notes.txt", "not a knowledge-base file");
    // This text would raise an error if it were parsed, so a file that merely contains ".kb" in
    // its name has to be passed over.
    dir.Write("c.kb.bak", "Number: broken");
    // A folder whose name ends in .kb must not be opened as a file.
    std::filesystem::create_directories(dir / "sub.kb");

    const auto records = ParseKbDirectory(dir.Path());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Number, 30);
    EXPECT_EQ(records[0].File, (dir / "a.kb").string());
    EXPECT_EQ(records[1].Number, 20);
    EXPECT_EQ(records[2].Number, 10);
    EXPECT_EQ(records[2].Line, 11);
}

TEST(KbSourceFiles, RejectsANumberUsedInTwoFiles)
{
    testsupport::TempDir dir;
    dir.Write("a.kb", Record({.Number = "7"}));
    dir.Write("b.kb", "\n" + Record({.Number = "7"}));
    try {
        ParseKbDirectory(dir.Path());
        ADD_FAILURE() << "accepted";
    } catch (const KbParseError& e) {
        EXPECT_EQ(e.File(), (dir / "b.kb").string());
        EXPECT_EQ(e.Line(), 2);
        EXPECT_EQ(e.Field(), "Number");
        EXPECT_NE(std::string(e.what()).find("already used at " + (dir / "a.kb").string() + ":1"),
                  std::string::npos)
            << e.what();
    }
}

TEST(KbSourceFiles, ReportsMissingFilesAndFolders)
{
    testsupport::TempDir dir;
    dir.Write("plain.kb", Record({}));
    // The four failures are a file that is not there, a folder given as a file, a folder that is
    // not there and a file given as a folder.
    EXPECT_THROW(ParseKbFile(dir / "missing.kb"), KbParseError);
    EXPECT_THROW(ParseKbFile(dir.Path()), KbParseError);
    EXPECT_THROW(ParseKbDirectory(dir / "missing"), KbParseError);
    EXPECT_THROW(ParseKbDirectory(dir / "plain.kb"), KbParseError);
    // The same file parses when given as a file, so the failure just above comes from the kind of
    // path and not from the content.
    EXPECT_EQ(ParseKbFile(dir / "plain.kb").size(), 1u);
}

bool HasNonAsciiLetter(const std::string& text)
{
    // ä, é, ß, ü and the other Latin-1 letters (U+00C0..U+00FF) all start with the byte 0xC3.
    return text.find('\xC3') != std::string::npos;
}

TEST(KbSourceData, SampleKnowledgeBaseIsCompleteAndValid)
{
    const std::filesystem::path data = VELLUMAR_SOURCE_DIR "/data";
    // Parsing throws on the first malformed record or repeated number, so getting past this line
    // already shows that the sample data is well formed.
    const auto records = ParseKbDirectory(data);
    EXPECT_GE(records.size(), 250u);

    const std::vector<std::string> categories = {
        "Assembler", "BDE",         "Database", "DDE / OLE", "Debugger",   "DLL",     "Exceptions",
        "File",      "General",     "Graphic",  "IDE",       "Multimedia", "Network", "Pascal",
        "Print",     "ReportSmith", "Resource", "Setup",     "SQL",        "VCL",     "WinAPI"};
    for (const auto& category : categories) {
        // Categories are compared exactly, so a different spelling or letter case would not count
        // here and would be treated as outside the list below.
        const auto count = std::count_if(records.begin(), records.end(),
                                         [&](const KbRecord& r) { return r.Category == category; });
        EXPECT_GE(count, 8) << category;
    }

    // The records outside the category list live in other.kb, so that the program's "all" view
    // has something the filter never shows.
    const std::set<std::string> listed(categories.begin(), categories.end());
    // Built from the same folder path as the one given to the parser, so that it can be compared
    // with a record's File as text.
    const std::string otherFile = (data / "other.kb").string();
    int outside = 0;
    for (const auto& r : records) {
        const bool inList = listed.count(r.Category) > 0;
        // Checks both directions at once: a record outside the list must be in other.kb, and a
        // listed one must not be.
        EXPECT_EQ(!inList, r.File == otherFile) << r.File << ":" << r.Line << " " << r.Category;
        outside += inList ? 0 : 1;
    }
    EXPECT_GE(outside, 2);

    // The sample has to include at least one answer with an accented letter and one with a blank
    // line between paragraphs, so that real data exercises both.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [](const KbRecord& r) { return HasNonAsciiLetter(r.A); }));
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [](const KbRecord& r) { return r.A.find("\n\n") != std::string::npos; }));
}

} // namespace

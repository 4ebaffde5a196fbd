// vellumar-qadb turning a user's own data into qa.db: CSV and TSV files, a table in the
// original format and a foreign SQLite table, every record checked, nothing written unless
// all is right.
#include "Import.h"

#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"

#include "support/ParadoxWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFile;

namespace {

// One record in the form the tests compare. A blank text field is held as an empty string, so the
// two cannot be told apart here.
struct Row
{
    std::int64_t Number;
    std::string Topic, Keywords, Category, Ver, Q, A;
    friend bool operator==(const Row&, const Row&) = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << r.Number << "|" << r.Topic << "|" << r.Keywords << "|" << r.Category << "|" << r.Ver << "|" << r.Q
               << "|" << r.A;
}

class ImportTest : public testing::Test
{
protected:
    // The engine is stopped first in case one is already running in the process, then started with
    // a configuration file in the test's own folder.
    void SetUp() override
    {
        engine::StopEngine();
        engine::StartEngine((m_dir / "engine.cfg").c_str());
    }
    void TearDown() override { engine::StopEngine(); }

    // Source and Output are overwritten here; callers set only the other options, such as CodePage
    // and DryRun. The output path is the same on every call, so a second import in one test
    // replaces the first and Written reads the latest.
    qadb::ImportResult Run(const fs::path& source, qadb::ImportOptions options = {})
    {
        options.Source = source;
        options.Output = m_dir / "out" / "qa.db";
        fs::create_directories(options.Output.parent_path());
        return qadb::Import(options);
    }

    // The records of the written qa.db, read through the engine in Number order.
    std::vector<Row> Written()
    {
        engine::DatabaseHandle database = 0;
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // function has to return one.
        EXPECT_EQ(engine::OpenDirectoryDatabase((m_dir / "out").c_str(), database), engine::kOk);
        engine::CursorHandle cursor = 0;
        const engine::Status status = engine::OpenTable(database, "qa.db", "Number", cursor);
        EXPECT_EQ(status, engine::kOk) << engine::ErrorMessage(status);
        engine::CursorProperties properties;
        engine::GetCursorProperties(cursor, properties);
        // The buffer takes its size from the open cursor, so the properties must be fetched before
        // the first record is read.
        std::vector<std::uint8_t> record(properties.RecordSize);
        std::vector<Row> rows;
        while (engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk) {
            std::vector<std::string> texts;
            Row row{};
            // Fields are numbered from 1. Field 1 is the whole number; fields 2 to 7 land in
            // texts[0] to texts[5], so Topic is texts[0] and A is texts[5].
            for (std::uint16_t field = 1; field <= 7; ++field) {
                engine::FieldValue value;
                bool blank = true;
                engine::GetField(cursor, field, record.data(), value, blank);
                if (field == 1) {
                    row.Number = std::get<std::int64_t>(value);
                } else {
                    // A blank field is not looked into, since its value need not hold a string.
                    texts.push_back(blank ? std::string() : std::get<std::string>(value));
                }
            }
            row.Topic = texts[0];
            row.Keywords = texts[1];
            row.Category = texts[2];
            row.Ver = texts[3];
            row.Q = texts[4];
            row.A = texts[5];
            rows.push_back(row);
        }
        // The cursor goes before the database it belongs to, and both are closed before a later
        // Run writes the file again.
        engine::CloseCursor(cursor);
        engine::CloseDatabase(database);
        return rows;
    }

    testsupport::TempDir m_dir;
};

// The same two records must come out of every kind of source. They carry a comma, quotes, a line
// break, non-ASCII letters and an empty Keywords, and stand in Number order because Written reads
// them that way.
const std::vector<Row> kExpected{
    {1, "Hello, world", "kw", "SQL", "1.0", "Q \"quoted\"", "two\nlines"},
    {2, "Grüße", "", "VCL", "1.1", "Q2", "A2"},
};

TEST_F(ImportTest, SeparatedTextFilesInAnyFieldOrderAndCodePage)
{
    struct Case
    {
        const char* Name;
        std::string Text;
        std::uint16_t CodePage;
    };
    // The second file has lower-case field names in another order and tabs under a .txt name. The
    // third is in code page 1252, where the bytes FC DF are "üß"; its literal is split before the
    // "e" because a hex escape would take that letter as one more digit.
    const Case cases[] = {
        {"csv.csv",
         "Topic,Number,Keywords,Category,Ver,Q,A\r\n\"Hello, world\",1,kw,SQL,1.0,\"Q \"\"quoted\"\"\",\"two\nlines\"\r\n"
         "Grüße,2,,VCL,1.1,Q2,A2\r\n",
         0},
        {"tsv.txt",
         "number\ta\tq\tver\tcategory\tkeywords\ttopic\n1\t\"two\nlines\"\t\"Q \"\"quoted\"\"\"\t1.0\tSQL\tkw\tHello, world\n"
         "2\tA2\tQ2\t1.1\tVCL\t\tGrüße\n",
         0},
        {"latin.csv",
         "\xEF\xBB\xBFNumber,Topic,Keywords,Category,Ver,Q,A\n1,\"Hello, world\",kw,SQL,1.0,\"Q \"\"quoted\"\"\",\"two\nlines\"\n"
         "2,Gr\xfc\xdf" "e,,VCL,1.1,Q2,A2",
         1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text = c.Text;
        if (c.CodePage) {
            text.erase(0, 3); // a code-page file has no UTF-8 byte order mark
        }
        qadb::ImportOptions options;
        options.CodePage = c.CodePage;
        const qadb::ImportResult result = Run(m_dir.Write(c.Name, text), options);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(result.Problems.empty()) << result.Problems.front();
        EXPECT_EQ(result.Records, 2u);
        EXPECT_EQ(Written(), kExpected);
    }
}

TEST_F(ImportTest, OriginalFormatTableAndForeignSqliteTable)
{
    fs::create_directories(m_dir / "source");
    {
        // The inner block ends the writer's life before the import opens the table.
        testsupport::ParadoxWriter writer(m_dir / "source" / "QA.DB", testsupport::KnowledgeBaseFields());
        for (const Row& r : kExpected) {
            // An empty Keywords is appended as a default FieldValue, not as an empty string, so
            // this also covers how a blank field comes through.
            writer.Append({r.Number, r.Topic, r.Keywords.empty() ? engine::FieldValue{} : engine::FieldValue{r.Keywords},
                           r.Category, r.Ver, r.Q, r.A});
        }
    }
    qadb::ImportResult result = Run(m_dir / "source" / "QA.DB");
    ASSERT_TRUE(result.Problems.empty()) << result.Problems.front();
    EXPECT_EQ(Written(), kExpected);

    // Any declared types and an extra column, as another program might write them.
    engine::TableSchema schema;
    // The import has to find the seven fields by name whatever their case and position, and pass
    // over "extra". Number is declared as text and Ver as a floating-point column, so both must be
    // converted.
    schema.Columns = {{"extra", engine::fldINT32},  {"A", engine::fldBLOB, engine::fldstMEMO},
                      {"q", engine::fldBLOB, engine::fldstMEMO}, {"Ver", engine::fldFLOAT},
                      {"Category", engine::fldBLOB, engine::fldstMEMO}, {"Keywords", engine::fldBLOB, engine::fldstMEMO},
                      {"Topic", engine::fldBLOB, engine::fldstMEMO}, {"NUMBER", engine::fldBLOB, engine::fldstMEMO}};
    engine::TableWriter writer;
    ASSERT_EQ(writer.Create((m_dir / "export.db").string(), schema), engine::kOk);
    // Values follow the order of Columns: 9 goes to "extra" and the last one, the text "1",
    // becomes the number 1. The float 1.0 must come back as the text "1.0", not "1".
    ASSERT_EQ(writer.Append({std::int64_t(9), std::string("two\nlines"), std::string("Q \"quoted\""), 1.0, std::string("SQL"),
                             std::string("kw"), std::string("Hello, world"), std::string("1")}),
              engine::kOk);
    ASSERT_EQ(writer.Append({std::int64_t(9), std::string("A2"), std::string("Q2"), 1.1, std::string("VCL"),
                             std::string(""), std::string("Grüße"), std::string("2")}),
              engine::kOk);
    // The table has to be finished before the import reads it.
    ASSERT_EQ(writer.Finish(), engine::kOk);
    result = Run(m_dir / "export.db");
    ASSERT_TRUE(result.Problems.empty()) << result.Problems.front();
    EXPECT_EQ(Written(), kExpected);
}

TEST_F(ImportTest, EveryWrongRecordIsNamedAndNothingIsWritten)
{
    const fs::path output = m_dir / "out" / "qa.db";
    fs::create_directories(output.parent_path());
    // The temporary stream is closed at the end of the statement, so this text is on disk before
    // the import runs. It must still be there afterwards.
    std::ofstream(output) << "the earlier knowledge base";
    const std::string csv = "Number,Topic,Keywords,Category,Ver,Q,A\n"
                            "1," + std::string(81, 'T') + ",k,SQL,1.0,q,a\n"
                            "x,t,k,SQL,1.0,q,a\n"
                            "1,t,k,SQL,1.0,q,a\n"
                            "3,t,k,Far too long category,1.0,q,a\n"
                            "4,t,k,SQL\n"
                            "5,\"t\",k,SQL,1.0,q,\"bad\n";
    const qadb::ImportResult result = Run(m_dir.Write("bad.csv", csv));
    const std::string file = (m_dir / "bad.csv").string();
    const std::vector<std::string> expected{
        file + ":2: Topic: the text has 81 characters, the field holds 80 (record 1)",
        file + ":3: Number: not a whole number: \"x\" (record 2)",
        file + ":4: Number: the number 1 is taken already by record 1 (record 3)",
        file + ":5: Category: the text has 21 characters, the field holds 15 (record 4)",
        file + ":6: the record has 4 fields, the header names 7",
        file + ":7: the quoted field that starts here never ends",
    };
    // Comparing the whole list also fixes the order, which is that of the lines in the file.
    EXPECT_EQ(result.Problems, expected);
    EXPECT_EQ(ReadFile(output), "the earlier knowledge base");
    EXPECT_EQ(fs::directory_iterator(output.parent_path())->path(), output) << "no temporary file left";
}

TEST_F(ImportTest, HeaderWithoutAFieldAndTextInAnotherCodePageAreNamed)
{
    struct Case
    {
        const char* Name;
        std::string Text;
        std::string Problem;
    };
    // The first case stops at the header, so its record adds no further problem. The second gives
    // no code page, so the bytes FC DF are checked as UTF-8 and refused. An empty file has no line
    // to name.
    const Case cases[] = {
        {"no-ver.csv", "Number,Topic,Keywords,Category,Q,A\n1,t,k,SQL,q,a\n",
         ":1: Ver: no such field (the source has Number, Topic, Keywords, Category, Q, A; the seven are Number, "
         "Topic, Keywords, Category, Ver, Q, A)"},
        {"latin.csv", "Number,Topic,Keywords,Category,Ver,Q,A\n1,Gr\xfc\xdf" "e,k,SQL,1,q,a\n",
         ":2: Topic: the text is not valid UTF-8 (give the file's code page with --code-page) (record 1)"},
        {"empty.csv", "", ": the file is empty; its first line must name the fields"},
    };
    for (const Case& c : cases) {
        const fs::path source = m_dir.Write(c.Name, c.Text);
        qadb::ImportOptions options;
        options.DryRun = true;
        const qadb::ImportResult result = Run(source, options);
        // Comparing with a list of one also shows that nothing else was reported.
        EXPECT_EQ(result.Problems, std::vector<std::string>{source.string() + c.Problem}) << c.Name;
    }
    EXPECT_FALSE(fs::exists(m_dir / "out" / "qa.db")) << "a dry run writes nothing";
}

// Runs the built tool through the shell and returns its exit code, or -1 if it did not exit
// normally. Arguments reach the shell as they are, so callers quote their paths. Both output
// streams go to one file, which is read into output and then removed.
int RunTool(const std::string& arguments, std::string& output)
{
    const std::string log = (std::filesystem::temp_directory_path() / "qadb-tool-output.txt").string();
    const int status = std::system((std::string(VELLUMAR_BINARY_DIR) + "/tools/vellumar-qadb " + arguments + " >" +
                                    log + " 2>&1")
                                       .c_str());
    output = ReadFile(log);
    std::filesystem::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ImportTest, CommandLineHelpDryRunAndMistakes)
{
    std::string output;
    EXPECT_EQ(RunTool("--help", output), 0);
    EXPECT_NE(output.find("Usage: vellumar-qadb"), std::string::npos);
    const fs::path csv = m_dir.Write("good.csv", "Number,Topic,Keywords,Category,Ver,Q,A\n1,t,k,SQL,1,q,a\n");
    EXPECT_EQ(RunTool("--dry-run '" + csv.string() + "'", output), 0) << output;
    EXPECT_NE(output.find("checked 1 records"), std::string::npos) << output;
    // An unknown format is a command-line mistake and gives 2; a source with wrong data gives 1,
    // as the last run below shows.
    EXPECT_EQ(RunTool("--format xls a b", output), 2);
    EXPECT_EQ(RunTool("'" + csv.string() + "' '" + (m_dir / "qa.db").string() + "'", output), 0) << output;
    EXPECT_TRUE(fs::exists(m_dir / "qa.db"));
    // Five of the seven fields are absent from this header; the check looks for just one of them
    // in the output.
    const fs::path bad = m_dir.Write("bad.csv", "Number,Topic\n1,t\n");
    EXPECT_EQ(RunTool("'" + bad.string() + "' '" + (m_dir / "other.db").string() + "'", output), 1);
    EXPECT_NE(output.find("Keywords: no such field"), std::string::npos) << output;
}

} // namespace

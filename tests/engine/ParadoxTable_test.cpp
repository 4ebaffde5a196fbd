// Tables in the original file-table format, opened through the same engine calls as the
// engine's own tables, against one data set written in both forms.
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Lists.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableCache.h"
#include "engine/TableWriter.h"

#include "KbFixture.h"
#include "support/ParadoxWriter.h"
#include "support/PxlibWriter.h"

#include <sys/stat.h>

using namespace engine;
using testsupport::KnowledgeBaseFields;
using testsupport::ParadoxWriter;
using testsupport::PxOptions;
using testsupport::ReadFile;

namespace {

using Row = std::vector<FieldValue>;

// Answers long enough to go to the memo file's own blocks, to its shared blocks, and short
// enough to stay in the record; texts with letters outside ASCII.
std::vector<Row> DataSet()
{
    // This answer is 7 + 5000 + 5 = 5012 characters long and the next one 7 + 600 = 607, both well
    // over the 240 that the answer field keeps in the record, so both go to the memo file.
    const std::string longAnswer = "Begin. " + std::string(5000, 'x') + " End.";
    const std::string middleAnswer = "Middle " + std::string(600, 'm');
    // The numbers rise from row to row, so rows read in key order compare directly with this list.
    // Record 60 leaves its keywords and answer blank. Record 70 sits on the border of the memo
    // fields' 240 characters: its question fits exactly and its answer is one over. The accented
    // letters exist in code pages 437, 850 and 1252 alike, which CodePageTest needs; the euro
    // sign, for one, would not do.
    return {
        Row{std::int64_t(10), std::string("Opening a table"), std::string("open table"), std::string("Database"),
            std::string("1.0"), std::string("How do I open a table?"), std::string("Set Active to true.")},
        Row{std::int64_t(20), std::string("SQL joins"), std::string("join"), std::string("SQL"), std::string("1.0"),
            std::string("What is a join?"), longAnswer},
        Row{std::int64_t(30), std::string("Printing a form"), std::string("print"), std::string("Print"),
            std::string("2.0"), std::string("Print?"), middleAnswer},
        Row{std::int64_t(40), std::string("It's a quote"), std::string("quote"), std::string("SQL"),
            std::string("1.0"), std::string("Quote?"), std::string("O'Brien wrote it.")},
        Row{std::int64_t(50), std::string("Grüße für René"), std::string("ümlaut café"), std::string("General"),
            std::string("1.1"), std::string("Ça va?"), std::string("Schöne Grüße, naïve Übung.")},
        Row{std::int64_t(60), std::string("Setup_program"), std::monostate{}, std::string("Setup"),
            std::string("1.0"), std::string("Setup?"), std::monostate{}},
        Row{std::int64_t(70), std::string("sql joins"), std::string("join lower"), std::string("SQL"),
            std::string("1.0"), std::string(240, 'q'), std::string(241, 'a')},
    };
}

void WriteSqliteForm(const std::filesystem::path& file, const std::vector<Row>& rows)
{
    TableWriter writer;
    ASSERT_EQ(writer.Create(file.string(), KnowledgeBaseSchema()), kOk);
    for (const Row& row : rows) {
        ASSERT_EQ(writer.Append(row), kOk) << ErrorMessage(kInvalidParameter);
    }
    ASSERT_EQ(writer.Finish(), kOk);
}

// Takes the same rows as WriteSqliteForm, so both forms hold equal data. The options choose the
// file level, the block size, the code page and the number of key fields, where 0 gives a table
// without a key.
void WriteOriginalForm(const std::filesystem::path& file, const std::vector<Row>& rows, PxOptions options = {})
{
    ParadoxWriter writer(file, KnowledgeBaseFields(), options);
    for (const Row& row : rows) {
        writer.Append(row);
    }
    writer.Finish();
}

std::vector<std::uint8_t> Buffer(CursorHandle cursor)
{
    CursorProperties properties;
    EXPECT_EQ(GetCursorProperties(cursor, properties), kOk);
    return std::vector<std::uint8_t>(properties.RecordSize);
}

// Every field of every row a cursor gives, in its order.
std::vector<Row> ReadAll(CursorHandle cursor)
{
    // Reading starts where the cursor stands and leaves it at the end, still open. There is no
    // rewind, so a second call on the same cursor gives no rows, and closing it is left to the
    // caller.
    std::vector<Row> rows;
    std::vector<std::uint8_t> record = Buffer(cursor);
    CursorProperties properties;
    GetCursorProperties(cursor, properties);
    while (GetNextRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
        Row row;
        for (std::uint16_t field = 1; field <= properties.FieldCount; ++field) {
            FieldValue value;
            bool blank = true;
            EXPECT_EQ(GetField(cursor, field, record.data(), value, blank), kOk);
            // A blank field becomes an empty FieldValue whatever the engine left in value, so that
            // it equals the std::monostate entries of DataSet.
            row.push_back(blank ? FieldValue{} : value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Bytes(const std::filesystem::path& file)
{
    return ReadFile(file);
}

// Who writes the original-format table: the tests' own writer, or pxlib.
enum class Writer
{
    Own,
    Pxlib,
};

// The same data set as qa.db in the engine's format in one folder and in the original
// format (with qa.mb) in another.
class OriginalFormatTest : public ::testing::TestWithParam<Writer>
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "sqlite");
        std::filesystem::create_directories(m_dir / "original");
        // Converted copies go under the user's cache directory. The variable is set before a
        // database is opened, so they land in the temporary folder and each test starts without a
        // copy.
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        WriteSqliteForm(m_dir / "sqlite" / "qa.db", DataSet());
        if (GetParam() == Writer::Pxlib) {
            testsupport::WriteWithPxlib(m_dir / "original" / "qa.db", KnowledgeBaseFields(), DataSet());
        } else {
            WriteOriginalForm(m_dir / "original" / "qa.db", DataSet());
        }
        ASSERT_EQ(OpenDirectoryDatabase((m_dir / "sqlite").c_str(), m_sqlite), kOk);
        ASSERT_EQ(OpenDirectoryDatabase((m_dir / "original").c_str(), m_original), kOk);
    }
    void TearDown() override
    {
        CloseDatabase(m_sqlite);
        CloseDatabase(m_original);
        unsetenv("XDG_CACHE_HOME");
    }

    // Runs one statement to its last row and closes the cursor, so the callers hold no handle. The
    // message is fetched right after the open, while it still tells of that statement.
    std::vector<Row> Query(DatabaseHandle database, const std::string& sql)
    {
        CursorHandle cursor = 0;
        const Status status = OpenQuery(database, sql.c_str(), cursor);
        EXPECT_EQ(status, kOk) << sql << "\n" << ErrorMessage(status);
        std::vector<Row> rows = ReadAll(cursor);
        CloseCursor(cursor);
        return rows;
    }

    std::filesystem::path Source() const { return m_dir / "original" / "qa.db"; }
    std::filesystem::path Memo() const { return m_dir / "original" / "qa.mb"; }

    // The order matters: m_engine is initialised with a path in m_dir, and as members are
    // destroyed in reverse, the folder outlives the engine.
    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    DatabaseHandle m_sqlite{0};
    DatabaseHandle m_original{0};
};

TEST_P(OriginalFormatTest, CategoryAndLocateStatementsFindTheSameRecordsOnBothForms)
{
    // The statements differ in table name, letter case, quoting and comparison, and a result may
    // be empty, as no record has the category 'DDE / OLE'. Two worked cases: LIKE '%a_le' finds
    // "Opening a table", whose last four letters are "able" with b for the underscore, and Number
    // from 20 to 40 finds records 20, 30 and 40.
    const char* statements[] = {
        "SELECT * FROM QA WHERE CATEGORY = 'SQL'",
        "SELECT * FROM QA WHERE CATEGORY = 'General'",
        "select * from qa where category = 'sql'",
        "SELECT * FROM QA WHERE CATEGORY = 'DDE / OLE'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" = 'SQL joins'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" = 'It''s a quote'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" = 'Grüße für René'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE 'SQL%'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE 's%'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE '%a_le'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Keywords\" LIKE '%café%'",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Keywords\" IS NULL",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Number\" = 30",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Number\" >= 20 AND t.\"Number\" <= 40",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" >= 'P' AND t.\"Topic\" <= 'T' ORDER BY Number",
        "SELECT * FROM \"qa.db\" t WHERE t.\"Ver\" = '1.0'",
        "SELECT * FROM QA ORDER BY Number DESC",
    };
    for (const char* sql : statements) {
        const std::vector<Row> expected = Query(m_sqlite, sql);
        EXPECT_EQ(Query(m_original, sql), expected) << sql;
    }
    // Two equally empty results would pass the loop; this count rules that out for one statement.
    // Records 20, 40 and 70 have the category SQL.
    EXPECT_EQ(Query(m_original, "SELECT * FROM QA WHERE CATEGORY = 'SQL'").size(), 3u);
}

TEST_P(OriginalFormatTest, TableCursorReadsEveryFieldInKeyOrder)
{
    CursorHandle sqlite = 0;
    CursorHandle original = 0;
    ASSERT_EQ(OpenTable(m_sqlite, "qa.db", "Number", sqlite), kOk);
    ASSERT_EQ(OpenTable(m_original, "qa.db", "Number", original), kOk) << ErrorMessage(kTableCorrupt);
    std::uint32_t count = 0;
    EXPECT_EQ(GetRecordCount(original, count), kOk);
    EXPECT_EQ(count, DataSet().size());
    EXPECT_EQ(ReadAll(original), ReadAll(sqlite));
    EXPECT_EQ(ReadAll(original).size(), 0u) << "at the end";
    // Sequence numbers count from 1 in index order, so 5 is the record with Number 50. The jump
    // also brings the cursor back from the end.
    EXPECT_EQ(SetToSequenceNumber(original, 5), kOk);
    std::vector<std::uint8_t> record = Buffer(original);
    RecordProperties properties;
    ASSERT_EQ(GetRecord(original, kNoLock, record.data(), &properties), kOk);
    EXPECT_EQ(properties.SequenceNumber, 5u);
    CursorProperties cursor;
    ASSERT_EQ(GetCursorProperties(original, cursor), kOk);
    EXPECT_EQ(cursor.TableType, "PARADOX");
    EXPECT_EQ(cursor.Numbering, rnSequence);
    EXPECT_EQ(cursor.TableName, "qa.db");
    EXPECT_EQ(cursor.KeyFieldCount, 1);
    EXPECT_EQ(cursor.IndexCount, 1) << "the source's primary index only";
    CloseCursor(sqlite);
    CloseCursor(original);
}

TEST_P(OriginalFormatTest, ListsDescribeTheSourceFile)
{
    CursorHandle list = 0;
    ASSERT_EQ(OpenTableList(m_original, 0, 0, "qa.db", list), kOk);
    std::vector<Row> tables = ReadAll(list);
    CloseCursor(list);
    ASSERT_EQ(tables.size(), 1u);
    struct stat info
    {
    };
    // The size expected in the list is that of the source file on disk, not of the converted copy.
    ASSERT_EQ(::stat(Source().c_str(), &info), 0);
    EXPECT_EQ(tables[0][0], FieldValue(std::string("qa.db")));
    EXPECT_EQ(tables[0][2], FieldValue(std::string("PARADOX")));
    EXPECT_EQ(tables[0][6], FieldValue(std::int64_t(info.st_size)));

    ASSERT_EQ(OpenFieldList(m_original, "qa.db", nullptr, 0, list), kOk);
    const std::vector<Row> fields = ReadAll(list);
    CloseCursor(list);
    ASSERT_EQ(OpenFieldList(m_sqlite, "qa.db", nullptr, 0, list), kOk);
    EXPECT_EQ(fields, ReadAll(list)) << "names, types and sizes as the engine's own table has them";
    CloseCursor(list);
    ASSERT_EQ(fields.size(), 7u);
    // Row 1 is Topic and row 6 is A, the answer. The comparison above would also pass if both
    // lists were wrong in the same way, so a few values are fixed here.
    EXPECT_EQ(fields[1][4], FieldValue(std::int64_t(80)));
    EXPECT_EQ(fields[6][3], FieldValue(std::int64_t(fldstMEMO)));
    EXPECT_EQ(fields[6][4], FieldValue(std::int64_t(240)));

    ASSERT_EQ(OpenIndexList(m_original, "qa.db", nullptr, list), kOk);
    const std::vector<Row> indexes = ReadAll(list);
    CloseCursor(list);
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0][0], FieldValue(std::string("Number")));
    EXPECT_EQ(indexes[0][4], FieldValue(std::int64_t(1)));
    EXPECT_EQ(indexes[0][5], FieldValue(std::int64_t(1)));
}

TEST_P(OriginalFormatTest, SourceFilesAreNeverWrittenAndRefuseWriting)
{
    const std::string data = Bytes(Source());
    const std::string memo = Bytes(Memo());
    struct stat before
    {
    };
    ASSERT_EQ(::stat(Source().c_str(), &before), 0);
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_original, "qa.db", "Number", cursor), kOk);
    ReadAll(cursor);
    CloseCursor(cursor);
    Query(m_original, "SELECT * FROM QA WHERE CATEGORY = 'SQL'");
    EXPECT_EQ(OpenTable(m_original, "qa.db", "Number", omReadWrite, cursor), kReadOnly);
    EXPECT_EQ(Bytes(Source()), data);
    EXPECT_EQ(Bytes(Memo()), memo);
    struct stat after
    {
    };
    ASSERT_EQ(::stat(Source().c_str(), &after), 0);
    // Equal bytes do not show that nothing was written. A rewrite within the same second changes
    // only the nanoseconds, and a file replaced by rename has another inode.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Nothing appeared beside the source.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir / "original")) {
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST_P(OriginalFormatTest, CopyIsReusedAndMadeAgainWhenTheSourceChangesOrIsDamaged)
{
    int conversions = 0;
    // The count relies on done being 0 once per conversion, at its start, so that later progress
    // steps do not add to it. The callback holds a reference to the local counter, which is why
    // the last line of the test takes it away.
    SetConversionProgress([&](std::uint64_t done, std::uint64_t) {
        if (done == 0) {
            ++conversions;
        }
    });
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_original, "qa.db", "Number", cursor), kOk);
    CloseCursor(cursor);
    ASSERT_EQ(OpenTable(m_original, "qa.db", "Number", cursor), kOk);
    CloseCursor(cursor);
    EXPECT_EQ(conversions, 1) << "the second open uses the copy";
    // Walks the cache anew at each call, as copies come and go during the test, and counts regular
    // files but not the folders that hold them.
    const auto copies = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TableCacheDirectory())) {
            if (entry.is_regular_file()) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0].filename(), "qa.db");
    EXPECT_EQ(std::filesystem::status(copies()[0].parent_path()).permissions(), std::filesystem::perms::owner_all)
        << "other users do not read the copy of a table that may be private";

    // A damaged copy is not trusted.
    std::filesystem::resize_file(copies()[0], 4096);
    // The copy was cut to 4096 bytes, so this open has to notice that and convert the source
    // again, which raises the count from 1 to 2.
    ASSERT_EQ(OpenTable(m_original, "qa.db", "Number", cursor), kOk) << ErrorMessage(kTableCorrupt);
    EXPECT_EQ(ReadAll(cursor).size(), DataSet().size());
    CloseCursor(cursor);
    EXPECT_EQ(conversions, 2);

    // A changed source gets a new copy and the old one goes.
    std::vector<Row> more = DataSet();
    more.push_back(Row{std::int64_t(80), std::string("Added"), std::string("new"), std::string("SQL"),
                       std::string("1.0"), std::string("New?"), std::string("Yes.")});
    // Replaces the source by one of eight records instead of seven, with the tests' own writer
    // even where pxlib wrote the first one. The database stays open, so the change has to be
    // noticed at the next table open.
    WriteOriginalForm(Source(), more);
    ASSERT_EQ(OpenTable(m_original, "qa.db", "Number", cursor), kOk);
    EXPECT_EQ(ReadAll(cursor).size(), more.size());
    CloseCursor(cursor);
    EXPECT_EQ(conversions, 3);
    EXPECT_EQ(copies().size(), 1u);
    SetConversionProgress({});
}

// Runs the tests of OriginalFormatTest once per writer. With pxlib's files, a misunderstanding of
// the format shared by the engine and the tests' own writer does not go unseen.
INSTANTIATE_TEST_SUITE_P(Writers, OriginalFormatTest, ::testing::Values(Writer::Own, Writer::Pxlib),
                         [](const auto& info) { return info.param == Writer::Own ? "OwnWriter" : "Pxlib"; });

struct CodePageCase
{
    std::uint8_t Version;
    std::uint16_t CodePage;
    std::uint8_t BlockCode;
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase>
{
};

// Writes the data set in the variant of the parameter and expects the same UTF-8 texts back. The
// cache directory and the configuration are set before the database is opened, and the table is
// opened as "QA", without its extension.
TEST_P(CodePageTest, TextsArriveAsUtf8FromEveryLevelAndCodePage)
{
    testsupport::TempDir dir;
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    testsupport::EngineOnOwnConfig engineOnOwnConfig{dir / "engine.cfg"};
    const CodePageCase c = GetParam();
    const std::vector<Row> rows = DataSet();
    WriteOriginalForm(dir / "qa.db", rows, PxOptions{c.Version, c.BlockCode, c.CodePage, 1});
    DatabaseHandle database = 0;
    ASSERT_EQ(OpenDirectoryDatabase(dir.Path().c_str(), database), kOk);
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(database, "QA", "Number", cursor), kOk) << ErrorMessage(kTableCorrupt);
    EXPECT_EQ(ReadAll(cursor), rows);
    CloseCursor(cursor);
    CloseDatabase(database);
    unsetenv("XDG_CACHE_HOME");
}

// The levels run from 3 to 12 and the block sizes from 1 to 32 KiB. The first four cases use the
// DOS code pages 437 and 850, where ü is byte 0x81; the last two use 1252, where it is 0xFC.
INSTANTIATE_TEST_SUITE_P(Levels, CodePageTest,
                         ::testing::Values(CodePageCase{3, 437, 1}, CodePageCase{4, 437, 2},
                                           CodePageCase{5, 850, 4}, CodePageCase{9, 437, 3},
                                           CodePageCase{10, 1252, 16}, CodePageCase{12, 1252, 32}));

TEST(OriginalFormatFields, EveryFieldTypeMapsOntoTheEnginesTypes)
{
    testsupport::TempDir dir;
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    testsupport::EngineOnOwnConfig engineOnOwnConfig{dir / "engine.cfg"};
    // Each entry is a name, the type byte of the file format and the declared size. The values and
    // the expected types below follow in the same order, so a field added here needs an entry in
    // each of them.
    const std::vector<testsupport::PxField> fields{
        {"Id", 0x16, 4},     {"Alpha", 0x01, 10},    {"Short", 0x03, 2},  {"Long", 0x04, 4},
        {"Money", 0x05, 8},  {"Number", 0x06, 8},    {"Flag", 0x09, 1},   {"Day", 0x02, 4},
        {"Clock", 0x14, 4},  {"Stamp", 0x15, 8},     {"Memo", 0x0c, 11},  {"Fmt", 0x0e, 20},
        {"Blob", 0x0d, 10},  {"Ole", 0x0f, 10},      {"Picture", 0x10, 10}, {"Raw", 0x18, 3},
        {"Decimal", 0x17, 2},
    };
    // The values are compared exactly. The other fractions are sums of powers of two, but -1234.56
    // is not, so its conversion from decimal digits has to end at the same double as the literal.
    // The strings with control bytes give their length, as "\x00\x01\x02" would otherwise end at
    // its first byte.
    const Row values{std::int64_t(1),      std::string("abc"),     std::int64_t(-7),         std::int64_t(-123456),
                     double(12.5),         double(-0.25),          std::int64_t(1),          double(729000),
                     double(0.5),          double(729000.25),      std::string("memo text"), std::string("fmt"),
                     std::string("\x01\x02", 2), std::string("ole"), std::string(3000, '\x7f'), std::string("\x00\x01\x02", 3),
                     double(-1234.56)};
    {
        // Unkeyed, so that a record may leave every field blank.
        ParadoxWriter writer(dir / "types.db", fields, PxOptions{12, 4, 1252, 0});
        writer.Append(values);
        writer.Append(Row(values.size()));
        writer.Finish();
    }
    DatabaseHandle database = 0;
    ASSERT_EQ(OpenDirectoryDatabase(dir.Path().c_str(), database), kOk);
    CursorHandle list = 0;
    const Status opened = OpenFieldList(database, "types.db", nullptr, 0, list);
    ASSERT_EQ(opened, kOk) << ErrorMessage(opened);
    const std::vector<Row> described = ReadAll(list);
    CloseCursor(list);
    const std::vector<std::pair<FieldType, FieldSubType>> expected{
        {fldINT32, fldstNONE}, {fldZSTRING, fldstNONE}, {fldINT16, fldstNONE},    {fldINT32, fldstNONE},
        {fldFLOAT, fldstMONEY}, {fldFLOAT, fldstNONE},  {fldBOOL, fldstNONE},     {fldDATE, fldstNONE},
        {fldTIME, fldstNONE},  {fldTIMESTAMP, fldstNONE}, {fldBLOB, fldstMEMO},   {fldBLOB, fldstFMTMEMO},
        {fldBLOB, fldstBINARY}, {fldBLOB, fldstOLEOBJ}, {fldBLOB, fldstGRAPHIC},  {fldBYTES, fldstNONE},
        {fldBCD, fldstNONE},
    };
    ASSERT_EQ(described.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(described[i][2], FieldValue(std::int64_t(expected[i].first))) << fields[i].Name;
        EXPECT_EQ(described[i][3], FieldValue(std::int64_t(expected[i].second))) << fields[i].Name;
    }
    EXPECT_EQ(described[1][4], FieldValue(std::int64_t(10)));
    // The field was declared with 11, of which 10 bytes are the reference into the memo file, so
    // 11 - 10 = 1 is left as the leader.
    EXPECT_EQ(described[10][4], FieldValue(std::int64_t(1))) << "a memo's size is its leader";

    CursorHandle cursor = 0;
    // The table has no key, so no index is named and the rows come in the order written, which the
    // checks of rows[0] and rows[1] rely on.
    ASSERT_EQ(OpenTable(database, "types.db", nullptr, cursor), kOk);
    const std::vector<Row> rows = ReadAll(cursor);
    CloseCursor(cursor);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], values);
    EXPECT_EQ(rows[1], Row(values.size())) << "blank fields stay blank";
    CloseDatabase(database);
    unsetenv("XDG_CACHE_HOME");
}

// Damage done to a good table, and a part of the reason the failure must give.
struct Damage
{
    const char* Name;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& mb)> Apply;
    Status Expected;
    // Searched for as a part of the error message. The reasons are words of the engine's German
    // messages, so rewording a message there can mean changing the case here.
    const char* Reason;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.Name;
}

void PrintTo(const CodePageCase& c, std::ostream* out)
{
    *out << "level " << int(c.Version) << ", code page " << c.CodePage << ", " << int(c.BlockCode) << " KiB blocks";
}

// Overwrites bytes in place. Opening for reading as well as writing keeps the rest of the file,
// where writing alone would empty it first. The length comes from the string, so zero bytes are
// written too.
void Poke(const std::filesystem::path& file, std::size_t offset, const std::string& bytes)
{
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(std::streamoff(offset));
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

class DamagedTableTest : public ::testing::TestWithParam<Damage>
{
};

TEST_P(DamagedTableTest, IsRefusedWithTheFileAndTheReason)
{
    testsupport::TempDir dir;
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    testsupport::EngineOnOwnConfig engineOnOwnConfig{dir / "engine.cfg"};
    const auto db = dir / "qa.db";
    const auto mb = dir / "qa.mb";
    // Blocks of 1 KiB fix where things lie in the file: BlockChainLoop aims at 0x800 + 1024, the
    // start of the second block behind a header of 0x800 bytes.
    WriteOriginalForm(db, DataSet(), PxOptions{12, 1, 1252, 1});
    GetParam().Apply(db, mb);
    const std::string before = Bytes(db);
    DatabaseHandle database = 0;
    ASSERT_EQ(OpenDirectoryDatabase(dir.Path().c_str(), database), kOk);
    CursorHandle cursor = 0;
    const Status status = OpenTable(database, "qa.db", "Number", cursor);
    EXPECT_EQ(status, GetParam().Expected);
    // Only the status is passed, yet the text names the file and the reason, so it comes from what
    // the engine keeps about the last failure. It is read before the query below fails in its
    // turn.
    const std::string message = ErrorMessage(status);
    EXPECT_NE(message.find(db.string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
    EXPECT_EQ(OpenQuery(database, "SELECT * FROM QA", cursor), GetParam().Expected);
    EXPECT_EQ(Bytes(db), before);
    CloseDatabase(database);
    unsetenv("XDG_CACHE_HOME");
}

// Each case breaks one thing in a good table. RecordCountWrong writes 0x63, so the header claims
// 99 records where there are 7; BlockChainLoop sets the link of the second block to block 1, so
// following the chain leads back to the start. HeaderCut leaves 0x400 bytes, half of the header.
// Pieces with zero bytes give their length, since a plain literal would end at the first zero. The
// names become part of the test names, so they are kept to letters without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTableTest,
    ::testing::Values(
        Damage{"MissingMemoFile", [](auto&, auto& mb) { std::filesystem::remove(mb); }, kFileAccess, "Memodatei"},
        Damage{"NoFields", [](auto& db, auto&) { Poke(db, 0x21, std::string("\0\0", 2)); }, kTableCorrupt,
               "Feldanzahl"},
        Damage{"RecordSizeWrong", [](auto& db, auto&) { Poke(db, 0, std::string("\x05\x01", 2)); }, kTableCorrupt,
               "Datensatzlänge"},
        Damage{"UnknownFieldType", [](auto& db, auto&) { Poke(db, 0x78 + 2, std::string("\x33", 1)); },
               kTableCorrupt, "unbekannten Typ"},
        Damage{"Truncated",
               [](auto& db, auto&) { std::filesystem::resize_file(db, std::filesystem::file_size(db) - 100); },
               kTableCorrupt, "abgeschnitten"},
        Damage{"HeaderCut", [](auto& db, auto&) { std::filesystem::resize_file(db, 0x400); }, kTableCorrupt,
               "abgeschnitten"},
        Damage{"MemoOutsideItsFile",
               [](auto&, auto& mb) { std::filesystem::resize_file(mb, 4096 * 2); }, kTableCorrupt,
               "Memodatei"},
        Damage{"BlockChainLoop", [](auto& db, auto&) { Poke(db, 0x800 + 1024, std::string("\x01\x00", 2)); },
               kTableCorrupt, "Kette"},
        Damage{"RecordCountWrong", [](auto& db, auto&) { Poke(db, 6, std::string("\x63\x00\x00\x00", 4)); },
               kTableCorrupt, "Datensätze"},
        Damage{"Encrypted", [](auto& db, auto&) { Poke(db, 0x5c, std::string("\x01\x02\x03\x04", 4)); },
               kNotSupported, "verschlüsselt"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

/*
 * Runs a layer of engine calls against the real engine and pins down its two manners of failing:
 * configuration calls such as saving, reading and opening raise EDBEngineError, while existence
 * checks, list openings and cursor calls hand back a status. The base fixture starts an engine on
 * a configuration file in a temporary folder; the derived one adds a table file and an open
 * database there. Handles start at 0, are filled by an opening call and return to 0 when the
 * matching release or close succeeds.
 */
#include "components/EngineCalls.h"
#include "data/EDBEngineError.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/TableWriter.h"

#include "support/EngineOnOwnConfig.h"
#include "support/KnowledgeBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include <utime.h>

namespace {

namespace ec = enginecalls;

// Every test runs the real engine on a configuration file of its own.
class EngineCallsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_configFile = (m_dir / "engine.cfg").string();
        // The last argument overwrites a value already set in the environment. It is set before
        // the engine starts, so both the variable and the engine name the same file.
        setenv("VELLUMAR_ENGINE_CFG", m_configFile.c_str(), 1);
        m_engine.emplace(m_configFile);
        ASSERT_EQ(m_engine->StartStatus(), engine::kOk);
    }
    // Ends the engine while its folder still exists; m_dir is destroyed later, with the fixture.
    void TearDown() override { m_engine.reset(); }

    testsupport::TempDir m_dir;
    std::string m_configFile;
    std::optional<testsupport::EngineOnOwnConfig> m_engine;
};

// One parameter in the layout the engine reads: slot i at (i - 1) * 128.
struct NodeRecord
{
    // The zeroes also terminate the strings: Set copies at most one byte less than each buffer
    // holds and relies on the last byte being 0 already.
    NodeRecord()
    {
        std::memset(descriptors, 0, sizeof descriptors);
        std::memset(record, 0, sizeof record);
    }
    // Parameter numbers start at 1 and index the arrays directly, so 0 or more than
    // kMaxNodeParameters would write outside them. Parameter 2 goes into descriptors[1] and its
    // value to offset 128.
    void Set(std::uint16_t number, const char* name, const char* value)
    {
        engine::FieldDescriptor& d = descriptors[number - 1];
        d.FieldNumber = number;
        std::strncpy(d.Name, name, sizeof d.Name - 1);
        d.FieldType = 1;
        d.Units1 = 127;
        d.Offset = std::uint16_t((number - 1) * engine::kParameterSlotSize);
        d.Length = engine::kParameterSlotSize;
        std::strncpy(record + d.Offset, value, engine::kParameterSlotSize - 1);
        // The highest number used, not the number of calls, so a skipped slot is counted and stays
        // zeroed.
        count = std::max(count, number);
    }
    std::uint16_t count{0};
    engine::FieldDescriptor descriptors[engine::kMaxNodeParameters];
    char record[engine::kNodeRecordSize];
};

TEST_F(EngineCallsTest, RaisingCallsCarryTheEngineStatusAndMessage)
{
    const std::string damaged = m_dir.Write("damaged.cfg", "[DATABASES\nTYPE = \"unterminated\n").string();
    const std::string missing = (m_dir / "missing.cfg").string();
    char path[engine::kNodePathSize];
    NodeRecord node;
    engine::ConfigHandle handle = 0;

    struct Case
    {
        const char* what;
        std::function<void()> call;
        engine::Status expected;
        std::string detail; // must appear in the message after the engine's fixed text
    };
    const std::vector<Case> cases = {
        {"save on an unknown handle", [] { ec::SaveConfig(4711, nullptr); }, engine::kInvalidHandle, ""},
        {"compose without section", [&] { ec::ComposeNodePath(0, nullptr, "A", nullptr, path); },
         engine::kInvalidNodePath, ""},
        {"read an absent node",
         [&] { ec::ReadNode(0, "DATABASES/Nowhere", node.count, node.descriptors, node.record); },
         engine::kNodeNotFound, "DATABASES/Nowhere"},
        {"write more than 16 parameters",
         [&] { ec::WriteNode(0, "SYSTEM/INIT", 17, node.descriptors, node.record); },
         engine::kInvalidParameter, ""},
        {"open a missing file", [&] { ec::OpenConfigFile(missing.c_str(), 0, handle); },
         engine::kConfigFileNotFound, ""},
        {"open a damaged file", [&] { ec::OpenConfigFile(damaged.c_str(), 0, handle); },
         engine::kConfigDamaged, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), c.expected);
            const std::string message = e.Message().toStdString();
            // rfind from position 0 can match only at the start, so the message must begin with
            // the engine's text. An empty detail is found in any message and so checks nothing
            // more.
            EXPECT_EQ(message.rfind(engine::StatusText(c.expected), 0), 0u) << message;
            EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        }
    }
    EXPECT_EQ(handle, 0u);
}

TEST_F(EngineCallsTest, StatusCallsAnswerFailuresWithoutRaising)
{
    engine::ConfigHandle startConfig = 0;
    engine::CursorHandle noCursor = 0;
    engine::CursorProperties cursorProperties;
    engine::RecordProperties recordProperties;
    engine::FieldValue value;
    bool blank = false;

    struct Case
    {
        const char* what;
        std::function<engine::Status()> call;
        engine::Status expected;
    };
    // 99 is a handle that no call here has opened. The start configuration goes by handle 0 and
    // cannot be released.
    const std::vector<Case> cases = {
        {"absent node", [] { return ec::NodeExists(0, "DATABASES/Nowhere"); }, engine::kNodeNotFound},
        {"drop an absent node", [] { return ec::DropNode(0, "DATABASES/Nowhere"); }, engine::kNodeNotFound},
        {"release the start configuration", [&] { return ec::ReleaseConfig(startConfig, 0, nullptr); },
         engine::kInvalidHandle},
        {"table list of no database", [&] { return ec::OpenTableList(99, 0, 0, "qa.db", noCursor); },
         engine::kInvalidHandle},
        {"index list of no database", [&] { return ec::OpenIndexList(99, "qa.db", nullptr, noCursor); },
         engine::kInvalidHandle},
        {"field list of no database", [&] { return ec::OpenFieldList(99, "qa.db", nullptr, 0, noCursor); },
         engine::kInvalidHandle},
        {"cursor properties", [&] { return ec::GetCursorProperties(99, cursorProperties); },
         engine::kInvalidHandle},
        {"record properties",
         [&] { return ec::GetRecordProperties(99, engine::kNoLock, nullptr, recordProperties); },
         engine::kInvalidHandle},
        {"before first", [] { return ec::SetToBegin(99); }, engine::kInvalidHandle},
        {"fetch", [] { return ec::GetNextRecord(99, engine::kNoLock, nullptr, nullptr); },
         engine::kInvalidHandle},
        {"field", [&] { return ec::GetField(99, 1, nullptr, value, blank); }, engine::kInvalidHandle},
        {"close a closed cursor", [&] { return ec::CloseCursor(noCursor); }, engine::kInvalidHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each expected value is a failure, so the initial kOk makes the comparison fail as well
        // when the call raises and assigns nothing.
        engine::Status status = engine::kOk;
        EXPECT_NO_THROW(status = c.call());
        EXPECT_EQ(status, c.expected);
    }
}

TEST_F(EngineCallsTest, NodeWrittenAndSavedIsReadByAFreshHandle)
{
    char path[engine::kNodePathSize];
    ec::ComposeNodePath(0, "DATABASES", "Sample", "DB INFO", path);
    EXPECT_NE(ec::NodeExists(0, path), engine::kOk); // the path is composed for an absent node too

    NodeRecord written;
    written.Set(1, "TYPE", "STANDARD");
    written.Set(2, "PATH", "/srv/kb/");
    ec::WriteNode(0, path, written.count, written.descriptors, written.record);
    EXPECT_EQ(ec::NodeExists(0, path), engine::kOk);
    // Handle 0 is the configuration the engine started with. Saving has to come before the file is
    // opened again, or the fresh handle would not find the node in it.
    ec::SaveConfig(0, nullptr);

    engine::ConfigHandle fresh = 0;
    ec::OpenConfigFile(m_configFile.c_str(), 0, fresh);
    ASSERT_NE(fresh, 0u);
    char freshPath[engine::kNodePathSize];
    ec::ComposeNodePath(fresh, "DATABASES", "Sample", "DB INFO", freshPath);
    NodeRecord read;
    ec::ReadNode(fresh, freshPath, read.count, read.descriptors, read.record);
    ASSERT_EQ(read.count, 2);
    EXPECT_STREQ(read.descriptors[1].Name, "PATH");
    EXPECT_STREQ(read.record + read.descriptors[1].Offset, "/srv/kb/");

    // Dropping the alias node takes its leaves with it.
    ec::ComposeNodePath(fresh, "DATABASES", "Sample", nullptr, freshPath);
    EXPECT_EQ(ec::DropNode(fresh, freshPath), engine::kOk);
    // path still names the DB INFO leaf below Sample, while the drop was given the alias alone.
    EXPECT_NE(ec::NodeExists(fresh, path), engine::kOk);
    EXPECT_EQ(ec::ReleaseConfig(fresh, 0, nullptr), engine::kOk);
    EXPECT_EQ(fresh, 0u);
}

// A small table file with a primary index, dated 15 March 2024 (local time).
class EngineCallsTableTest : public EngineCallsTest
{
protected:
    void SetUp() override
    {
        // Has to run first, since the database opened at the end needs the started engine.
        EngineCallsTest::SetUp();
        m_tableFile = (m_dir / "kb.db").string();
        engine::TableSchema schema;
        schema.Columns = {{"Number", engine::fldINT32},
                          {"Topic", engine::fldZSTRING, engine::fldstNONE, 80},
                          {"A", engine::fldBLOB, engine::fldstMEMO, 240}};
        schema.Indexes = {{"", {"Number"}, true, true}};
        std::vector<std::vector<engine::FieldValue>> rows;
        for (std::int64_t n = 1; n <= 3; ++n) {
            rows.push_back({n, std::string("Topic ") + std::to_string(n), std::string("Answer")});
        }
        testsupport::WriteTable(m_tableFile, schema, rows);
        std::tm noon{};
        // tm_year counts from 1900 and tm_mon from 0, so 2 is March. Noon keeps the date clear of
        // midnight, and tm_isdst at -1 lets mktime work out summer time for the local zone.
        noon.tm_year = 2024 - 1900;
        noon.tm_mon = 2;
        noon.tm_mday = 15;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        const utimbuf times{std::mktime(&noon), std::mktime(&noon)};
        // Comes after WriteTable, since writing the file would set its time to now.
        ASSERT_EQ(utime(m_tableFile.c_str(), &times), 0);
        ASSERT_EQ(engine::OpenDirectoryDatabase(m_dir.Path().c_str(), m_database), engine::kOk);
    }

    // Reads the given fields of every record of a list cursor up to the failing fetch that
    // ends it, then closes the cursor.
    std::vector<std::vector<engine::FieldValue>> Records(engine::CursorHandle cursor,
                                                         const std::vector<std::uint16_t>& fields)
    {
        std::vector<std::vector<engine::FieldValue>> rows;
        engine::CursorProperties properties;
        EXPECT_EQ(ec::GetCursorProperties(cursor, properties), engine::kOk);
        std::vector<std::uint8_t> record(properties.RecordSize);
        // Places the cursor before the first record, so the first fetch delivers it rather than
        // the second.
        EXPECT_EQ(ec::SetToBegin(cursor), engine::kOk);
        while (ec::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk) {
            auto& row = rows.emplace_back();
            for (std::uint16_t field : fields) {
                // Starts true so that GetField has to clear it; a call that left it alone would
                // fail the check.
                bool blank = true;
                EXPECT_EQ(ec::GetField(cursor, field, record.data(), row.emplace_back(), blank), engine::kOk);
                EXPECT_FALSE(blank);
            }
        }
        EXPECT_EQ(ec::CloseCursor(cursor), engine::kOk);
        // The cursor came by value, so this is the local copy that was zeroed. The caller's
        // variable keeps its stale number until another opening call overwrites it.
        EXPECT_EQ(cursor, 0u);
        return rows;
    }

    std::string m_tableFile;
    engine::DatabaseHandle m_database{0};
};

TEST_F(EngineCallsTableTest, TableListGivesFileDateAndSize)
{
    engine::CursorHandle cursor = 0;
    // The capitals find the file kb.db, so the name is matched without regard to case.
    ASSERT_EQ(ec::OpenTableList(m_database, 0, 0, "KB.DB", cursor), engine::kOk);
    const auto rows = Records(cursor, {5, 7});
    ASSERT_EQ(rows.size(), 1u);
    // 1 January 2024 is day 738886, and 31 + 29 + 14 further days lead to 738960. The fraction is
    // zero although the file's time is noon, so the field holds the date alone.
    EXPECT_EQ(std::get<double>(rows[0][0]), 738960.0); // 15 March 2024, counted from 1 January of year 1
    EXPECT_EQ(std::get<std::int64_t>(rows[0][1]), std::int64_t(std::filesystem::file_size(m_tableFile)));
}

TEST_F(EngineCallsTableTest, IndexAndFieldListsDescribeTheTable)
{
    engine::CursorHandle cursor = 0;
    ASSERT_EQ(ec::OpenIndexList(m_database, "kb.db", nullptr, cursor), engine::kOk);
    const auto indexes = Records(cursor, {1, 5, 6});
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0],
              (std::vector<engine::FieldValue>{std::string("Number"), std::int64_t(1), std::int64_t(1)}));

    ASSERT_EQ(ec::OpenFieldList(m_database, "kb.db", nullptr, 0, cursor), engine::kOk);
    const auto fields = Records(cursor, {2, 3, 4, 5});
    using Row = std::vector<engine::FieldValue>;
    // One row for each column in the order of the schema: name, type, subtype and length. Number
    // was declared without a length and is listed with 0, Topic with its 80 and A with its 240.
    const std::vector<Row> expected = {
        {std::string("Number"), std::int64_t(engine::fldINT32), std::int64_t(engine::fldstNONE),
         std::int64_t(0)},
        {std::string("Topic"), std::int64_t(engine::fldZSTRING), std::int64_t(engine::fldstNONE),
         std::int64_t(80)},
        {std::string("A"), std::int64_t(engine::fldBLOB), std::int64_t(engine::fldstMEMO), std::int64_t(240)},
    };
    EXPECT_EQ(fields, expected);
}

TEST_F(EngineCallsTableTest, CursorAndRecordPropertiesOfATable)
{
    engine::CursorHandle cursor = 0;
    // The table is found without its extension and opened in the order of its index on Number.
    ASSERT_EQ(engine::OpenTable(m_database, "kb", "Number", cursor), engine::kOk);
    engine::CursorProperties properties;
    ASSERT_EQ(ec::GetCursorProperties(cursor, properties), engine::kOk);
    EXPECT_EQ(properties.TableType, "PARADOX");
    EXPECT_EQ(properties.Numbering, engine::rnSequence);
    EXPECT_GT(properties.RecordSize, 0u);

    engine::RecordProperties record;
    EXPECT_NE(ec::GetRecordProperties(cursor, engine::kNoLock, nullptr, record),
              engine::kOk); // before the first
    ASSERT_EQ(engine::SetToSequenceNumber(cursor, 2), engine::kOk);
    ASSERT_EQ(ec::GetRecordProperties(cursor, engine::kNoLock, nullptr, record), engine::kOk);
    // Both numbers are 2 because the rows were written in key order, 1 to 3; the order by Number
    // and the order in the file agree.
    EXPECT_EQ(record.SequenceNumber, 2u);
    EXPECT_EQ(record.PhysicalRecordNumber, 2u);
    EXPECT_EQ(ec::CloseCursor(cursor), engine::kOk);
}

} // namespace

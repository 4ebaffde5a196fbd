#include "engine/Cursor.h"
#include "engine/Status.h"

#include "KbFixture.h"

using namespace engine;

namespace {

class QueryGuardTest : public enginetest::KbFolderTest
{
protected:
    // Opens the statement and counts its rows: the status of whichever fails first.
    Status OpenAndCount(const std::string& sql, std::uint32_t& count)
    {
        CursorHandle cursor = 0;
        Status status = OpenQuery(m_db, sql.c_str(), cursor);
        if (status == kOk) {
            status = GetRecordCount(cursor, count);
            if (status == kOk) {
                status = SetToBegin(cursor);
            }
            while (status == kOk) {
                status = GetNextRecord(cursor, kNoLock, nullptr, nullptr);
            }
            if (status == kEndOfFile) {
                status = kOk;
            }
            m_message = ErrorMessage(status);
            CloseCursor(cursor);
        } else {
            m_message = ErrorMessage(status);
        }
        return status;
    }

    std::string m_message;
};

} // namespace

// The statements of the category filter and the locate dialog, and the engine's own counts,
// run; a function that none of them needs is refused by name before anything runs.
TEST_F(QueryGuardTest, OnlyTheFunctionsOfSearchesAndCountsAreAllowed)
{
    struct Case
    {
        const char* Sql;
        Status Expected;
        const char* Named; // in the message of a refusal
        std::uint32_t Count;
    };
    const Case cases[] = {
        {"SELECT * FROM QA WHERE CATEGORY = 'SQL'", kOk, nullptr, 3},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE 'sql%'", kOk, nullptr, 2},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Number\" >= 20 AND t.\"Number\" <= 40", kOk, nullptr, 3},
        {"SELECT Category, COUNT(*) FROM QA GROUP BY Category", kOk, nullptr, 4},
        {"SELECT fts3_tokenizer('simple') FROM QA", kSqlError, "fts3_tokenizer", 0},
        {"SELECT fts3_tokenizer('evil', X'0102030405060708') FROM QA", kSqlError, "fts3_tokenizer", 0},
        {"SELECT randomblob(1000000000) FROM QA", kSqlError, "randomblob", 0},
        {"SELECT * FROM QA WHERE length(zeroblob(1000000000)) > 0", kSqlError, "zeroblob", 0},
        {"SELECT load_extension('/tmp/nothing.so') FROM QA", kSqlError, "load_extension", 0},
        {"SELECT readfile('/etc/passwd') FROM QA", kSqlError, "readfile", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        std::uint32_t count = 0;
        EXPECT_EQ(OpenAndCount(c.Sql, count), c.Expected) << m_message;
        if (c.Named) {
            EXPECT_NE(m_message.find(c.Named), std::string::npos) << m_message;
        } else {
            EXPECT_EQ(count, c.Count);
        }
    }
}

// A statement that would run for ever, or build values without end, is stopped with a
// message instead of holding the window.
TEST_F(QueryGuardTest, AStatementWithoutEndIsStoppedWithAMessage)
{
    ASSERT_EQ(SetQueryTimeLimit(300), kOk);
    const char* const cases[] = {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n",
        "WITH RECURSIVE n(s) AS (SELECT 'x' UNION ALL SELECT s || s FROM n) SELECT s FROM n",
        "SELECT * FROM QA a, QA b, QA c, QA d, QA e, QA f, QA g, QA h, QA i, QA j, QA k, QA l",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        std::uint32_t count = 0;
        EXPECT_EQ(OpenAndCount(sql, count), kSqlError) << m_message;
        EXPECT_NE(m_message.find("abgebrochen"), std::string::npos) << m_message;
    }
    ASSERT_EQ(SetQueryTimeLimit(0), kOk);
    std::uint32_t count = 0;
    EXPECT_EQ(OpenAndCount("SELECT * FROM QA a, QA b, QA c", count), kOk) << m_message;
    EXPECT_EQ(count, 216u);
}

#pragma once

// The sample records of the engine's tests, and a folder holding them as a directory database
// with an engine configuration of its own.
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"

#include "support/EngineOnOwnConfig.h"
#include "support/KnowledgeBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

// Six records, written out of order so that the index on Number has to order them.
inline const std::vector<testsupport::KbRecord>& SampleRows()
{
    static const std::vector<testsupport::KbRecord> rows = [] {
        const struct
        {
            std::int64_t number;
            const char* topic;
            const char* category;
            const char* answer;
        } shortRows[] = {
            {30, "Printing a form", "Print", "Use the Print method."},
            {10, "Opening a table", "Database", "Set Active to true."},
            {20, "SQL joins", "SQL", "A join combines tables."},
            {40, "It's a quote", "SQL", "O'Brien wrote it."},
            {50, "sql joins", "SQL", "lower case topic"},
            {60, "Setup_program", "Setup", "Run SETUP.EXE."},
        };
        std::vector<testsupport::KbRecord> records;
        for (const auto& r : shortRows) {
            const std::string topic = r.topic;
            records.push_back(
                {r.number, topic, "kw " + topic, r.category, "1.0", "Question about " + topic, r.answer});
        }
        return records;
    }();
    return rows;
}

// A record of the category "General" whose other texts follow from its topic.
inline testsupport::KbRecord Record(std::int64_t number, const std::string& topic)
{
    return {number, topic, "kw " + topic, "General", "1.0", "Question about " + topic, "answer"};
}

// A temporary folder holding the sample rows as qa.db, opened as a directory database, with
// an engine configuration of its own.
class KbFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::WriteKnowledgeBase(m_dir / "qa.db", SampleRows());
        ASSERT_EQ(engine::OpenDirectoryDatabase(m_dir.Path().c_str(), m_db), engine::kOk);
    }
    void TearDown() override { engine::CloseDatabase(m_db); }

    static std::vector<std::uint8_t> Buffer(engine::CursorHandle cursor)
    {
        engine::CursorProperties properties;
        EXPECT_EQ(engine::GetCursorProperties(cursor, properties), engine::kOk);
        return std::vector<std::uint8_t>(properties.RecordSize);
    }

    static engine::FieldValue Field(engine::CursorHandle cursor, std::uint16_t number,
                                    const std::vector<std::uint8_t>& record)
    {
        engine::FieldValue value;
        bool blank = true;
        EXPECT_EQ(engine::GetField(cursor, number, record.data(), value, blank), engine::kOk);
        return value;
    }

    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    engine::DatabaseHandle m_db{0};
};

} // namespace enginetest

#pragma once

// Small knowledge bases written through the engine's own table writer, and an engine session
// whose configuration lives in the test's temporary folder.
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

struct KbRow
{
    std::int64_t Number;
    std::string Topic;
    std::string Category;
    std::string Answer;
};

inline const std::vector<KbRow>& SampleRows()
{
    static const std::vector<KbRow> rows{
        {30, "Printing a form", "Print", "Use the Print method."},
        {10, "Opening a table", "Database", "Set Active to true."},
        {20, "SQL joins", "SQL", "A join combines tables."},
        {40, "It's a quote", "SQL", "O'Brien wrote it."},
        {50, "sql joins", "SQL", "lower case topic"},
        {60, "Setup_program", "Setup", "Run SETUP.EXE."},
    };
    return rows;
}

inline void WriteKb(const std::filesystem::path& file, const std::vector<KbRow>& rows)
{
    engine::TableWriter writer;
    ASSERT_EQ(writer.Create(file.string(), engine::KnowledgeBaseSchema()), engine::kOk);
    for (const KbRow& row : rows) {
        ASSERT_EQ(writer.Append({row.Number, row.Topic, "kw " + row.Topic, row.Category, "1.0",
                                 "Question about " + row.Topic, row.Answer}),
                  engine::kOk);
    }
    ASSERT_EQ(writer.Finish(), engine::kOk);
}

// Restarts the engine on a configuration file of its own for the test's lifetime.
class EngineSession
{
public:
    explicit EngineSession(const std::filesystem::path& configFile)
    {
        engine::StopEngine();
        engine::StartEngine(configFile.c_str());
    }
    ~EngineSession() { engine::StopEngine(); }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
};

// Points $XDG_CACHE_HOME at `folder` for the object's lifetime, so the engine's caches stay in
// the test's folder.
class CacheHome
{
public:
    explicit CacheHome(const std::filesystem::path& folder)
    {
        const char* old = std::getenv("XDG_CACHE_HOME");
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~CacheHome()
    {
        if (m_old) {
            setenv("XDG_CACHE_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

private:
    std::optional<std::string> m_old;
};

// Dates a file's last change an hour back: the engine keeps what it learns only about files
// that have not been written a moment ago, and tests need not wait for that.
inline void Settle(const std::filesystem::path& file)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A temporary folder holding the sample rows as qa.db, opened as a directory database, with
// an engine configuration of its own.
class KbFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteKb(m_dir / "qa.db", SampleRows());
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
    EngineSession m_session{m_dir / "engine.cfg"};
    engine::DatabaseHandle m_db{0};
};

} // namespace enginetest

#pragma once

// The knowledge bases the main window's tests and the start-up tests share, and the engine on a
// configuration of the test's own.
#include "engine/KnowledgeBaseSchema.h"

#include "support/EngineOnOwnConfig.h"
#include "support/KnowledgeBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace programtest {

struct Record
{
    std::int64_t Number;
    std::string Topic;
    std::string Category;
    // Empty: a text made from the number.
    std::string Question{};
    std::string Answer{};
};

// Written out of order, so the table's index has to put them in Number order.
inline std::vector<Record> SampleRecords()
{
    return {{30, "Printing a form", "Print"},
            {10, "Opening a table", "Database"},
            {20, "SQL joins", "SQL"},
            {50, "Setup program", "Setup"},
            {40, "Quoting names", "SQL"}};
}

inline void WriteKnowledgeBase(const std::filesystem::path& file, const std::vector<Record>& records)
{
    std::vector<testsupport::KbRecord> rows;
    for (const Record& r : records) {
        const std::string question = r.Question.empty() ? "Question " + std::to_string(r.Number) : r.Question;
        const std::string answer =
            r.Answer.empty() ? "The answer to question " + std::to_string(r.Number) + " is here." : r.Answer;
        rows.push_back({r.Number, r.Topic, "kw " + r.Topic, r.Category, "1.0", question, answer});
    }
    testsupport::WriteKnowledgeBase(file, rows);
}

// A table file named qa.db whose columns lack "Ver".
inline void WriteTableWithoutVer(const std::filesystem::path& file)
{
    engine::TableSchema schema = engine::KnowledgeBaseSchema();
    std::erase_if(schema.Columns, [](const engine::ColumnSchema& c) { return c.Name == "Ver"; });
    testsupport::WriteTable(file, schema, {});
}

} // namespace programtest

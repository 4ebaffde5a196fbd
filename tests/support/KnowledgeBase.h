#pragma once

// Tables for the tests, written through the engine's own table writer: any schema row by row,
// the knowledge-base table from its records, and one table with a column of every field type.
#include "engine/FieldValue.h"
#include "engine/TableWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// One record of the knowledge-base table, column by column.
struct KbRecord
{
    std::int64_t Number;
    std::string Topic;
    std::string Keywords;
    std::string Category;
    std::string Ver;
    std::string Question;
    std::string Answer;
};

// Writes `rows` in the order given; a failing step fails the calling test.
void WriteTable(const std::filesystem::path& file, const engine::TableSchema& schema,
                const std::vector<std::vector<engine::FieldValue>>& rows);

void WriteKnowledgeBase(const std::filesystem::path& file, const std::vector<KbRecord>& records);

// A column of every type the engine stores, indexed on Id, with two records: Id 1 with values
// in every column, Id 2 blank everywhere else.
engine::TableSchema AllTypesSchema();
void WriteAllTypes(const std::filesystem::path& file);

} // namespace testsupport

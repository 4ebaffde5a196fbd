/*
 * Writes test tables by passing rows to the engine's table writer. Each helper ends in WriteTable,
 * which creates the file, appends the rows and finishes it, in that order. Values are matched to
 * columns by position alone, so a row and its schema must be changed together.
 */
#include "support/KnowledgeBase.h"

#include "engine/KnowledgeBaseSchema.h"

#include <gtest/gtest.h>

namespace testsupport {

void WriteTable(const std::filesystem::path& file, const engine::TableSchema& schema,
                const std::vector<std::vector<engine::FieldValue>>& rows)
{
    engine::TableWriter writer;
    // A failed ASSERT returns from this function only: the remaining rows and Finish are skipped,
    // but the caller carries on.
    ASSERT_EQ(writer.Create(file.string(), schema), engine::kOk);
    for (const auto& row : rows) {
        ASSERT_EQ(writer.Append(row), engine::kOk);
    }
    ASSERT_EQ(writer.Finish(), engine::kOk);
}

void WriteKnowledgeBase(const std::filesystem::path& file, const std::vector<KbRecord>& records)
{
    std::vector<std::vector<engine::FieldValue>> rows;
    rows.reserve(records.size());
    for (const KbRecord& r : records) {
        // This order has to match the columns of KnowledgeBaseSchema().
        rows.push_back({r.Number, r.Topic, r.Keywords, r.Category, r.Ver, r.Question, r.Answer});
    }
    WriteTable(file, engine::KnowledgeBaseSchema(), rows);
}

engine::TableSchema AllTypesSchema()
{
    using namespace engine;
    TableSchema schema;
    // WriteAllTypes lists its values in this order, sixteen to a row.
    schema.Columns = {
        {"Id", fldINT32},
        {"Text", fldZSTRING, fldstNONE, 12},
        {"Small", fldINT16},
        {"Unsigned", fldUINT16},
        {"Flag", fldBOOL},
        {"Amount", fldFLOAT},
        {"Price", fldFLOAT, fldstMONEY},
        {"Exact", fldBCD, fldstNONE, 10, 2},
        {"Day", fldDATE},
        {"Clock", fldTIME},
        {"Stamp", fldTIMESTAMP},
        {"Raw", fldBYTES, fldstNONE, 4},
        {"VarRaw", fldVARBYTES, fldstNONE, 8},
        {"Note", fldBLOB, fldstMEMO, 240},
        {"Picture", fldBLOB, fldstGRAPHIC},
        {"Data", fldBLOB, fldstBINARY},
    };
    schema.Indexes = {{"", {"Id"}, true, true}};
    return schema;
}

// The byte strings holding control bytes are given explicit lengths, because "\x00\x01" read as a
// C string would end at once. 65535 is the largest value an unsigned 16-bit column holds.
void WriteAllTypes(const std::filesystem::path& file)
{
    // 1 March 2024 is day 738946; 13:30 is 0.5625 of a day.
    WriteTable(
        file, AllTypesSchema(),
        {{std::int64_t{1}, std::string("Hello"), std::int64_t{-7}, std::int64_t{65535}, std::int64_t{1}, 2.5,
          12.5, 3.25, 738946.0, 0.5625, 738946.5625, std::string("\x01\x02\x03\x04", 4), std::string("ab"),
          std::string("A long memo"), std::string("GIF89a"), std::string("\x00\x01", 2)},
         {std::int64_t{2}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}});
}

} // namespace testsupport

#pragma once

// Fixture tables written through the engine's own table writer into a temporary folder, and an
// engine session whose configuration (with an alias for that folder) lives there too.
#include "engine/Configuration.h"
#include "engine/Engine.h"
#include "engine/FieldDescriptor.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// Readable failure output for the program's strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace datatest {

inline constexpr const char* kAlias = "DataTest";

struct QaRow
{
    std::int64_t Number;
    std::string Topic;
    std::string Category;
};

// Five records, written out of order so that the index on Number has to order them.
inline const std::vector<QaRow>& QaRows()
{
    static const std::vector<QaRow> rows{
        {30, "Printing a form", "Print"}, {10, "Opening a table", "Database"}, {20, "SQL joins", "SQL"},
        {50, "Setup program", "Setup"},   {40, "A quote's topic", "SQL"},
    };
    return rows;
}

inline void WriteQa(const std::filesystem::path& file, const std::vector<QaRow>& rows)
{
    engine::TableWriter writer;
    ASSERT_EQ(writer.Create(file.string(), engine::KnowledgeBaseSchema()), engine::kOk);
    for (const QaRow& row : rows) {
        ASSERT_EQ(
            writer.Append({row.Number, row.Topic, "kw " + row.Topic, row.Category, "1.0",
                           "Question " + std::to_string(row.Number), "Answer " + std::to_string(row.Number)}),
            engine::kOk);
    }
    ASSERT_EQ(writer.Finish(), engine::kOk);
}

// One column of every type the engine stores, two records: one with values, one blank.
inline void WriteAllTypes(const std::filesystem::path& file)
{
    using namespace engine;
    TableSchema schema;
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
    TableWriter writer;
    ASSERT_EQ(writer.Create(file.string(), schema), kOk);
    // 1 March 2024 is day 738946; 13:30 is 0.5625 of a day.
    ASSERT_EQ(writer.Append({std::int64_t{1}, std::string("Hello"), std::int64_t{-7}, std::int64_t{65535},
                             std::int64_t{1}, 2.5, 12.5, 3.25, 738946.0, 0.5625, 738946.5625,
                             std::string("\x01\x02\x03\x04", 4), std::string("ab"),
                             std::string("A long memo"), std::string("GIF89a"), std::string("\x00\x01", 2)}),
              kOk);
    ASSERT_EQ(writer.Append({std::int64_t{2}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}),
              kOk);
    ASSERT_EQ(writer.Finish(), kOk);
}

// The engine on a configuration of the test's own, with the alias kAlias for `directory`.
class EngineSession
{
public:
    explicit EngineSession(const testsupport::TempDir& dir)
    {
        engine::StopEngine();
        const std::string config = (dir / "engine.cfg").string();
        engine::StartEngine(config.c_str());
        AddAlias(kAlias, dir.Path().string() + "/");
    }
    ~EngineSession() { engine::StopEngine(); }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    static void AddAlias(const char* alias, const std::string& path)
    {
        using namespace engine;
        char nodePath[kNodePathSize];
        ASSERT_EQ(ComposeNodePath(0, "DATABASES", alias, "DB INFO", nodePath), kOk);
        FieldDescriptor descriptors[kMaxNodeParameters]{};
        char record[kNodeRecordSize]{};
        const char* names[] = {"TYPE", "PATH"};
        const std::string values[] = {"STANDARD", path};
        for (std::uint16_t i = 0; i < 2; ++i) {
            descriptors[i].FieldNumber = static_cast<std::uint16_t>(i + 1);
            std::strncpy(descriptors[i].Name, names[i], 31);
            descriptors[i].FieldType = 1;
            descriptors[i].Units1 = 127;
            descriptors[i].Offset = static_cast<std::uint16_t>(i * kParameterSlotSize);
            descriptors[i].Length = kParameterSlotSize;
            std::strncpy(record + descriptors[i].Offset, values[i].c_str(), 127);
        }
        ASSERT_EQ(WriteNode(0, nodePath, 2, descriptors, record), kOk);
    }
};

// A folder with the fixture tables: qa.db, alltypes.db and empty.db.
class DataFolder
{
public:
    DataFolder() : m_session(m_dir)
    {
        WriteQa(m_dir / "qa.db", QaRows());
        WriteQa(m_dir / "empty.db", {});
        WriteAllTypes(m_dir / "alltypes.db");
    }
    const testsupport::TempDir& Dir() const { return m_dir; }

private:
    testsupport::TempDir m_dir;
    EngineSession m_session;
};

} // namespace datatest

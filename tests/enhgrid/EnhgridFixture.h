#pragma once

// A shown form over fixture tables in a temporary folder: a knowledge-base-like qa.db of 120
// records and an empty.db, written with the engine's own table writer and read through an
// engine configuration of the test's own.
#include "data/DataSource.h"
#include "data/Table.h"
#include "engine/Engine.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include "../toolkit/ToolkitTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enhgridtest {

inline constexpr int kRecordCount = 120;

inline void WriteKnowledgeBase(const std::filesystem::path& file, int records)
{
    engine::TableWriter writer;
    ASSERT_EQ(writer.Create(file.string(), engine::KnowledgeBaseSchema()), engine::kOk);
    for (int n = 1; n <= records; ++n) {
        const std::string number = std::to_string(n);
        ASSERT_EQ(writer.Append({std::int64_t{n * 10}, "Topic " + number, "kw" + number, "SQL", "1.6a",
                                 "Question " + number, "Answer " + number}),
                  engine::kOk);
    }
    ASSERT_EQ(writer.Finish(), engine::kOk);
}

// A table the engine cannot write to but the navigator may treat as writable: edits and
// deletions are only recorded, so the editing buttons can be driven on real records.
class EditableTable : public TTable
{
public:
    using TTable::TTable;
    bool CanModify() const override { return Active(); }
    std::vector<int> DeletedRecords;
    int Posts{0};

protected:
    void InternalPost(bool, const std::vector<engine::FieldValue>&) override { ++Posts; }
    void InternalDelete() override { DeletedRecords.push_back(RecNo()); }
};

struct Fixture : ::testing::Test
{
    testsupport::TempDir dir;
    TApplication app;
    TDialogScript script;
    TForm* form{nullptr};

    Fixture()
    {
        engine::StopEngine();
        engine::StartEngine((dir / "engine.cfg").string().c_str());
        WriteKnowledgeBase(dir / "qa.db", kRecordCount);
        WriteKnowledgeBase(dir / "empty.db", 0);
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 640, 400);
        form->Show();
        form->Widget()->activateWindow();
        toolkittest::Pump();
    }
    ~Fixture() override
    {
        delete form;
        engine::StopEngine();
    }

    // A closed table of the folder, ordered by Number.
    template <typename Table = TTable> Table* NewTable(const char* fileName, bool readOnly = true)
    {
        auto* table = new Table(form);
        table->SetDatabaseName(QString::fromStdString(dir.Path().string() + "/"));
        table->SetTableName(QString::fromLatin1(fileName));
        table->SetIndexFieldNames(QStringLiteral("Number"));
        table->SetReadOnly(readOnly);
        return table;
    }
    TDataSource* NewSource(TDataSet* set)
    {
        auto* source = new TDataSource(form);
        source->SetDataSet(set);
        return source;
    }
};

} // namespace enhgridtest

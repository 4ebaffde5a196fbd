#pragma once

// A shown form over fixture tables in a temporary folder: a knowledge-base-like qa.db of 120
// records (Number 10, 20, ... 1200; Topic "Topic 1" ...) and an empty.db, written with the
// engine's own table writer and opened through an engine configuration of the test's own.
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/Table.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include "support/EngineOnOwnConfig.h"
#include "support/Input.h"
#include "support/KnowledgeBase.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enhgridtest {

inline constexpr int kRecordCount = 120;

inline void WriteKnowledgeBase(const std::filesystem::path& file, int records)
{
    std::vector<testsupport::KbRecord> rows;
    for (int n = 1; n <= records; ++n) {
        const std::string number = std::to_string(n);
        rows.push_back({n * 10, "Topic " + number, "kw" + number, "SQL", "1.6a", "Question " + number,
                        "Answer " + number});
    }
    testsupport::WriteKnowledgeBase(file, rows);
}

struct Fixture : ::testing::Test
{
    testsupport::TempDir dir;
    TApplication app;
    TDialogScript script;
    testsupport::EngineOnOwnConfig engine{dir / "engine.cfg"};
    TForm* form{nullptr};

    Fixture()
    {
        WriteKnowledgeBase(dir / "qa.db", kRecordCount);
        WriteKnowledgeBase(dir / "empty.db", 0);
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 640, 400);
        form->Show();
        form->Widget()->activateWindow();
        testsupport::Pump();
    }
    ~Fixture() override { delete form; }

    // A closed table of the folder, ordered by Number; writable when not readOnly.
    TTable* NewTable(const char* fileName, bool readOnly = true)
    {
        auto* table = new TTable(form);
        table->SetDatabaseName(QString::fromStdString(dir.Path().string() + "/"));
        table->SetTableName(QString::fromLatin1(fileName));
        table->SetIndexFieldNames(QStringLiteral("Number"));
        table->SetReadOnly(readOnly);
        return table;
    }
    // "Number Topic" of every record in the file, in index order, as a fresh read-only table
    // reads it back.
    std::vector<std::string> FileRecords(const char* fileName)
    {
        const std::unique_ptr<TTable> table(NewTable(fileName));
        table->Open();
        std::vector<std::string> records;
        for (; !table->Eof(); table->Next()) {
            records.push_back(Current(*table));
        }
        return records;
    }
    // "Number Topic" of the dataset's active record.
    static std::string Current(TDataSet& set)
    {
        return (set.FieldByName(QStringLiteral("Number"))->AsString() + " " +
                set.FieldByName(QStringLiteral("Topic"))->AsString())
            .toStdString();
    }
    TDataSource* NewSource(TDataSet* set)
    {
        auto* source = new TDataSource(form);
        source->SetDataSet(set);
        return source;
    }
};

} // namespace enhgridtest

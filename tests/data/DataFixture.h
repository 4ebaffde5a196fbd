#pragma once

// The data layer's fixture tables in a temporary folder, and the engine on a configuration of
// its own there with an alias for that folder.
#include "data/DBMemo.h"
#include "data/DBNavigator.h"
#include "data/DataSource.h"
#include "data/Table.h"
#include "toolkit/Form.h"

#include "support/EngineOnOwnConfig.h"
#include "support/KnowledgeBase.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    std::vector<testsupport::KbRecord> records;
    for (const QaRow& row : rows) {
        const std::string number = std::to_string(row.Number);
        records.push_back({row.Number, row.Topic, "kw " + row.Topic, row.Category, "1.0",
                           "Question " + number, "Answer " + number});
    }
    testsupport::WriteKnowledgeBase(file, records);
}

// A folder with the fixture tables: qa.db, alltypes.db and empty.db.
class DataFolder
{
public:
    DataFolder()
    {
        testsupport::EngineOnOwnConfig::AddStandardAlias(kAlias, m_dir.Path().string() + "/");
        WriteQa(m_dir / "qa.db", QaRows());
        WriteQa(m_dir / "empty.db", {});
        testsupport::WriteAllTypes(m_dir / "alltypes.db");
    }
    const testsupport::TempDir& Dir() const { return m_dir; }

private:
    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
};

// A shown form with a table of qa.db, its data source, a memo on the answer and a navigator.
struct ControlsWindow
{
    explicit ControlsWindow(bool readOnly = true)
    {
        form = new TForm(&owner);
        form->SetBounds(0, 0, 600, 300);
        table = new TTable(form);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        table->SetIndexFieldNames("Number");
        table->SetReadOnly(readOnly);
        source = new TDataSource(form);
        source->SetDataSet(table);
        memo = new TDBMemo(form);
        memo->SetParent(form);
        memo->SetBounds(0, 40, 300, 100);
        memo->SetDataSource(source);
        memo->SetDataField("A");
        navigator = new TDBNavigator(form);
        navigator->SetParent(form);
        form->Show();
        table->Open();
    }

    TComponent owner{nullptr};
    TForm* form;
    TTable* table;
    TDataSource* source;
    TDBMemo* memo;
    TDBNavigator* navigator;
};

} // namespace datatest

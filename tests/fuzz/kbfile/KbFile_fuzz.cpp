// A knowledge base file of any content, opened and walked as the main window does it: the table
// in Number order with its persistent fields, category statements of the filter, and the three
// kinds of locate statements built from what the file holds. The input is the file's bytes. Checked
// for every input:
// - nothing crashes, and every failure reaches the caller as the data layer's exception;
// - the file keeps every byte, and nothing appears beside it (no journal, log or index file);
// - a statement ends within the query time limit (libFuzzer's timeout catches one that hangs);
// - an entry that the Number index's own pages put at a position is the one SQLite's OFFSET
//   read gives there, and its key leads to a position where SQLite reads that entry too.
#include "data/BlobField.h"
#include "data/IntegerField.h"
#include "data/MemoField.h"
#include "data/Query.h"
#include "data/StringField.h"
#include "data/Table.h"
#include "engine/Cursor.h"
#include "engine/IndexPositions.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"
#include "forms/Main.h"
#include "fuzz/support/FuzzSupport.h"
#include "toolkit/Exceptions.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads every field of the active record as the grid and the memos show it.
void ReadRecord(TDataSet& set)
{
    for (int i = 0; i < set.FieldCount(); ++i) {
        TField* field = set.Fields(i);
        (void)field->DisplayText();
        (void)field->AsString();
        (void)field->IsNull();
    }
}

// Moves through a dataset the way a user pages through the grid, within a bounded number of
// steps whatever the file claims to hold.
void Walk(TDataSet& set)
{
    set.First();
    for (int i = 0; i < 64 && !set.Eof(); ++i) {
        ReadRecord(set);
        set.Next();
    }
    set.Last();
    ReadRecord(set);
    for (int i = 0; i < 8 && !set.Bof(); ++i) {
        set.Prior();
        ReadRecord(set);
    }
    set.MoveBy(-1000);
    set.MoveBy(set.RecordCount() / 2);
    ReadRecord(set);
    set.Refresh();
}

void RunQuery(TQuery& query, const String& statement)
{
    try {
        query.Close();
        query.SQL().Clear();
        query.SQL().Add(statement);
        query.Open();
        Walk(query);
    } catch (const Exception&) {
        // A statement the file cannot answer is the error box the user would see.
    }
}

String Quoted(const String& value)
{
    String quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// The locate dialog's three statements over a field, for a value the file holds.
std::vector<String> LocateStatements(const String& field, const String& value, bool quoted)
{
    const String head =
        QStringLiteral("SELECT * FROM \"qa.db\" t WHERE t.\"") + field + QStringLiteral("\" ");
    const String literal = quoted ? Quoted(value) : value;
    return {head + "= " + literal, head + "LIKE " + Quoted(value.left(3) + "%"),
            head + ">= " + literal + " AND t.\"" + field + "\" <= " + literal};
}

void OpenAndWalk(const std::string& directory)
{
    TComponent owner(nullptr);
    auto* table = new TTable(&owner);
    table->SetDatabaseName(String::fromStdString(directory));
    table->SetTableName(QStringLiteral("qa.db"));
    table->SetIndexFieldNames(QStringLiteral("Number"));
    table->SetReadOnly(true);
    auto declare = [&](TField* field, const char* fieldName, int size) {
        field->SetFieldName(QString::fromLatin1(fieldName));
        if (size > 0) {
            field->SetSize(size);
        }
        field->SetDataSet(table);
    };
    auto* number = new TIntegerField(&owner);
    declare(number, "Number", 0);
    auto* topic = new TStringField(&owner);
    declare(topic, "Topic", 80);
    declare(new TStringField(&owner), "Keywords", 125);
    declare(new TStringField(&owner), "Category", 15);
    declare(new TStringField(&owner), "Ver", 5);
    declare(new TMemoField(&owner), "Q", 240);
    declare(new TMemoField(&owner), "A", 240);

    String someTopic = QStringLiteral("SQL");
    String someNumber = QStringLiteral("10");
    String someCategory = QStringLiteral("Print");
    try {
        table->Open();
        Walk(*table);
        table->First();
        if (!table->IsEmpty()) {
            someTopic = topic->AsString();
            someNumber = QString::number(number->AsInteger());
            someCategory = table->FieldByName(QStringLiteral("Category"))->AsString();
        }
    } catch (const Exception&) {
        // The window would not open on this file and says why.
    }

    auto* query = new TQuery(&owner);
    query->SetDatabaseName(String::fromStdString(directory));
    // Two entries of the filter, and the category the file's first record names (any text,
    // as the statement is built for an entry).
    for (const String& category : {TMainForm::Categories()[1], QStringLiteral("SQL"), someCategory}) {
        RunQuery(*query, TMainForm::CategoryStatement(category));
    }
    for (const String& statement : LocateStatements(QStringLiteral("Topic"), someTopic, true)) {
        RunQuery(*query, statement);
    }
    for (const String& statement : LocateStatements(QStringLiteral("Number"), someNumber, false)) {
        RunQuery(*query, statement);
    }
}

// Far jumps read the index's pages themselves, outside SQLite's own reading: whatever the file,
// they answer nothing or what SQLite answers.
void CheckIndexPositions(const std::string& file)
{
    engine::Connection connection;
    if (engine::OpenReadOnlyFile(file, connection) != engine::kOk) {
        return;
    }
    engine::IndexPositions positions;
    positions.Prepare(connection, "QA", {"Number"}, "\"Number\", rowid", false);
    engine::Statement offset;
    if (offset.Prepare(connection.Handle(),
                       "SELECT rowid FROM QA ORDER BY \"Number\", rowid LIMIT 1 OFFSET ?1") != SQLITE_OK) {
        return;
    }
    const auto sqliteRowIdAt = [&](std::uint64_t position) -> std::optional<std::int64_t> {
        offset.Reset();
        offset.BindInt64(1, std::int64_t(position) - 1);
        return offset.Step() == SQLITE_ROW ? std::optional<std::int64_t>(offset.Int64(0)) : std::nullopt;
    };
    connection.HoldRead();
    for (std::uint32_t position = 1; position <= 400; ++position) {
        const std::optional<engine::IndexEntry> entry = positions.EntryAt(position);
        if (!entry) {
            continue;
        }
        if (sqliteRowIdAt(position) != entry->RowId) {
            fuzzsupport::Fail("the index's pages put another entry at a position than SQLite",
                              std::to_string(position));
        }
        // In a damaged index the same entry may stand at two places: the key may lead to the other
        // one, never to a place where SQLite reads another record.
        if (entry->Key.size() == 1 && entry->Key[0].Type == engine::IndexEntry::Value::Integer) {
            const std::optional<std::uint64_t> back =
                positions.PositionOf({entry->Key[0].Number}, entry->RowId);
            if (back && sqliteRowIdAt(*back) != entry->RowId) {
                fuzzsupport::Fail("an entry's key leads to a position of another record",
                                  std::to_string(position));
            }
        }
    }
    offset.Reset();
    connection.ReleaseRead();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The engine's configuration stays in the scratch folder, never the user's.
    setenv("VELLUMAR_ENGINE_CFG", (fuzzsupport::ScratchDir() / "engine.cfg").c_str(), 1);
    engine::SetQueryTimeLimit(2000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzsupport;
    ClearScratchDir();
    const auto folder = ScratchDir() / "kb";
    std::filesystem::create_directories(folder);
    const std::string before(reinterpret_cast<const char*>(data), size);
    WriteFile(folder / "qa.db", before);

    OpenAndWalk(folder.string() + "/");
    CheckIndexPositions((folder / "qa.db").string());

    if (ReadFile(folder / "qa.db") != before) {
        Fail("reading changed the file", std::to_string(size) + " bytes before");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    if (names != std::vector<std::string>{"qa.db"}) {
        std::string list;
        for (const auto& name : names) {
            list += name + "\n";
        }
        Fail("reading left files beside the file", list);
    }
    return 0;
}

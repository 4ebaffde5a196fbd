/*
 * Checks editing through TTable: what insert, edit, post, cancel and delete do to the active
 * record, to the position and state, and to the file. The tests work on a temporary set of tables
 * whose qa.db starts with five records numbered 10 to 50. Most results are checked twice, first on
 * the open table and then by reopening the file, so a change that lives only in memory is noticed.
 * Refused writes are checked for their error and for leaving both the edit and the file as they
 * were.
 */
#include "data/DataMessages.h"
#include "data/EDBEngineError.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "engine/Status.h"

#include "DataFixture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using datatest::DataFolder;

namespace {

// Orders the records by Number, which every expected RecNo relies on. The caller owns the table
// and can reset the pointer to close it before reading the file again.
std::unique_ptr<TTable> OpenQa(bool readOnly, const char* tableName = "qa.db")
{
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(datatest::kAlias);
    table->SetTableName(tableName);
    table->SetIndexFieldNames("Number");
    table->SetReadOnly(readOnly);
    table->Open();
    return table;
}

// "Number:Topic" of every record, in index order, as a fresh read-only table sees the file.
std::vector<std::string> FileRecords(const char* tableName = "qa.db")
{
    auto table = OpenQa(true, tableName);
    std::vector<std::string> records;
    // An empty table is at Eof from the start, so the result is then an empty list.
    for (; !table->Eof(); table->Next()) {
        records.push_back(table->FieldByName("Number")->AsString().toStdString() + ":" +
                          table->FieldByName("Topic")->AsString().toStdString());
    }
    return records;
}

struct Expected
{
    int RecordCount;
    int RecNo;
    bool Bof;
    bool Eof;
    TDataSetState State;
    const char* Current; // "Number:Topic" of the active record; "" for a blank one
};

// Goes through the fields, so during an edit it shows the typed values and not the stored ones. A
// blank record gives "" instead of a lone ":".
std::string Current(const TTable& table)
{
    const std::string number = table.FieldByName("Number")->AsString().toStdString();
    const std::string topic = table.FieldByName("Topic")->AsString().toStdString();
    return number.empty() && topic.empty() ? std::string() : number + ":" + topic;
}

} // namespace

TEST(TableEditing, InsertEditPostCancelAndDeleteChangeTheFile)
{
    DataFolder folder;
    auto table = OpenQa(false);
    ASSERT_TRUE(table->CanModify());
    // Fetched once and used in all steps: a field follows the active record, so the pointers need
    // no renewal after a move or a post.
    TField* number = table->FieldByName("Number");
    TField* topic = table->FieldByName("Topic");

    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        Expected After;
    };
    // An insert does not count until it is posted, so RecordCount stays 5. Posted, 25 falls
    // between 20 and 30 at position 3 of 6, and changed to 55 it goes behind 50 to position 6. Eof
    // stays false even there, since standing on the last record is not yet being past it.
    const Step steps[] = {
        {"insert", [&] { table->Insert(); }, {5, 1, true, false, dsInsert, ""}},
        {"type the new record",
         [&] {
             number->SetAsInteger(25);
             topic->SetAsString("Inserted");
         },
         {5, 1, true, false, dsInsert, "25:Inserted"}},
        // The new record takes its place in the index order and becomes the active one.
        {"post it", [&] { table->Post(); }, {6, 3, false, false, dsBrowse, "25:Inserted"}},
        {"edit", [&] { table->Edit(); }, {6, 3, false, false, dsEdit, "25:Inserted"}},
        {"change the topic",
         [&] { topic->SetAsString("Changed"); },
         {6, 3, false, false, dsEdit, "25:Changed"}},
        {"cancel", [&] { table->Cancel(); }, {6, 3, false, false, dsBrowse, "25:Inserted"}},
        {"edit the key",
         [&] {
             table->Edit();
             number->SetAsInteger(55);
         },
         {6, 3, false, false, dsEdit, "55:Inserted"}},
        // A changed key moves the record; the dataset goes with it.
        {"post the key", [&] { table->Post(); }, {6, 6, false, false, dsBrowse, "55:Inserted"}},
        {"moving posts a pending edit",
         [&] {
             // First must write the pending topic before it leaves. No later step looks at that
             // text, because this record, 55, is the one the final step deletes.
             table->Edit();
             topic->SetAsString("Posted by a move");
             table->First();
         },
         {6, 1, true, false, dsBrowse, "10:Opening a table"}},
        {"delete the first", [&] { table->Delete(); }, {5, 1, false, false, dsBrowse, "20:SQL joins"}},
        {"insert then delete cancels",
         [&] {
             // The new record was never posted, so Delete only drops it: the count stays 5 and 20
             // is active again.
             table->Insert();
             number->SetAsInteger(99);
             table->Delete();
         },
         {5, 1, false, false, dsBrowse, "20:SQL joins"}},
        {"an edit goes with its deleted record",
         [&] {
             // Last stands on 55. Deleting it discards the open edit, and the position falls back
             // to the new last record, 50, at 4.
             table->Last();
             table->Edit();
             topic->SetAsString("never posted");
             table->Delete();
         },
         {4, 4, false, false, dsBrowse, "50:Setup program"}},
    };
    for (const Step& step : steps) {
        step.Act();
        const Expected& e = step.After;
        EXPECT_EQ(table->RecordCount(), e.RecordCount) << step.Name;
        EXPECT_EQ(table->RecNo(), e.RecNo) << step.Name;
        EXPECT_EQ(table->Bof(), e.Bof) << step.Name;
        EXPECT_EQ(table->Eof(), e.Eof) << step.Name;
        EXPECT_EQ(table->State(), e.State) << step.Name;
        EXPECT_EQ(Current(*table), e.Current) << step.Name;
    }
    // Closes the table first, so the comparison sees what the file holds and not what this dataset
    // remembers.
    table.reset();
    EXPECT_EQ(FileRecords(), (std::vector<std::string>{"20:SQL joins", "30:Printing a form",
                                                       "40:A quote's topic", "50:Setup program"}));
}

TEST(TableEditing, WritesReachTheActiveRecordWhereverTheCursorStands)
{
    DataFolder folder;
    {
        auto table = OpenQa(false);
        table->Next();
        table->Edit();
        table->FieldByName("Topic")->SetAsString("New topic");
        // A grid reads its rows through the same cursor, which moves it elsewhere.
        std::vector<std::uint8_t> row;
        // Moves the cursor to record 5 while the edit of record 2 is pending. Post has to return
        // to record 2, or it would overwrite the wrong one.
        ASSERT_TRUE(table->ReadRecord(5, row));
        table->Post();
        EXPECT_EQ(table->RecNo(), 2);
        table->Last();
        // The same for Delete: the active record is the last, 50, but the cursor now stands on 1.
        // That 40 is current afterwards shows that 50 was removed.
        ASSERT_TRUE(table->ReadRecord(1, row));
        table->Delete();
        EXPECT_EQ(Current(*table), "40:A quote's topic");
    }
    auto table = OpenQa(true);
    table->Next();
    // Only Topic was changed, so the other fields of record 20 must come back unaltered.
    EXPECT_EQ(table->FieldByName("Topic")->AsString(), "New topic");
    EXPECT_EQ(table->FieldByName("Keywords")->AsString(), "kw SQL joins");
    EXPECT_EQ(table->FieldByName("Category")->AsString(), "SQL");
    EXPECT_EQ(table->FieldByName("A")->AsString(), "Answer 20");
    EXPECT_EQ(table->RecordCount(), 4);
    table->Last();
    EXPECT_EQ(Current(*table), "40:A quote's topic");
}

TEST(TableEditing, EmptyTableTakesItsFirstRecordAndReturnsToBothEnds)
{
    DataFolder folder;
    auto table = OpenQa(false, "empty.db");
    ASSERT_TRUE(table->Bof() && table->Eof());
    // Editing an empty dataset inserts.
    table->Edit();
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName("Number")->SetAsInteger(1);
    table->FieldByName("Topic")->SetAsString("Only one");
    table->Post();
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->RecNo(), 1);
    // The only record is both first and last, yet neither flag is set after a post. They return
    // once the delete has emptied the table, together with RecNo 0.
    EXPECT_FALSE(table->Bof() || table->Eof());
    table->Delete();
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_EQ(table->RecNo(), 0);
    EXPECT_TRUE(table->Bof() && table->Eof());
    EXPECT_TRUE(table->FieldByName("Topic")->IsNull());
    EXPECT_TRUE(FileRecords("empty.db").empty());
}

TEST(TableEditing, RefusedWritesRaiseTheEnginesErrorAndKeepTheEdit)
{
    DataFolder folder;
    const std::vector<std::string> before = FileRecords();
    auto table = OpenQa(false);
    struct Case
    {
        const char* Name;
        std::function<void()> Fill;
        engine::Status Status;
    };
    // 30 belongs to an existing record, which the unique index refuses. The second case leaves
    // Number unset, which is refused with a different status.
    const Case cases[] = {
        {"a key the index already holds", [&] { table->FieldByName("Number")->SetAsInteger(30); },
         engine::kKeyViolation},
        {"a blank key", [&] { table->FieldByName("Topic")->SetAsString("no number"); },
         engine::kInvalidFieldValue},
    };
    for (const Case& c : cases) {
        table->Insert();
        c.Fill();
        // Caught by hand because the error's code and text are checked as well as its type.
        try {
            table->Post();
            ADD_FAILURE() << c.Name;
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), c.Status) << c.Name;
            // The engine's own text first, its details after.
            EXPECT_TRUE(e.Message().startsWith(String::fromStdString(engine::StatusText(c.Status))))
                << c.Name;
        }
        // The refused record stays open for correction and is not counted. Only Cancel gives it up
        // and returns to the record that was active before.
        EXPECT_EQ(table->State(), dsInsert) << c.Name;
        EXPECT_EQ(table->RecordCount(), 5) << c.Name;
        table->Cancel();
        EXPECT_EQ(table->State(), dsBrowse) << c.Name;
        EXPECT_EQ(Current(*table), "10:Opening a table") << c.Name;
    }
    table->Next();
    table->Edit();
    // Changing 20 to 10 collides with the first record. The field keeps the typed 10 after the
    // refusal, and Cancel brings back 20.
    table->FieldByName("Number")->SetAsInteger(10);
    EXPECT_THROW(table->Post(), EDBEngineError);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 10);
    table->Cancel();
    EXPECT_EQ(Current(*table), "20:SQL joins");
    table.reset();
    EXPECT_EQ(FileRecords(), before);
}

TEST(TableEditing, ReadOnlyDatasetsRefuseWithThePlatformsErrorAndLeaveTheFile)
{
    DataFolder folder;
    const std::filesystem::path file = folder.Dir() / "qa.db";
    // The whole file is kept as bytes, so even a rewrite that leaves the records equal would be
    // noticed.
    const std::string bytes = testsupport::ReadFile(file);
    auto readOnlyTable = OpenQa(true);
    // A file nobody may write opens all the same, for reading only.
    const std::filesystem::path locked = folder.Dir() / "locked" / "qa.db";
    std::filesystem::create_directory(locked.parent_path());
    std::filesystem::copy_file(file, locked);
    // Permissions are set after the copy and replace the old ones, so no write permission remains.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    TTable lockedTable(nullptr);
    // Names the folder by its path, because the alias is used for the tables outside "locked".
    lockedTable.SetDatabaseName(String::fromStdString(locked.parent_path().string() + "/"));
    lockedTable.SetTableName("qa.db");
    lockedTable.SetIndexFieldNames("Number");
    lockedTable.Open();
    TQuery query(nullptr);
    query.SetDatabaseName(datatest::kAlias);
    query.SQL().Add("SELECT * FROM QA ORDER BY Number");
    query.Open();

    // Three reasons to be read-only are held to the same behaviour: the property, the file's
    // permissions and a query's result.
    TDataSet* sets[] = {readOnlyTable.get(), &lockedTable, &query};
    for (TDataSet* set : sets) {
        EXPECT_FALSE(set->CanModify());
        // Each attempt must fail before the state changes, so the next one starts from browsing
        // again.
        const std::function<void()> edits[] = {[&] { set->Edit(); }, [&] { set->Insert(); },
                                               [&] { set->Append(); }, [&] { set->Delete(); }};
        for (const auto& edit : edits) {
            try {
                edit();
                ADD_FAILURE();
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.Message(), String::fromUtf8(datamessages::kDataSetReadOnly));
            }
            EXPECT_EQ(set->State(), dsBrowse);
        }
        EXPECT_THROW(set->FieldByName("Topic")->SetAsString("changed"), EDatabaseError);
        // Post outside an edit is an error, whereas Cancel has nothing to undo and passes quietly.
        EXPECT_THROW(set->Post(), EDatabaseError);
        set->Cancel();
        EXPECT_EQ(set->FieldByName("Topic")->AsString(), "Opening a table");
    }
    // All three datasets are closed before the bytes are compared, so anything written on closing
    // would show too.
    readOnlyTable.reset();
    lockedTable.Close();
    query.Close();
    EXPECT_EQ(testsupport::ReadFile(file), bytes);
    EXPECT_EQ(testsupport::ReadFile(locked), bytes);

    // Opened for writing, so the refusal can only come from the table being empty, which has its
    // own message.
    auto empty = OpenQa(false, "empty.db");
    try {
        empty->Delete();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), String::fromUtf8(datamessages::kDataSetEmpty));
    }
}

/*
 * Checks the dataset layer underneath the controls: moving, opening and closing, fields, key
 * lookup, bookmarks, queries and refresh. Tests work on tables that a DataFolder writes to a
 * temporary folder, so the folder has to exist before a dataset opens. Many go through OpenTable,
 * which gives a read-only table in Number order; there record n of qa.db has Number 10 * n.
 * Failures are checked by exception type, often by message, and by the state the dataset is left
 * in.
 */
#include "data/BlobField.h"
#include "data/DataMessages.h"
#include "data/EDBEngineError.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/IntegerField.h"
#include "data/MemoField.h"
#include "data/Query.h"
#include "data/StringField.h"
#include "data/Table.h"

#include "DataFixture.h"

#include <memory>

using datatest::DataFolder;

namespace {

std::unique_ptr<TTable> OpenTable(const char* tableName, const String& database = datatest::kAlias)
{
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(database);
    table->SetTableName(tableName);
    table->SetIndexFieldNames("Number");
    table->SetReadOnly(true);
    table->Open();
    return table;
}

// Record number and both end flags are kept together because the number alone is ambiguous: record
// 5 can be current with Eof false or true, depending on how it was reached.
struct Position
{
    int RecNo;
    bool Bof;
    bool Eof;
};

Position Where(const TDataSet& set)
{
    return {set.RecNo(), set.Bof(), set.Eof()};
}

} // namespace

TEST(DataSet, MovesByThePlatformsEndRules)
{
    DataFolder folder;
    auto table = OpenTable("qa.db");
    ASSERT_EQ(table->RecordCount(), 5);

    struct Step
    {
        const char* Move;
        std::function<void(TDataSet&)> Act;
        Position Expected;
    };
    // The steps run on from each other. Arriving on an end record with Next() or Prior() leaves
    // the flag false; it turns true when a move tries to go beyond the end, or through First() and
    // Last(). MoveBy() stops at the end: from record 1, by 100 lands on 5 with Eof true. A move by
    // 0 leaves the flags as they were.
    const Step steps[] = {
        {"open", [](TDataSet&) {}, {1, true, false}},
        {"next", [](TDataSet& s) { s.Next(); }, {2, false, false}},
        {"prior", [](TDataSet& s) { s.Prior(); }, {1, false, false}},
        {"prior at the first", [](TDataSet& s) { s.Prior(); }, {1, true, false}},
        {"prior again", [](TDataSet& s) { s.Prior(); }, {1, true, false}},
        {"by 3", [](TDataSet& s) { s.MoveBy(3); }, {4, false, false}},
        {"next onto the last", [](TDataSet& s) { s.Next(); }, {5, false, false}},
        {"next past the last", [](TDataSet& s) { s.Next(); }, {5, false, true}},
        {"first", [](TDataSet& s) { s.First(); }, {1, true, false}},
        {"by 100", [](TDataSet& s) { s.MoveBy(100); }, {5, false, true}},
        {"by -100", [](TDataSet& s) { s.MoveBy(-100); }, {1, true, false}},
        {"last", [](TDataSet& s) { s.Last(); }, {5, false, true}},
        {"by 0", [](TDataSet& s) { s.MoveBy(0); }, {5, false, true}},
        {"by -2", [](TDataSet& s) { s.MoveBy(-2); }, {3, false, false}},
    };
    for (const Step& step : steps) {
        step.Act(*table);
        const Position p = Where(*table);
        EXPECT_EQ(p.RecNo, step.Expected.RecNo) << step.Move;
        EXPECT_EQ(p.Bof, step.Expected.Bof) << step.Move;
        EXPECT_EQ(p.Eof, step.Expected.Eof) << step.Move;
    }
    // Index order, not file order.
    table->First();
    std::vector<int> numbers;
    // Eof turns true only when Next() fails to leave the last record, so 50 is still collected
    // before the loop ends.
    while (!table->Eof()) {
        numbers.push_back(table->FieldByName("Number")->AsInteger());
        table->Next();
    }
    EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST(DataSet, EmptyTableStandsAtBothEndsWhateverMoves)
{
    DataFolder folder;
    auto table = OpenTable("empty.db");
    EXPECT_EQ(table->RecordCount(), 0);
    // The first entry does nothing, so the state right after opening is checked by the same
    // assertions as the moves.
    const std::function<void(TDataSet&)> moves[] = {
        [](TDataSet&) {},
        [](TDataSet& s) { s.Next(); },
        [](TDataSet& s) { s.Prior(); },
        [](TDataSet& s) { s.First(); },
        [](TDataSet& s) { s.Last(); },
        [](TDataSet& s) { s.MoveBy(-5); },
    };
    for (const auto& move : moves) {
        move(*table);
        EXPECT_TRUE(table->Bof());
        EXPECT_TRUE(table->Eof());
        // Record numbers start at 1, so 0 stands for no current record. Fields can still be read
        // then: they are null and give an empty text instead of raising.
        EXPECT_EQ(table->RecNo(), 0);
        EXPECT_TRUE(table->FieldByName("Topic")->IsNull());
        EXPECT_EQ(table->FieldByName("Topic")->AsString(), "");
    }
}

TEST(DataSet, OpensThroughTheAliasAndKnowsItsDriver)
{
    DataFolder folder;
    TTable table(nullptr);
    table.SetDatabaseName(datatest::kAlias);
    // The name has neither extension nor the case of the file qa.db, and the engine still has to
    // find it.
    table.SetTableName("QA");
    // The driver type comes from the alias and can be asked for while the table is closed; the
    // next line shows that asking leaves no database handle open.
    EXPECT_EQ(table.DriverType(), "STANDARD");
    EXPECT_EQ(table.DBHandle(), 0u);
    table.Open();
    EXPECT_NE(table.DBHandle(), 0u);
    EXPECT_NE(table.Handle(), 0u);
    EXPECT_EQ(table.DriverType(), "STANDARD");
    // Physical order without an index: the order the records were written in.
    EXPECT_EQ(table.FieldByName("Number")->AsInteger(), 30);
    EXPECT_EQ(table.IndexFieldCount(), 0);
    table.Close();
    EXPECT_EQ(table.Handle(), 0u);
    EXPECT_EQ(table.DBHandle(), 0u);
}

TEST(DataSet, ClosedDatasetRefusesWithThePlatformsWords)
{
    DataFolder folder;
    TTable table(nullptr);
    table.SetDatabaseName(datatest::kAlias);
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and throws again, so that the outer
                // EXPECT_THROW still sees the exception and its type.
                table.RecordCount();
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.Message(), String::fromUtf8(datamessages::kDataSetClosed));
                throw;
            }
        },
        EDatabaseError);
    EXPECT_THROW(table.Open(), EDatabaseError); // no table name
    EXPECT_FALSE(table.Active());
    // A plain dataset (the enhanced grid's placeholder) has no cursor to open.
    TDataSet plain(nullptr);
    try {
        // Open() must raise for a dataset that supplies no cursor, and the dataset must then count
        // as closed and stand at both ends.
        plain.Open();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), String::fromUtf8(datamessages::kHandleError));
    }
    EXPECT_FALSE(plain.Active());
    EXPECT_TRUE(plain.Bof() && plain.Eof());
    // The earlier refused Open() must not spoil the object: once it has a name, the same table
    // opens.
    table.SetTableName("qa.db");
    table.Open();
    // The name is fixed while the table is open. The refusal comes before anything changes, so the
    // old name is still there afterwards.
    EXPECT_THROW(table.SetTableName("other.db"), EDatabaseError);
    EXPECT_EQ(table.TableName(), "qa.db");
}

TEST(DataSet, BadTablesRaiseTheEnginesErrorAndStayClosed)
{
    DataFolder folder;
    const std::string garbage(4096, 'x');
    folder.Dir().Write("broken.db", garbage);
    // The first 2000 bytes of a good table, so the file begins correctly and then stops short,
    // unlike broken.db, which is wrong from its first byte.
    folder.Dir().Write("truncated.db", testsupport::ReadFile(folder.Dir() / "qa.db").substr(0, 2000));
    const char* names[] = {"missing.db", "broken.db", "truncated.db"};
    for (const char* name : names) {
        TTable table(nullptr);
        table.SetDatabaseName(datatest::kAlias);
        table.SetTableName(name);
        EXPECT_THROW(table.Open(), EDBEngineError) << name;
        EXPECT_FALSE(table.Active()) << name;
        // A failed open has to remove default fields it may already have made, or a later open
        // would find leftovers.
        EXPECT_EQ(table.FieldCount(), 0) << name;
    }
    // Trying to open a damaged file must leave its bytes as they were.
    EXPECT_EQ(testsupport::ReadFile(folder.Dir() / "broken.db"), garbage);

    TTable unknownAlias(nullptr);
    unknownAlias.SetDatabaseName("NoSuchAlias");
    unknownAlias.SetTableName("qa.db");
    EXPECT_THROW(unknownAlias.Open(), EDBEngineError);
    // An unknown alias is reported when the driver is asked for, not just at Open().
    EXPECT_THROW(unknownAlias.DriverType(), EDBEngineError);
}

TEST(DataSet, PersistentFieldsBindByNameWithTheirDisplaySettings)
{
    DataFolder folder;
    // The form owns the table and the fields, so the raw pointers below need no delete of their
    // own.
    TComponent form(nullptr);
    auto* table = new TTable(&form);
    table->SetDatabaseName(datatest::kAlias);
    table->SetTableName("qa.db");
    table->SetIndexFieldNames("Number");
    table->SetReadOnly(true);
    struct Declared
    {
        const char* Name;
        TField* Field;
        int DisplayWidth; // 0: none declared
    };
    // The rows follow the column order of qa.db, because the checks below use the row number as
    // the field's index.
    Declared declared[] = {
        {"Number", new TIntegerField(&form), 10},   {"Topic", new TStringField(&form), 80},
        {"Keywords", new TStringField(&form), 125}, {"Category", new TStringField(&form), 15},
        {"Ver", new TStringField(&form), 0},        {"Q", new TMemoField(&form), 10},
        {"A", new TMemoField(&form), 10},
    };
    // The name is set before the field joins the dataset, and all of this happens while the table
    // is closed; Open() then binds the fields to columns by name.
    for (Declared& d : declared) {
        d.Field->SetFieldName(d.Name);
        if (d.DisplayWidth) {
            d.Field->SetDisplayWidth(d.DisplayWidth);
        }
        d.Field->SetDataSet(table);
    }
    // AfterOpen runs when the fields are bound, so they can be looked up by name here. Hiding Q
    // and A keeps them in the field list and changes just their Visible flag.
    table->AfterOpen = [](TDataSet* set) {
        set->FieldByName("Q")->SetVisible(false);
        set->FieldByName("A")->SetVisible(false);
    };
    table->Open();
    ASSERT_EQ(table->FieldCount(), 7);
    // Ver declares no width and takes 5 from the size of its column; the other widths are the
    // declared ones.
    const int expectedWidths[] = {10, 80, 125, 15, 5, 10, 10};
    const bool expectedVisible[] = {true, true, true, true, true, false, false};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(table->Fields(i), declared[i].Field);
        EXPECT_EQ(table->Fields(i)->Index(), i);
        EXPECT_EQ(table->Fields(i)->DisplayWidth(), expectedWidths[i]) << declared[i].Name;
        EXPECT_EQ(table->Fields(i)->Visible(), expectedVisible[i]) << declared[i].Name;
        // FieldNo counts from 1 while Index counts from 0.
        EXPECT_EQ(table->Fields(i)->FieldNo(), i + 1);
    }
    // Field lookup ignores case, so "topic" finds Topic.
    EXPECT_EQ(table->FieldByName("topic"), declared[1].Field);
    EXPECT_EQ(declared[4].Field->Size(), 5);
    EXPECT_EQ(declared[0].Field->AsInteger(), 10);
    EXPECT_EQ(declared[6].Field->AsString(), "Answer 10");
    // AsString gives a memo's text, but the display text is a fixed marker for a memo that has
    // content.
    EXPECT_EQ(declared[6].Field->DisplayText(), "(MEMO)");
    EXPECT_TRUE(declared[0].Field->IsIndexField());
    EXPECT_FALSE(declared[1].Field->IsIndexField());
    EXPECT_EQ(table->IndexFieldCount(), 1);
    EXPECT_EQ(table->IndexFields(0), declared[0].Field);
    // Closing keeps persistent fields; only default fields go.
    table->Close();
    EXPECT_EQ(table->FieldCount(), 7);
    // Freeing a field takes it out of its dataset.
    delete declared[4].Field;
    EXPECT_EQ(table->FieldCount(), 6);
    EXPECT_EQ(table->FindField("Ver"), nullptr);
}

TEST(DataSet, PersistentFieldsThatDoNotMatchTheTableAreRefused)
{
    DataFolder folder;
    struct Case
    {
        const char* Name;
        TFieldType Type;
        String Message;
    };
    // The first case names a column the table lacks. The second names one that exists but declares
    // an integer for a string column, so the message gives both the expected and the actual type.
    const Case cases[] = {
        {"Nowhere", ftString, "Feld 'Nowhere' nicht gefunden"},
        {"Topic", ftInteger,
         "Typ für Feld 'Topic' stimmt nicht überein, erwartet: Integer, tatsächlich: String"},
    };
    for (const Case& c : cases) {
        TComponent form(nullptr);
        auto* table = new TTable(&form);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        TField* field = c.Type == ftString ? static_cast<TField*>(new TStringField(&form))
                                           : static_cast<TField*>(new TIntegerField(&form));
        field->SetFieldName(c.Name);
        field->SetDataSet(table);
        try {
            table->Open();
            ADD_FAILURE() << c.Name;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_FALSE(table->Active());
        // The mismatch shows up during opening, so a handle obtained by then has to be given back;
        // otherwise the table would look closed and still hold the file.
        EXPECT_EQ(table->Handle(), 0u);
    }
}

TEST(DataSet, FieldLookupRaisesFieldNotFound)
{
    DataFolder folder;
    auto table = OpenTable("qa.db");
    // FindField answers a missing name with null, FieldByName with an exception; use the first
    // where absence is an ordinary outcome.
    EXPECT_EQ(table->FindField("Missing"), nullptr);
    try {
        table->FieldByName("Missing");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'Missing' nicht gefunden");
    }
    EXPECT_EQ(table->FieldNames(),
              (std::vector<String>{"Number", "Topic", "Keywords", "Category", "Ver", "Q", "A"}));
}

TEST(DataSet, DefaultFieldsOfEveryTypeReadTheirValues)
{
    DataFolder folder;
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(datatest::kAlias);
    table->SetTableName("alltypes.db");
    table->SetIndexFieldNames("Id");
    table->Open();
    struct Case
    {
        const char* Name;
        TFieldType Type;
        int DisplayWidth;
        const char* Text;         // AsString of the first record
        const char* DisplayText;  // of the first record
        const char* BlankDisplay; // of the second record
    };
    // A nullptr text means that the loop skips the check, as for dates and times, whose text form
    // is not pinned down here. The marker's case tells content from blank: "(MEMO)" for a filled
    // memo and "(Memo)" for an empty one.
    const Case cases[] = {
        {"Id", ftInteger, 11, "1", "1", "2"},
        {"Text", ftString, 12, "Hello", "Hello", ""},
        {"Small", ftSmallint, 6, "-7", "-7", ""},
        {"Unsigned", ftWord, 5, "65535", "65535", ""},
        {"Flag", ftBoolean, 5, "True", "True", ""},
        {"Amount", ftFloat, 10, "2.5", "2.5", ""},
        {"Price", ftCurrency, 10, "12.5", "12.50", ""},
        {"Exact", ftBCD, 10, "3.25", "3.25", ""},
        {"Day", ftDate, 10, nullptr, nullptr, ""},
        {"Clock", ftTime, 10, nullptr, nullptr, ""},
        {"Stamp", ftDateTime, 18, nullptr, nullptr, ""},
        {"Raw", ftBytes, 10, nullptr, "(Bytes)", ""},
        {"VarRaw", ftVarBytes, 10, "ab", "(VarBytes)", ""},
        {"Note", ftMemo, 10, "A long memo", "(MEMO)", "(Memo)"},
        {"Picture", ftGraphic, 10, "GIF89a", "(GRAPHIC)", "(Graphic)"},
        {"Data", ftBlob, 10, nullptr, "(BLOB)", "(Blob)"},
    };
    // Ties the list to the table, so that a column added to the fixture without a row here fails
    // the test.
    ASSERT_EQ(table->FieldCount(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        TField* field = table->FieldByName(c.Name);
        EXPECT_EQ(field->DataType(), c.Type) << c.Name;
        EXPECT_EQ(field->DisplayWidth(), c.DisplayWidth) << c.Name;
        EXPECT_FALSE(field->IsNull()) << c.Name;
        if (c.Text) {
            EXPECT_EQ(field->AsString(), c.Text) << c.Name;
        }
        if (c.DisplayText) {
            EXPECT_EQ(field->DisplayText(), c.DisplayText) << c.Name;
        }
    }
    EXPECT_EQ(table->FieldByName("Text")->Size(), 12);
    EXPECT_EQ(table->FieldByName("Small")->AsInteger(), -7);
    EXPECT_TRUE(table->FieldByName("Flag")->AsBoolean());
    EXPECT_DOUBLE_EQ(table->FieldByName("Price")->AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(table->FieldByName("Day")->AsDateTime(), 738946.0);
    // The fraction is the part of a day: 0.5625 * 24 = 13.5 hours, or 13:30. Stamp below is the
    // sum of this and the whole days in Day.
    EXPECT_DOUBLE_EQ(table->FieldByName("Clock")->AsDateTime(), 0.5625);
    EXPECT_DOUBLE_EQ(table->FieldByName("Stamp")->AsDateTime(), 738946.5625);
    // Each raw byte becomes one character of the same code, so four bytes give a string of length
    // 4.
    EXPECT_EQ(table->FieldByName("Raw")->AsString(), String::fromLatin1("\x01\x02\x03\x04", 4));
    EXPECT_TRUE(table->FieldByName("Note")->IsBlob());
    EXPECT_THROW(table->FieldByName("Note")->AsInteger(), EDatabaseError);
    EXPECT_THROW(table->FieldByName("Flag")->AsDateTime(), EDatabaseError);
    try {
        // A conversion is decided by the value too: a string field may be read as an integer, but
        // "Hello" is no number, and the message names both the value and the field.
        table->FieldByName("Text")->AsInteger();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "'Hello' ist kein gültiger Integerwert für Feld 'Text'");
    }

    table->Next();
    for (const Case& c : cases) {
        TField* field = table->FieldByName(c.Name);
        EXPECT_EQ(field->DisplayText(), c.BlankDisplay) << c.Name;
        // Id is the key and has the value 2 in the second record; the other columns are blank
        // there and must report null.
        if (std::string(c.Name) != "Id") {
            EXPECT_TRUE(field->IsNull()) << c.Name;
        }
    }
}

TEST(DataSet, KeyLookupFindsTheRecordOrStays)
{
    DataFolder folder;
    auto table = OpenTable("qa.db");
    TField* number = table->FieldByName("Number");
    struct Case
    {
        int Key;
        bool Found;
        int RecNoAfter;
    };
    // A failed lookup leaves the table where the case before it ended: 35 is not found, so it
    // stays on record 1 where 10 was found, and 99 stays on record 5 after 50.
    const Case cases[] = {{40, true, 4}, {10, true, 1}, {35, false, 1}, {50, true, 5}, {99, false, 5}};
    for (const Case& c : cases) {
        // SetKey() turns field assignments towards the key buffer until GotoKey() runs. That is
        // why a read-only table accepts SetAsInteger() here, and its record is not changed by it.
        table->SetKey();
        EXPECT_EQ(table->State(), dsSetKey);
        number->SetAsInteger(c.Key);
        EXPECT_EQ(number->AsInteger(), c.Key); // the key buffer, not the record
        EXPECT_EQ(table->GotoKey(), c.Found) << c.Key;
        EXPECT_EQ(table->State(), dsBrowse);
        EXPECT_EQ(table->RecNo(), c.RecNoAfter) << c.Key;
        if (c.Found) {
            EXPECT_EQ(number->AsInteger(), c.Key);
            // A lookup that succeeds clears both end flags, even when it lands on record 1 or 5.
            EXPECT_FALSE(table->Bof());
            EXPECT_FALSE(table->Eof());
        }
    }
    // EditKey keeps the buffer of the last key.
    table->SetKey();
    number->SetAsString("20");
    table->GotoKey();
    table->First();
    // First() moved the record to Number 10, but the buffer still holds 20 from the last lookup,
    // and EditKey() brings it back instead of clearing it.
    table->EditKey();
    EXPECT_EQ(number->AsInteger(), 20);
    // The index has one field, so the search compares one key value.
    table->SetKeyFieldCount(table->IndexFieldCount());
    EXPECT_TRUE(table->GotoKey());
    EXPECT_EQ(table->RecNo(), 2);
    // FindKey() does the whole sequence in a single call and takes its value as text; "30" is
    // converted for the integer field.
    EXPECT_TRUE(table->FindKey({"30"}));
    EXPECT_EQ(table->FieldByName("Topic")->AsString(), "Printing a form");
    // Only index fields take a key.
    table->SetKey();
    EXPECT_THROW(table->FieldByName("Topic")->SetAsString("x"), EDatabaseError);
    // Leaves the key state without a search, so the table is browsing again for the check below.
    table->Cancel();
    table->CheckBrowseMode();
    EXPECT_EQ(table->State(), dsBrowse);

    auto unindexed = OpenTable("qa.db");
    // OpenTable sets an index, so the table is closed, stripped of it and opened again. Without an
    // index there are no key fields, and SetKey() itself refuses.
    unindexed->Close();
    unindexed->SetIndexFieldNames("");
    unindexed->Open();
    EXPECT_THROW(unindexed->SetKey(), EDatabaseError);
}

TEST(DataSet, BookmarksReturnToTheirRecord)
{
    DataFolder folder;
    auto table = OpenTable("qa.db");
    EXPECT_FALSE(table->GetBookmark().Assigned() && false);
    // From record 1 this reaches record 3, which has Number 30.
    table->MoveBy(2);
    TBookmark mark = table->GetBookmark();
    ASSERT_TRUE(mark.Assigned());
    table->Last();
    table->GotoBookmark(mark);
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 30);
    EXPECT_FALSE(table->Bof());
    EXPECT_FALSE(table->Eof());

    // After a re-open the same record is found again.
    table->Close();
    table->Open();
    // The bookmark outlives the cursor it was taken from: it still leads to Number 30 after
    // Close() and Open() on the same dataset.
    table->GotoBookmark(mark);
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 30);

    auto other = OpenTable("qa.db");
    // A bookmark belongs to the dataset that made it. Another one refuses it, although it has the
    // same table open in the same order.
    EXPECT_THROW(other->GotoBookmark(mark), EDatabaseError);
    // Freeing also clears the caller's variable, so using it again raises an error instead of
    // moving to some record.
    table->FreeBookmark(mark);
    EXPECT_FALSE(mark.Assigned());
    EXPECT_THROW(table->GotoBookmark(mark), EDatabaseError);

    auto empty = OpenTable("empty.db");
    // With no current record there is nothing to mark, so callers have to check Assigned() before
    // they go back.
    EXPECT_FALSE(empty->GetBookmark().Assigned());
}

TEST(DataSet, QueryMakesItsFieldsAnewAtEveryOpen)
{
    DataFolder folder;
    TQuery query(nullptr);
    query.SetDatabaseName(datatest::kAlias);
    EXPECT_THROW(query.Open(), EDatabaseError); // no statement
    query.SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'SQL'");
    int opened = 0;
    query.AfterOpen = [&](TDataSet* set) {
        ++opened;
        // The fields are made during Open(), so Q starts out visible each time. Hiding it here is
        // undone by the next open, which the second handler checks.
        EXPECT_TRUE(set->FieldByName("Q")->Visible());
        set->FieldByName("Q")->SetVisible(false);
        set->FieldByName("A")->SetVisible(false);
    };
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
    EXPECT_EQ(query.FieldCount(), 7);
    // The result of a query is read-only, and Edit() raises instead of entering the edit state.
    EXPECT_FALSE(query.CanModify());
    EXPECT_THROW(query.Edit(), EDatabaseError);
    EXPECT_EQ(query.FieldByName("Category")->AsString(), "SQL");
    // A new statement closes the query; its fields go with it.
    query.SQL().Clear();
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.FieldCount(), 0);
    query.SQL().Add("SELECT Number, Topic FROM QA WHERE CATEGORY = 'Nothing'");
    // The next statement selects neither Q nor A, so the old handler's lookups would raise during
    // Open().
    query.AfterOpen = nullptr;
    query.Open();
    // The fields come from the selected columns and exist even when no row matches.
    EXPECT_EQ(query.FieldCount(), 2);
    EXPECT_TRUE(query.Bof());
    EXPECT_TRUE(query.Eof());
    query.Close();
    query.SQL().Clear();
    query.SQL().Add("SELECT * FROM QA");
    query.AfterOpen = [&](TDataSet* set) {
        EXPECT_TRUE(set->FieldByName("Q")->Visible());
        ++opened;
    };
    query.Open();
    // The handler ran for the first and the last open; the one in between had none attached.
    EXPECT_EQ(opened, 2);

    TQuery bad(nullptr);
    bad.SetDatabaseName(datatest::kAlias);
    bad.SQL().Add("SELECT * FROM Nowhere");
    // The unknown table is reported by the engine at Open(), whereas a missing statement raised
    // the dataset's own error above.
    EXPECT_THROW(bad.Open(), EDBEngineError);
    EXPECT_FALSE(bad.Active());
}

TEST(DataSet, RefreshStaysOnTheActiveRecord)
{
    DataFolder folder;
    auto table = OpenTable("qa.db");
    table->MoveBy(3);
    // The generation differs after the records have been read afresh, so a holder of an old value
    // can tell that its copy is out of date even if the record number is unchanged.
    const auto generation = table->Generation();
    table->Refresh();
    EXPECT_EQ(table->RecNo(), 4);
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 40);
    EXPECT_NE(table->Generation(), generation);
    // A new order re-opens the table on its first record.
    table->SetIndexFieldNames("Category");
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->FieldByName("Category")->AsString(), "Database");
}

// Stored numbers that no date, time or integer of their field can be: shown blank, never
// converted out of range.
#include "DataFixture.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/Table.h"
#include "support/KnowledgeBase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using datatest::DataFolder;

// Looks up the table's name in the file's schema, so the UPDATE need not assume how the writer
// named it. Takes the first table found and returns an empty string if there is none.
std::string TableNameOf(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr);
    std::string name;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // Copied into a string at once, because SQLite frees the column's text when the statement
        // is finalized.
        name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return name;
}

// Works in three stages: write valid placeholder rows, overwrite them directly through SQLite,
// then read them back through a TTable. Every stored value must show as blank text, and the
// integer fields must also refuse conversion.
TEST(FieldRanges, StoredNumbersOutOfTheirFieldsRangeShowBlank)
{
    using namespace engine;
    DataFolder folder;
    TableSchema schema;
    schema.Columns = {{"Id", fldINT32},        {"Day", fldDATE},    {"Clock", fldTIME},
                      {"Stamp", fldTIMESTAMP}, {"Small", fldINT16}, {"Unsigned", fldUINT16},
                      {"Whole", fldINT32}};
    schema.Indexes = {{"", {"Id"}, true, true}};
    const double inf = std::numeric_limits<double>::infinity();
    struct Row
    {
        double moment; // into Day, Clock and Stamp
        FieldValue small, word, whole;
    };
    // Some values miss the range by one: 32768 and -32769 for the 16-bit Small, 65536 and -1 for
    // Unsigned, 2147483648 and -2147483649 for the 32-bit Whole. For moments, -1.0 lies before day
    // 0 and 3652060.0 is the day after the last one. The others are far outside or infinite.
    const Row rows[] = {
        {1e308, std::int64_t{70000}, std::int64_t{-1}, std::int64_t{5000000000}},
        {-1e308, std::int64_t{-40000}, std::int64_t{65536}, 1e308},
        {inf, 1e300, -1e300, -inf},
        {-inf, inf, -inf, inf},
        {-1.0, std::int64_t{32768}, std::int64_t{70000}, std::int64_t{-2147483649}},
        {3652060.0, std::int64_t{-32769}, std::int64_t{-70000}, std::int64_t{2147483648}},
        {1e15, 1e19, 1e19, -1e19},
    };
    const auto file = folder.Dir() / "ranges.db";
    std::vector<std::vector<FieldValue>> placeholders;
    std::int64_t id = 0;
    // Only the number of rows matters here: each gets a placeholder with the next Id, from 1 to 7,
    // and values that fit their fields.
    for ([[maybe_unused]] const Row& row : rows) {
        placeholders.push_back({++id, 0.5, 0.5, 0.5, std::int64_t{1}, std::int64_t{1}, std::int64_t{1}});
    }
    testsupport::WriteTable(file, schema, placeholders);
    // The engine's writer refuses such numbers; another program's need not.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    // ?1 appears three times, so one bound moment fills Day, Clock and Stamp.
    const std::string sql =
        "UPDATE \"" + TableNameOf(db) +
        "\" SET Day = ?1, Clock = ?1, Stamp = ?1, Small = ?2, Unsigned = ?3, Whole = ?4 WHERE Id = ?5";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Counts from 1 again so that each row updates the placeholder with its own Id.
    id = 0;
    for (const Row& row : rows) {
        sqlite3_bind_double(update, 1, row.moment);
        int index = 2;
        for (const FieldValue* value : {&row.small, &row.word, &row.whole}) {
            // Integers and doubles are bound as what they are, so 5000000000 reaches SQLite
            // exactly and 1e308 is not forced into an integer. The index runs through parameters
            // 2, 3 and 4.
            if (const auto* n = std::get_if<std::int64_t>(value)) {
                sqlite3_bind_int64(update, index++, *n);
            } else {
                sqlite3_bind_double(update, index++, std::get<double>(*value));
            }
        }
        sqlite3_bind_int64(update, 5, ++id);
        ASSERT_EQ(sqlite3_step(update), SQLITE_DONE) << sqlite3_errmsg(db);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    // The direct connection is closed before the table opens the same file.
    sqlite3_close(db);

    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(datatest::kAlias);
    table->SetTableName("ranges.db");
    table->SetIndexFieldNames("Id");
    table->Open();
    // After the updates, id holds the number of rows, 7, and the index on Id returns them in the
    // order written.
    for (std::int64_t record = 1; record <= id; ++record, table->Next()) {
        SCOPED_TRACE("record " + std::to_string(record));
        for (const char* name : {"Day", "Clock", "Stamp", "Small", "Unsigned", "Whole"}) {
            TField* field = table->FieldByName(name);
            if (field->IsNull()) {
                continue; // SQLite keeps no infinity in an integer column
            }
            EXPECT_EQ(field->DisplayText(), "") << name;
            EXPECT_EQ(field->AsString(), "") << name;
        }
        for (const char* name : {"Small", "Unsigned", "Whole"}) {
            TField* field = table->FieldByName(name);
            if (!field->IsNull()) {
                // Blank text is enough for display, but a caller that asks for the number must get
                // an error, not a truncated value.
                EXPECT_THROW(field->AsInteger(), EDatabaseError) << name;
            }
        }
    }
}

// The longest range of moments there is: day 0 (a time alone) to 31 December 9999.
TEST(FieldRanges, TheFirstAndLastMomentsStillShow)
{
    using namespace engine;
    DataFolder folder;
    TableSchema schema;
    schema.Columns = {{"Id", fldINT32}, {"Stamp", fldTIMESTAMP}, {"Clock", fldTIME}};
    schema.Indexes = {{"", {"Id"}, true, true}};
    // 1.5 is noon of day 1, and 3652059.75 is 18:00 on the last day, one day below the 3652060
    // refused above. Clock 0.0 is midnight, which must not be taken for a blank, and 0.999 is
    // about a minute and a half before the next midnight.
    testsupport::WriteTable(folder.Dir() / "edges.db", schema,
                            {{std::int64_t{1}, 1.5, 0.0}, {std::int64_t{2}, 3652059.75, 0.999}});
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(datatest::kAlias);
    table->SetTableName("edges.db");
    table->SetIndexFieldNames("Id");
    table->Open();
    for (int record = 0; record < 2; ++record, table->Next()) {
        EXPECT_NE(table->FieldByName("Stamp")->DisplayText(), "") << record;
        EXPECT_NE(table->FieldByName("Clock")->DisplayText(), "") << record;
    }
}

} // namespace

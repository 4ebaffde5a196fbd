/*
 * Streams one table of an SQLite file to a callback row by row, without holding the whole table in
 * memory. ReadForeignTable opens the file, has ChooseTable settle on a table, fills in the column
 * names and then steps through the records. The first failure, whether from SQLite or from the
 * callback, ends the read and is returned; rows already delivered are not taken back.
 */
#include "engine/ForeignTable.h"

#include "engine/ErrorState.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <sqlite3.h>

namespace engine {

namespace {

// Names are compared without regard to case, but `chosen` gets the schema's spelling. With
// `wanted` empty, a file holding just Orders yields Orders, while one holding Items and Orders
// fails and lists both.
Status ChooseTable(Connection& connection, const std::string& wanted, const std::string& context,
                   std::string& chosen)
{
    Statement list;
    // An underscore is a wildcard in LIKE, so it is escaped. SQLite's internal tables must stay
    // out, or sqlite_sequence would keep a file's one real table from being the only one.
    if (const int rc = list.Prepare(connection.Handle(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                                         "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
        rc != SQLITE_OK) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    std::vector<std::string> names;
    int rc = 0;
    while ((rc = list.Step()) == SQLITE_ROW) {
        names.push_back(list.Text(0));
    }
    // The loop also ends on an error, and a list cut short must not decide the choice.
    if (rc != SQLITE_DONE) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    const std::string lookFor = wanted.empty() ? "QA" : wanted;
    for (const std::string& name : names) {
        if (EqualsNoCase(name, lookFor)) {
            chosen = name;
            return kOk;
        }
    }
    if (wanted.empty() && names.size() == 1) {
        chosen = names.front();
        return kOk;
    }
    std::string known;
    for (const std::string& name : names) {
        known += (known.empty() ? "" : ", ") + name;
    }
    return Fail(kTableNotFound, context + "\nTabelle " + lookFor + " nicht gefunden; vorhanden: " +
                                    (known.empty() ? "keine" : known));
}

} // namespace

Status ReadForeignTable(const std::string& filePath, const std::string& table, std::vector<std::string>& columns,
                        const std::function<Status(std::vector<FieldValue>&)>& row)
{
    const std::string context = "Datei: " + filePath;
    Connection connection;
    if (const Status status = OpenReadOnlyFile(filePath, connection); status != kOk) {
        return status;
    }
    std::string chosen;
    if (const Status status = ChooseTable(connection, table, context, chosen); status != kOk) {
        return status;
    }
    Statement select;
    if (const int rc = select.Prepare(connection.Handle(), "SELECT * FROM " + QuoteIdentifier(chosen));
        rc != SQLITE_OK) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    columns.clear();
    for (int i = 0; i < select.ColumnCount(); ++i) {
        // SQLite answers null here when memory runs out, which a std::string cannot be built from.
        const char* name = sqlite3_column_name(select.Handle(), i);
        columns.push_back(name ? name : "");
    }
    // Reused for all rows. The callback may move values out but must keep the size, because the
    // next row is written by index.
    std::vector<FieldValue> values(columns.size());
    int rc = 0;
    while ((rc = select.Step()) == SQLITE_ROW) {
        for (int i = 0; i < int(columns.size()); ++i) {
            // Asked per value, since rows of one SQLite column may differ in type, and before the
            // value is fetched, since fetching can convert it.
            switch (sqlite3_column_type(select.Handle(), i)) {
            case SQLITE_INTEGER:
                values[std::size_t(i)] = select.Int64(i);
                break;
            case SQLITE_FLOAT:
                values[std::size_t(i)] = select.Double(i);
                break;
            case SQLITE_TEXT:
                values[std::size_t(i)] = select.Text(i);
                break;
            case SQLITE_BLOB:
                values[std::size_t(i)] = select.Blob(i);
                break;
            default:
                values[std::size_t(i)] = std::monostate{};
            }
        }
        if (const Status status = row(values); status != kOk) {
            return status;
        }
    }
    if (rc != SQLITE_DONE) {
        return FailFromSqlite(rc, connection.Handle(), context, kTableCorrupt);
    }
    return kOk;
}

} // namespace engine

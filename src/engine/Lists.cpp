/*
 * Lists the tables of a directory, or the indexes or fields of one table, as cursors over rows
 * computed in full at opening, so later changes do not show in an open list. Each public function
 * hands OpenList a lambda; OpenList resolves the database handle, lets the lambda fill a
 * ListCursor and registers it only on success. The table list looks at directory entries alone,
 * while the other two read the table's description through ReadTable.
 */
#include "engine/Lists.h"

#include "engine/DayNumbers.h"
#include "engine/EngineState.h"
#include "engine/ListCursor.h"
#include "engine/TableFile.h"

#include <cctype>
#include <ctime>
#include <filesystem>

#include <sys/stat.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

ColumnType Text(std::uint16_t size)
{
    return {fldZSTRING, fldstNONE, size, 0};
}

const ColumnType kSmallInt{fldINT16, fldstNONE, 0, 0};

// '*' any run, '?' one character; letters compare without case.
bool Matches(const char* pattern, const char* name)
{
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        // Tries the rest of the pattern at each tail of the name, the empty one included, so '*'
        // may also stand for nothing. "*.db" against "qa.db" fails at "qa.db" and "a.db", then
        // matches at ".db".
        for (const char* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest)) {
                return true;
            }
            if (*rest == '\0') {
                return false;
            }
        }
    }
    if (*name == '\0') {
        return false;
    }
    // The casts matter for bytes above 127: where char is signed they would be negative, which
    // tolower does not allow.
    const bool same = *pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                             std::tolower(static_cast<unsigned char>(*name));
    return same && Matches(pattern + 1, name + 1);
}

template <typename Build> Status OpenList(DatabaseHandle database, CursorHandle& cursor, Build&& build)
{
    return Guarded([&](EngineState& state) -> Status {
        // Cleared before the lookup, so a bad database handle or a failing build leaves 0 and not
        // an old handle.
        cursor = 0;
        DatabaseEntry* entry = nullptr;
        if (const Status status = state.Database(database, entry); status != kOk) {
            return status;
        }
        auto list = std::make_unique<ListCursor>();
        if (const Status status = build(*entry, *list); status != kOk) {
            return status;
        }
        // Ownership passes to the state only here; on the early returns above the list is freed
        // with its pointer.
        cursor = state.AddCursor(database, std::move(list));
        return kOk;
    });
}

Status ReadTable(const DatabaseEntry& entry, const char* tableName, TableFile& table)
{
    if (!tableName) {
        return Fail(kInvalidParameter, "Kein Tabellenname.");
    }
    // The connection ends with this call, so callers work only from what `table` itself holds, its
    // Indexes and Columns.
    Connection connection;
    return OpenTableFile(entry.Directory, tableName, connection, table);
}

} // namespace

Status OpenTableList(DatabaseHandle database, std::uint16_t extended, std::uint16_t system,
                     const char* pattern, CursorHandle& cursor)
{
    return OpenList(database, cursor, [&](const DatabaseEntry& entry, ListCursor& list) -> Status {
        // Tested inside the lambda, so an unknown database handle is reported before an
        // unsupported option.
        if (extended != 0 || system != 0) {
            return Fail(kInvalidParameter, "Erweiterte und Systemtabellenlisten werden nicht unterstützt.");
        }
        std::string wanted = pattern && *pattern ? pattern : "*";
        // Names are matched with their extension, so a pattern without one gets it added: "kb?"
        // would otherwise miss every table. One ending in '*' already covers the extension and
        // stays as it is. `wanted` is never empty here, which back() needs.
        if (!fs::path(wanted).has_extension() && wanted.back() != '*') {
            wanted += kTableExtension;
        }
        std::vector<ListCursor::Row> rows;
        std::error_code error;
        // The error_code forms report a missing or unreadable directory without throwing. An error
        // also ends the loop, and the check after it then fails the whole call, so no partial list
        // is returned.
        for (fs::directory_iterator it(entry.Directory, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            const std::string extension = it->path().extension().string();
            // The extension is tested apart from the pattern because "*" or "*.txt" would let
            // other files through.
            if (!EqualsNoCase(extension, kTableExtension) || !Matches(wanted.c_str(), name.c_str())) {
                continue;
            }
            struct stat info
            {
            };
            // stat follows symbolic links, so a link to a regular file is listed. A directory with
            // a table's extension, or a file deleted since it was enumerated, is skipped without
            // failing the list.
            if (::stat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
            std::tm local{};
            localtime_r(&info.st_mtime, &local);
            // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
            const double date = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            // Local time of day as a fraction of 86400 seconds: 18:00:00 is 64800 seconds, so
            // 0.75.
            const double time = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
            // Values are stored by position, so their order must follow the columns given to Build
            // below.
            rows.push_back({name, extension, std::string(kTableTypeName), std::int64_t(0), date, time,
                            std::int64_t(info.st_size)});
        }
        if (error) {
            return Fail(kDirectoryNotFound, "Verzeichnis: " + entry.Directory + "\n" + error.message());
        }
        return list.Build({{"NAME", Text(260)},
                           {"EXTENSION", Text(8)},
                           {"TYPE", Text(31)},
                           {"RESERVED", kSmallInt},
                           {"DATE", {fldDATE, fldstNONE, 0, 0}},
                           {"TIME", {fldTIME, fldstNONE, 0, 0}},
                           {"SIZE", {fldUINT32, fldstNONE, 0, 0}}},
                          std::move(rows));
    });
}

// The unnamed argument has no effect on the list.
Status OpenIndexList(DatabaseHandle database, const char* tableName, const char*, CursorHandle& cursor)
{
    return OpenList(database, cursor, [&](const DatabaseEntry& entry, ListCursor& list) -> Status {
        TableFile table;
        if (const Status status = ReadTable(entry, tableName, table); status != kOk) {
            return status;
        }
        std::vector<ListCursor::Row> rows;
        for (const IndexInfo& index : table.Indexes) {
            std::string fields;
            for (const std::string& field : index.Fields) {
                // The separator goes before each field but the first: an index on Category and
                // Number gives "Category;Number" with a KEYFIELDCOUNT of 2.
                fields += (fields.empty() ? "" : ";") + field;
            }
            // A primary index is reported as unique even when its own Unique flag is not set.
            rows.push_back({index.Name, fields, std::int64_t(index.Fields.size()),
                            std::int64_t(index.Descending), std::int64_t(index.Primary),
                            std::int64_t(index.Unique || index.Primary)});
        }
        return list.Build({{"NAME", Text(260)},
                           {"FIELDS", Text(255)},
                           {"KEYFIELDCOUNT", kSmallInt},
                           {"DESCENDING", kSmallInt},
                           {"PRIMARY", kSmallInt},
                           {"UNIQUE", kSmallInt}},
                          std::move(rows));
    });
}

Status OpenFieldList(DatabaseHandle database, const char* tableName, const char*, std::uint16_t physicalTypes,
                     CursorHandle& cursor)
{
    return OpenList(database, cursor, [&](const DatabaseEntry& entry, ListCursor& list) -> Status {
        // Refused before the table is opened, so this error comes first even if the table name is
        // bad too.
        if (physicalTypes != 0) {
            return Fail(kInvalidParameter, "Nur logische Feldtypen werden geliefert.");
        }
        TableFile table;
        if (const Status status = ReadTable(entry, tableName, table); status != kOk) {
            return status;
        }
        std::vector<ListCursor::Row> rows;
        std::int64_t number = 0;
        for (const auto& column : table.Columns) {
            // Numbers start at 1 and follow the order of table.Columns. The type's Size goes out
            // as UNITS1 and its Scale as UNITS2.
            rows.push_back({++number, column.Name, std::int64_t(column.Type.Type),
                            std::int64_t(column.Type.SubType), std::int64_t(column.Type.Size),
                            std::int64_t(column.Type.Scale)});
        }
        return list.Build({{"NUMBER", kSmallInt},
                           {"NAME", Text(128)},
                           {"TYPE", kSmallInt},
                           {"SUBTYPE", kSmallInt},
                           {"UNITS1", kSmallInt},
                           {"UNITS2", kSmallInt}},
                          std::move(rows));
    });
}

} // namespace engine

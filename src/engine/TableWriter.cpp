/*
 * Builds a new SQLite table file beside its target and puts it in place only once it is complete.
 * A successful Create leaves an open transaction and a prepared insert, Append checks and adds one
 * row per call, and Finish builds the secondary indexes, commits, syncs and renames. All three
 * share one Impl, which owns the temporary file and deletes it unless the rename succeeded. A
 * refused row leaves the writer usable, while a database failure in Append or Finish ends it until
 * the next Create.
 */
#include "engine/TableWriter.h"

#include "engine/ColumnType.h"
#include "engine/ErrorState.h"
#include "engine/RecordLayout.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"
#include "engine/ValueCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

struct TableWriter::Impl
{
    std::string Target;
    // Empty means there is no file to delete: before mkstemp succeeds and again after the rename.
    std::string Temporary;
    TableSchema Schema;
    // Parallel to Schema.Columns; filled by CheckSchema and used by Append to check and bind
    // values by position.
    std::vector<ColumnType> Types;
    // Declared before Insert, so that the statement is destroyed before its connection.
    Connection Database;
    Statement Insert;
    // Counts accepted rows only. After 5 accepted rows a refused one is reported as row 6, and so
    // is the next one tried.
    std::uint64_t Rows{0};
    bool Failed{false};

    // Also runs when Create returns early, since the Impl is still local there. The statement and
    // then the connection are let go before the file is unlinked.
    ~Impl()
    {
        Insert.Finalize();
        if (!Temporary.empty()) {
            Database.Adopt(nullptr);
            ::unlink(Temporary.c_str());
            ::unlink((Temporary + "-journal").c_str());
        }
    }

    // Without a name in the schema, a target of kunde.db gives KUNDE, the name under which
    // OpenTableFile looks for the table.
    std::string TableName() const
    {
        return Schema.TableName.empty() ? TableNameForFile(fs::path(Target).filename().string())
                                        : Schema.TableName;
    }

    // For failures that end the writer: once Failed is set, Append and Finish answer
    // kInvalidHandle. Refused rows must not go through here.
    Status Sqlite(int rc, const std::string& what)
    {
        Failed = true;
        return FailFromSqlite(rc, Database.Handle(), what + "\nDatei: " + Target, kFileAccess);
    }
};

namespace {

// Checks everything about the schema before a file is made. On success, types holds one entry per
// column in schema order.
Status CheckSchema(const TableSchema& schema, std::vector<ColumnType>& types)
{
    if (schema.Columns.empty()) {
        return Fail(kInvalidParameter, "Die Tabelle braucht mindestens ein Feld.");
    }
    types.clear();
    for (const ColumnSchema& column : schema.Columns) {
        if (column.Name.empty() || column.Name.size() > 31) {
            return Fail(kInvalidParameter, "Ungültiger Feldname: " + column.Name);
        }
        // The count includes the column itself, so 1 is the normal result. Case is ignored, as in
        // SQLite's column names: Name and NAME collide.
        const auto duplicates =
            std::count_if(schema.Columns.begin(), schema.Columns.end(),
                          [&](const ColumnSchema& other) { return EqualsNoCase(other.Name, column.Name); });
        if (duplicates > 1) {
            return Fail(kInvalidParameter, "Doppelter Feldname: " + column.Name);
        }
        const ColumnType type{column.Type, column.SubType, column.Size, column.Scale};
        if (DeclaredTypeName(type).empty()) {
            return Fail(kNotSupported, "Feldtyp nicht speicherbar: " + column.Name);
        }
        types.push_back(type);
    }
    int primaries = 0;
    for (const IndexSchema& index : schema.Indexes) {
        primaries += index.Primary ? 1 : 0;
        // A primary index needs no name because it becomes a PRIMARY KEY clause, not a CREATE
        // INDEX statement.
        if (index.Fields.empty() || (!index.Primary && index.Name.empty())) {
            return Fail(kInvalidParameter, "Index ohne Namen oder Felder.");
        }
        for (const std::string& field : index.Fields) {
            const bool known =
                std::any_of(schema.Columns.begin(), schema.Columns.end(),
                            [&](const ColumnSchema& column) { return EqualsNoCase(column.Name, field); });
            if (!known) {
                return Fail(kFieldNotFound, "Indexfeld: " + field);
            }
        }
    }
    if (primaries > 1) {
        return Fail(kInvalidParameter, "Mehr als ein Primärindex.");
    }
    return kOk;
}

std::string FieldList(const std::vector<std::string>& fields)
{
    std::string list;
    for (const std::string& field : fields) {
        list += (list.empty() ? "" : ", ") + QuoteIdentifier(field);
    }
    return list;
}

void SyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TableWriter::TableWriter() = default;
TableWriter::~TableWriter() = default;

Status TableWriter::Create(const std::string& filePath, const TableSchema& schema)
{
    // An unfinished earlier table is discarded here, even if the new schema is then refused.
    m_impl.reset();
    auto impl = std::make_unique<Impl>();
    if (const Status status = CheckSchema(schema, impl->Types); status != kOk) {
        return status;
    }
    // An absolute path keeps the final rename independent of later changes of the working
    // directory, and gives a bare file name a parent directory to check.
    impl->Target = fs::absolute(filePath).string();
    impl->Schema = schema;
    std::error_code error;
    if (!fs::is_directory(fs::path(impl->Target).parent_path(), error)) {
        return Fail(kDirectoryNotFound, "Verzeichnis: " + fs::path(impl->Target).parent_path().string());
    }
    // The same directory as the target keeps the rename within one file system. mkstemp replaces
    // the six X in place.
    std::string temporary = impl->Target + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return Fail(kFileAccess, "Datei: " + temporary + "\n" + std::strerror(errno));
    }
    // mkstemp makes the file private; a table is meant to be read by everyone.
    ::fchmod(fd, 0644);
    ::close(fd);
    impl->Temporary = temporary;
    if (const Status status = impl->Database.OpenForWriting(temporary); status != kOk) {
        return status;
    }
    // Nothing but this writer sees the temporary file, and a crash leaves only that file
    // behind, so the journal and syncing are not needed until the rename.
    if (const Status status = impl->Database.Execute(
            "PRAGMA page_size = 8192; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
            "PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -65536",
            "Datei: " + impl->Target);
        status != kOk) {
        return status;
    }
    const std::string tableName = impl->TableName();
    std::string create = "CREATE TABLE " + QuoteIdentifier(tableName) + " (";
    // CheckSchema allowed at most one primary index, so the loop cannot overwrite an earlier
    // match.
    const IndexSchema* primary = nullptr;
    for (const IndexSchema& index : schema.Indexes) {
        if (index.Primary) {
            primary = &index;
        }
    }
    for (std::size_t i = 0; i < schema.Columns.size(); ++i) {
        const ColumnSchema& column = schema.Columns[i];
        create += (i ? ", " : "") + QuoteIdentifier(column.Name) + " " + DeclaredTypeName(impl->Types[i]);
        // SQLite accepts NULL in most primary key columns unless told otherwise. With columns A
        // and B and key A, only A gets NOT NULL.
        if (primary &&
            std::any_of(primary->Fields.begin(), primary->Fields.end(),
                        [&](const std::string& field) { return EqualsNoCase(field, column.Name); })) {
            create += " NOT NULL";
        }
    }
    if (primary) {
        create += ", PRIMARY KEY (" + FieldList(primary->Fields) + ")";
    }
    create += ")";
    if (const Status status = impl->Database.Execute(create.c_str(), "Datei: " + impl->Target);
        status != kOk) {
        return status;
    }
    // One transaction spans all rows and the index builds; Finish commits it.
    if (const Status status = impl->Database.Execute("BEGIN", "Datei: " + impl->Target); status != kOk) {
        return status;
    }
    std::string insert = "INSERT INTO " + QuoteIdentifier(tableName) + " VALUES (";
    for (std::size_t i = 0; i < schema.Columns.size(); ++i) {
        insert += i ? ", ?" : "?";
    }
    insert += ")";
    if (const int rc = impl->Insert.Prepare(impl->Database.Handle(), insert); rc != SQLITE_OK) {
        return impl->Sqlite(rc, "Einfügen vorbereiten");
    }
    // Handed over only when every step succeeded, so after a failed Create the writer counts as
    // not open.
    m_impl = std::move(impl);
    return kOk;
}

Status TableWriter::Append(const std::vector<FieldValue>& values)
{
    if (!m_impl || m_impl->Failed) {
        return Fail(kInvalidHandle, "Die Tabelle ist nicht zum Schreiben geöffnet.");
    }
    Impl& impl = *m_impl;
    if (values.size() != impl.Types.size()) {
        return Fail(kInvalidParameter, "Anzahl der Werte passt nicht zur Tabelle.");
    }
    impl.Insert.Reset();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ColumnType& type = impl.Types[i];
        const FieldValue& value = values[i];
        const std::string& name = impl.Schema.Columns[i].Name;
        // SQLite numbers parameters from 1.
        const int index = int(i + 1);
        // Null skips the type check. In a key column the NOT NULL constraint refuses it when the
        // statement runs.
        if (std::holds_alternative<std::monostate>(value)) {
            impl.Insert.BindNull(index);
            continue;
        }
        // A mismatch returns before the insert runs. Parameters already bound do no harm, as the
        // next call binds each one again.
        const std::string mismatch = ValueMismatch(type, value);
        if (!mismatch.empty()) {
            return Fail(kInvalidParameter, "Wert passt nicht in das Feld " + name + " (Datensatz " +
                                               std::to_string(impl.Rows + 1) + ").\n" + mismatch);
        }
        BindValue(impl.Insert, index, value, type);
    }
    const int rc = impl.Insert.Step();
    impl.Insert.Reset();
    // The low byte holds the primary result code: SQLITE_CONSTRAINT_PRIMARYKEY is 1555, and 1555 &
    // 0xff is 19, SQLITE_CONSTRAINT.
    if (rc != SQLITE_DONE) {
        // A refused row (a duplicate key) leaves the table as it was; the writer goes on.
        if ((rc & 0xff) == SQLITE_CONSTRAINT) {
            return FailFromSqlite(rc, impl.Database.Handle(), "Datensatz " + std::to_string(impl.Rows + 1),
                                  kInvalidParameter);
        }
        return impl.Sqlite(rc, "Datensatz " + std::to_string(impl.Rows + 1));
    }
    ++impl.Rows;
    return kOk;
}

Status TableWriter::Finish()
{
    if (!m_impl || m_impl->Failed) {
        return Fail(kInvalidHandle, "Die Tabelle ist nicht zum Schreiben geöffnet.");
    }
    Impl& impl = *m_impl;
    impl.Insert.Finalize();
    const std::string tableName = impl.TableName();
    // Building these after the rows saves updating them on each insert. Duplicates in a unique
    // secondary index therefore show up here, not in Append.
    for (const IndexSchema& index : impl.Schema.Indexes) {
        if (index.Primary) {
            continue;
        }
        const std::string create = std::string(index.Unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                                   QuoteIdentifier(index.Name) + " ON " + QuoteIdentifier(tableName) + " (" +
                                   FieldList(index.Fields) + ")";
        if (const int rc = sqlite3_exec(impl.Database.Handle(), create.c_str(), nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            return impl.Sqlite(rc, "Index " + index.Name);
        }
    }
    // The journal mode follows the COMMIT because SQLite does not change it inside a transaction.
    if (const int rc = sqlite3_exec(impl.Database.Handle(), "COMMIT; PRAGMA journal_mode = DELETE", nullptr,
                                    nullptr, nullptr);
        rc != SQLITE_OK) {
        return impl.Sqlite(rc, "Abschluss");
    }
    // The connection must be closed before the file is synced and renamed.
    impl.Database.Adopt(nullptr);
    // With synchronous off, SQLite has not forced the data to disk. Doing so before the rename
    // keeps a crash from leaving the target name on incomplete contents.
    SyncPath(impl.Temporary, O_RDONLY);
    // Replaces an existing target in one step, so other programs find either the old file or the
    // finished one.
    if (::rename(impl.Temporary.c_str(), impl.Target.c_str()) != 0) {
        impl.Failed = true;
        return Fail(kFileAccess, "Datei: " + impl.Target + "\n" + std::strerror(errno));
    }
    // The file now belongs to the target name, and the destructor must not look for the temporary
    // one.
    impl.Temporary.clear();
    // Syncing the directory makes the rename itself last through a crash.
    SyncPath(fs::path(impl.Target).parent_path().string(), O_RDONLY | O_DIRECTORY);
    m_impl.reset();
    return kOk;
}

} // namespace engine

/*
 * Wraps SQLite handles so that connections and statements are released by their destructors, and
 * turns SQLite's result codes into the engine's Status. A Connection also counts read holds: the
 * first HoldRead opens a transaction and compares the watched schemas' data versions with those
 * seen before, and the last ReleaseRead ends it. The statements for this are compiled once and
 * kept, and they belong to one handle, so they are finalized before that handle is closed or
 * replaced.
 */
#include "engine/Sqlite.h"

#include "engine/ErrorState.h"

#include <sqlite3.h>

namespace engine {

Status FailFromSqlite(int resultCode, sqlite3* db, const std::string& context, Status fallback)
{
    Status status = fallback;
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR.
    switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
        status = kTableCorrupt;
        break;
    case SQLITE_NOTADB:
        status = kNotATable;
        break;
    case SQLITE_NOMEM:
        status = kOutOfMemory;
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        status = kFileAccess;
        break;
    case SQLITE_READONLY:
        // A hot journal or log that a read-only connection may not roll back is no refusal
        // to change the file: the file cannot be read as it is.
        if (resultCode == SQLITE_READONLY_ROLLBACK || resultCode == SQLITE_READONLY_RECOVERY ||
            resultCode == SQLITE_READONLY_CANTINIT) {
            return Fail(kFileAccess, context + (context.empty() ? "" : "\n") + kNeedsRecovery);
        }
        status = kReadOnly;
        break;
    default:
        break;
    }
    std::string detail = context;
    // The connection's message describes its latest failed call, so this must run before another
    // call on the same handle. Without a handle only the general text for the code is available.
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
    if (text && *text) {
        if (!detail.empty()) {
            detail += '\n';
        }
        detail += "SQLite: ";
        detail += text;
    }
    return Fail(status, std::move(detail));
}

Connection::~Connection()
{
    FinalizeOwn();
    if (m_db) {
        // Unlike sqlite3_close, this accepts statements that are still alive; SQLite then frees
        // the connection when the last of them is finalized.
        sqlite3_close_v2(m_db);
    }
}

void Connection::FinalizeOwn()
{
    m_begin.reset();
    m_commit.reset();
    m_rollback.reset();
    m_versionReads.clear();
}

// Takes ownership of db and closes the old handle. The watched names and the hold count are kept,
// but the open-read flag and the versions described the old handle and are dropped.
void Connection::Adopt(sqlite3* db)
{
    FinalizeOwn();
    if (m_db) {
        sqlite3_close_v2(m_db);
    }
    m_db = db;
    m_readOpen = false;
    m_dataVersions.clear();
}

// A statement that fails to compile is not kept, so the next call tries again. Success for the
// statements run here is SQLITE_DONE, not SQLITE_OK.
int Connection::RunOwn(std::unique_ptr<Statement>& statement, const std::string& sql)
{
    if (!statement) {
        auto prepared = std::make_unique<Statement>();
        if (const int rc = prepared->Prepare(m_db, sql); rc != SQLITE_OK) {
            return rc;
        }
        statement = std::move(prepared);
    }
    const int rc = statement->Step();
    statement->Reset();
    return rc;
}

Status Connection::OpenMemory()
{
    // The URI flag also applies to later ATTACH statements, which may then name files as file:
    // URIs.
    const int rc = sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        // The message lives in the handle, so it is read before the close. SQLite usually hands
        // out a handle even when opening fails, and that one needs closing too.
        const Status status = FailFromSqlite(rc, m_db, "", kInternalError);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return status;
    }
    // Without this, SQLite returns only primary codes, and FailFromSqlite could not tell a needed
    // recovery from a plain read-only refusal.
    sqlite3_extended_result_codes(m_db, 1);
    // Table files attached to it wait for another program's commit as a table's own connection does.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return kOk;
}

Status Connection::OpenForWriting(const std::string& path)
{
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const Status status = FailFromSqlite(rc, m_db, "Datei: " + path, kFileAccess);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return status;
    }
    sqlite3_extended_result_codes(m_db, 1);
    return kOk;
}

Status Connection::Execute(const char* sql, const std::string& context)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    // The copied message is not needed, since FailFromSqlite reads the text from the connection.
    sqlite3_free(error);
    if (rc != SQLITE_OK) {
        return FailFromSqlite(rc, m_db, context, kInternalError);
    }
    return kOk;
}

bool Connection::HoldRead()
{
    // The count rises even when nothing is opened, so each HoldRead needs its ReleaseRead. With
    // autocommit off a transaction is already running, and it is left to whoever began it.
    if (++m_readHolds != 1 || !m_db || !sqlite3_get_autocommit(m_db)) {
        return false;
    }
    // A plain BEGIN takes no lock yet; the version reads in FileChanged are what start the read.
    m_readOpen = RunOwn(m_begin, "BEGIN") == SQLITE_DONE;
    return m_readOpen && FileChanged();
}

// Tells whether another connection has committed since the last look; SQLite does not count this
// connection's own commits. If a version cannot be read the answer is false and the old list
// stays, so the change can still show up next time.
bool Connection::FileChanged()
{
    // data_version starts the schema's read, so the lock is taken here and the value belongs
    // to the state of the file that the following reads see.
    m_versionReads.resize(m_watched.size());
    std::vector<std::int64_t> versions;
    for (std::size_t i = 0; i < m_watched.size(); ++i) {
        auto& version = m_versionReads[i];
        if (!version) {
            auto prepared = std::make_unique<Statement>();
            if (prepared->Prepare(m_db, "PRAGMA " + QuoteIdentifier(m_watched[i]) + ".data_version") !=
                SQLITE_OK) {
                return false;
            }
            version = std::move(prepared);
        }
        if (version->Step() != SQLITE_ROW) {
            version->Reset();
            return false;
        }
        versions.push_back(version->Int64(0));
        version->Reset();
    }
    // The first look after WatchSchemas or Adopt has nothing to compare with and gives false.
    // After that, {3, 5} followed by {3, 6} gives true, and {3, 6} again gives false.
    const bool changed = !m_dataVersions.empty() && versions != m_dataVersions;
    m_dataVersions = std::move(versions);
    return changed;
}

void Connection::WatchSchemas(std::vector<std::string> schemas)
{
    m_watched = std::move(schemas);
    m_dataVersions.clear();
    m_versionReads.clear();
}

void Connection::ReleaseRead()
{
    // After two holds the first release only lowers the count to 1; a release without a hold does
    // nothing.
    if (m_readHolds > 0 && --m_readHolds == 0) {
        DropRead();
    }
}

// Resets every statement still in progress on this connection, not just the class's own, so a
// caller reading rows must be done with them by then. It leaves the hold count alone and ends only
// a transaction that HoldRead opened.
void Connection::DropRead()
{
    if (!m_db) {
        return;
    }
    // A statement left on a row keeps its read, and so its lock, after the transaction ends.
    for (sqlite3_stmt* statement = sqlite3_next_stmt(m_db, nullptr); statement;
         statement = sqlite3_next_stmt(m_db, statement)) {
        if (sqlite3_stmt_busy(statement)) {
            sqlite3_reset(statement);
        }
    }
    if (!m_readOpen) {
        return;
    }
    m_readOpen = false;
    // A read-only transaction has nothing to commit; rolling back cannot fail on it.
    if (RunOwn(m_commit, "COMMIT") != SQLITE_DONE) {
        RunOwn(m_rollback, "ROLLBACK");
    }
}

Statement::~Statement()
{
    Finalize();
}

// The length is passed along, so sql needs no terminating zero. The tail points into the caller's
// text and is valid only as long as that text. Empty SQL succeeds but leaves no statement.
int Statement::Prepare(sqlite3* db, std::string_view sql, const char** tail)
{
    Finalize();
    return sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, tail);
}

void Statement::Finalize()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

bool Statement::Busy() const
{
    return m_stmt && sqlite3_stmt_busy(m_stmt);
}

// Keeps the bound values, so a repeated run needs to bind only what changes.
void Statement::Reset()
{
    sqlite3_reset(m_stmt);
}

// Parameters count from 1, whereas result columns count from 0. After a Step, new values are
// accepted only once the statement is Reset.
void Statement::BindInt64(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::BindDouble(int index, double value)
{
    sqlite3_bind_double(m_stmt, index, value);
}

void Statement::BindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view may end after the call. A
    // view whose pointer is null binds NULL, not an empty text.
    sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindBlob(int index, std::string_view bytes)
{
    sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::BindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

int Statement::Step()
{
    return sqlite3_step(m_stmt);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

// Ask this before Text or Blob on the same column, because the type is undefined once a value has
// been converted.
bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::Int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::Double(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The size is asked after the text, since sqlite3_column_text may convert the value and change
    // its length. NULL and an empty text both come back empty.
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(text, std::size_t(size)) : std::string();
}

std::string Statement::Blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return bytes ? std::string(bytes, std::size_t(size)) : std::string();
}

} // namespace engine

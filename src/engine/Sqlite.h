#pragma once

#include "engine/SqlQuoting.h"
#include "engine/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How long a read or a change waits for another program that holds the file locked (its commit
// or its read), before it gives up with kFileAccess.
inline constexpr int kBusyTimeoutMs = 1000;

// The detail of kFileAccess for a file that a program ended in the middle of a change and that
// only a program allowed to write it can put right.
inline constexpr const char* kNeedsRecovery = "Die Datei wurde mitten in einer Änderung verlassen und muss "
                                              "erst von einem Programm wiederhergestellt werden, das sie "
                                              "ändern darf.";

// Maps an SQLite result code to the engine's status for a failure while reading a table
// (corruption, not-a-database, I/O, memory) and records `context` and SQLite's text with it.
Status FailFromSqlite(int resultCode, sqlite3* db, const std::string& context, Status fallback);

class Statement;

// One SQLite connection; closed with the object. Not copyable or movable, because prepared
// statements keep a pointer to it.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // An in-memory main database that table files are attached to (URI names allowed).
    Status OpenMemory();
    // A file opened read-write, created when absent (the table writer).
    Status OpenForWriting(const std::string& path);

    // Takes ownership of a connection opened elsewhere, closing any held before.
    void Adopt(sqlite3* db);

    sqlite3* Handle() const { return m_db; }
    bool IsOpen() const { return m_db != nullptr; }

    // Runs statements that return no rows (the engine's own, never the caller's SQL).
    Status Execute(const char* sql, const std::string& context);

    // One read transaction for the reads of one engine call, or kept open across the calls of
    // a burst, so that each read does not lock the file, check it and read its header again.
    // Holds nest; the first begins the transaction and answers whether another connection
    // (another program, too) has changed a watched file since this connection's previous read,
    // so that whatever the caller keeps of the file can be read afresh. The last ReleaseRead
    // ends the read: every statement still stepping is reset and the transaction ends, so no
    // lock stays on the file between reads. DropRead ends it at once whatever the count,
    // before this connection or another one changes the file; the burst's further reads then
    // go back to one transaction each, so they still see the change.
    bool HoldRead();
    void ReleaseRead();
    void DropRead();
    // The schemas whose files HoldRead watches for changes; "main" unless set.
    void WatchSchemas(std::vector<std::string> schemas);

private:
    bool FileChanged();
    // Steps one of the connection's own statements, prepared at its first use.
    int RunOwn(std::unique_ptr<Statement>& statement, const std::string& sql);
    void FinalizeOwn();

    sqlite3* m_db{nullptr};
    int m_readHolds{0};
    bool m_readOpen{false};
    std::vector<std::string> m_watched{"main"};
    std::vector<std::int64_t> m_dataVersions; // as the previous read found them
    // Every call begins and ends a read, so their statements are prepared once.
    std::unique_ptr<Statement> m_begin;
    std::unique_ptr<Statement> m_commit;
    std::unique_ptr<Statement> m_rollback;
    std::vector<std::unique_ptr<Statement>> m_versionReads; // one per watched schema
};

// A prepared statement. Binds are 1-based, columns 0-based, as in SQLite's C API. Not
// copyable or movable: callers hold it by value or by std::unique_ptr.
class Statement
{
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares `sql`; `tail` receives the unparsed rest when not null.
    int Prepare(sqlite3* db, std::string_view sql, const char** tail = nullptr);
    void Finalize();
    bool IsPrepared() const { return m_stmt != nullptr; }
    // Stepped and not yet reset nor run to its end; such a statement keeps its read open.
    bool Busy() const;
    sqlite3_stmt* Handle() const { return m_stmt; }

    void Reset();
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    int ColumnCount() const;
    bool IsNull(int column) const;
    std::int64_t Int64(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;

private:
    sqlite3_stmt* m_stmt{nullptr};
};

} // namespace engine

#pragma once

// SQLite on its own, the side the engine's work is measured against: a read-only connection
// and a statement's rows read through, every column's bytes counted so that nothing is
// optimised away. A failure ends the benchmark with what failed.
#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace benchsupport {

inline void RequireSqlite(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %s failed\n", program_invocation_short_name, what);
        std::exit(1);
    }
}

inline sqlite3* SqliteOpenReadOnly(const std::string& file)
{
    sqlite3* db = nullptr;
    RequireSqlite(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "sqlite open");
    return db;
}

// The bytes of the first `columns` columns of every row the statement gives.
inline std::uint64_t SqliteRowBytes(sqlite3* db, const std::string& sql, int columns)
{
    sqlite3_stmt* statement = nullptr;
    RequireSqlite(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK, sql.c_str());
    std::uint64_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            bytes += std::uint64_t(sqlite3_column_bytes(statement, i));
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

} // namespace benchsupport

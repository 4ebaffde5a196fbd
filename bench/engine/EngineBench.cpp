// The engine beside SQLite's C API on a generated knowledge base of a million records:
// (a) opening the table with its record count, (b) the category statement with its count and
// first 50 rows, (c) a locate LIKE statement with its count and first row, (d) rows at 1,000
// random sequence numbers. Each figure is the median of several runs, engine and SQLite
// alternating, with the file in the page cache.
//
//   engine_bench [kb file]   (default $VELLUMAR_BENCH_KB, else /tmp/vellumar-bench/qa.db;
//                             generated with 1,000,000 records when missing)
#include "KbGenerator.h"

#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"

#include "support/Timing.h"

#include "support/SqliteDirect.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compare's default number of rounds; the LIKE pair overrides it with 3 and the OFFSET pair with
// 1.
constexpr int kRuns = 7;
const char* const kCategoryStatement = "SELECT * FROM QA WHERE CATEGORY = 'SQL'";
const char* const kLocateStatement = "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE '%grid column%'";
// The same statement as SQLite itself must name the table.
const char* const kLocateStatementForSqlite = "SELECT * FROM QA t WHERE t.\"Topic\" LIKE '%grid column%'";

// The same table addressed in two ways: SQLite opens g_file itself, while the engine opens the
// folder g_dir and names the table in it. main sets both before the first Compare.
std::string g_file;
std::string g_dir;
// Sequence numbers counted from 1, filled once in main and then only read. The engine run and both
// SQLite variants walk this same list, so they fetch the same rows in the same order; a number may
// occur twice.
std::vector<std::uint32_t> g_sequences;
std::uint64_t g_sink = 0; // keeps the reads from being optimised away

// A plain function, so its argument is evaluated in every build and engine calls can stand inside
// it. A failure ends the process at once, which keeps a failed call from being reported as a fast
// one.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "engine_bench: %s failed\n", what);
        std::exit(1);
    }
}

using benchsupport::Median;
using benchsupport::Milliseconds;

// ---- the engine ------------------------------------------------------------------------------

void ReadEngineRecord(engine::CursorHandle cursor, std::vector<std::uint8_t>& record)
{
    for (std::uint16_t field = 1; field <= 5; ++field) {
        engine::FieldValue value;
        bool blank = true;
        engine::GetField(cursor, field, record.data(), value, blank);
        // Adds value.index(), not the field's contents, while the SQLite side adds other
        // quantities. The final checksum therefore only shows that results were used; it does not
        // compare the two sides' data.
        g_sink += value.index();
    }
}

void EngineOpen()
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(g_dir.c_str(), db) == engine::kOk, "open database");
    Check(engine::OpenTable(db, "qa.db", "Number", cursor) == engine::kOk, "open table");
    std::uint32_t count = 0;
    Check(engine::GetRecordCount(cursor, count) == engine::kOk, "count");
    g_sink += count;
    engine::CloseDatabase(db);
}

// Opening and closing the database belong to the measured work, as they do in SqliteStatement. The
// count is taken before the first row is fetched.
void EngineStatement(const char* sql, int rows)
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(g_dir.c_str(), db) == engine::kOk, "open database");
    Check(engine::OpenQuery(db, sql, cursor) == engine::kOk, "open query");
    std::uint32_t count = 0;
    Check(engine::GetRecordCount(cursor, count) == engine::kOk, "count");
    g_sink += count;
    engine::CursorProperties properties;
    engine::GetCursorProperties(cursor, properties);
    // The record size is asked of the open cursor, so the buffer can only be sized after
    // OpenQuery.
    std::vector<std::uint8_t> record(properties.RecordSize);
    // The row limit is tested first, so with rows = 1 GetNextRecord is called exactly once. Any
    // result other than kOk ends the loop quietly, so a statement with fewer rows simply reads
    // fewer.
    for (int i = 0;
         i < rows && engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk;
         ++i) {
        ReadEngineRecord(cursor, record);
    }
    engine::CloseDatabase(db);
}

void EngineRandomRows()
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(g_dir.c_str(), db) == engine::kOk, "open database");
    // Opened in "Number" order, so sequence number k means the k-th row by Number, the same row
    // the SQLite variants reach with ORDER BY Number.
    Check(engine::OpenTable(db, "qa.db", "Number", cursor) == engine::kOk, "open table");
    engine::CursorProperties properties;
    engine::GetCursorProperties(cursor, properties);
    std::vector<std::uint8_t> record(properties.RecordSize);
    for (const std::uint32_t sequence : g_sequences) {
        Check(engine::SetToSequenceNumber(cursor, sequence) == engine::kOk, "move");
        Check(engine::GetRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk, "read");
        ReadEngineRecord(cursor, record);
    }
    engine::CloseDatabase(db);
}

// ---- SQLite directly ---------------------------------------------------------------------------

sqlite3* SqliteOpen()
{
    return benchsupport::SqliteOpenReadOnly(g_file);
}

void SqliteRows(sqlite3* db, const std::string& sql, int columns)
{
    g_sink += benchsupport::SqliteRowBytes(db, sql, columns);
}

void SqliteOpenCount()
{
    sqlite3* db = SqliteOpen();
    SqliteRows(db, "SELECT COUNT(*) FROM QA", 1);
    sqlite3_close(db);
}

void SqliteStatement(const std::string& sql, int rows)
{
    sqlite3* db = SqliteOpen();
    // SQLite gets the count from a second statement wrapped around the first, so sql must be
    // usable as a subquery and must not carry its own LIMIT or a closing semicolon.
    SqliteRows(db, "SELECT COUNT(*) FROM (" + sql + ")", 1);
    // Five columns, to match the five fields ReadEngineRecord fetches for each row.
    SqliteRows(db, sql + " LIMIT " + std::to_string(rows), 5);
    sqlite3_close(db);
}

// What SQL alone offers for "row k in Number order".
void SqliteRandomRowsByOffset()
{
    sqlite3* db = SqliteOpen();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT Number, Topic, Keywords, Category, Ver FROM QA ORDER BY Number LIMIT 1 OFFSET ?1", -1,
        &statement, nullptr);
    for (const std::uint32_t sequence : g_sequences) {
        // OFFSET counts from 0: sequence 1 skips nothing, sequence 500,000 skips 499,999 rows.
        // SQLite steps over the skipped rows one by one, so the cost grows with the sequence
        // number.
        sqlite3_bind_int64(statement, 1, sequence - 1);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            g_sink += std::uint64_t(sqlite3_column_int64(statement, 0));
        }
        // A statement that has been stepped must be reset before it takes a new binding; otherwise
        // the next bind fails and the old value stays.
        sqlite3_reset(statement);
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has open
    // statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The careful hand-written way: rowids in Number order once, then one lookup per row.
void SqliteRandomRowsByRowIds()
{
    sqlite3* db = SqliteOpen();
    // Rebuilt on every call, so the full scan in Number order is part of the measured time along
    // with the lookups.
    std::vector<std::int64_t> rowIds;
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM QA ORDER BY Number", -1, &scan, nullptr);
    while (sqlite3_step(scan) == SQLITE_ROW) {
        rowIds.push_back(sqlite3_column_int64(scan, 0));
    }
    sqlite3_finalize(scan);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT Number, Topic, Keywords, Category, Ver FROM QA WHERE rowid = ?1", -1, &row,
                       nullptr);
    for (const std::uint32_t sequence : g_sequences) {
        // The vector starts at 0, so sequence k is at k - 1. main draws the sequences from 1 to
        // the record count, which keeps the index in range.
        sqlite3_bind_int64(row, 1, rowIds[sequence - 1]);
        if (sqlite3_step(row) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i) {
                g_sink += std::uint64_t(sqlite3_column_bytes(row, i));
            }
        }
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
}

// Both sides run once per round, so a slow spell of the machine touches both. The ratio is engine
// over SQLite: 2 ms against 4 ms prints 0.50, and a figure below 1 means the engine was faster.
void Compare(const char* name, const std::function<void()>& engineWork,
             const std::function<void()>& sqliteWork, int runs = kRuns)
{
    std::vector<double> engineTimes;
    std::vector<double> sqliteTimes;
    for (int i = 0; i < runs; ++i) {
        engineTimes.push_back(Milliseconds(engineWork));
        sqliteTimes.push_back(Milliseconds(sqliteWork));
    }
    const double e = Median(engineTimes);
    const double s = Median(sqliteTimes);
    std::printf("%-46s engine %10.3f ms   sqlite %10.3f ms   ratio %5.2f\n", name, e, s, e / s);
}

} // namespace

int main(int argc, char** argv)
{
    const char* fromEnvironment = std::getenv("VELLUMAR_BENCH_KB");
    g_file = argc > 1 ? argv[1] : fromEnvironment ? fromEnvironment : "/tmp/vellumar-bench/qa.db";
    g_dir = fs::path(g_file).parent_path().string();
    // The engine functions open the table as "qa.db" whatever g_file says, so under another name
    // the two sides would not read the same file.
    Check(fs::path(g_file).filename() == "qa.db", "the file must be named qa.db");
    if (!fs::exists(g_file)) {
        std::printf("generating %s (1,000,000 records) ...\n", g_file.c_str());
        fs::create_directories(g_dir);
        // An empty string means success; otherwise the text becomes the message Check prints.
        const std::string problem = kbgen::GenerateKb(g_file, 1000000, 42);
        Check(problem.empty(), problem.c_str());
    }
    const std::string cfg = (fs::path(g_dir) / "bench-engine.cfg").string();
    engine::StartEngine(cfg.c_str());

    sqlite3* db = SqliteOpen();
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM QA", -1, &count, nullptr);
    sqlite3_step(count);
    // The upper bound for the random sequences. The distribution needs it to be at least 1, so the
    // table must not be empty.
    const auto records = std::uint32_t(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
    sqlite3_close(db);
    std::printf("%s: %u records, %.2f GB\n", g_file.c_str(), records, double(fs::file_size(g_file)) / 1e9);

    // A fixed seed, so repeated runs on the same table draw the same rows and their figures can be
    // compared.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> pick(1, records);
    for (int i = 0; i < 1000; ++i) {
        g_sequences.push_back(pick(random));
    }
    // Warm the page cache so that every run reads from memory.
    sqlite3* warm = SqliteOpen();
    // A bare COUNT(*) may be answered from an index alone; length(A) makes SQLite load the A text
    // of every row.
    SqliteRows(warm, "SELECT COUNT(*) FROM QA WHERE length(A) >= 0", 1);
    sqlite3_close(warm);

    Compare("(a) open table + record count", EngineOpen, SqliteOpenCount);
    Compare(
        "(b) category statement: count + first 50 rows", [] { EngineStatement(kCategoryStatement, 50); },
        [] { SqliteStatement(kCategoryStatement, 50); });
    Compare(
        "(c) locate LIKE: count + first row", [] { EngineStatement(kLocateStatement, 1); },
        [] { SqliteStatement(kLocateStatementForSqlite, 1); }, 3);
    Compare("(d) 1,000 random rows vs rowid list by hand", EngineRandomRows, SqliteRandomRowsByRowIds);
    // One run only: with 1,000,000 records, 1,000 offsets averaging half the table step over about
    // 500 million rows.
    Compare("(d) 1,000 random rows vs LIMIT 1 OFFSET k", EngineRandomRows, SqliteRandomRowsByOffset, 1);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(g_sink));
    engine::StopEngine();
    return 0;
}

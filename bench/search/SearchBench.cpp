// What the engine keeps about a knowledge base in its cache, against SQLite's own work on the
// same file, side by side in one run: (a) a locate LIKE through the search index against the
// plain statement (count and first row), (b) the first far jump after opening (the last rows
// of the Number order) against a bare ORDER BY Number DESC LIMIT n, with the kept positions
// and, once, without them; (b) the first jump to the middle before the order is known against a
// bare ORDER BY Number LIMIT 1 OFFSET p. Runs alternate between the two sides; figures are medians with the
// file in the page cache. The first run on a file builds the search index (tens of seconds).
//
//   search_bench <qa.db> [more qa.db files]
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/SearchIndex.h"

#include "support/SqliteDirect.h"
#include "support/Timing.h"

#include <sqlite3.h>

#include <malloc.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 7;
constexpr int kShownRows = 30;
const char* const kPattern = "%register%";

std::string g_file;
std::string g_dir;
std::uint64_t g_sink = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "search_bench: %s failed\n", what);
        std::exit(1);
    }
}

using benchsupport::Median;
using benchsupport::Milliseconds;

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
    std::printf("%-52s engine %9.3f ms   sqlite %9.3f ms   engine/sqlite %6.3f\n", name, e, s, e / s);
}

void ReadFields(engine::CursorHandle cursor, std::vector<std::uint8_t>& record)
{
    for (std::uint16_t field = 1; field <= 5; ++field) {
        engine::FieldValue value;
        bool blank = true;
        engine::GetField(cursor, field, record.data(), value, blank);
        g_sink += value.index();
    }
}

std::vector<std::uint8_t> Buffer(engine::CursorHandle cursor)
{
    engine::CursorProperties properties;
    engine::GetCursorProperties(cursor, properties);
    return std::vector<std::uint8_t>(properties.RecordSize);
}

// The locate dialog's statement: its count and first row.
void EngineLocate()
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(g_dir.c_str(), db) == engine::kOk, "open database");
    const std::string sql =
        std::string("SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE '") + kPattern + "'";
    Check(engine::OpenQuery(db, sql.c_str(), cursor) == engine::kOk, "open query");
    std::uint32_t count = 0;
    Check(engine::GetRecordCount(cursor, count) == engine::kOk, "count");
    g_sink += count;
    auto record = Buffer(cursor);
    Check(engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk, "first hit");
    ReadFields(cursor, record);
    engine::CloseDatabase(db);
}

sqlite3* SqliteOpen()
{
    return benchsupport::SqliteOpenReadOnly(g_file);
}

void SqliteRows(sqlite3* db, const std::string& sql, int columns)
{
    g_sink += benchsupport::SqliteRowBytes(db, sql, columns);
}

void SqliteLocate()
{
    sqlite3* db = SqliteOpen();
    const std::string sql = std::string("SELECT * FROM QA t WHERE t.\"Topic\" LIKE '") + kPattern + "'";
    SqliteRows(db, "SELECT COUNT(*) FROM (" + sql + ")", 1);
    SqliteRows(db, sql + " LIMIT 1", 5);
    sqlite3_close(db);
}

// Opening the table as the grid does (count, first page), outside the clock; then the far jump
// to the last record and the rows a grid shows there.
struct EngineTable
{
    EngineTable()
    {
        Check(engine::OpenDirectoryDatabase(g_dir.c_str(), db) == engine::kOk, "open database");
        Check(engine::OpenTable(db, "qa.db", "Number", cursor) == engine::kOk, "open table");
        Check(engine::GetRecordCount(cursor, count) == engine::kOk, "count");
        record = Buffer(cursor);
        ReadRows(1);
    }
    ~EngineTable() { engine::CloseDatabase(db); }
    void ReadRows(std::uint32_t first)
    {
        engine::HoldRead(cursor);
        Check(engine::SetToSequenceNumber(cursor, first) == engine::kOk, "move");
        engine::GetRecord(cursor, engine::kNoLock, record.data(), nullptr);
        ReadFields(cursor, record);
        for (int i = 1; i < kShownRows; ++i) {
            if (engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) != engine::kOk) {
                break;
            }
            ReadFields(cursor, record);
        }
        engine::ReleaseRead(cursor);
    }
    void JumpToLast()
    {
        Check(engine::SetToSequenceNumber(cursor, count) == engine::kOk, "last");
        engine::GetRecord(cursor, engine::kNoLock, record.data(), nullptr);
        ReadRows(count - kShownRows + 1);
    }
    engine::DatabaseHandle db{0};
    engine::CursorHandle cursor{0};
    std::uint32_t count{0};
    std::vector<std::uint8_t> record;
};

void SqliteLastRows(sqlite3* db)
{
    SqliteRows(db,
               "SELECT Number, Topic, Keywords, Category, Ver FROM QA ORDER BY Number DESC LIMIT " +
                   std::to_string(kShownRows),
               5);
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void RemoveKeptFacts()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const fs::path cache = xdg && *xdg ? fs::path(xdg) : fs::path(std::getenv("HOME")) / ".cache";
    std::error_code error;
    fs::remove_all(cache / "vellumar" / "facts", error);
}

// Keeps the engine's worker busy while it lives, so that the order's walk that opening a table
// asks for waits behind it and every jump meanwhile is one before the order is known.
class HeldWorker
{
public:
    HeldWorker()
    {
        engine::SearchIndex::Instance().RunInBackground([this](const std::atomic<bool>& stop) {
            while (!m_released.load() && !stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // The walks queued meanwhile are dropped, so that nothing is learnt from them either.
    ~HeldWorker()
    {
        m_released = true;
        engine::SearchIndex::Instance().Stop();
    }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;

private:
    std::atomic<bool> m_released{false};
};

// The first jump to a record of a table opened a moment before, the order not yet known (a
// scroll-bar drag right after start-up), against SQLite's bare OFFSET read of that record: to
// the middle, and near the end just beyond the reach of the walk back from the last record.
void BenchFirstJumpsBeforeTheOrderIsKnown()
{
    RemoveKeptFacts();
    HeldWorker held;
    std::vector<std::unique_ptr<EngineTable>> tables;
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < 2 * kRuns; ++i) {
        tables.push_back(std::make_unique<EngineTable>());
    }
    const std::size_t heapOpened = mallinfo2().uordblks;
    const std::uint32_t count = tables.front()->count;
    sqlite3* db = SqliteOpen();
    std::size_t next = 0;
    const auto jump = [&](const char* name, std::uint32_t target) {
        Compare(
            name,
            [&] {
                EngineTable& table = *tables[next++];
                Check(engine::SetToSequenceNumber(table.cursor, target) == engine::kOk, "jump");
                Check(engine::GetRecord(table.cursor, engine::kNoLock, table.record.data(), nullptr) ==
                          engine::kOk,
                      "record");
                ReadFields(table.cursor, table.record);
            },
            [&] {
                SqliteRows(
                    db,
                    "SELECT Number, Topic, Keywords, Category, Ver FROM QA ORDER BY Number LIMIT 1 OFFSET " +
                        std::to_string(target - 1),
                    5);
            });
    };
    jump("(b) first jump to the middle, order not yet known", count / 2);
    jump("(b) first jump to the last but 600, order not known", count - 600);
    sqlite3_close(db);
    const double jumped = double(mallinfo2().uordblks) - double(heapOpened);
    std::printf("%-52s %.3f bytes a record (tables opened: %.2f)\n", "(b) memory kept by each of those jumps",
                jumped / (2 * kRuns) / count,
                (double(heapOpened) - double(heapBefore)) / (2 * kRuns) / count);
}

// Only the far jumps, without the locate (whose first run builds the search index).
bool g_jumpsOnly = false;

void BenchJumps();

void BenchFile(const std::string& file)
{
    g_file = file;
    g_dir = fs::path(file).parent_path().string();
    std::printf("%s: %.2f GB\n", file.c_str(), double(fs::file_size(file)) / 1e9);
    // Warm the page cache so that every run reads from memory.
    sqlite3* warm = SqliteOpen();
    SqliteRows(warm, "SELECT COUNT(*) FROM QA WHERE length(Topic) >= 0", 1);
    sqlite3_close(warm);

    if (g_jumpsOnly) {
        BenchJumps();
        return;
    }
    // The index is built by the engine's worker after the first search asks for it.
    const double build = Milliseconds([] {
        EngineLocate();
        engine::SearchIndex::Instance().WaitUntilIdle();
    });
    std::printf("%-52s %9.0f ms (0 when already in the cache)\n", "search index checked or built", build);
    Compare("(a) locate LIKE '%register%': count + first row", EngineLocate, SqliteLocate);
    BenchJumps();
}

void BenchJumps()
{
    // First, while nothing about the order has been learnt in this process.
    BenchFirstJumpsBeforeTheOrderIsKnown();
    // The first far jump of a fresh session: without kept facts it lists every position once.
    RemoveKeptFacts();
    {
        const long rssBefore = PeakRssKb();
        const std::size_t heapBefore = mallinfo2().uordblks;
        EngineTable table;
        const double first = Milliseconds([&] { table.JumpToLast(); });
        const double perRecord = double(mallinfo2().uordblks - heapBefore) / table.count;
        std::printf("%-52s engine %9.3f ms   %.1f bytes a record, peak RSS +%ld kB\n",
                    "(b) first far jump, nothing kept (once)", first, perRecord, PeakRssKb() - rssBefore);
    }
    // The same to the middle (a scroll-bar drag) right after opening, before the engine's
    // worker has walked the order: the positions are listed once.
    RemoveKeptFacts();
    {
        EngineTable table;
        const double middle = Milliseconds([&] { table.ReadRows(table.count / 2); });
        engine::SearchIndex::Instance().WaitUntilIdle();
        sqlite3* peer = SqliteOpen();
        const double sqlite = Milliseconds([&] {
            SqliteRows(peer,
                       "SELECT Number, Topic, Keywords, Category, Ver FROM QA ORDER BY Number LIMIT " +
                           std::to_string(kShownRows) + " OFFSET " + std::to_string(table.count / 2 - 1),
                       5);
        });
        sqlite3_close(peer);
        std::printf("%-52s engine %9.3f ms   sqlite %9.3f ms (OFFSET)\n",
                    "(b) first jump to the middle, nothing kept (once)", middle, sqlite);
    }
    sqlite3* db = SqliteOpen();
    // Each round jumps in a table of its own, opened beforehand, so that only the jump is timed.
    std::vector<std::unique_ptr<EngineTable>> tables;
    for (int i = 0; i < kRuns; ++i) {
        tables.push_back(std::make_unique<EngineTable>());
    }
    std::size_t next = 0;
    Compare(
        "(b) first far jump with kept facts (Last + 30 rows)", [&] { tables[next++]->JumpToLast(); },
        [&] { SqliteLastRows(db); });
    tables.clear();
    {
        const std::size_t heapBefore = mallinfo2().uordblks;
        EngineTable table;
        table.JumpToLast();
        std::printf("%-52s %.2f bytes a record\n", "(b) memory of the positions with kept facts",
                    double(mallinfo2().uordblks - heapBefore) / table.count);
    }
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_bench [--jumps] <qa.db> [more qa.db files]\n");
        return 2;
    }
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const std::string cfg = (fs::temp_directory_path() / "search-bench-engine.cfg").string();
    engine::StartEngine(cfg.c_str());
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--jumps") {
            g_jumpsOnly = true;
            continue;
        }
        Check(fs::path(argv[i]).filename() == "qa.db", "the file must be named qa.db");
        BenchFile(argv[i]);
    }
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(g_sink));
    engine::StopEngine();
    return 0;
}

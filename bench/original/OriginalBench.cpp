// A knowledge base in the original file-table format beside the same records in the engine's
// own format, measured side by side in one run through the engine's calls: the first open
// (which converts the table into its cached copy), then, each the median of several runs with
// both sides alternating, a later start (open with the record count and the first rows a grid
// shows), a category change, jumps to random records and a locate statement.
//
//   original_bench [sqlite qa.db] [work folder]
//     defaults: $VELLUMAR_BENCH_KB or /work/kb/1m/qa.db, and /tmp/vellumar-original-bench
//
// The work folder receives the original-format table (qa.db and qa.mb, written from the
// SQLite one with the tests' table writer when missing) and the conversion cache; delete it
// when done, it takes about twice the knowledge base's size.
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/TableCache.h"

#include "support/Timing.h"

#include "support/ParadoxWriter.h"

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

constexpr int kRuns = 7;
constexpr std::uint32_t kGridRows = 50;
constexpr int kJumps = 200;
const char* const kCategoryStatement = "SELECT * FROM QA WHERE CATEGORY = 'SQL'";
const char* const kLocateStatement = "SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE '%grid column%'";

std::uint64_t g_sink = 0;

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "original_bench: %s failed: %s\n", what.c_str(),
                     engine::ErrorMessage(engine::kTableCorrupt).c_str());
        std::exit(1);
    }
}

using benchsupport::Median;
using benchsupport::Milliseconds;

std::vector<std::uint8_t> Buffer(engine::CursorHandle cursor)
{
    engine::CursorProperties properties;
    engine::GetCursorProperties(cursor, properties);
    return std::vector<std::uint8_t>(properties.RecordSize);
}

void ReadShownFields(engine::CursorHandle cursor, const std::vector<std::uint8_t>& record)
{
    for (std::uint16_t field = 1; field <= 5; ++field) {
        engine::FieldValue value;
        bool blank = true;
        engine::GetField(cursor, field, record.data(), value, blank);
        g_sink += value.index();
    }
}

// The count and the first rows, as a grid shows a freshly opened dataset.
void CountAndFirstRows(engine::CursorHandle cursor, std::uint32_t rows)
{
    std::uint32_t count = 0;
    Check(engine::GetRecordCount(cursor, count) == engine::kOk, "count");
    g_sink += count;
    std::vector<std::uint8_t> record = Buffer(cursor);
    for (std::uint32_t i = 0; i < rows && engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) ==
                                              engine::kOk;
         ++i) {
        ReadShownFields(cursor, record);
    }
}

struct Side
{
    const char* Name;
    std::string Directory;
};

void Start(const Side& side)
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(side.Directory.c_str(), db) == engine::kOk, "open database");
    Check(engine::OpenTable(db, "qa.db", "Number", cursor) == engine::kOk, "open table");
    CountAndFirstRows(cursor, kGridRows);
    engine::CloseCursor(cursor);
    engine::CloseDatabase(db);
}

void Statement(const Side& side, const char* sql, std::uint32_t rows)
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(side.Directory.c_str(), db) == engine::kOk, "open database");
    Check(engine::OpenQuery(db, sql, cursor) == engine::kOk, sql);
    CountAndFirstRows(cursor, rows);
    engine::CloseCursor(cursor);
    engine::CloseDatabase(db);
}

void Jumps(const Side& side, const std::vector<std::uint32_t>& sequences)
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(side.Directory.c_str(), db) == engine::kOk, "open database");
    Check(engine::OpenTable(db, "qa.db", "Number", cursor) == engine::kOk, "open table");
    std::vector<std::uint8_t> record = Buffer(cursor);
    for (const std::uint32_t sequence : sequences) {
        Check(engine::SetToSequenceNumber(cursor, sequence) == engine::kOk, "jump");
        Check(engine::GetRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk, "read");
        ReadShownFields(cursor, record);
    }
    engine::CloseCursor(cursor);
    engine::CloseDatabase(db);
}

// Writes the SQLite table's records in the original format: a keyed table in 32 KiB blocks
// (the format's largest, which a million records need), texts in code page 1252.
void WriteOriginalForm(const fs::path& sqliteFile, const fs::path& target)
{
    engine::DatabaseHandle db = 0;
    engine::CursorHandle cursor = 0;
    Check(engine::OpenDirectoryDatabase(sqliteFile.parent_path().c_str(), db) == engine::kOk, "open database");
    Check(engine::OpenTable(db, sqliteFile.filename().c_str(), "Number", cursor) == engine::kOk, "open table");
    std::vector<std::uint8_t> record = Buffer(cursor);
    testsupport::ParadoxWriter writer(target, testsupport::KnowledgeBaseFields(), {12, 32, 1252, 1});
    std::vector<engine::FieldValue> values(7);
    while (engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) == engine::kOk) {
        for (std::uint16_t field = 1; field <= 7; ++field) {
            bool blank = true;
            engine::GetField(cursor, field, record.data(), values[field - 1], blank);
            if (blank) {
                values[field - 1] = std::monostate{};
            }
        }
        writer.Append(values);
    }
    writer.Finish();
    engine::CloseCursor(cursor);
    engine::CloseDatabase(db);
}

} // namespace

int main(int argc, char** argv)
{
    const char* fromEnvironment = std::getenv("VELLUMAR_BENCH_KB");
    const fs::path sqliteFile = argc > 1 ? argv[1] : fromEnvironment ? fromEnvironment : "/work/kb/1m/qa.db";
    const fs::path work = argc > 2 ? argv[2] : "/tmp/vellumar-original-bench";
    const fs::path original = work / "original";
    fs::create_directories(original);
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
    engine::StartEngine((work / "engine.cfg").c_str());

    if (!fs::exists(original / "qa.db")) {
        const double ms = Milliseconds([&] { WriteOriginalForm(sqliteFile, original / "qa.db"); });
        std::printf("writing the original-format table (not compared): %.0f ms\n", ms);
    }
    std::printf("original-format table: qa.db %.0f MB, qa.mb %.0f MB; SQLite form %.0f MB\n",
                double(fs::file_size(original / "qa.db")) / 1e6, double(fs::file_size(original / "qa.mb")) / 1e6,
                double(fs::file_size(sqliteFile)) / 1e6);

    // The first open converts; the copy is made anew for the figure.
    std::error_code ignored;
    fs::remove_all(engine::TableCacheDirectory(), ignored);
    const Side sqlite{"SQLite form", sqliteFile.parent_path().string()};
    const Side px{"original format", original.string()};
    const double conversion = Milliseconds([&] { Start(px); });
    std::printf("first open of the original-format table (conversion into the cache): %.0f ms\n", conversion);

    std::mt19937 random(42);
    std::uint32_t count = 0;
    {
        engine::DatabaseHandle db = 0;
        engine::CursorHandle cursor = 0;
        Check(engine::OpenDirectoryDatabase(sqlite.Directory.c_str(), db) == engine::kOk, "open database");
        Check(engine::OpenTable(db, "qa.db", "Number", cursor) == engine::kOk, "open table");
        engine::GetRecordCount(cursor, count);
        engine::CloseCursor(cursor);
        engine::CloseDatabase(db);
    }
    std::vector<std::uint32_t> sequences(kJumps);
    std::uniform_int_distribution<std::uint32_t> pick(1, count);
    for (std::uint32_t& sequence : sequences) {
        sequence = pick(random);
    }

    struct Work
    {
        const char* Name;
        std::function<void(const Side&)> Run;
    };
    const Work works[] = {
        {"later start (open, count, 50 rows)", Start},
        {"category change (SQL: count, 50 rows)", [](const Side& s) { Statement(s, kCategoryStatement, kGridRows); }},
        {"200 jumps to random records", [&](const Side& s) { Jumps(s, sequences); }},
        {"locate (Topic LIKE: count, first row)", [](const Side& s) { Statement(s, kLocateStatement, 1); }},
    };
    bool within = true;
    std::printf("\n%-40s %12s %16s %7s\n", "median of 7 runs, ms", "SQLite form", "original format", "ratio");
    for (const Work& work : works) {
        // Once each to bring the pages in, then alternating.
        work.Run(sqlite);
        work.Run(px);
        std::vector<double> sqliteTimes;
        std::vector<double> pxTimes;
        for (int run = 0; run < kRuns; ++run) {
            sqliteTimes.push_back(Milliseconds([&] { work.Run(sqlite); }));
            pxTimes.push_back(Milliseconds([&] { work.Run(px); }));
        }
        const double a = Median(sqliteTimes);
        const double b = Median(pxTimes);
        const double ratio = b / a;
        within = within && ratio <= 1.5;
        std::printf("%-40s %12.2f %16.2f %7.2f\n", work.Name, a, b, ratio);
    }
    std::printf("\n%s (goal: every ratio at most 1.5)\n", within ? "within the goal" : "OUTSIDE the goal");
    engine::StopEngine();
    return g_sink == 42 ? 2 : 0;
}

/*
 * Learns how many rows a table has and whether its rowids are consecutive in a given order, and
 * keeps the answer in a cache file and in a map in memory. Learn walks the rowids on a connection
 * of its own and fills both places; Load reads the file back and Learnt looks in the map. Both are
 * keyed by file identity, table and order, so facts about an earlier state of the table file are
 * not found under its new identity.
 */
#include "engine/TableFacts.h"

#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

// First line of each facts file. Load rejects a file that starts differently, so changing this
// text invalidates what is already stored.
constexpr const char* kFormat = "vellumar-facts 1";

// Empty when there is no cache folder; Load then reports no facts and Store writes nothing.
std::string FactsFile(const FileIdentity& identity, const std::string& table, const std::string& order)
{
    const std::string folder = CacheFolder("facts");
    return folder.empty() ? std::string() : folder + "/" + CacheKey(identity, table + '\n' + order);
}

// Mutex guards Facts, which the worker fills in Learn while a cursor may be asking through Learnt.
struct LearntFacts
{
    std::mutex Mutex;
    std::map<std::string, TableFacts> Facts; // by identity, table and order
};

LearntFacts& LearntStore()
{
    static LearntFacts learnt;
    return learnt;
}

std::string LearntKey(const FileIdentity& identity, const std::string& table, const std::string& order)
{
    return identity.ToString() + '\n' + table + '\n' + order;
}

// A nonzero answer makes SQLite interrupt the running step, which ends Learn's loop with a code
// other than SQLITE_DONE.
int StopWhenAsked(void* flag)
{
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

void TableFacts::Learn(const std::string& filePath, const FileIdentity& identity, const std::string& table,
                       const std::string& order, const std::atomic<bool>& stop)
{
    // Declared before the statement, so that the statement is destroyed first and the connection
    // closes after it.
    Connection connection;
    if (OpenReadOnlyFile(filePath, connection) != kOk) {
        return;
    }
    sqlite3_progress_handler(connection.Handle(), 1000, StopWhenAsked,
                             const_cast<void*>(static_cast<const void*>(&stop)));
    Statement walk;
    if (walk.Prepare(connection.Handle(),
                     "SELECT rowid FROM " + QuoteIdentifier(table) + " ORDER BY " + order) != SQLITE_OK) {
        return;
    }
    TableFacts facts;
    std::int64_t first = 0;
    bool gapless = true;
    std::uint64_t count = 0;
    int rc = SQLITE_OK;
    while ((rc = walk.Step()) == SQLITE_ROW) {
        const std::int64_t rowId = walk.Int64(0);
        // Each rowid is compared with the first plus the rows already seen: 5, 6, 7 passes because
        // the third equals 5 + 2, while 5, 6, 8 fails, and so does the descending 7, 6, 5. The
        // walk goes on after a gap because the count is still needed.
        if (count == 0) {
            first = rowId;
        } else if (rowId != first + std::int64_t(count)) {
            gapless = false;
        }
        ++count;
    }
    walk.Reset();
    // The flag is tested again because a short walk can finish before the handler is called. The
    // limit keeps the count within 32 bits, and the identity is taken after the walk so that rows
    // read during a change are not credited to the old state.
    if (rc != SQLITE_DONE || stop.load() || count >= 0xFFFFFFFFull || IdentityOf(filePath) != identity) {
        return;
    }
    facts.Count = std::uint32_t(count);
    if (gapless && count > 0) {
        facts.GaplessFrom = first;
    }
    // Store may decline to write, but the map receives the facts either way. The file is written
    // before the lock is taken, so Learnt does not wait for the disk.
    facts.Store(identity, table, order);
    std::lock_guard lock(LearntStore().Mutex);
    LearntStore().Facts[LearntKey(identity, table, order)] = facts;
}

std::optional<TableFacts> TableFacts::Learnt(const FileIdentity& identity, const std::string& table,
                                             const std::string& order)
{
    LearntFacts& learnt = LearntStore();
    std::lock_guard lock(learnt.Mutex);
    const auto it = learnt.Facts.find(LearntKey(identity, table, order));
    return it == learnt.Facts.end() ? std::nullopt : std::optional<TableFacts>(it->second);
}

std::optional<TableFacts> TableFacts::Load(const FileIdentity& identity, const std::string& table,
                                           const std::string& order)
{
    const std::string file = FactsFile(identity, table, order);
    if (file.empty()) {
        return std::nullopt;
    }
    std::ifstream in(file);
    std::string format, stored, storedTable, storedOrder, count, first, rest;
    // Reads the lines in the order Store writes them. Comparing table and order in full protects
    // against two keys sharing a file name, and a line too many is refused as well.
    if (!std::getline(in, format) || format != kFormat || !std::getline(in, stored) ||
        FileIdentity::Parse(stored) != identity || !std::getline(in, storedTable) || storedTable != table ||
        !std::getline(in, storedOrder) || storedOrder != order || !std::getline(in, count) ||
        !std::getline(in, first) || std::getline(in, rest)) {
        return std::nullopt;
    }
    TableFacts facts;
    try {
        std::size_t used = 0;
        const unsigned long long rows = std::stoull(count, &used);
        // "12x" converts to 12 but uses only two of three characters, so it is refused. "-1" wraps
        // round to a huge number and fails the range test. Text without digits throws and ends in
        // the handler below.
        if (used != count.size() || rows >= 0xFFFFFFFFull) {
            return std::nullopt;
        }
        facts.Count = std::uint32_t(rows);
        if (first != "-") {
            facts.GaplessFrom = std::stoll(first, &used);
            if (used != first.size()) {
                return std::nullopt;
            }
        }
    } catch (...) {
        return std::nullopt;
    }
    return facts;
}

void TableFacts::Store(const FileIdentity& identity, const std::string& table, const std::string& order) const
{
    // A line break in either name would shift the lines that Load expects.
    if (!identity.Settled() || table.find('\n') != std::string::npos ||
        order.find('\n') != std::string::npos) {
        return;
    }
    const std::string file = FactsFile(identity, table, order);
    if (file.empty()) {
        return;
    }
    std::ostringstream out;
    out << kFormat << '\n'
        << identity.ToString() << '\n'
        << table << '\n'
        << order << '\n'
        << Count << '\n'
        << (GaplessFrom ? std::to_string(*GaplessFrom) : std::string("-")) << '\n';
    WriteFileAtomically(file, out.str());
}

} // namespace engine

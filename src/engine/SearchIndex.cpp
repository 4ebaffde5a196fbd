/*
 * Answers LIKE searches on a table's column from a cache file, so that a caller scans only when no
 * current index exists. FindLike looks up the entry for file, table and column; a Ready entry
 * whose identity still equals the file's is searched through a Reader, and otherwise the search
 * returns nothing, queueing a job when the column is new or the file has changed. One worker
 * thread takes the jobs in order, and Serve reuses a cache file that passes Verify or has Build
 * write another. m_mutex guards the queue and the entries and is released while a job runs. Serve
 * gives its entry a new generation, which makes the next search reopen its Reader.
 */
#include "engine/SearchIndex.h"

#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace engine {

namespace {

// Raised whenever the layout of a cache file changes, so that older files are rebuilt.
constexpr const char* kFormat = "vellumar-search 2";
// Rows read per read transaction while building: short enough that a program writing the
// table waits at most a few milliseconds for the worker.
constexpr int kRowsPerRead = 4096;

// Beside the trigrams the index keeps the column's values as LIKE reads them (their text), in
// blocks of the rowids that differ only in their lowest bits, so that checking the records a
// search narrowed down to reads a few blocks instead of seeking every record. An entry is the
// rowid (8 bytes), the text's length (4 bytes; kNull for NULL) and the text.
constexpr int kBlockBits = 8;
constexpr std::uint32_t kNull = 0xFFFFFFFFu;

// The numbers are copied in the machine's own byte order and without padding, which
// BlockReader::Find relies on. Rowid 5 with the text "abc" takes 8 + 4 + 3 = 15 bytes. A null
// `text` is written as kNull with nothing after it, so it stays distinct from an empty text, whose
// length is 0.
void AppendEntry(std::string& block, std::int64_t rowId, const unsigned char* text, std::uint32_t bytes)
{
    const std::uint32_t length = text ? bytes : kNull;
    block.append(reinterpret_cast<const char*>(&rowId), sizeof rowId);
    block.append(reinterpret_cast<const char*>(&length), sizeof length);
    if (text) {
        block.append(reinterpret_cast<const char*>(text), bytes);
    }
}

// Reads the entries of a block in rowid order, as the candidates of a search come.
class BlockReader
{
public:
    // Only the pointer is kept, so the bytes must stay valid until the last Find on this block.
    void Start(const char* data, std::size_t size)
    {
        m_data = data;
        m_size = size;
        m_at = 0;
    }
    // Moves to `rowId`; false when the block does not hold it (a damaged block).
    bool Find(std::int64_t rowId, std::string_view& text, bool& null)
    {
        // The 12 bytes are an entry's rowid and length. Entries follow each other unaligned, hence
        // the memcpy calls instead of casts.
        while (m_at + 12 <= m_size) {
            std::int64_t entry = 0;
            std::uint32_t length = 0;
            std::memcpy(&entry, m_data + m_at, sizeof entry);
            std::memcpy(&length, m_data + m_at + 8, sizeof length);
            const std::size_t bytes = length == kNull ? 0 : length;
            // Entries ascend, so one beyond `rowId` proves that it is absent. An entry reaching
            // past the end of the block is refused before its text is touched.
            if (m_at + 12 + bytes > m_size || entry > rowId) {
                return false;
            }
            const std::size_t value = m_at + 12;
            // The position moves past the entry before the comparison, so the reader only goes
            // forward: rowids must be asked for in ascending order, and asking for the same one
            // twice fails.
            m_at = value + bytes;
            if (entry == rowId) {
                null = length == kNull;
                text = std::string_view(m_data + value, bytes);
                return true;
            }
        }
        return false;
    }

private:
    const char* m_data{nullptr};
    std::size_t m_size{0};
    std::size_t m_at{0};
};

// The trigrams that every text matching the pattern contains, as an FTS5 query: each three
// characters in a row between wildcards, quoted, all of them required.
std::string TrigramQuery(const std::string& pattern)
{
    // A set drops repeated trigrams. For the pattern "%abcd_ef%" the runs are "abcd" and "ef": the
    // first gives "abc" and "bcd", the second is too short to give any, and the query becomes
    // "abc" AND "bcd" with each trigram in quotes.
    std::set<std::string> trigrams;
    std::vector<std::string> run;
    const auto endRun = [&] {
        for (std::size_t i = 0; i + 3 <= run.size(); ++i) {
            trigrams.insert(run[i] + run[i + 1] + run[i + 2]);
        }
        run.clear();
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const auto lead = static_cast<unsigned char>(pattern[i]);
        if (lead == '%' || lead == '_') {
            endRun();
            ++i;
            continue;
        }
        // The lead byte tells how many bytes the UTF-8 character has; the next line keeps a
        // character cut off at the end of the pattern from reaching past it.
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, pattern.size() - i);
        run.push_back(pattern.substr(i, length));
        i += length;
    }
    endRun();
    std::string query;
    for (const std::string& trigram : trigrams) {
        // Each trigram is a string of its own because the index is built with detail = 'none',
        // which cannot answer phrases of several tokens. A quote inside a trigram is doubled, as
        // FTS5 strings require.
        query += query.empty() ? "\"" : " AND \"";
        for (const char c : trigram) {
            query += c;
            if (c == '"') {
                query += c;
            }
        }
        query += '"';
    }
    return query;
}

// A build's temporary file ends in ".tmp-<process>-<n>"; one whose process is gone was left by
// a program that did not get to finish or remove it.
void RemoveAbandonedBuilds(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const auto mark = name.find(".tmp-");
        if (mark == std::string::npos) {
            continue;
        }
        // For a name ending in ".tmp-123-4" the number read is 123, as strtol stops at the second
        // dash.
        const long process = std::strtol(name.c_str() + mark + 5, nullptr, 10);
        // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH means it
        // is gone; a process of another user fails with EPERM and its file is kept. Zero and
        // negative numbers are left out because kill would take them as process groups.
        if (process > 0 && ::kill(pid_t(process), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// SQLite's progress handler: a nonzero result interrupts the running statement, which then fails,
// so a long step ends soon after m_stop is set.
int StopWhenAsked(void* flag)
{
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// A file without the meta table or without the key gives an empty string, the same as an empty
// value.
std::string Meta(sqlite3* db, const char* key)
{
    Statement read;
    if (read.Prepare(db, "SELECT v FROM meta WHERE k = ?1") != SQLITE_OK) {
        return {};
    }
    read.BindText(1, key);
    return read.Step() == SQLITE_ROW ? read.Text(0) : std::string();
}

// Builds run with synchronous = OFF, so the content is flushed here before the rename gives the
// file its final name.
void SyncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SearchIndex& SearchIndex::Instance()
{
    static SearchIndex instance;
    return instance;
}

// The worker has to be joined before the thread object goes, since destroying a joinable
// std::thread ends the program.
SearchIndex::~SearchIndex()
{
    Stop();
}

// True when some run between wildcards has at least three characters, the least that gives a
// trigram: "%abc%" qualifies, "%ab_cd%" does not, since its runs have two each.
bool SearchIndex::Indexable(const std::string& pattern)
{
    int run = 0;
    for (const char c : pattern) {
        if (c == '%' || c == '_') {
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++run >= 3) {
            // Counted in characters: continuation bytes of UTF-8 do not start one.
            return true;
        }
    }
    return false;
}

std::optional<std::vector<std::int64_t>> SearchIndex::FindLike(const std::string& filePath,
                                                               const std::string& table,
                                                               const std::string& column,
                                                               const std::string& pattern)
{
    if (!Indexable(pattern)) {
        return std::nullopt;
    }
    const std::optional<FileIdentity> identity = IdentityOf(filePath);
    if (!identity) {
        return std::nullopt;
    }
    const std::string key = filePath + '\n' + table + '\n' + column;
    std::string cacheFile;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_enabled) {
            return std::nullopt;
        }
        const auto it = m_entries.find(key);
        if (it != m_entries.end() && it->second.Status == State::Ready && it->second.Identity == *identity) {
            cacheFile = it->second.CacheFile;
            // A job already queued is not queued again. An entry marked Unusable for this same
            // identity is left alone too, so a column that could not be indexed is tried again
            // only once the file has changed.
            generation = it->second.Generation;
        } else if (it == m_entries.end() ||
                   (it->second.Status != State::Queued && it->second.Identity != *identity)) {
            Enqueue(key, Job{key, filePath, table, column, {}});
        }
    }
    if (cacheFile.empty()) {
        return std::nullopt;
    }
    bool ok = true;
    // One reader is kept, for the column searched last. The generation matters because a rebuilt
    // cache file can have the same path, and the open connection would go on reading the file it
    // replaced.
    if (!m_reader || m_reader->Key != key || m_reader->Generation != generation) {
        m_reader.reset();
        auto reader = std::make_unique<Reader>();
        ok = OpenReadOnlyFile(cacheFile, reader->Database) == kOk &&
             reader->Database.Execute("PRAGMA mmap_size = 4294967296", "") == kOk &&
             reader->Find.Prepare(reader->Database.Handle(), "SELECT rowid FROM idx WHERE idx MATCH ?1") ==
                 SQLITE_OK &&
             reader->Values.Prepare(reader->Database.Handle(), "SELECT data FROM vals WHERE block = ?1") ==
                 SQLITE_OK;
        reader->Key = key;
        reader->Generation = generation;
        if (ok) {
            m_reader = std::move(reader);
        }
    }
    std::vector<std::int64_t> rowIds;
    if (ok) {
        ok = m_reader->Match(pattern, rowIds);
    }
    if (!ok) {
        // A damaged cache file: this search scans, and the worker checks the file and builds it anew.
        m_reader.reset();
        std::lock_guard lock(m_mutex);
        Enqueue(key, Job{key, filePath, table, column, {}});
        return std::nullopt;
    }
    return rowIds;
}

// The trigrams only narrow the search: "abc bcd" holds both trigrams of "%abcd%" and yet does not
// match, so each candidate's stored text is checked with LIKE. False means that the index could
// not be read or its two parts disagree, and the caller then discards `rowIds`.
bool SearchIndex::Reader::Match(const std::string& pattern, std::vector<std::int64_t>& rowIds)
{
    Find.Reset();
    Find.BindText(1, TrigramQuery(pattern));
    Values.Reset();
    bool haveBlock = false;
    std::int64_t block = 0;
    BlockReader entries;
    std::string text;
    int rc = SQLITE_OK;
    while ((rc = Find.Step()) == SQLITE_ROW) {
        const std::int64_t rowId = Find.Int64(0);
        // Rowid 1000 lies in block 3, which covers 768 to 1023. The flag is needed because 0 is a
        // valid block number, so `block` alone cannot say that nothing has been loaded yet.
        if (!haveBlock || rowId >> kBlockBits != block) {
            block = rowId >> kBlockBits;
            Values.Reset();
            Values.BindInt64(1, block);
            if (Values.Step() != SQLITE_ROW) {
                // Leaving the loop here keeps rc at SQLITE_ROW, so the final comparison with
                // SQLITE_DONE reports failure; the same holds for an entry missing from its block.
                break;
            }
            // The blob belongs to the Values statement and stays valid until that is stepped or
            // reset, which happens only when the next block is loaded or the search ends.
            entries.Start(static_cast<const char*>(sqlite3_column_blob(Values.Handle(), 0)),
                          std::size_t(sqlite3_column_bytes(Values.Handle(), 0)));
            haveBlock = true;
        }
        std::string_view value;
        bool null = true;
        if (!entries.Find(rowId, value, null)) {
            break;
        }
        // SQLite's own LIKE, as the statement would apply it to the record (a NULL matches
        // nothing); the text ends at its first zero there too.
        text.assign(value);
        if (!null && sqlite3_strlike(pattern.c_str(), text.c_str(), 0) == 0) {
            rowIds.push_back(rowId);
        }
    }
    Find.Reset();
    Values.Reset();
    return rc == SQLITE_DONE;
}

// The caller must hold m_mutex. Replacing the entry drops an earlier Ready state, so searches stop
// using that cache file until the worker has served the job.
void SearchIndex::Enqueue(const std::string& key, const Job& job)
{
    m_entries[key] = Entry{};
    m_jobs.push_back(job);
    StartWorker();
}

// Called with m_mutex held. The thread starts with the first job; after Stop has joined it, it is
// no longer joinable and the next job starts another.
void SearchIndex::StartWorker()
{
    if (!m_worker.joinable()) {
        m_worker = std::thread(&SearchIndex::Run, this);
    }
    m_changed.notify_all();
}

// The task shares the queue with the index jobs, so it waits for those before it and holds up
// those after it. It is handed m_stop so that it can end early.
void SearchIndex::RunInBackground(Task task)
{
    std::lock_guard lock(m_mutex);
    Job job;
    job.Other = std::move(task);
    m_jobs.push_back(std::move(job));
    StartWorker();
}

void SearchIndex::WaitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, because the worker removes a job before running it; m_busy
    // covers that time.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

// Only lookups are turned off; jobs already queued still run.
void SearchIndex::SetEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_enabled = enabled;
}

void SearchIndex::Stop()
{
    {
        // The flag is set under the mutex so that the worker cannot miss the wake-up between
        // testing its condition and going to sleep. The lock must be gone again before the join,
        // because the worker needs it to finish.
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_changed.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    std::lock_guard lock(m_mutex);
    // With the flag cleared and the entries forgotten, the object can be used again and later
    // searches queue their columns anew.
    m_stop = false;
    m_busy = false;
    m_entries.clear();
    m_reader.reset();
    m_sweptFolder.clear();
}

void SearchIndex::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop) {
            return;
        }
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        m_busy = true;
        // The job runs without the lock, so searches can look up entries and queue work during a
        // long build.
        lock.unlock();
        if (job.Other) {
            job.Other(m_stop);
        } else {
            Serve(job);
        }
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

void SearchIndex::Serve(const Job& job)
{
    std::optional<FileIdentity> identity = IdentityOf(job.FilePath);
    // A file written a moment ago may be written again without its times changing; its
    // index waits until the file has been quiet for a while.
    while (identity && !identity->Settled() && !Stopping()) {
        std::unique_lock lock(m_mutex);
        // Waiting on the condition instead of sleeping lets Stop end the pause at once.
        m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop.load(); });
        lock.unlock();
        identity = IdentityOf(job.FilePath);
    }
    if (Stopping()) {
        return;
    }
    const std::string folder = CacheFolder("search");
    // Each change of folder is swept once. The worker alone touches m_sweptFolder while it runs;
    // Stop clears it after the join.
    if (!folder.empty() && folder != m_sweptFolder) {
        m_sweptFolder = folder;
        RemoveAbandonedBuilds(folder);
    }
    Entry entry;
    entry.Status = State::Unusable;
    if (identity && !folder.empty()) {
        entry.Identity = *identity;
        entry.CacheFile = folder + "/" + CacheKey(*identity, job.Table + '\n' + job.Column) + ".db";
        // Verify comes first so that a cache file left by an earlier run is reused; Build runs
        // only when there is none or it did not pass.
        if (Verify(entry.CacheFile, *identity, job) || Build(entry.CacheFile, *identity, job)) {
            entry.Status = State::Ready;
        }
    }
    std::lock_guard lock(m_mutex);
    entry.Generation = ++m_generations;
    // During a stop the result may come from interrupted work, so it is not published.
    if (!m_stop) {
        m_entries[job.Key] = entry;
    }
}

bool SearchIndex::Verify(const std::string& cacheFile, const FileIdentity& identity, const Job& job)
{
    std::error_code error;
    if (!std::filesystem::exists(cacheFile, error)) {
        return false;
    }
    bool good = false;
    {
        Connection connection;
        if (OpenReadOnlyFile(cacheFile, connection) == kOk) {
            sqlite3* db = connection.Handle();
            sqlite3_progress_handler(db, 1000, StopWhenAsked, &m_stop);
            Statement check;
            // The cheap comparisons come first, since quick_check has to read through the file. An
            // interrupted check counts as not good, which is why the removal below also asks
            // Stopping: a stop must not cost an intact cache file.
            good = Meta(db, "format") == kFormat && Meta(db, "identity") == identity.ToString() &&
                   Meta(db, "table") == job.Table && Meta(db, "column") == job.Column &&
                   check.Prepare(db, "PRAGMA quick_check") == SQLITE_OK && check.Step() == SQLITE_ROW &&
                   check.Text(0) == "ok";
        }
    }
    if (!good && !Stopping()) {
        std::filesystem::remove(cacheFile, error);
    }
    return good;
}

// Everything is written to a temporary file that takes the final name only when complete, so a
// half-built index is never found under that name. The process number and the counter keep builds
// of several programs, and repeated builds in one, apart.
bool SearchIndex::Build(const std::string& cacheFile, const FileIdentity& identity, const Job& job)
{
    static std::atomic<unsigned> builds{0};
    const std::string temporary =
        cacheFile + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++builds);
    bool complete = false;
    {
        Connection source;
        Connection target;
        if (OpenReadOnlyFile(job.FilePath, source) != kOk || target.OpenForWriting(temporary) != kOk) {
            std::error_code error;
            std::filesystem::remove(temporary, error);
            return false;
        }
        sqlite3_busy_timeout(source.Handle(), 1000);
        sqlite3_progress_handler(source.Handle(), 1000, StopWhenAsked, &m_stop);
        sqlite3_progress_handler(target.Handle(), 1000, StopWhenAsked, &m_stop);
        Statement read;
        Statement insert;
        Statement keep;
        // Journal and syncing can be off because a failed build is thrown away whole. With content
        // = '' the FTS5 table stores no texts; those go to vals.
        complete =
            target.Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = "
                           "EXCLUSIVE; CREATE VIRTUAL TABLE idx USING fts5(v, content = '', tokenize = "
                           "'trigram', detail = 'none'); CREATE TABLE vals(block INTEGER PRIMARY KEY, data "
                           "BLOB); CREATE TABLE meta(k TEXT PRIMARY KEY, v TEXT); BEGIN",
                           "") == kOk &&
            read.Prepare(source.Handle(), "SELECT rowid, " + QuoteIdentifier(job.Column) + " FROM " +
                                              QuoteIdentifier(job.Table) +
                                              " WHERE rowid > ?1 ORDER BY rowid LIMIT " +
                                              std::to_string(kRowsPerRead)) == SQLITE_OK &&
            insert.Prepare(target.Handle(), "INSERT INTO idx(rowid, v) VALUES (?1, ?2)") == SQLITE_OK &&
            keep.Prepare(target.Handle(), "INSERT INTO vals(block, data) VALUES (?1, ?2)") == SQLITE_OK;
        std::int64_t last = std::numeric_limits<std::int64_t>::min();
        std::string block;
        std::int64_t blockNumber = 0;
        // An empty block is skipped, so a table whose first rowid is 1000 writes nothing for block
        // 0 on moving to block 3.
        const auto keepBlock = [&] {
            if (!block.empty()) {
                keep.BindInt64(1, blockNumber);
                keep.BindBlob(2, block);
                complete = complete && keep.Step() == SQLITE_DONE;
                keep.Reset();
                block.clear();
            }
        };
        // Each round resumes after the last rowid seen: with rowids 1 to 5000 the first reads up
        // to 4096, the second the remaining 904, and the third finds no row and ends the loop.
        while (complete && !Stopping()) {
            read.BindInt64(1, last);
            int rows = 0;
            int rc = SQLITE_OK;
            while (complete && (rc = read.Step()) == SQLITE_ROW) {
                last = read.Int64(0);
                insert.BindInt64(1, last);
                sqlite3_bind_value(insert.Handle(), 2, sqlite3_column_value(read.Handle(), 1));
                complete = insert.Step() == SQLITE_DONE;
                insert.Reset();
                // The finished block is written before the row is appended. As rowids ascend, a
                // block number never comes back, and a block may span two rounds of reading.
                if (last >> kBlockBits != blockNumber) {
                    keepBlock();
                    blockNumber = last >> kBlockBits;
                }
                // The text LIKE compares: numbers written out, as SQLite converts them for it.
                const unsigned char* text = sqlite3_column_text(read.Handle(), 1);
                // The byte count is asked for after the text, because fetching the text may
                // convert the value and the count must be that of the converted form.
                AppendEntry(block, last, text, std::uint32_t(sqlite3_column_bytes(read.Handle(), 1)));
                ++rows;
            }
            // A read that stopped on an error fails the build instead of passing for the end of
            // the table.
            complete = complete && rc == SQLITE_DONE;
            // Resetting ends the read transaction, so writers wait at most one chunk.
            read.Reset();
            if (rows == 0) {
                break;
            }
        }
        keepBlock();
        // The rounds are separate read transactions, so a write between them could mix two states
        // of the table; a changed identity discards the build.
        complete = complete && !Stopping() && IdentityOf(job.FilePath) == identity;
        if (complete) {
            Statement meta;
            complete =
                target.Execute("INSERT INTO idx(idx) VALUES ('optimize')", "") == kOk &&
                meta.Prepare(target.Handle(), "INSERT INTO meta VALUES ('format', ?1), "
                                              "('identity', ?2), ('table', ?3), ('column', ?4)") == SQLITE_OK;
            if (complete) {
                meta.BindText(1, kFormat);
                meta.BindText(2, identity.ToString());
                meta.BindText(3, job.Table);
                meta.BindText(4, job.Column);
                complete = meta.Step() == SQLITE_DONE && target.Execute("COMMIT", "") == kOk;
            }
        }
    }
    // Both connections are closed by now, so the file is finished before it is synced and renamed.
    // The rename replaces an older cache file in one step.
    if (complete) {
        SyncFile(temporary);
        complete = std::rename(temporary.c_str(), cacheFile.c_str()) == 0;
    }
    if (!complete) {
        std::error_code error;
        std::filesystem::remove(temporary, error);
    }
    return complete;
}

} // namespace engine

#pragma once

#include "engine/FileIdentity.h"
#include "engine/Sqlite.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Trigram full-text indexes of the text columns that LIKE searches ask about, one cache file
// per table file and column in $XDG_CACHE_HOME/vellumar/search/, keyed by the table file's
// identity. An index only narrows the records: SQLite's own LIKE (sqlite3_strlike) decides on
// the index's copy of the column's text, so the records found are exactly those a scan finds,
// in rowid order.
//
// Nothing waits for an index. A search that finds none ready for the file as it is now gets
// no answer (the caller scans) and asks the engine's worker thread to check the cache file or
// build it. The worker is the only other thread: it reads the table in short read
// transactions, writes a temporary file and renames it into place when complete, and at
// Stop or exit abandons a build and removes its temporary file. A cache file that does not
// open, fails SQLite's check, or describes another state of the table file is rebuilt.
class SearchIndex
{
public:
    static SearchIndex& Instance();
    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    // Whether a LIKE pattern gives the index something to look up: a run of at least three
    // characters between its wildcards. Shorter patterns are left to the scan.
    static bool Indexable(const std::string& pattern);

    // The rowids, ascending, of the records of `table` in `filePath` whose `column` is LIKE
    // `pattern`; nothing when the caller must scan.
    std::optional<std::vector<std::int64_t>> FindLike(const std::string& filePath, const std::string& table,
                                                      const std::string& column, const std::string& pattern);

    // Runs `task` on the engine's worker (the thread that builds the indexes) after what is
    // queued before it. A task watches `stop` and gives up when it turns true.
    using Task = std::function<void(const std::atomic<bool>& stop)>;
    void RunInBackground(Task task);

    // For tests and benchmarks: blocks until the worker has nothing left to do.
    void WaitUntilIdle();
    // For tests: with false, FindLike always answers nothing and asks for no index.
    void SetEnabled(bool enabled);

    // Ends the worker and forgets what it found out; a later FindLike starts afresh, checking
    // every cache file again before it is used.
    void Stop();

private:
    SearchIndex() = default;

    struct Job
    {
        std::string Key; // entry key
        std::string FilePath;
        std::string Table;
        std::string Column;
        Task Other; // set: a task instead of an index
    };
    enum class State
    {
        Queued,
        Ready,
        Unusable, // the table file changed while it was read, or the cache cannot be written
    };
    struct Entry
    {
        State Status{State::Queued};
        FileIdentity Identity; // of the table file the index was made from
        std::string CacheFile;
        std::uint64_t Generation{0}; // tells a rebuilt cache file from the one before
    };
    // The cache file searched last, kept open on the caller's thread so that its pages stay
    // mapped between searches.
    struct Reader
    {
        // The records whose value is LIKE `pattern`, ascending; false for a damaged file.
        bool Match(const std::string& pattern, std::vector<std::int64_t>& rowIds);

        Connection Database;
        Statement Find;   // the candidates of a trigram query
        Statement Values; // one block of kept values
        std::string Key;
        std::uint64_t Generation{0};
    };

    void Enqueue(const std::string& key, const Job& job);
    void StartWorker();
    void Run();
    void Serve(const Job& job);
    bool Verify(const std::string& cacheFile, const FileIdentity& identity, const Job& job);
    bool Build(const std::string& cacheFile, const FileIdentity& identity, const Job& job);
    bool Stopping() const { return m_stop.load(); }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::map<std::string, Entry> m_entries;
    std::thread m_worker;
    std::uint64_t m_generations{0};
    std::unique_ptr<Reader> m_reader;
    bool m_busy{false};
    std::string m_sweptFolder; // the cache folder rid of abandoned builds; worker and Stop only
    bool m_enabled{true};
    std::atomic<bool> m_stop{false};
};

} // namespace engine

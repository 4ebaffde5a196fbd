#include "engine/QueryGuard.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <string_view>

namespace engine {

namespace {

constexpr std::chrono::milliseconds kDefaultTimeLimit{30000};
std::atomic<std::int64_t> g_timeLimitMs{kDefaultTimeLimit.count()};

// Far above any answer text a knowledge base holds, far below what would exhaust memory.
constexpr int kLargestValue = 64 * 1024 * 1024;
constexpr std::int64_t kMemoryLimit = 256 * 1024 * 1024;
// Virtual machine steps between two looks at the clock.
constexpr int kProgressSteps = 1000;

// LIKE for the locate dialog's wildcard search, COUNT for the record count and the callers'
// own counts. Everything else (fts3_tokenizer hands out native pointers, randomblob and
// zeroblob take any amount of memory, load_extension runs code) is refused.
constexpr std::array<std::string_view, 2> kAllowedFunctions{"like", "count"};

bool AllowedFunction(const char* name)
{
    if (!name) {
        return false;
    }
    std::string lower(name);
    for (char& c : lower) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const std::string_view allowed : kAllowedFunctions) {
        if (lower == allowed) {
            return true;
        }
    }
    return false;
}

} // namespace

void QueryGuard::SetTimeLimit(std::chrono::milliseconds limit)
{
    g_timeLimitMs = limit.count() > 0 ? limit.count() : kDefaultTimeLimit.count();
}

void QueryGuard::Install(sqlite3* db)
{
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLargestValue);
    sqlite3_set_authorizer(db, Authorize, this);
    sqlite3_progress_handler(db, kProgressSteps, Progress, this);
    Restart();
}

void QueryGuard::Restart()
{
    m_start = std::chrono::steady_clock::now();
    m_memoryAtStart = sqlite3_memory_used();
    m_reason.clear();
}

// Lets the caller's statement read and compute, nothing else: no writes, no ATTACH, no
// PRAGMA. The connection's own read transactions and the check of whether a file has changed
// (data_version, which reads nothing of the tables) pass as well; the caller cannot run
// either, since a statement that starts with BEGIN or PRAGMA is refused before it is prepared.
int QueryGuard::Authorize(void* guard, int action, const char* first, const char* second, const char*,
                          const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (AllowedFunction(second)) {
            return SQLITE_OK;
        }
        static_cast<QueryGuard*>(guard)->m_reason =
            std::string("Die Funktion ") + (second ? second : "") + " ist in Abfragen nicht erlaubt.";
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        return first && std::string_view(first) == "data_version" && !second ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int QueryGuard::Progress(void* data)
{
    auto& guard = *static_cast<QueryGuard*>(data);
    const auto elapsed = std::chrono::steady_clock::now() - guard.m_start;
    if (elapsed > std::chrono::milliseconds(g_timeLimitMs.load())) {
        guard.m_reason = "Die Abfrage wurde abgebrochen, weil sie zu lange dauerte.";
        return 1;
    }
    if (sqlite3_memory_used() - guard.m_memoryAtStart > kMemoryLimit) {
        guard.m_reason = "Die Abfrage wurde abgebrochen, weil sie zu viel Speicher brauchte.";
        return 1;
    }
    return 0;
}

std::string QueryGuard::ReasonFor(int resultCode) const
{
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_TOOBIG) {
        return "Die Abfrage wurde abgebrochen, weil ein Wert zu groß wurde.";
    }
    return primary == SQLITE_INTERRUPT || primary == SQLITE_AUTH ? m_reason : std::string();
}

} // namespace engine

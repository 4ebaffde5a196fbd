#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct sqlite3;

namespace engine {

// What a caller's statement may do on a query's connection: read the attached tables and
// compute with the few functions that searches and counts use, within a bounded time and
// memory for each engine call, so that no statement can hang the program or take its memory.
// Functions are refused by name when the statement is prepared; time and memory are watched
// while it runs (a progress handler), and any one value is kept below a size limit.
//
// The guard must outlive every statement of its connection (declare it before the connection).
class QueryGuard
{
public:
    QueryGuard() = default;
    QueryGuard(const QueryGuard&) = delete;
    QueryGuard& operator=(const QueryGuard&) = delete;

    void Install(sqlite3* db);
    // A new budget of time and memory, at the start of each engine call.
    void Restart();
    // Why the last statement was refused or stopped; empty when the guard did neither.
    const std::string& Reason() const { return m_reason; }
    // The message for a failure with SQLite's result code, when the guard caused it.
    std::string ReasonFor(int resultCode) const;

    // The time one engine call may run; zero restores the default.
    static void SetTimeLimit(std::chrono::milliseconds limit);

private:
    static int Authorize(void* guard, int action, const char* first, const char* second, const char* schema,
                         const char* trigger);
    static int Progress(void* guard);

    std::chrono::steady_clock::time_point m_start{std::chrono::steady_clock::now()};
    std::int64_t m_memoryAtStart{0};
    std::string m_reason;
};

} // namespace engine

#pragma once

#include "engine/ConfigTree.h"
#include "engine/EngineCursor.h"
#include "engine/ErrorState.h"
#include "engine/Handles.h"
#include "engine/Status.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace engine {

struct ConfigStore
{
    ConfigTree Tree;
    std::string Path;
    bool Damaged{false};
    std::string DamageDetail; // the load failure's message details, repeated on every use
};

struct DatabaseEntry
{
    std::string Directory;
    std::string DriverType;
};

// Everything the engine holds for the process: the configurations, open databases and
// cursors, each behind a handle that is checked on every use and never reused.
class EngineState
{
public:
    static EngineState& Instance();

    std::mutex& Mutex() { return m_mutex; }

    Status Start(const char* configFile);
    void Stop();

    // The configuration of a handle; a damaged one answers kConfigDamaged with its path.
    Status Config(ConfigHandle handle, ConfigStore*& store);
    ConfigHandle AddConfig(std::unique_ptr<ConfigStore> store);
    bool RemoveConfig(ConfigHandle handle);

    Status Database(DatabaseHandle handle, DatabaseEntry*& entry);
    DatabaseHandle AddDatabase(DatabaseEntry entry);
    bool RemoveDatabase(DatabaseHandle handle);

    Status Cursor(CursorHandle handle, EngineCursor*& cursor);
    CursorHandle AddCursor(DatabaseHandle database, std::unique_ptr<EngineCursor> cursor);
    bool RemoveCursor(CursorHandle handle);

    // Tells every cursor but `writer` that `filePath` (canonical) is about to change.
    void FileChanging(const std::string& filePath, const EngineCursor* writer);

private:
    struct CursorEntry
    {
        DatabaseHandle Database{0};
        std::unique_ptr<EngineCursor> Cursor;
    };

    std::uint32_t NewHandle();

    std::mutex m_mutex;
    bool m_started{false};
    ConfigStore m_startConfig;
    std::map<ConfigHandle, std::unique_ptr<ConfigStore>> m_configs;
    std::map<DatabaseHandle, DatabaseEntry> m_databases;
    std::map<CursorHandle, CursorEntry> m_cursors;
    std::uint32_t m_lastHandle{0};
};

// Runs one engine call: under the engine's lock, with the engine started, and with every
// exception turned into a status so that none crosses the interface.
template <typename Body> Status Guarded(Body&& body)
{
    EngineState& state = EngineState::Instance();
    try {
        std::lock_guard lock(state.Mutex());
        if (const Status status = state.Start(nullptr); status != kOk) {
            return status;
        }
        return body(state);
    } catch (const std::bad_alloc&) {
        return Fail(kOutOfMemory);
    } catch (const std::exception& error) {
        return Fail(kInternalError, error.what());
    } catch (...) {
        return Fail(kInternalError);
    }
}

} // namespace engine

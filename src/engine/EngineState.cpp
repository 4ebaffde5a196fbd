/*
 * Keeps the process's configurations, databases and cursors in maps whose keys come from one
 * shared counter, NewHandle. Lookups hand out raw pointers into those maps, good until the entry
 * is removed or Stop runs. Start does its work once and then answers at once until Stop resets it;
 * Guarded calls it before the body of an engine call. No method here takes the mutex, so the
 * caller must already hold it.
 */
#include "engine/EngineState.h"

#include "engine/ConfigFile.h"
#include "engine/Configuration.h"

namespace engine {

EngineState& EngineState::Instance()
{
    static EngineState state;
    return state;
}

Status EngineState::Start(const char* configFile)
{
    if (m_started) {
        return kOk;
    }
    m_startConfig = ConfigStore{};
    m_startConfig.Path = configFile && *configFile ? std::string(configFile) : ConfigFilePath();
    const Status status = LoadConfigFile(m_startConfig.Path, m_startConfig.Tree);
    // A missing file counts as an empty start with defaults, while any other failure marks the
    // store as damaged and still lets Start succeed.
    if (status == kConfigFileNotFound) {
        m_startConfig.Tree.SetDefaults();
    } else if (status != kOk) {
        // Kept, not fatal: the engine still opens what needs no configuration, and every use
        // of the configuration reports the damage until the file is repaired.
        m_startConfig.Damaged = true;
        // Copied now because the next failure on this thread overwrites the recorded detail.
        m_startConfig.DamageDetail = CurrentError().Detail;
        m_startConfig.Tree.Clear();
    }
    m_started = true;
    return kOk;
}

void EngineState::Stop()
{
    // Cursors hold statements on their own connections, so they go first.
    m_cursors.clear();
    m_databases.clear();
    m_configs.clear();
    m_startConfig = ConfigStore{};
    // m_lastHandle keeps its value, so a handle from before Stop does not match a new object after
    // a restart.
    m_started = false;
}

std::uint32_t EngineState::NewHandle()
{
    // When the counter wraps, 0xFFFFFFFF is followed by 1, because Config reads 0 as the start
    // configuration.
    ++m_lastHandle;
    if (m_lastHandle == 0) {
        ++m_lastHandle;
    }
    return m_lastHandle;
}

Status EngineState::Config(ConfigHandle handle, ConfigStore*& store)
{
    if (handle == 0) {
        store = &m_startConfig;
    } else {
        const auto it = m_configs.find(handle);
        if (it == m_configs.end()) {
            return Fail(kInvalidHandle, "Konfigurations-Handle " + std::to_string(handle));
        }
        store = it->second.get();
    }
    // The pointer is already set when a damaged store is reported; an unknown handle leaves it
    // untouched.
    if (store->Damaged) {
        return Fail(kConfigDamaged, store->DamageDetail);
    }
    return kOk;
}

ConfigHandle EngineState::AddConfig(std::unique_ptr<ConfigStore> store)
{
    const ConfigHandle handle = NewHandle();
    m_configs[handle] = std::move(store);
    return handle;
}

bool EngineState::RemoveConfig(ConfigHandle handle)
{
    return m_configs.erase(handle) > 0;
}

Status EngineState::Database(DatabaseHandle handle, DatabaseEntry*& entry)
{
    const auto it = m_databases.find(handle);
    if (it == m_databases.end()) {
        return Fail(kInvalidHandle, "Datenbank-Handle " + std::to_string(handle));
    }
    // Map elements stay in place when others are added or erased, so this pointer outlives such
    // changes.
    entry = &it->second;
    return kOk;
}

DatabaseHandle EngineState::AddDatabase(DatabaseEntry entry)
{
    const DatabaseHandle handle = NewHandle();
    m_databases[handle] = std::move(entry);
    return handle;
}

bool EngineState::RemoveDatabase(DatabaseHandle handle)
{
    if (m_databases.erase(handle) == 0) {
        return false;
    }
    // The database's cursors go with it. Taking the iterator that erase returns avoids stepping on
    // from a removed element.
    for (auto it = m_cursors.begin(); it != m_cursors.end();) {
        it = it->second.Database == handle ? m_cursors.erase(it) : std::next(it);
    }
    return true;
}

Status EngineState::Cursor(CursorHandle handle, EngineCursor*& cursor)
{
    const auto it = m_cursors.find(handle);
    if (it == m_cursors.end()) {
        return Fail(kInvalidHandle, "Cursor-Handle " + std::to_string(handle));
    }
    cursor = it->second.Cursor.get();
    return kOk;
}

CursorHandle EngineState::AddCursor(DatabaseHandle database, std::unique_ptr<EngineCursor> cursor)
{
    const CursorHandle handle = NewHandle();
    cursor->SetId(handle);
    m_cursors[handle] = CursorEntry{database, std::move(cursor)};
    return handle;
}

bool EngineState::RemoveCursor(CursorHandle handle)
{
    return m_cursors.erase(handle) > 0;
}

void EngineState::FileChanging(const std::string& filePath, const EngineCursor* writer)
{
    for (auto& [handle, entry] : m_cursors) {
        // The writer is told apart by address, so a null writer means that all cursors are
        // notified.
        if (entry.Cursor.get() != writer) {
            entry.Cursor->FileChanging(filePath);
        }
    }
}

} // namespace engine

/*
 * Opens and closes databases that are plain directories, working on the engine state that Guarded
 * passes to a lambda. Opening by alias looks up TYPE and PATH in the configuration, checks the
 * type and then joins the route used for a bare directory. The caller keeps only a handle, which
 * later calls turn back into its entry in the state.
 */
#include "engine/Database.h"

#include "engine/EngineState.h"
#include "engine/TableFile.h"

#include <filesystem>

namespace engine {

namespace {

// The "DB INFO" parameters of an alias in the start configuration.
Status AliasInfo(EngineState& state, const char* alias, std::string& driverType, std::string& path)
{
    if (!alias || !*alias) {
        return Fail(kAliasNotFound, "Alias: (leer)");
    }
    ConfigStore* store = nullptr;
    if (const Status status = state.Config(0, store); status != kOk) {
        return status;
    }
    const ConfigTree::Node* info = store->Tree.Find({"DATABASES", alias, "DB INFO"});
    if (!info) {
        return Fail(kAliasNotFound, std::string("Alias: ") + alias);
    }
    // Cleared because the node may lack either parameter: without TYPE the string stays empty and
    // OpenDatabase answers kUnknownDriver, and without PATH the directory check fails with
    // kDirectoryNotFound. A failed lookup above leaves the caller's strings as they were.
    driverType.clear();
    path.clear();
    for (const auto& [name, value] : info->Parameters) {
        if (NamesEqual(name, "TYPE")) {
            driverType = value;
        } else if (NamesEqual(name, "PATH")) {
            path = value;
        }
    }
    return kOk;
}

Status AddDirectoryDatabase(EngineState& state, const std::string& directory, DatabaseHandle& database)
{
    // The error_code overload answers false instead of throwing, so a path that cannot be examined
    // also ends in kDirectoryNotFound.
    std::error_code error;
    if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
        return Fail(kDirectoryNotFound,
                    "Verzeichnis: " + (directory.empty() ? std::string("(leer)") : directory));
    }
    database = state.AddDatabase({directory, kStandardDriver});
    return kOk;
}

} // namespace

Status OpenDatabase(const char* alias, DatabaseHandle& database)
{
    return Guarded([&](EngineState& state) -> Status {
        // Zeroed before the first check, so a failed open leaves no earlier handle value in the
        // caller's variable.
        database = 0;
        std::string driverType;
        std::string path;
        if (const Status status = AliasInfo(state, alias, driverType, path); status != kOk) {
            return status;
        }
        if (!EqualsNoCase(driverType, kStandardDriver)) {
            return Fail(kUnknownDriver, std::string("Alias: ") + alias + "\nTreiber: " + driverType);
        }
        return AddDirectoryDatabase(state, path, database);
    });
}

Status OpenDirectoryDatabase(const char* directory, DatabaseHandle& database)
{
    return Guarded([&](EngineState& state) -> Status {
        database = 0;
        return AddDirectoryDatabase(state, directory ? directory : "", database);
    });
}

Status CloseDatabase(DatabaseHandle& database)
{
    return Guarded([&](EngineState& state) -> Status {
        if (!state.RemoveDatabase(database)) {
            return Fail(kInvalidHandle, "Datenbank-Handle " + std::to_string(database));
        }
        database = 0;
        return kOk;
    });
}

// The path is read and dropped, and the type is not compared with kStandardDriver, so this also
// answers for aliases that OpenDatabase refuses.
Status GetAliasDriverType(const char* alias, std::string& driverType)
{
    return Guarded([&](EngineState& state) -> Status {
        std::string path;
        return AliasInfo(state, alias, driverType, path);
    });
}

Status GetDatabaseDriverType(DatabaseHandle database, std::string& driverType)
{
    return Guarded([&](EngineState& state) -> Status {
        DatabaseEntry* entry = nullptr;
        if (const Status status = state.Database(database, entry); status != kOk) {
            return status;
        }
        driverType = entry->DriverType;
        return kOk;
    });
}

Status GetDatabaseDirectory(DatabaseHandle database, std::string& directory)
{
    return Guarded([&](EngineState& state) -> Status {
        DatabaseEntry* entry = nullptr;
        if (const Status status = state.Database(database, entry); status != kOk) {
            return status;
        }
        directory = entry->Directory;
        return kOk;
    });
}

} // namespace engine

#pragma once

#include "engine/Handles.h"
#include "engine/Status.h"

#include <string>

namespace engine {

// Driver type of the engine's own directory databases.
inline constexpr const char* kStandardDriver = "STANDARD";

// Opens the database of an alias of configuration handle 0: node DATABASES/<alias>/DB INFO
// gives TYPE and PATH. Only TYPE "STANDARD" (a directory of table files) is known; another
// type answers kUnknownDriver, an absent alias kAliasNotFound, a missing directory
// kDirectoryNotFound.
Status OpenDatabase(const char* alias, DatabaseHandle& database);

// Opens a directory as a STANDARD database without an alias (tools and tests).
Status OpenDirectoryDatabase(const char* directory, DatabaseHandle& database);

// Closes the database and every cursor opened on it; sets the handle to 0.
Status CloseDatabase(DatabaseHandle& database);

// The TYPE parameter of an alias ("STANDARD"), read from configuration handle 0.
Status GetAliasDriverType(const char* alias, std::string& driverType);

// The driver type and directory of an open database.
Status GetDatabaseDriverType(DatabaseHandle database, std::string& driverType);
Status GetDatabaseDirectory(DatabaseHandle database, std::string& directory);

} // namespace engine

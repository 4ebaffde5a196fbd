#pragma once

#include "engine/Configuration.h"
#include "engine/Cursor.h"
#include "engine/Lists.h"

#include <cstdint>

// The program's direct calls into the database engine, for the components that go past the
// data-access classes (alias manager, enhanced grid, position gauge, table information).
// Arguments come in the engine's order. A call documented as raising turns a non-zero status
// into EDBEngineError with the engine's message; the others answer the status, because their
// callers either ignore it or deal with failure themselves.
namespace enginecalls {

// Raises EDBEngineError for any status but 0. Call it straight after the engine call, while
// the engine still holds the details of that failure.
void Check(engine::Status status);

// Configuration. Handle 0 is the configuration the engine loaded at start.

// To `fileName`, or back to the file the configuration came from when null. Raises.
void SaveConfig(engine::ConfigHandle config, const char* fileName);
// Fills `path` (engine::kNodePathSize bytes) also for a node that does not exist. Raises.
void ComposeNodePath(engine::ConfigHandle config, const char* section, const char* entry, const char* leaf,
                     char* path);
// 0 when the node exists. Never raises.
engine::Status NodeExists(engine::ConfigHandle config, const char* path);
// Raises.
void ReadNode(engine::ConfigHandle config, const char* path, std::uint16_t& count,
              engine::FieldDescriptor* descriptors, char* record);
// Creates an absent node. Raises.
void WriteNode(engine::ConfigHandle config, const char* path, std::uint16_t count,
               const engine::FieldDescriptor* descriptors, const char* record);
// Removes the node with everything below it.
engine::Status DropNode(engine::ConfigHandle config, const char* path);
// Raises.
void OpenConfigFile(const char* fileName, std::uint16_t mode, engine::ConfigHandle& config);
// Sets the handle to 0 when released.
engine::Status ReleaseConfig(engine::ConfigHandle& config, std::uint16_t save, const char* saveAs);

// Lists of a database's tables, a table's indexes and a table's fields (field numbers in
// engine/Lists.h).
engine::Status OpenTableList(engine::DatabaseHandle database, std::uint16_t extended, std::uint16_t system,
                             const char* tableName, engine::CursorHandle& cursor);
engine::Status OpenIndexList(engine::DatabaseHandle database, const char* tableName, const char* driverType,
                             engine::CursorHandle& cursor);
engine::Status OpenFieldList(engine::DatabaseHandle database, const char* tableName, const char* driverType,
                             std::uint16_t physicalTypes, engine::CursorHandle& cursor);

// Cursors.
engine::Status GetCursorProperties(engine::CursorHandle cursor, engine::CursorProperties& properties);
// Properties of the record the cursor stands on; `record` may be null.
engine::Status GetRecordProperties(engine::CursorHandle cursor, engine::LockMode lock, std::uint8_t* record,
                                   engine::RecordProperties& properties);
engine::Status SetToBegin(engine::CursorHandle cursor);
// Non-zero past the last record as well as on failure.
engine::Status GetNextRecord(engine::CursorHandle cursor, engine::LockMode lock, std::uint8_t* record,
                             engine::RecordProperties* properties);
// Field numbers count from 1.
engine::Status GetField(engine::CursorHandle cursor, std::uint16_t fieldNumber, const std::uint8_t* record,
                        engine::FieldValue& value, bool& blank);
// Sets the handle to 0.
engine::Status CloseCursor(engine::CursorHandle& cursor);

} // namespace enginecalls

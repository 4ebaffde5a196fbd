/*
 * Passes requests on to the database engine, adding nothing but the treatment of the returned
 * status. The raising wrappers run the engine call inside Check, so a failure leaves them as an
 * exception and a normal return means success. The others hand the status back untouched, and a
 * caller that drops it does not learn of a failure. No handle is kept here, so the caller must
 * pair each opening call with its release or close.
 */
#include "components/EngineCalls.h"

#include "data/EngineCheck.h"

namespace enginecalls {

void Check(engine::Status status)
{
    // The same raise as the data-access classes', so both report engine failures alike.
    EngineCheck(status);
}

void SaveConfig(engine::ConfigHandle config, const char* fileName)
{
    // The engine:: prefix matters wherever wrapper and engine function share a name: an
    // unqualified call could find the wrapper itself.
    Check(engine::SaveConfig(config, fileName));
}

void ComposeNodePath(engine::ConfigHandle config, const char* section, const char* entry, const char* leaf,
                     char* path)
{
    Check(engine::ComposeNodePath(config, section, entry, leaf, path));
}

engine::Status NodeExists(engine::ConfigHandle config, const char* path)
{
    // The status reads the opposite way to a bool, so callers must compare it with 0.
    return engine::NodeExists(config, path);
}

void ReadNode(engine::ConfigHandle config, const char* path, std::uint16_t& count,
              engine::FieldDescriptor* descriptors, char* record)
{
    Check(engine::ReadNode(config, path, count, descriptors, record));
}

void WriteNode(engine::ConfigHandle config, const char* path, std::uint16_t count,
               const engine::FieldDescriptor* descriptors, const char* record)
{
    Check(engine::WriteNode(config, path, count, descriptors, record));
}

engine::Status DropNode(engine::ConfigHandle config, const char* path)
{
    return engine::DropNode(config, path);
}

void OpenConfigFile(const char* fileName, std::uint16_t mode, engine::ConfigHandle& config)
{
    // When Check raises, the caller's next statement is not reached; a handle that clean-up code
    // will test should be set to 0 before the call.
    Check(engine::OpenConfigFile(fileName, mode, config));
}

engine::Status ReleaseConfig(engine::ConfigHandle& config, std::uint16_t save, const char* saveAs)
{
    return engine::ReleaseConfig(config, save, saveAs);
}

engine::Status OpenTableList(engine::DatabaseHandle database, std::uint16_t extended, std::uint16_t system,
                             const char* tableName, engine::CursorHandle& cursor)
{
    return engine::OpenTableList(database, extended, system, tableName, cursor);
}

engine::Status OpenIndexList(engine::DatabaseHandle database, const char* tableName, const char* driverType,
                             engine::CursorHandle& cursor)
{
    return engine::OpenIndexList(database, tableName, driverType, cursor);
}

engine::Status OpenFieldList(engine::DatabaseHandle database, const char* tableName, const char* driverType,
                             std::uint16_t physicalTypes, engine::CursorHandle& cursor)
{
    return engine::OpenFieldList(database, tableName, driverType, physicalTypes, cursor);
}

engine::Status GetCursorProperties(engine::CursorHandle cursor, engine::CursorProperties& properties)
{
    return engine::GetCursorProperties(cursor, properties);
}

engine::Status GetRecordProperties(engine::CursorHandle cursor, engine::LockMode lock, std::uint8_t* record,
                                   engine::RecordProperties& properties)
{
    // The same engine call can fetch the record too; with a null `record` only the properties are
    // asked for.
    return engine::GetRecord(cursor, lock, record, &properties);
}

engine::Status SetToBegin(engine::CursorHandle cursor)
{
    return engine::SetToBegin(cursor);
}

engine::Status GetNextRecord(engine::CursorHandle cursor, engine::LockMode lock, std::uint8_t* record,
                             engine::RecordProperties* properties)
{
    // A loop that merely stops at the first non-zero status cannot tell the end of the data from
    // an error.
    return engine::GetNextRecord(cursor, lock, record, properties);
}

engine::Status GetField(engine::CursorHandle cursor, std::uint16_t fieldNumber, const std::uint8_t* record,
                        engine::FieldValue& value, bool& blank)
{
    return engine::GetField(cursor, fieldNumber, record, value, blank);
}

engine::Status CloseCursor(engine::CursorHandle& cursor)
{
    return engine::CloseCursor(cursor);
}

} // namespace enginecalls

/*
 * Offers tables and query results through cursor handles. Opening builds a cursor object and
 * registers it with the engine state; the other cursor calls look it up by handle and pass the
 * work on to it. Three wrappers set the conditions for that work: WithCursorAlone only resolves
 * the handle, WithCursor also holds a read for the length of the call, and WithChangingCursor
 * first tells the other cursors on the file that it is about to change. A new call has to pick the
 * wrapper that fits what it touches.
 */
#include "engine/Cursor.h"

#include "engine/EngineState.h"
#include "engine/QueryCursor.h"
#include "engine/QueryGuard.h"
#include "engine/TableCursor.h"

namespace engine {

namespace {

// Every call is one read of the cursor's files (or part of a held one): no lock stays on a
// file between calls, and a change by another program shows at the next call.
class CallRead
{
public:
    // Constructor and destructor form a pair, so the read is given back on every way out of a
    // call, an early return or an exception included.
    explicit CallRead(EngineCursor& cursor) : m_cursor(cursor) { m_cursor.HoldRead(); }
    ~CallRead() { m_cursor.ReleaseRead(); }
    // A copy would release the same read a second time, so copying is ruled out.
    CallRead(const CallRead&) = delete;
    CallRead& operator=(const CallRead&) = delete;

private:
    EngineCursor& m_cursor;
};

// For calls answered from what the cursor already holds (its layout, or the caller's record
// buffer): they touch no file, so they take no read, and reading a record's fields one by one
// costs no lock each.
template <typename Body> Status WithCursorAlone(CursorHandle handle, Body&& body)
{
    return Guarded([&](EngineState& state) -> Status {
        EngineCursor* cursor = nullptr;
        if (const Status status = state.Cursor(handle, cursor); status != kOk) {
            return status;
        }
        return body(*cursor);
    });
}

template <typename Body> Status WithCursor(CursorHandle handle, Body&& body)
{
    return WithCursorAlone(handle, [&](EngineCursor& cursor) {
        // The read begins only after the handle has been resolved and lasts until the body has
        // returned its status.
        const CallRead read(cursor);
        return body(cursor);
    });
}

// Lets every other cursor on the file end its reads before the cursor changes the file.
template <typename Body> Status WithChangingCursor(CursorHandle handle, Body&& body)
{
    return Guarded([&](EngineState& state) -> Status {
        EngineCursor* cursor = nullptr;
        if (const Status status = state.Cursor(handle, cursor); status != kOk) {
            return status;
        }
        // An empty name means there is no writable file to announce. The body still runs, and the
        // cursor itself answers the attempted change.
        if (const std::string file = cursor->WritableFile(); !file.empty()) {
            // The cursor is passed along so that it can be told apart from the others on the same
            // file. The notice must come before the read below and before the change.
            state.FileChanging(file, cursor);
        }
        // The change ends the read before it writes; the reads after it end with the call.
        const CallRead read(*cursor);
        return body(*cursor);
    });
}

// Only kNoLock is accepted. Another mode fails openly, so no caller goes on in the belief that it
// holds a record lock.
Status CheckLock(LockMode lock)
{
    return lock == kNoLock ? kOk
                           : Fail(kNotSupported,
                                  "Sperren werden nicht unterstützt; jede Änderung wird sofort gespeichert.");
}

} // namespace

Status OpenTable(DatabaseHandle database, const char* tableName, const char* indexFields,
                 CursorHandle& cursor)
{
    // Without a mode, the table is opened read-only.
    return OpenTable(database, tableName, indexFields, omReadOnly, cursor);
}

Status OpenTable(DatabaseHandle database, const char* tableName, const char* indexFields, OpenMode mode,
                 CursorHandle& cursor)
{
    return Guarded([&](EngineState& state) -> Status {
        // Cleared before the first check, so a failed open does not leave an older handle in the
        // caller's variable.
        cursor = 0;
        // An enum variable can hold values outside its named ones, so the mode is checked before
        // it is passed on.
        if (mode != omReadOnly && mode != omReadWrite) {
            return Fail(kInvalidParameter, "Ungültiger Öffnungsmodus " + std::to_string(mode) + ".");
        }
        DatabaseEntry* entry = nullptr;
        if (const Status status = state.Database(database, entry); status != kOk) {
            return status;
        }
        if (!tableName) {
            return Fail(kInvalidParameter, "Kein Tabellenname.");
        }
        std::unique_ptr<TableCursor> opened;
        // Open fills the local pointer, and only a cursor that opened successfully is registered.
        // A null indexFields is passed as empty text.
        if (const Status status =
                TableCursor::Open(entry->Directory, tableName, indexFields ? indexFields : "", mode, opened);
            status != kOk) {
            return status;
        }
        cursor = state.AddCursor(database, std::move(opened));
        return kOk;
    });
}

Status OpenQuery(DatabaseHandle database, const char* sql, CursorHandle& cursor)
{
    return Guarded([&](EngineState& state) -> Status {
        cursor = 0;
        DatabaseEntry* entry = nullptr;
        if (const Status status = state.Database(database, entry); status != kOk) {
            return status;
        }
        if (!sql) {
            return Fail(kInvalidParameter, "Keine SQL-Anweisung.");
        }
        // The same order as in OpenTable: the query cursor gets a handle only once Open has
        // succeeded, and a failure returns its status with cursor still 0.
        std::unique_ptr<QueryCursor> opened;
        if (const Status status = QueryCursor::Open(entry->Directory, sql, opened); status != kOk) {
            return status;
        }
        cursor = state.AddCursor(database, std::move(opened));
        return kOk;
    });
}

Status SetQueryTimeLimit(std::uint32_t milliseconds)
{
    return Guarded([&](EngineState&) -> Status {
        // The limit is set on QueryGuard as a whole and not on one cursor, which is why this call
        // takes no handle.
        QueryGuard::SetTimeLimit(std::chrono::milliseconds(milliseconds));
        return kOk;
    });
}

Status CloseCursor(CursorHandle& cursor)
{
    return Guarded([&](EngineState& state) -> Status {
        // On failure the handle keeps its value, which the message also shows; on success it
        // becomes 0, so that closing it twice by mistake does not reach a cursor opened later.
        if (!state.RemoveCursor(cursor)) {
            return Fail(kInvalidHandle, "Cursor-Handle " + std::to_string(cursor));
        }
        cursor = 0;
        return kOk;
    });
}

Status GetCursorProperties(CursorHandle cursor, CursorProperties& properties)
{
    // Properties, field descriptors and key fields come from what the cursor holds in memory, so
    // these three calls take no read.
    return WithCursorAlone(cursor, [&](EngineCursor& c) {
        properties = c.Properties();
        return kOk;
    });
}

Status GetFieldDescriptors(CursorHandle cursor, std::vector<FieldDescriptor>& descriptors)
{
    return WithCursorAlone(cursor, [&](EngineCursor& c) {
        descriptors = c.Layout().Descriptors();
        return kOk;
    });
}

Status GetKeyFieldNumbers(CursorHandle cursor, std::vector<std::uint16_t>& fieldNumbers)
{
    return WithCursorAlone(cursor, [&](EngineCursor& c) {
        fieldNumbers = c.KeyFieldNumbers();
        return kOk;
    });
}

Status GetRecordCount(CursorHandle cursor, std::uint32_t& count)
{
    // Set ahead of the handle check, so an invalid handle also leaves a count of 0.
    count = 0;
    return WithCursor(cursor, [&](EngineCursor& c) { return c.Count(count); });
}

Status SetToBegin(CursorHandle cursor)
{
    return WithCursor(cursor, [&](EngineCursor& c) { return c.SetToBegin(); });
}

Status SetToEnd(CursorHandle cursor)
{
    return WithCursor(cursor, [&](EngineCursor& c) { return c.SetToEnd(); });
}

Status SetToSequenceNumber(CursorHandle cursor, std::uint32_t sequenceNumber)
{
    return WithCursor(cursor, [&](EngineCursor& c) { return c.SetToSequence(sequenceNumber); });
}

Status GetNextRecord(CursorHandle cursor, LockMode lock, std::uint8_t* record, RecordProperties* properties)
{
    return WithCursor(cursor, [&](EngineCursor& c) {
        // The lock mode is checked once the handle is resolved, so an invalid handle is reported
        // first. With an unsupported mode the cursor is not asked to move.
        const Status status = CheckLock(lock);
        return status != kOk ? status : c.Next(record, properties);
    });
}

Status GetPriorRecord(CursorHandle cursor, LockMode lock, std::uint8_t* record, RecordProperties* properties)
{
    return WithCursor(cursor, [&](EngineCursor& c) {
        const Status status = CheckLock(lock);
        return status != kOk ? status : c.Prior(record, properties);
    });
}

Status GetRecord(CursorHandle cursor, LockMode lock, std::uint8_t* record, RecordProperties* properties)
{
    return WithCursor(cursor, [&](EngineCursor& c) {
        // As in the two calls above, a refused lock mode ends the call before the record buffer is
        // handed on.
        const Status status = CheckLock(lock);
        return status != kOk ? status : c.Current(record, properties);
    });
}

Status GetField(CursorHandle cursor, std::uint16_t fieldNumber, const std::uint8_t* record, FieldValue& value,
                bool& blank)
{
    // Value and blank flag get the state of an empty field first, so a failed call leaves no old
    // value behind.
    value = std::monostate{};
    blank = true;
    return WithCursorAlone(cursor, [&](EngineCursor& c) {
        // Only a blob is read from the file; every other field comes from the record buffer.
        const RecordLayout& layout = c.Layout();
        // Field numbers count from 1, while IsBlob counts from 0: field 3 is asked for as 2. The
        // range test has to come first, as 0 would otherwise become -1. Numbers out of range go to
        // c.Field without a read, and it decides the status.
        if (fieldNumber < 1 || fieldNumber > layout.FieldCount() || !layout.IsBlob(fieldNumber - 1)) {
            return c.Field(fieldNumber, record, value, blank);
        }
        // Taken here because WithCursorAlone holds no read; it lasts until the blob has been
        // fetched.
        const CallRead read(c);
        return c.Field(fieldNumber, record, value, blank);
    });
}

Status SetToKey(CursorHandle cursor, KeySearch search, std::uint16_t fieldCount, const FieldValue* key)
{
    return WithCursor(cursor, [&](EngineCursor& c) { return c.SetToKey(search, fieldCount, key); });
}

Status InsertRecord(CursorHandle cursor, const std::vector<FieldValue>& values)
{
    // Inserting, modifying and deleting all go through WithChangingCursor. With WithCursor
    // instead, the other cursors on the file would not be told to end their reads before the
    // write.
    return WithChangingCursor(cursor, [&](EngineCursor& c) { return c.InsertRecord(values); });
}

Status ModifyRecord(CursorHandle cursor, const std::vector<FieldValue>& values)
{
    // A null record stands for a call in which the caller passes no record buffer; DeleteRecord
    // below uses the same form.
    return ModifyRecord(cursor, nullptr, values);
}

Status ModifyRecord(CursorHandle cursor, const std::uint8_t* record, const std::vector<FieldValue>& values)
{
    return WithChangingCursor(cursor, [&](EngineCursor& c) { return c.ModifyRecord(record, values); });
}

Status DeleteRecord(CursorHandle cursor)
{
    return DeleteRecord(cursor, nullptr);
}

Status DeleteRecord(CursorHandle cursor, const std::uint8_t* record)
{
    return WithChangingCursor(cursor, [&](EngineCursor& c) { return c.DeleteRecord(record); });
}

Status RefreshCursor(CursorHandle cursor)
{
    return WithCursor(cursor, [&](EngineCursor& c) { return c.Refresh(); });
}

Status HoldRead(CursorHandle cursor)
{
    // The wrapper takes one hold and gives it back at the end of the call; the extra one taken
    // here remains. Later calls then read as part of it until ReleaseRead is called.
    return WithCursor(cursor, [&](EngineCursor& c) {
        c.HoldRead();
        return kOk;
    });
}

Status ReleaseRead(CursorHandle cursor)
{
    // The wrapper's own hold is balanced by its destructor, so the additional release here gives
    // back the one left by HoldRead. Each HoldRead needs one matching call.
    return WithCursor(cursor, [&](EngineCursor& c) {
        c.ReleaseRead();
        return kOk;
    });
}

} // namespace engine

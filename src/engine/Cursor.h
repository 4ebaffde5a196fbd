#pragma once

#include "engine/CursorProperties.h"
#include "engine/FieldDescriptor.h"
#include "engine/FieldValue.h"
#include "engine/Handles.h"
#include "engine/Status.h"

#include <cstdint>
#include <vector>

namespace engine {

// Cursors over tables, SQL results and the engine's lists. Only a table opened with
// omReadWrite can be changed; every other cursor is read-only. A cursor has a position: before the first
// record, on a record, or after the last one. Records are numbered 1..count in the cursor's order (sequence
// numbers). A record buffer of CursorProperties::RecordSize bytes, allocated by the caller, receives one
// record; its contents are the engine's and are read back only through GetField.

// Opens the table `tableName` of the database: a file of the database's directory, matched
// without regard to letter case, by file name ("qa.db") or base name ("QA", extension ".db"
// assumed). `indexFields` picks the order: the field names of one of the table's indexes
// separated by ';' ("Number"), or an index name; null or empty gives the physical order.
// Opening reads no record and never writes to the file. Fails with kTableNotFound,
// kDirectoryNotFound, kNotATable (not an SQLite file, or no table of the file's base name),
// kTableCorrupt (cut short or damaged), kIndexNotFound, kFieldNotFound or kFileAccess.
Status OpenTable(DatabaseHandle database, const char* tableName, const char* indexFields,
                 CursorHandle& cursor);

// The same, in the given mode. omReadWrite opens the file for the record-editing calls below;
// a file or directory that cannot be written answers kReadOnly (a file without any write
// permission, or in a folder without any, counts as read-only for every user) and the file
// stays untouched. Another mode value answers kInvalidParameter. Opening writes nothing.
Status OpenTable(DatabaseHandle database, const char* tableName, const char* indexFields, OpenMode mode,
                 CursorHandle& cursor);

// Runs one read-only SQL statement over the database's tables and opens its result. A table
// is named by its base name (QA) or by its file name in double quotes ("qa.db"), in any
// letter case. A statement that would change anything answers kSqlNotReadOnly, more than one
// statement kSqlMultipleStatements, parameters kSqlUnboundParameters, any other rejection by
// SQLite kSqlError with SQLite's text in ErrorMessage. Result fields carry the types and sizes
// of their source columns.
Status OpenQuery(DatabaseHandle database, const char* sql, CursorHandle& cursor);

// The longest time one call on a query cursor may run its statement, in milliseconds (0: the
// default, 30 seconds). A statement still running then is stopped and the call answers
// kSqlError, as does a statement that needs more than 256 MB or builds a value over 64 MB, or
// that calls a function other than LIKE and COUNT.
Status SetQueryTimeLimit(std::uint32_t milliseconds);

// Closes any cursor (table, query or list) and sets the handle to 0.
Status CloseCursor(CursorHandle& cursor);

Status GetCursorProperties(CursorHandle cursor, CursorProperties& properties);

// One descriptor per field, in field order (FieldNumber 1..FieldCount): name, type, sub-type,
// Units1 = size (characters of a string, bytes, precision; the stored size of a memo), Units2.
Status GetFieldDescriptors(CursorHandle cursor, std::vector<FieldDescriptor>& descriptors);

// Field numbers (1-based) of the index that orders a table cursor, in key order; empty for
// physical order and for queries and lists.
Status GetKeyFieldNumbers(CursorHandle cursor, std::vector<std::uint16_t>& fieldNumbers);

// Number of records, computed once per cursor without reading the records.
Status GetRecordCount(CursorHandle cursor, std::uint32_t& count);

// Before the first record / after the last one.
Status SetToBegin(CursorHandle cursor);
Status SetToEnd(CursorHandle cursor);

// Moves onto record `sequenceNumber` (1-based). 0 answers kBeginOfFile and a number beyond
// the last record kEndOfFile; the position then stays as it was.
Status SetToSequenceNumber(CursorHandle cursor, std::uint32_t sequenceNumber);

// Moves to the next / prior record and reads it into `record` (may be null) and `properties`
// (may be null). Past the last record: kEndOfFile, before the first: kBeginOfFile; the
// cursor then stands after the end / before the beginning.
Status GetNextRecord(CursorHandle cursor, LockMode lock, std::uint8_t* record, RecordProperties* properties);
Status GetPriorRecord(CursorHandle cursor, LockMode lock, std::uint8_t* record, RecordProperties* properties);

// Reads the current record; `record` and `properties` may each be null, so
// GetRecord(cursor, kNoLock, nullptr, &props) answers the current record's sequence and
// physical numbers. Off a record: kNoCurrentRecord (or kBeginOfFile / kEndOfFile).
Status GetRecord(CursorHandle cursor, LockMode lock, std::uint8_t* record, RecordProperties* properties);

// The value of field `fieldNumber` (1-based) of a record read by this cursor. Memo and blob
// values are read from the file here, only when asked for. A blank field gives
// std::monostate and blank = true.
Status GetField(CursorHandle cursor, std::uint16_t fieldNumber, const std::uint8_t* record, FieldValue& value,
                bool& blank);

// Moves a table cursor to the first record whose leading `fieldCount` index fields compare
// with `key` (fieldCount values in key order) as `search` says. Without such a record the
// answer is kRecordNotFound and the cursor stays where it was.
Status SetToKey(CursorHandle cursor, KeySearch search, std::uint16_t fieldCount, const FieldValue* key);

// Record editing on a table cursor opened with omReadWrite; any other cursor answers
// kReadOnly and nothing is written. `values` holds one value per field in field order
// (GetFieldDescriptors), std::monostate for a blank field; the wrong number of values answers
// kInvalidParameter, a value of the wrong kind, out of the field's range or longer than its
// size kInvalidFieldValue (the field's name in ErrorMessage). Each change is committed at once
// in a transaction of its own; on any failure the file is as it was and the cursor stays
// where it stood. A key already in a unique index answers kKeyViolation, a blank field the
// table requires kInvalidFieldValue, each with SQLite's text in ErrorMessage; a file that
// another program keeps busy kFileAccess.
//
// Afterwards the record count and the cursor's numbering follow the change. InsertRecord
// leaves the cursor on the new record, ModifyRecord on the changed record wherever the order
// now puts it, DeleteRecord on the record that followed the deleted one, or on the last one
// when it was the last (before the first when the table is now empty). ModifyRecord and
// DeleteRecord act on the current record: off a record they answer kNoCurrentRecord, and a
// record that another program has deleted answers kRecordNotFound. Their forms with a record
// buffer act on the record that this cursor read into it instead, wherever the cursor
// stands (a grid reading other rows through the same cursor moves it); a buffer of another
// cursor answers kInvalidParameter.
//
// Every other cursor of this engine on the same file (tables and queries, of any database)
// stops reading before the change and reads the file afresh at its next positioning or
// count: a table cursor stands on the same record again if it still exists, else on the one
// now at its old sequence number (or the last); before the first or after the last record it
// stays there. A query cursor computes its result afresh and keeps its sequence number.
// Record buffers read before the change keep their old values until they are read again.
Status InsertRecord(CursorHandle cursor, const std::vector<FieldValue>& values);
Status ModifyRecord(CursorHandle cursor, const std::vector<FieldValue>& values);
Status ModifyRecord(CursorHandle cursor, const std::uint8_t* record, const std::vector<FieldValue>& values);
Status DeleteRecord(CursorHandle cursor);
Status DeleteRecord(CursorHandle cursor, const std::uint8_t* record);

// Reads the cursor's file afresh now, for changes made by other programs, keeping the
// position as a change by another cursor does. Lists answer kOk and stay as they are.
Status RefreshCursor(CursorHandle cursor);

// Every call on a cursor is one read of its files, ended with the call: between calls no lock
// stays on a file, so other programs commit at any time, and a change another program has
// committed shows at the cursor's next call as a change by another cursor of this engine does.
//
// Keeps one read of the cursor's files open from HoldRead to the matching ReleaseRead, so that
// a burst of record reads (the rows of one paint) locks and checks the file once rather than
// once a record. Holds nest. A change through any cursor of this engine, and RefreshCursor,
// end the read first, so a hold never blocks this process's own writes nor hides their
// results. Other programs cannot commit a change while the read is held (they wait up to
// their busy timeout), so hold it only across one burst. Lists answer kOk and hold nothing.
Status HoldRead(CursorHandle cursor);
Status ReleaseRead(CursorHandle cursor);

} // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine {

// How a cursor numbers its records, as cursor properties report it.
enum RecordNumbering : std::uint16_t
{
    rnPhysical = 0, // physical record numbers
    rnSequence = 1, // 1-based sequence numbers in the cursor's order
    rnNone = 2,
};

enum CursorKind : std::uint16_t
{
    ckTable = 0,
    ckQuery = 1,
    ckList = 2, // table, index and field lists
};

struct CursorProperties
{
    CursorKind Kind{ckTable};
    std::string TableName; // file name as found on disk ("qa.db"); the statement's table for a query
    std::string TableType; // "PARADOX" for the engine's .db tables and for query results
    std::uint16_t FieldCount{0};
    std::uint16_t KeyFieldCount{0}; // fields of the index that orders a table cursor, else 0
    std::uint16_t IndexCount{0};    // indexes of the table file
    std::uint32_t RecordSize{0};    // bytes a record buffer for this cursor needs
    RecordNumbering Numbering{rnSequence};
    bool ReadOnly{true};
};

struct RecordProperties
{
    std::uint32_t SequenceNumber{0};       // 1-based position in the cursor's order
    std::uint32_t PhysicalRecordNumber{0}; // the row's number in its file (its SQLite rowid)
};

// How OpenTable opens a table. A read-only cursor never writes to its file; a read-write one
// changes it only through the record-editing calls.
enum OpenMode : std::uint16_t
{
    omReadOnly = 0,
    omReadWrite = 1,
};

// Record locks are not supported; kNoLock is the only mode accepted. Each change is committed
// at once, so there is nothing to hold a lock for.
enum LockMode : std::uint16_t
{
    kNoLock = 0,
    kReadLock = 1,
    kWriteLock = 2,
};

// How a key lookup compares the given key with the index fields.
enum KeySearch : std::uint16_t
{
    ksEqual = 0,        // the first record whose key equals the given one
    ksGreaterEqual = 1, // the first record whose key is at least the given one
    ksGreater = 2,
};

} // namespace engine

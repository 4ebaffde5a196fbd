#pragma once

#include "engine/CursorProperties.h"
#include "engine/FieldValue.h"
#include "engine/RecordLayout.h"
#include "engine/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What every kind of cursor shares: its record layout, and a position counted in sequence
// numbers (0 before the first record, count + 1 after the last). The kinds supply the count
// and the reading of one record by its sequence number.
class EngineCursor
{
public:
    virtual ~EngineCursor() = default;

    void SetId(std::uint32_t id) { m_id = id; }
    std::uint32_t Id() const { return m_id; }

    const RecordLayout& Layout() const { return m_layout; }
    virtual CursorProperties Properties() const = 0;
    virtual std::vector<std::uint16_t> KeyFieldNumbers() const { return {}; }

    virtual Status Count(std::uint32_t& count) = 0;

    Status SetToBegin();
    Status SetToEnd();
    Status SetToSequence(std::uint32_t sequence);
    Status Next(std::uint8_t* record, RecordProperties* properties);
    Status Prior(std::uint8_t* record, RecordProperties* properties);
    Status Current(std::uint8_t* record, RecordProperties* properties);
    Status Field(std::uint16_t fieldNumber, const std::uint8_t* record, FieldValue& value, bool& blank);

    virtual Status SetToKey(KeySearch search, std::uint16_t fieldCount, const FieldValue* key);

    // Record editing, for a table opened for writing; every other cursor answers kReadOnly.
    // `values` holds one value per field in field order. `record` is a buffer this cursor
    // read, naming the record to change; null for the current record.
    virtual Status InsertRecord(const std::vector<FieldValue>& values);
    virtual Status ModifyRecord(const std::uint8_t* record, const std::vector<FieldValue>& values);
    virtual Status DeleteRecord(const std::uint8_t* record);

    // The file this cursor may change (its path made canonical); empty for a read-only cursor.
    virtual std::string WritableFile() const { return {}; }

    // Another cursor is about to change `filePath` (canonical). A cursor reading that file ends
    // any read in progress, so that the change can be committed, and reads the file afresh at
    // its next positioning.
    virtual void FileChanging(const std::string& filePath) { (void)filePath; }

    // Reads the file afresh now (changes made by other programs).
    virtual Status Refresh() { return kOk; }

    // Keeps one read of the cursor's files open across a burst of record reads; nested holds
    // end with the last release. A change of the file by any cursor of this engine ends the
    // read first, so no reader keeps its own process from writing.
    virtual void HoldRead() {}
    virtual void ReleaseRead() {}

protected:
    // Called first by every positioning call, so that a cursor whose file has changed finds
    // its record again before a new position is set or the old one used.
    virtual Status Synchronize() { return kOk; }

    // Reads record `sequence` (1..count) into `record` (may be null) and fills `properties`.
    virtual Status Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties) = 0;
    // The value of a blob field of a record this cursor read.
    virtual Status ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value) = 0;

    void SetPosition(std::uint32_t sequence) { m_position = sequence; }
    std::uint32_t Position() const { return m_position; }

    RecordLayout m_layout;

private:
    std::uint32_t m_id{0};
    std::uint32_t m_position{0};
};

} // namespace engine

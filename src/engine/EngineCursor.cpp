/*
 * Moves a cursor through numbered records and reads fields out of record buffers. m_position is 0
 * before the first record, 1 to count on a record and count + 1 after the last. The positioning
 * calls synchronize first, and those that read a record move only once Read has succeeded. Field
 * works from the caller's buffer and leaves the position alone, while key search and editing are
 * refused here.
 */
#include "engine/EngineCursor.h"

#include "engine/ErrorState.h"

namespace engine {

Status EngineCursor::SetToBegin()
{
    if (const Status status = Synchronize(); status != kOk) {
        return status;
    }
    m_position = 0;
    return kOk;
}

Status EngineCursor::SetToEnd()
{
    if (const Status status = Synchronize(); status != kOk) {
        return status;
    }
    std::uint32_t count = 0;
    if (const Status status = Count(count); status != kOk) {
        return status;
    }
    // With no records this gives 1, so Current then answers kEndOfFile, but kBeginOfFile after
    // SetToBegin.
    m_position = count + 1;
    return kOk;
}

Status EngineCursor::SetToSequence(std::uint32_t sequence)
{
    if (const Status status = Synchronize(); status != kOk) {
        return status;
    }
    if (sequence == 0) {
        return Fail(kBeginOfFile);
    }
    std::uint32_t count = 0;
    if (const Status status = Count(count); status != kOk) {
        return status;
    }
    if (sequence > count) {
        return Fail(kEndOfFile);
    }
    m_position = sequence;
    return kOk;
}

Status EngineCursor::Next(std::uint8_t* record, RecordProperties* properties)
{
    // Synchronize precedes any use of m_position because a change to the file can renumber the
    // records and move the cursor.
    if (const Status status = Synchronize(); status != kOk) {
        return status;
    }
    std::uint32_t count = 0;
    if (const Status status = Count(count); status != kOk) {
        return status;
    }
    // Also catches a cursor already past the end, so repeated calls stay put: with 5 records,
    // position 5 becomes 6 and then remains 6.
    if (m_position >= count) {
        m_position = count + 1;
        return Fail(kEndOfFile);
    }
    RecordProperties read;
    // Read fills a local and the position moves afterwards, so a failed read changes neither
    // m_position nor the caller's properties.
    if (const Status status = Read(m_position + 1, record, read); status != kOk) {
        return status;
    }
    ++m_position;
    if (properties) {
        *properties = read;
    }
    return kOk;
}

Status EngineCursor::Prior(std::uint8_t* record, RecordProperties* properties)
{
    if (const Status status = Synchronize(); status != kOk) {
        return status;
    }
    std::uint32_t count = 0;
    if (const Status status = Count(count); status != kOk) {
        return status;
    }
    // A position beyond the end is taken as count + 1, so with 5 records Prior reads record 5 from
    // there.
    const std::uint32_t from = m_position > count ? count + 1 : m_position;
    if (from <= 1) {
        m_position = 0;
        return Fail(kBeginOfFile);
    }
    RecordProperties read;
    if (const Status status = Read(from - 1, record, read); status != kOk) {
        return status;
    }
    m_position = from - 1;
    if (properties) {
        *properties = read;
    }
    return kOk;
}

Status EngineCursor::Current(std::uint8_t* record, RecordProperties* properties)
{
    if (const Status status = Synchronize(); status != kOk) {
        return status;
    }
    if (m_position == 0) {
        return Fail(kBeginOfFile);
    }
    std::uint32_t count = 0;
    if (const Status status = Count(count); status != kOk) {
        return status;
    }
    if (m_position > count) {
        return Fail(kEndOfFile);
    }
    RecordProperties read;
    if (const Status status = Read(m_position, record, read); status != kOk) {
        return status;
    }
    if (properties) {
        *properties = read;
    }
    return kOk;
}

Status EngineCursor::Field(std::uint16_t fieldNumber, const std::uint8_t* record, FieldValue& value,
                           bool& blank)
{
    // Set first, so the parameter errors below hand back a blank value rather than the previous
    // one.
    value = std::monostate{};
    blank = true;
    if (!record) {
        return Fail(kInvalidParameter, "Kein Datensatzpuffer.");
    }
    if (fieldNumber < 1 || fieldNumber > m_layout.FieldCount()) {
        return Fail(kFieldNotFound, "Feldnummer " + std::to_string(fieldNumber));
    }
    if (!m_layout.CheckHeader(record, m_id)) {
        return Fail(kInvalidParameter, "Der Datensatzpuffer wurde nicht von diesem Cursor gelesen.");
    }
    // The range check above keeps field number 0 from wrapping to 65535 here.
    const auto index = std::uint16_t(fieldNumber - 1);
    if (m_layout.IsBlob(index)) {
        if (const Status status = ReadBlob(record, index, value); status != kOk) {
            return status;
        }
        // ReadBlob returns no blank flag, so a value left at std::monostate stands for it.
        blank = std::holds_alternative<std::monostate>(value);
        return kOk;
    }
    m_layout.Load(record, index, value, blank);
    return kOk;
}

// The answer for cursors without a key search of their own; the position stays untouched.
Status EngineCursor::SetToKey(KeySearch, std::uint16_t, const FieldValue*)
{
    return Fail(kNotSupported, "Schlüsselsuche ist nur in Tabellen mit Index möglich.");
}

Status EngineCursor::InsertRecord(const std::vector<FieldValue>&)
{
    return Fail(kReadOnly, "Der Cursor ist nur zum Lesen geöffnet.");
}

Status EngineCursor::ModifyRecord(const std::uint8_t*, const std::vector<FieldValue>&)
{
    return Fail(kReadOnly, "Der Cursor ist nur zum Lesen geöffnet.");
}

Status EngineCursor::DeleteRecord(const std::uint8_t*)
{
    return Fail(kReadOnly, "Der Cursor ist nur zum Lesen geöffnet.");
}

} // namespace engine

/*
 * Serves rows held in memory through a read-only cursor. Build must come first: it takes the rows
 * and lays out the record. Read then stamps a row's sequence number into the caller's record, and
 * ReadBlob takes that number back out to find the same row.
 */
#include "engine/ListCursor.h"

#include "engine/ErrorState.h"

namespace engine {

Status ListCursor::Build(const std::vector<RecordLayout::Column>& columns, std::vector<Row> rows)
{
    m_rows = std::move(rows);
    return m_layout.Build(columns);
}

CursorProperties ListCursor::Properties() const
{
    CursorProperties properties;
    properties.Kind = ckList;
    properties.TableType = "";
    properties.FieldCount = m_layout.FieldCount();
    properties.RecordSize = m_layout.RecordSize();
    properties.Numbering = rnSequence;
    properties.ReadOnly = true;
    return properties;
}

Status ListCursor::Count(std::uint32_t& count)
{
    count = std::uint32_t(m_rows.size());
    return kOk;
}

Status ListCursor::Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties)
{
    // Sequences count from 1: with three rows, 0 and 4 both end here, and 3 reads m_rows[2].
    if (sequence < 1 || sequence > m_rows.size()) {
        return Fail(kEndOfFile);
    }
    properties.SequenceNumber = sequence;
    properties.PhysicalRecordNumber = sequence;
    // A null record asks for the properties alone.
    if (record) {
        m_layout.WriteHeader(record, Id(), sequence, 0);
        const Row& row = m_rows[sequence - 1];
        // Stops at the shorter of layout and row, so a short row is never read past its end.
        for (std::uint16_t i = 0; i < m_layout.FieldCount() && i < row.size(); ++i) {
            m_layout.Store(record, i, row[i]);
        }
    }
    return kOk;
}

Status ListCursor::ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value)
{
    const std::uint32_t sequence = RecordLayout::Sequence(record);
    if (sequence < 1 || sequence > m_rows.size()) {
        return Fail(kRecordNotFound);
    }
    value = m_rows[sequence - 1][fieldIndex];
    return kOk;
}

} // namespace engine

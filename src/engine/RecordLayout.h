#pragma once

#include "engine/ColumnType.h"
#include "engine/FieldDescriptor.h"
#include "engine/FieldValue.h"
#include "engine/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where a cursor's record buffer keeps each field. The buffer starts with a header that
// names the cursor and the row it was read from, so that a buffer of another cursor is
// refused and a memo can be fetched later for exactly that row. Blob fields (memos included)
// take no room: their values are read from the file when asked for.
class RecordLayout
{
public:
    struct Column
    {
        std::string Name;
        ColumnType Type;
    };

    // Fails with kNotSupported when the record would not fit the 16-bit offsets.
    Status Build(const std::vector<Column>& columns);

    const std::vector<FieldDescriptor>& Descriptors() const { return m_descriptors; }
    const std::vector<Column>& Columns() const { return m_columns; }
    std::uint32_t RecordSize() const { return m_recordSize; }
    std::uint16_t FieldCount() const { return std::uint16_t(m_columns.size()); }
    bool IsBlob(std::uint16_t fieldIndex) const { return m_columns[fieldIndex].Type.Type == fldBLOB; }

    void WriteHeader(std::uint8_t* record, std::uint32_t cursorId, std::uint32_t sequence,
                     std::int64_t rowId) const;
    bool CheckHeader(const std::uint8_t* record, std::uint32_t cursorId) const;
    static std::uint32_t Sequence(const std::uint8_t* record);
    static std::int64_t RowId(const std::uint8_t* record);

    // `fieldIndex` is 0-based. Values are kept in the form GetField delivers them; strings
    // are cut to the field's size in characters.
    void Store(std::uint8_t* record, std::uint16_t fieldIndex, const FieldValue& value) const;
    void Load(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value, bool& blank) const;

private:
    std::vector<Column> m_columns;
    std::vector<FieldDescriptor> m_descriptors;
    std::uint32_t m_recordSize{0};
};

// The kind of FieldValue a logical type is delivered as.
enum class ValueKind
{
    Integer,
    Float,
    Text,
    Bytes,
};
ValueKind KindOf(const ColumnType& type);

// Cuts UTF-8 text to at most `characters` characters.
std::string CutToCharacters(std::string text, std::size_t characters);

} // namespace engine

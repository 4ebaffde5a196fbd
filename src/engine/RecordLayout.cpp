/*
 * Lays out query rows as flat byte records and moves field values in and out of them. Build places
 * a fixed header, then one null flag byte for each column, then the value slots, and the other
 * methods rely on the offsets it computed. A record is started with WriteHeader, which clears it,
 * and then filled field by field with Store; Load is the reverse. Blob fields take no room in the
 * record, and their content is fetched separately with the help of the sequence number or rowid in
 * the header.
 */
#include "engine/RecordLayout.h"

#include "engine/ErrorState.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint32_t kMagic = 0x56524543; // "VREC"
constexpr std::uint32_t kHeaderSize = 24;    // magic, cursor, sequence, spare, rowid

// UTF-8 needs up to 4 bytes a character; the 2-byte length sits in front.
std::uint32_t SlotLength(const ColumnType& type)
{
    // Numbers take 8 bytes whatever their declared width. A text field of 20 characters takes 2 +
    // 4 * 20 = 82 bytes, a byte field of 20 takes 22, and a size of 0 stands for the default size.
    switch (KindOf(type)) {
    case ValueKind::Integer:
    case ValueKind::Float:
        return 8;
    case ValueKind::Text:
        return type.Type == fldBLOB ? 0 : 2 + 4u * (type.Size ? type.Size : kDefaultStringSize);
    case ValueKind::Bytes:
        return type.Type == fldBLOB ? 0 : 2 + std::uint32_t(type.Size ? type.Size : kDefaultStringSize);
    }
    return 0;
}

} // namespace

ValueKind KindOf(const ColumnType& type)
{
    switch (type.Type) {
    case fldINT16:
    case fldINT32:
    case fldUINT16:
    case fldUINT32:
    case fldBOOL:
        return ValueKind::Integer;
    case fldFLOAT:
    case fldFLOATIEEE:
    case fldBCD:
    case fldDATE:
    case fldTIME:
    case fldTIMESTAMP:
        return ValueKind::Float;
    case fldBLOB:
        // Memo subtypes hold characters, other blobs raw bytes.
        return type.SubType == fldstMEMO || type.SubType == fldstFMTMEMO ? ValueKind::Text : ValueKind::Bytes;
    case fldBYTES:
    case fldVARBYTES:
    case fldLOCKINFO:
        return ValueKind::Bytes;
    default:
        return ValueKind::Text;
    }
}

// Counts the bytes that begin a UTF-8 character, which are those not of the form 10xxxxxx, and
// cuts just before the first one too many. "añb" cut to 2 characters keeps 3 bytes, so the
// two-byte ñ stays whole.
std::string CutToCharacters(std::string text, std::size_t characters)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            if (count == characters) {
                text.resize(i);
                return text;
            }
            ++count;
        }
    }
    return text;
}

// For an integer and a text of 20 characters the null flags lie at 24 and 25, the integer at 26,
// the text at 34, and the record is 34 + 82 = 116 bytes long. Slots are not aligned, which is why
// values are copied with memcpy instead of being read in place.
Status RecordLayout::Build(const std::vector<Column>& columns)
{
    m_columns = columns;
    m_descriptors.clear();
    std::uint32_t offset = kHeaderSize;
    const std::uint32_t nullOffset = offset;
    offset += std::uint32_t(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnType& type = columns[i].Type;
        FieldDescriptor d{};
        d.FieldNumber = std::uint16_t(i + 1);
        std::strncpy(d.Name, CutToCharacters(columns[i].Name.substr(0, 31), 31).c_str(), sizeof d.Name - 1);
        d.FieldType = type.Type;
        d.SubType = type.SubType;
        d.Units1 = type.Size;
        d.Units2 = type.Scale;
        const std::uint32_t length = SlotLength(type);
        // Offsets and lengths are kept in 16 bits, so a larger record would wrap around and fields
        // would overlap.
        if (offset + length > 65535) {
            return Fail(kNotSupported, "Datensatz zu groß (Feld " + columns[i].Name + ").");
        }
        d.Offset = std::uint16_t(offset);
        d.Length = std::uint16_t(length);
        d.NullOffset = std::uint16_t(nullOffset + i);
        offset += length;
        m_descriptors.push_back(d);
    }
    m_recordSize = offset;
    return kOk;
}

// The buffer must hold the full record size. Clearing it also sets the null flags to 0, so a field
// that is never stored, such as a blob, loads as blank.
void RecordLayout::WriteHeader(std::uint8_t* record, std::uint32_t cursorId, std::uint32_t sequence,
                               std::int64_t rowId) const
{
    std::memset(record, 0, m_recordSize);
    std::memcpy(record, &kMagic, 4);
    std::memcpy(record + 4, &cursorId, 4);
    std::memcpy(record + 8, &sequence, 4);
    std::memcpy(record + 16, &rowId, 8);
}

// Tells whether a buffer was filled by the given cursor; a record of another cursor has the right
// magic but a different id.
bool RecordLayout::CheckHeader(const std::uint8_t* record, std::uint32_t cursorId) const
{
    std::uint32_t magic = 0;
    std::uint32_t owner = 0;
    std::memcpy(&magic, record, 4);
    std::memcpy(&owner, record + 4, 4);
    return magic == kMagic && owner == cursorId;
}

std::uint32_t RecordLayout::Sequence(const std::uint8_t* record)
{
    std::uint32_t sequence = 0;
    std::memcpy(&sequence, record + 8, 4);
    return sequence;
}

std::int64_t RecordLayout::RowId(const std::uint8_t* record)
{
    std::int64_t rowId = 0;
    std::memcpy(&rowId, record + 16, 8);
    return rowId;
}

void RecordLayout::Store(std::uint8_t* record, std::uint16_t fieldIndex, const FieldValue& value) const
{
    const FieldDescriptor& d = m_descriptors[fieldIndex];
    const ColumnType& type = m_columns[fieldIndex].Type;
    // A blob has no slot to write to, so it is flagged blank here even when a value is passed.
    if (std::holds_alternative<std::monostate>(value) || d.Length == 0) {
        record[d.NullOffset] = 0;
        return;
    }
    record[d.NullOffset] = 1;
    std::uint8_t* slot = record + d.Offset;
    switch (KindOf(type)) {
    case ValueKind::Integer: {
        std::int64_t number = 0;
        if (const auto* real = std::get_if<double>(&value)) {
            // A number no 64-bit integer holds (or NaN) is no value at all.
            if (!(*real >= -9.2e18 && *real <= 9.2e18)) {
                record[d.NullOffset] = 0;
                return;
            }
            // The fraction is dropped, so 2.9 becomes 2 and -2.9 becomes -2.
            number = std::int64_t(*real);
        } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
            number = *n;
        }
        std::memcpy(slot, &number, 8);
        break;
    }
    case ValueKind::Float: {
        const double number = std::holds_alternative<double>(value) ? std::get<double>(value)
                              : std::holds_alternative<std::int64_t>(value)
                                  ? double(std::get<std::int64_t>(value))
                                  : 0.0;
        std::memcpy(slot, &number, 8);
        break;
    }
    case ValueKind::Text:
    case ValueKind::Bytes: {
        std::string text =
            std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
        if (KindOf(type) == ValueKind::Text) {
            // Text is limited by characters and only then by the bytes of the slot. As a UTF-8
            // character has at most 4 bytes, the second limit does not split valid text; for byte
            // fields it is the only one.
            text = CutToCharacters(std::move(text), type.Size ? type.Size : kDefaultStringSize);
        }
        const std::size_t room = d.Length - 2u;
        const auto length = std::uint16_t(std::min(text.size(), room));
        std::memcpy(slot, &length, 2);
        std::memcpy(slot + 2, text.data(), length);
        break;
    }
    }
}

// Integers come back as 64-bit values and floats as doubles, whatever the declared type of the
// column.
void RecordLayout::Load(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value,
                        bool& blank) const
{
    const FieldDescriptor& d = m_descriptors[fieldIndex];
    blank = record[d.NullOffset] == 0;
    if (blank) {
        value = std::monostate{};
        return;
    }
    const std::uint8_t* slot = record + d.Offset;
    switch (KindOf(m_columns[fieldIndex].Type)) {
    case ValueKind::Integer: {
        std::int64_t number = 0;
        std::memcpy(&number, slot, 8);
        value = number;
        break;
    }
    case ValueKind::Float: {
        double number = 0;
        std::memcpy(&number, slot, 8);
        value = number;
        break;
    }
    case ValueKind::Text:
    case ValueKind::Bytes: {
        std::uint16_t length = 0;
        std::memcpy(&length, slot, 2);
        // The stored length decides where the value ends, so zero bytes inside it are kept.
        value = std::string(reinterpret_cast<const char*>(slot + 2), length);
        break;
    }
    }
}

} // namespace engine

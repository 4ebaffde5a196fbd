#include "engine/ParadoxTable.h"

#include "engine/CodePage.h"
#include "engine/ErrorState.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::uint16_t Le16(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] | (bytes[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
           (std::uint32_t(bytes[3]) << 24);
}

bool AllZero(const std::uint8_t* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// Integers are stored high byte first with the sign bit flipped, so that their bytes sort
// as their values do; all zeros is blank.
std::int64_t SignFlipped(const std::uint8_t* bytes, std::size_t length)
{
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < length; ++i) {
        raw = (raw << 8) | bytes[i];
    }
    const std::uint64_t signBit = std::uint64_t(1) << (length * 8 - 1);
    raw ^= signBit;
    // Sign-extend from `length` bytes.
    return (raw & signBit) ? std::int64_t(raw | ~((signBit << 1) - 1)) : std::int64_t(raw);
}

// Doubles are stored high byte first: a positive one with its sign bit flipped, a negative
// one with every bit inverted, again so that the bytes sort as the values do.
double SortableDouble(const std::uint8_t* bytes)
{
    std::uint64_t raw = 0;
    for (int i = 0; i < 8; ++i) {
        raw = (raw << 8) | bytes[i];
    }
    raw = (raw & (std::uint64_t(1) << 63)) ? raw ^ (std::uint64_t(1) << 63) : ~raw;
    double value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

constexpr std::uint32_t kMemoBlock = 4096;
constexpr std::uint32_t kBlobPointer = 10;
constexpr std::uint32_t kBlockHeader = 6;
constexpr double kMillisecondsPerDay = 86400000.0;

// The record bytes a field takes, or 0 for a type or size the format does not have.
std::uint32_t FieldLength(std::uint8_t code, std::uint8_t size)
{
    switch (code) {
    case ParadoxTable::pxAlpha:
    case ParadoxTable::pxBytes:
        return size;
    case ParadoxTable::pxDate:
    case ParadoxTable::pxLong:
    case ParadoxTable::pxTime:
    case ParadoxTable::pxAutoInc:
        return size == 4 ? 4 : 0;
    case ParadoxTable::pxShort:
        return size == 2 ? 2 : 0;
    case ParadoxTable::pxMoney:
    case ParadoxTable::pxNumber:
    case ParadoxTable::pxTimestamp:
        return size == 8 ? 8 : 0;
    case ParadoxTable::pxLogical:
        return size == 1 ? 1 : 0;
    case ParadoxTable::pxMemo:
    case ParadoxTable::pxFmtMemo:
        return size > kBlobPointer ? size : 0; // at least one byte of leader
    case ParadoxTable::pxBlob:
    case ParadoxTable::pxOle:
    case ParadoxTable::pxGraphic:
        return size >= kBlobPointer ? size : 0;
    case ParadoxTable::pxBcd:
        return size <= 32 ? 17 : 0; // the size is the scale; the field is always 17 bytes
    default:
        return 0;
    }
}

bool IsBlob(std::uint8_t code)
{
    return code == ParadoxTable::pxMemo || code == ParadoxTable::pxFmtMemo || code == ParadoxTable::pxBlob ||
           code == ParadoxTable::pxOle || code == ParadoxTable::pxGraphic;
}

bool IsText(std::uint8_t code)
{
    return code == ParadoxTable::pxMemo || code == ParadoxTable::pxFmtMemo;
}

} // namespace

FileBytes::~FileBytes()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::unique_ptr<FileBytes> FileBytes::Open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EISDIR;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    return std::unique_ptr<FileBytes>(new FileBytes(fd, std::uint64_t(info.st_size)));
}

bool FileBytes::Read(std::uint64_t offset, void* buffer, std::size_t length) const
{
    if (offset > m_size || length > m_size - offset) {
        return false;
    }
    auto* target = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t got = ::pread(m_fd, target, length, off_t(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false; // cut short since it was measured
        }
        target += got;
        offset += std::uint64_t(got);
        length -= std::size_t(got);
    }
    return true;
}

bool MemoryBytes::Read(std::uint64_t offset, void* buffer, std::size_t length) const
{
    if (offset > m_size || length > m_size - offset) {
        return false;
    }
    if (length > 0) {
        std::memcpy(buffer, m_data + offset, length);
    }
    return true;
}

bool ParadoxTable::Recognizes(const std::uint8_t* header, std::size_t length)
{
    if (length < 0x58) {
        return false;
    }
    const std::uint8_t fileType = header[4];
    const std::uint8_t blockCode = header[5];
    const std::uint8_t version = header[0x39];
    const std::uint16_t headerSize = Le16(header + 2);
    const bool knownBlock = blockCode == 1 || blockCode == 2 || blockCode == 3 || blockCode == 4 ||
                            blockCode == 8 || blockCode == 16 || blockCode == 32;
    return (fileType == 0 || fileType == 2) && knownBlock && version >= 3 && version <= 12 && headerSize >= 0x58 &&
           Le16(header) > 0;
}

std::string ParadoxTable::MemoFileOf(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path source(path);
    const std::string wanted = source.stem().string() + ".mb";
    const auto sameLetters = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    std::error_code error;
    std::string found;
    const fs::path folder = source.has_parent_path() ? source.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (sameLetters(candidate, wanted) && (found.empty() || candidate == wanted)) {
            found = it->path().string();
        }
    }
    return found;
}

Status ParadoxTable::OpenFile(const std::string& path)
{
    const std::string context = "Datei: " + path;
    auto data = FileBytes::Open(path);
    if (!data) {
        return Fail(kFileAccess, context + "\n" + std::strerror(errno));
    }
    const std::string memoPath = MemoFileOf(path);
    std::unique_ptr<FileBytes> memo;
    if (!memoPath.empty()) {
        memo = FileBytes::Open(memoPath);
        if (!memo) {
            return Fail(kFileAccess, "Datei: " + memoPath + "\n" + std::strerror(errno));
        }
    }
    return Open(std::move(data), std::move(memo), context);
}

Status ParadoxTable::Damaged(const std::string& reason) const
{
    return Fail(kTableCorrupt, m_context + "\n" + reason);
}

bool ParadoxTable::HasBlobFields() const
{
    for (const Field& field : m_fields) {
        if (IsBlob(field.Code)) {
            return true;
        }
    }
    return false;
}

Status ParadoxTable::Open(std::unique_ptr<ByteSource> data, std::unique_ptr<ByteSource> memo,
                          const std::string& context)
{
    m_context = context;
    m_fields.clear();
    m_data = std::move(data);
    m_memo = std::move(memo);
    if (!m_data) {
        return Fail(kFileAccess, context);
    }
    std::uint8_t fixed[0x78] = {};
    const std::size_t fixedLength = std::size_t(std::min<std::uint64_t>(m_data->Size(), sizeof fixed));
    if (!m_data->Read(0, fixed, fixedLength) || !Recognizes(fixed, fixedLength)) {
        return Fail(kNotATable, context + "\nKeine Datei im Paradox-Tabellenformat.");
    }
    m_recordSize = Le16(fixed);
    m_headerSize = Le16(fixed + 2);
    m_blockSize = std::uint32_t(fixed[5]) * 1024;
    m_recordCount = Le32(fixed + 6);
    m_fileBlocks = Le16(fixed + 0x0c);
    m_firstBlock = Le16(fixed + 0x0e);
    const std::uint16_t fieldCount = Le16(fixed + 0x21);
    m_keyFields = Le16(fixed + 0x23);
    m_version = fixed[0x39];
    // Level 3 headers end their fixed part at 0x58; later ones carry code page and more.
    const bool newHeader = m_version >= 5;
    const std::uint32_t fieldInfo = newHeader ? 0x78 : 0x58;
    if (newHeader && fixedLength < 0x78) {
        return Damaged("Der Dateikopf ist unvollständig.");
    }
    const std::uint32_t encryption = newHeader ? Le32(fixed + 0x5c) : Le32(fixed + 0x25);
    if (encryption != 0) {
        return Fail(kNotSupported, context + "\nDie Tabelle ist mit einem Kennwort verschlüsselt.");
    }
    m_codePage = newHeader ? Le16(fixed + 0x6a) : 0;
    const std::uint16_t codePage = m_codePage == 0 ? 437 : m_codePage;
    if (!CodePageCharacters(codePage, m_characters)) {
        return Fail(kNotSupported, context + "\nUnbekannte Codepage " + std::to_string(m_codePage) + ".");
    }
    if (fieldCount == 0 || fieldCount > 255) {
        return Damaged("Ungültige Feldanzahl " + std::to_string(fieldCount) + " im Dateikopf.");
    }
    if (m_keyFields > fieldCount) {
        return Damaged("Der Primärschlüssel hat mehr Felder als die Tabelle.");
    }
    if (m_headerSize > m_data->Size()) {
        return Damaged("Die Datei ist kürzer als ihr Kopf (abgeschnitten).");
    }
    std::vector<std::uint8_t> header(m_headerSize);
    if (!m_data->Read(0, header.data(), header.size())) {
        return Damaged("Der Dateikopf kann nicht gelesen werden.");
    }
    // Field types, then the table name pointer, one name pointer per field, the table name
    // (longer from level 7 on) and the field names.
    const std::uint32_t tableNameLength = m_version >= 12 ? 261 : 79;
    std::uint32_t names = fieldInfo + 2u * fieldCount + 4 + 4u * fieldCount + tableNameLength;
    if (names > m_headerSize) {
        return Damaged("Der Dateikopf ist zu kurz für " + std::to_string(fieldCount) + " Felder.");
    }
    std::uint32_t offset = 0;
    for (std::uint16_t i = 0; i < fieldCount; ++i) {
        Field field;
        field.Code = header[fieldInfo + 2u * i];
        field.Size = header[fieldInfo + 2u * i + 1];
        field.Length = FieldLength(field.Code, field.Size);
        if (field.Length == 0) {
            return Damaged("Feld " + std::to_string(i + 1) + " hat einen unbekannten Typ (" +
                           std::to_string(field.Code) + ") oder eine ungültige Größe (" +
                           std::to_string(field.Size) + ").");
        }
        field.Offset = offset;
        offset += field.Length;
        const auto end = static_cast<const std::uint8_t*>(
            std::memchr(header.data() + names, 0, m_headerSize - names));
        if (!end) {
            return Damaged("Die Feldnamen reichen über den Dateikopf hinaus.");
        }
        const std::size_t length = std::size_t(end - (header.data() + names));
        if (length == 0) {
            return Damaged("Feld " + std::to_string(i + 1) + " hat keinen Namen.");
        }
        field.Name = Text(header.data() + names, length);
        names += std::uint32_t(length + 1);
        m_fields.push_back(std::move(field));
    }
    if (offset != m_recordSize) {
        return Damaged("Die Datensatzlänge im Kopf (" + std::to_string(m_recordSize) +
                       ") passt nicht zu den Feldern (" + std::to_string(offset) + ").");
    }
    if (m_recordSize > m_blockSize - kBlockHeader) {
        return Damaged("Ein Datensatz ist länger als ein Datenblock.");
    }
    const std::uint64_t needed = std::uint64_t(m_headerSize) + std::uint64_t(m_fileBlocks) * m_blockSize;
    if (m_data->Size() < needed) {
        return Damaged("Die Datei ist unvollständig (abgeschnitten): " + std::to_string(m_data->Size()) +
                       " statt " + std::to_string(needed) + " Bytes.");
    }
    if (m_recordCount > 0 && (m_firstBlock == 0 || m_firstBlock > m_fileBlocks)) {
        return Damaged("Der erste Datenblock liegt außerhalb der Datei.");
    }
    if (HasBlobFields() && !m_memo) {
        return Fail(kFileAccess, context + "\nDie Memodatei (.mb) der Tabelle fehlt.");
    }
    if (m_memo) {
        std::uint8_t memoHeader[3] = {};
        if (!m_memo->Read(0, memoHeader, sizeof memoHeader) || memoHeader[0] != 0 ||
            m_memo->Size() < kMemoBlock) {
            return Damaged("Die Memodatei (.mb) ist beschädigt oder keine Memodatei.");
        }
    }
    return kOk;
}

std::string ParadoxTable::Text(const std::uint8_t* bytes, std::size_t length) const
{
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte < 0x80) {
            text += char(byte);
        } else {
            text += m_characters[byte];
        }
    }
    return text;
}

std::vector<ColumnSchema> ParadoxTable::Columns() const
{
    struct Mapping
    {
        std::uint8_t Code;
        FieldType Type;
        FieldSubType SubType;
    };
    static constexpr Mapping kMappings[] = {
        {pxAlpha, fldZSTRING, fldstNONE},  {pxDate, fldDATE, fldstNONE},        {pxShort, fldINT16, fldstNONE},
        {pxLong, fldINT32, fldstNONE},     {pxAutoInc, fldINT32, fldstNONE},    {pxMoney, fldFLOAT, fldstMONEY},
        {pxNumber, fldFLOAT, fldstNONE},   {pxLogical, fldBOOL, fldstNONE},     {pxMemo, fldBLOB, fldstMEMO},
        {pxFmtMemo, fldBLOB, fldstFMTMEMO}, {pxBlob, fldBLOB, fldstBINARY},     {pxOle, fldBLOB, fldstOLEOBJ},
        {pxGraphic, fldBLOB, fldstGRAPHIC}, {pxTime, fldTIME, fldstNONE},       {pxTimestamp, fldTIMESTAMP, fldstNONE},
        {pxBcd, fldBCD, fldstNONE},        {pxBytes, fldBYTES, fldstNONE},
    };
    std::vector<ColumnSchema> columns;
    for (const Field& field : m_fields) {
        ColumnSchema column;
        column.Name = field.Name;
        for (const Mapping& mapping : kMappings) {
            if (mapping.Code == field.Code) {
                column.Type = mapping.Type;
                column.SubType = mapping.SubType;
            }
        }
        if (IsBlob(field.Code)) {
            column.Size = std::uint16_t(field.Length - kBlobPointer); // the leader in the record
        } else if (field.Code == pxAlpha || field.Code == pxBytes) {
            column.Size = field.Size;
        } else if (field.Code == pxBcd) {
            column.Size = 32;
            column.Scale = field.Size;
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

Status ParadoxTable::ReadBlob(const Field& field, const std::uint8_t* bytes, std::uint32_t recordNumber,
                              std::string& data) const
{
    const std::uint32_t leader = field.Length - kBlobPointer;
    const std::uint8_t* pointer = bytes + leader;
    const std::uint32_t location = Le32(pointer);
    const std::uint32_t length = Le32(pointer + 4);
    const auto where = [&] {
        return "Datensatz " + std::to_string(recordNumber) + ", Feld " + field.Name + ": ";
    };
    if (location == 0) {
        if (length > leader) {
            return Damaged(where() + "Die Länge des Memos (" + std::to_string(length) +
                           ") übersteigt den Teil im Datensatz.");
        }
        data.assign(reinterpret_cast<const char*>(bytes), length);
        return kOk;
    }
    if (!m_memo) {
        return Damaged(where() + "Das Memo verweist auf eine fehlende Memodatei.");
    }
    const std::uint32_t index = location & 0xff;
    const std::uint64_t block = location & 0xffffff00u;
    std::uint8_t blockHeader[12] = {};
    if (block == 0 || !m_memo->Read(block, blockHeader, 9)) {
        return Damaged(where() + "Der Memoblock bei " + std::to_string(block) + " liegt außerhalb der Memodatei.");
    }
    std::uint64_t start = 0;
    if (index == 0xff) {
        // One blob in a block of its own.
        const std::uint64_t blockLength = std::uint64_t(Le16(blockHeader + 1)) * kMemoBlock;
        if (blockHeader[0] != 2 || Le32(blockHeader + 3) != length || std::uint64_t(length) + 9 > blockLength) {
            return Damaged(where() + "Der Memoblock bei " + std::to_string(block) + " passt nicht zum Verweis.");
        }
        start = block + 9;
    } else {
        // Up to 64 small blobs share a block, found through its table of 5-byte entries.
        std::uint8_t entry[5] = {};
        if (blockHeader[0] != 3 || index >= 64 || !m_memo->Read(block + 12 + 5 * index, entry, sizeof entry)) {
            return Damaged(where() + "Der Memoblock bei " + std::to_string(block) + " passt nicht zum Verweis.");
        }
        const std::uint32_t dataOffset = std::uint32_t(entry[0]) * 16;
        const std::uint32_t chunks = entry[1];
        const std::uint32_t lastChunk = entry[4];
        if (dataOffset == 0 || chunks == 0 || lastChunk == 0 || lastChunk > 16 ||
            (chunks - 1) * 16 + lastChunk != length || dataOffset + chunks * 16 > kMemoBlock) {
            return Damaged(where() + "Der Eintrag " + std::to_string(index) + " im Memoblock bei " +
                           std::to_string(block) + " ist ungültig.");
        }
        start = block + dataOffset;
    }
    if (start > m_memo->Size() || length > m_memo->Size() - start) {
        return Damaged(where() + "Das Memo reicht über das Ende der Memodatei hinaus.");
    }
    data.resize(length);
    if (!m_memo->Read(start, data.data(), length)) {
        return Damaged(where() + "Das Memo kann nicht gelesen werden.");
    }
    return kOk;
}

Status ParadoxTable::DecodeField(const Field& field, const std::uint8_t* bytes, std::uint32_t recordNumber,
                                 FieldValue& value) const
{
    value = std::monostate{};
    if (IsBlob(field.Code)) {
        if (Le32(bytes + field.Length - kBlobPointer + 4) == 0) {
            return kOk;
        }
        std::string data;
        if (const Status status = ReadBlob(field, bytes, recordNumber, data); status != kOk) {
            return status;
        }
        value = IsText(field.Code) ? Text(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())
                                   : std::move(data);
        return kOk;
    }
    if (AllZero(bytes, field.Length)) {
        return kOk;
    }
    switch (field.Code) {
    case pxAlpha: {
        const auto end = static_cast<const std::uint8_t*>(std::memchr(bytes, 0, field.Length));
        value = Text(bytes, end ? std::size_t(end - bytes) : field.Length);
        return kOk;
    }
    case pxBytes:
        value = std::string(reinterpret_cast<const char*>(bytes), field.Length);
        return kOk;
    case pxShort:
    case pxLong:
    case pxAutoInc:
        value = SignFlipped(bytes, field.Length);
        return kOk;
    case pxDate:
        // Day numbers count from 1 January of the year 1, as the engine's do.
        value = double(SignFlipped(bytes, 4));
        return kOk;
    case pxTime:
        value = double(SignFlipped(bytes, 4)) / kMillisecondsPerDay;
        return kOk;
    case pxLogical:
        value = std::int64_t(bytes[0] == 0x80 ? 0 : 1);
        return kOk;
    case pxMoney:
    case pxNumber:
    case pxTimestamp: {
        double number = SortableDouble(bytes);
        if (!std::isfinite(number)) {
            return Damaged("Datensatz " + std::to_string(recordNumber) + ", Feld " + field.Name +
                           ": keine gültige Zahl.");
        }
        value = field.Code == pxTimestamp ? number / kMillisecondsPerDay : number;
        return kOk;
    }
    case pxBcd: {
        // A sign bit and 32 decimal digits, the last `Size` of them after the point; a
        // negative value has every bit inverted.
        std::uint8_t digits[17];
        const bool negative = (bytes[0] & 0x80) == 0;
        for (int i = 0; i < 17; ++i) {
            digits[i] = negative ? std::uint8_t(~bytes[i]) : bytes[i];
        }
        double number = 0;
        for (int nibble = 2; nibble < 34; ++nibble) {
            const int digit = (nibble % 2 == 0) ? digits[nibble / 2] >> 4 : digits[nibble / 2] & 0x0f;
            if (digit > 9) {
                return Damaged("Datensatz " + std::to_string(recordNumber) + ", Feld " + field.Name +
                               ": keine gültige Dezimalzahl.");
            }
            number = number * 10 + digit;
        }
        number /= std::pow(10.0, field.Size);
        value = negative ? -number : number;
        return kOk;
    }
    default:
        return kOk;
    }
}

Status ParadoxTable::ReadRecords(const std::function<Status(std::vector<FieldValue>&)>& record) const
{
    std::vector<std::uint8_t> block(m_blockSize);
    std::vector<bool> visited(std::size_t(m_fileBlocks) + 1, false);
    std::vector<FieldValue> values(m_fields.size());
    std::uint32_t read = 0;
    std::uint16_t number = m_recordCount > 0 ? m_firstBlock : 0;
    while (number != 0) {
        if (number > m_fileBlocks || visited[number]) {
            return Damaged("Die Kette der Datenblöcke ist beschädigt (Block " + std::to_string(number) + ").");
        }
        visited[number] = true;
        const std::uint64_t offset = std::uint64_t(m_headerSize) + std::uint64_t(number - 1) * m_blockSize;
        if (!m_data->Read(offset, block.data(), block.size())) {
            return Damaged("Datenblock " + std::to_string(number) + " liegt außerhalb der Datei.");
        }
        const std::uint16_t next = Le16(block.data());
        const auto last = std::int16_t(Le16(block.data() + 4));
        if (last >= 0) {
            const auto lastOffset = std::uint32_t(last);
            if (lastOffset % m_recordSize != 0 || kBlockHeader + lastOffset + m_recordSize > m_blockSize) {
                return Damaged("Datenblock " + std::to_string(number) + " hat eine ungültige Datensatzangabe.");
            }
            const std::uint32_t inBlock = lastOffset / m_recordSize + 1;
            for (std::uint32_t i = 0; i < inBlock; ++i) {
                if (read == m_recordCount) {
                    return Damaged("Die Datenblöcke enthalten mehr Datensätze, als der Kopf angibt (" +
                                   std::to_string(m_recordCount) + ").");
                }
                ++read;
                const std::uint8_t* bytes = block.data() + kBlockHeader + i * m_recordSize;
                for (std::size_t f = 0; f < m_fields.size(); ++f) {
                    const Field& field = m_fields[f];
                    if (const Status status = DecodeField(field, bytes + field.Offset, read, values[f]);
                        status != kOk) {
                        return status;
                    }
                }
                if (const Status status = record(values); status != kOk) {
                    return status;
                }
            }
        }
        number = next;
    }
    if (read != m_recordCount) {
        return Damaged("Der Kopf nennt " + std::to_string(m_recordCount) + " Datensätze, die Datenblöcke enthalten " +
                       std::to_string(read) + ".");
    }
    return kOk;
}

} // namespace engine

/*
 * Builds a table file record by record, with a memo file beside it when a field needs one. The
 * constructor fixes the header's size and leaves zeros in its place; Append encodes records into
 * one data block in memory, and a full block goes to disk and is linked from the one before.
 * Values too long for their record go through StoreBlob into the memo file, where short ones share
 * a block. Finish writes what is still pending and then the real header, whose counts are known
 * only at the end, so it must follow the last Append.
 */
#include "support/ParadoxWriter.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <iconv.h>

namespace testsupport {

namespace {

constexpr std::uint32_t kMemoBlock = 4096;
constexpr std::uint32_t kSmallLimit = 2048;
// The entries end at 12 + 64 * 5 = 332; 336 is the next multiple of the 16-byte chunk.
constexpr std::uint32_t kSmallFirstChunk = 0x150; // after the 12-byte header and 64 entries

void PutLe16(std::uint8_t* out, std::uint32_t value)
{
    out[0] = std::uint8_t(value);
    out[1] = std::uint8_t(value >> 8);
}

void PutLe32(std::uint8_t* out, std::uint32_t value)
{
    PutLe16(out, value & 0xffff);
    PutLe16(out + 2, value >> 16);
}

// Stores the low `length` bytes high byte first with the sign bit flipped, so that comparing bytes
// orders the numbers. In two bytes -7 becomes 7F F9 and 1 becomes 80 01. Zero becomes 80 00, which
// keeps it apart from a blank field's zeros.
void PutSignFlipped(std::uint8_t* out, std::int64_t value, int length)
{
    auto raw = std::uint64_t(value);
    for (int i = length - 1; i >= 0; --i) {
        out[i] = std::uint8_t(raw);
        raw >>= 8;
    }
    out[0] ^= 0x80;
}

void PutSortableDouble(std::uint8_t* out, double value)
{
    std::uint64_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    // A positive value only has its sign bit flipped, while a negative one has all bits inverted,
    // so larger magnitudes sort lower: 1.0 starts BF F0 and -1.0 starts 40 0F.
    raw = (raw & (std::uint64_t(1) << 63)) ? ~raw : raw ^ (std::uint64_t(1) << 63);
    for (int i = 7; i >= 0; --i) {
        out[i] = std::uint8_t(raw);
        raw >>= 8;
    }
}

bool IsBlob(std::uint8_t code)
{
    return code == 0x0c || code == 0x0d || code == 0x0e || code == 0x0f || code == 0x10;
}

// Anything but a real or an integer, a text included, counts as 0.
double Number(const engine::FieldValue& value)
{
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return double(*integer);
    }
    return 0;
}

void Write(std::fstream& file, std::uint64_t offset, const void* data, std::size_t length)
{
    file.seekp(std::streamoff(offset));
    file.write(static_cast<const char*>(data), std::streamsize(length));
    if (!file) {
        throw std::runtime_error("cannot write the table file");
    }
}

} // namespace

std::vector<PxField> KnowledgeBaseFields()
{
    return {{"Number", 0x04, 4},   {"Topic", 0x01, 80}, {"Keywords", 0x01, 125}, {"Category", 0x01, 15},
            {"Ver", 0x01, 5},      {"Q", 0x0c, 250},    {"A", 0x0c, 250}};
}

std::filesystem::path ParadoxWriter::MemoFileFor(const std::filesystem::path& dbFile)
{
    return std::filesystem::path(dbFile).replace_extension(".mb");
}

// For type 0x17 the size byte holds the digits after the point, not the width, which is 17 bytes.
std::uint32_t ParadoxWriter::FieldLength(const PxField& field) const
{
    return field.Code == 0x17 ? 17 : field.Size;
}

ParadoxWriter::ParadoxWriter(const std::filesystem::path& dbFile, std::vector<PxField> fields, PxOptions options)
    : m_fields(std::move(fields)), m_options(options)
{
    for (const PxField& field : m_fields) {
        m_recordSize += FieldLength(field);
        m_hasMemo = m_hasMemo || IsBlob(field.Code);
    }
    m_blockSize = std::uint32_t(options.BlockCode) * 1024;
    const bool newHeader = options.Version >= 5;
    const std::uint32_t fieldInfo = newHeader ? 0x78 : 0x58;
    const std::uint32_t n = std::uint32_t(m_fields.size());
    // Finish computes the same offset for the names, so both expressions must change together.
    std::uint32_t names = fieldInfo + 2 * n + 4 + 4 * n + (options.Version >= 12 ? 261 : 79);
    std::uint32_t end = names;
    for (const PxField& field : m_fields) {
        end += std::uint32_t(Encode(field.Name).size()) + 1;
    }
    end += 2 * n + 6; // field numbers and the sort order's name
    // Rounds up to a multiple of 2048. The knowledge base's seven fields at version 12 end at byte
    // 486, giving a 2048-byte header. Data blocks are placed behind this size, so it cannot change
    // once a block is written.
    m_headerSize = (end + 0x7ff) / 0x800 * 0x800;
    m_db.open(dbFile, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_db) {
        throw std::runtime_error("cannot create " + dbFile.string());
    }
    std::vector<std::uint8_t> header(m_headerSize, 0);
    Write(m_db, 0, header.data(), header.size());
    if (m_hasMemo) {
        m_mb.open(MemoFileFor(dbFile), std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
        if (!m_mb) {
            throw std::runtime_error("cannot create the memo file of " + dbFile.string());
        }
        std::vector<std::uint8_t> memoHeader(kMemoBlock, 0);
        PutLe16(&memoHeader[1], 1);
        PutLe16(&memoHeader[3], 1);
        Write(m_mb, 0, memoHeader.data(), memoHeader.size());
        // Blobs start at 4096, so none has location 0, which EncodeField uses for a value held
        // whole in its record.
        m_mbSize = kMemoBlock;
    }
    m_block.assign(m_blockSize, 0);
}

// An exception must not leave a destructor, so a failure here is lost; call Finish directly to
// learn of one.
ParadoxWriter::~ParadoxWriter()
{
    if (!m_finished) {
        try {
            Finish();
        } catch (...) {
        }
    }
}

std::string ParadoxWriter::Encode(const std::string& utf8) const
{
    // One converter per code page for the whole run: opening one per value would dominate
    // the writing of a large table.
    static thread_local std::uint16_t openFor = 0;
    static thread_local iconv_t converter = iconv_t(-1);
    if (openFor != m_options.CodePage) {
        if (converter != iconv_t(-1)) {
            iconv_close(converter);
        }
        const std::string name = "CP" + std::to_string(m_options.CodePage) + "//TRANSLIT";
        converter = iconv_open(name.c_str(), "UTF-8");
        if (converter == iconv_t(-1)) {
            throw std::runtime_error("unknown code page " + std::to_string(m_options.CodePage));
        }
        openFor = m_options.CodePage;
    }
    // Returns the shared converter to its initial state, so nothing carries over from the previous
    // text.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* target = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &target, &outLeft);
    out.resize(out.size() - outLeft);
    return out;
}

void ParadoxWriter::FlushSmallBlobs()
{
    if (m_smallEntries > 0) {
        Write(m_mb, m_smallOffset, m_small.data(), m_small.size());
    }
    // With no entries counted, the next short blob opens a new block.
    m_smallEntries = 0;
}

// Stores the whole value and returns its location. Blocks start at multiples of 4096, which leaves
// the low byte free: an entry index from 0 to 63 for a short blob, 0xff for one with blocks of its
// own. Locations have 32 bits, so the memo file must stay below 4 GiB.
std::uint32_t ParadoxWriter::StoreBlob(const std::string& data)
{
    const auto length = std::uint32_t(data.size());
    if (length <= kSmallLimit) {
        const std::uint32_t chunks = (length + 15) / 16;
        // A new block is needed at the start, after 64 entries, or when the chunks would not fit.
        // The longest short blob takes 128 chunks and always fits a fresh block, as 336 + 2048 is
        // below 4096.
        if (m_smallEntries == 0 || m_smallEntries == 64 || m_smallNext + chunks * 16 > kMemoBlock) {
            FlushSmallBlobs();
            m_smallOffset = m_mbSize;
            m_mbSize += kMemoBlock;
            m_small.assign(kMemoBlock, 0);
            m_small[0] = 3;
            PutLe16(&m_small[1], 1);
            m_smallNext = kSmallFirstChunk;
            // Writes the block now, so that a later big blob lands after it.
            Write(m_mb, m_smallOffset, m_small.data(), m_small.size());
        }
        // Entries are handed out from the last one down.
        const int index = 63 - m_smallEntries++;
        std::uint8_t* entry = &m_small[std::size_t(12 + 5 * index)];
        entry[0] = std::uint8_t(m_smallNext / 16);
        entry[1] = std::uint8_t(chunks);
        PutLe16(entry + 2, 1);
        // Bytes used in the last chunk: 300 bytes take 19 chunks, and 300 - 18 * 16 leaves 12.
        entry[4] = std::uint8_t(length - (chunks - 1) * 16);
        std::memcpy(&m_small[m_smallNext], data.data(), length);
        m_smallNext += chunks * 16;
        return std::uint32_t(m_smallOffset) | std::uint32_t(index);
    }
    // The 9 bytes are the header in front of the data; 5000 bytes therefore take two blocks.
    const std::uint32_t blocks = (length + 9 + kMemoBlock - 1) / kMemoBlock;
    std::vector<std::uint8_t> block(std::size_t(blocks) * kMemoBlock, 0);
    block[0] = 2;
    PutLe16(&block[1], blocks);
    PutLe32(&block[3], length);
    PutLe16(&block[7], 1);
    std::memcpy(&block[9], data.data(), length);
    const std::uint64_t offset = m_mbSize;
    Write(m_mb, offset, block.data(), block.size());
    m_mbSize += block.size();
    return std::uint32_t(offset) | 0xff;
}

// Fills one field's slot in the record. The numeric cases write a fixed width whatever Size says,
// so a field's Size must agree with its code: 2 bytes for 0x03, 8 for a double. Text, byte and
// blob codes need a string value, or std::get throws.
void ParadoxWriter::EncodeField(const PxField& field, const engine::FieldValue& value, std::uint8_t* out)
{
    const std::uint32_t length = FieldLength(field);
    std::memset(out, 0, length);
    // A blank value stays all zeros.
    if (std::holds_alternative<std::monostate>(value)) {
        return;
    }
    switch (field.Code) {
    case 0x01: { // alpha
        const std::string text = Encode(std::get<std::string>(value));
        std::memcpy(out, text.data(), std::min<std::size_t>(text.size(), length));
        return;
    }
    case 0x18: { // bytes
        const std::string& bytes = std::get<std::string>(value);
        std::memcpy(out, bytes.data(), std::min<std::size_t>(bytes.size(), length));
        return;
    }
    case 0x03:
        PutSignFlipped(out, std::int64_t(Number(value)), 2);
        return;
    case 0x04:
    case 0x16:
        PutSignFlipped(out, std::int64_t(Number(value)), 4);
        return;
    case 0x02:
        PutSignFlipped(out, std::int64_t(std::llround(Number(value))), 4);
        return;
    case 0x14:
        // A fraction of a day becomes milliseconds: 0.5625 gives 48600000.
        PutSignFlipped(out, std::int64_t(std::llround(Number(value) * 86400000.0)), 4);
        return;
    case 0x09:
        // False is 0x80, since 0 would read as blank.
        out[0] = Number(value) != 0 ? 0x81 : 0x80;
        return;
    case 0x05:
    case 0x06:
        PutSortableDouble(out, Number(value));
        return;
    case 0x15:
        PutSortableDouble(out, std::round(Number(value) * 86400000.0));
        return;
    case 0x17: { // BCD: 32 digits, the last `Size` after the point
        const double number = Number(value);
        // The scaled number has to fit a 64-bit integer for llround.
        long double scaled = std::llround(std::fabs(number) * std::pow(10.0, field.Size));
        std::uint8_t digits[17] = {};
        digits[0] = 0x80 | 32;
        // Fills the digits from the last one backwards, two to a byte. 3.25 with Size 2 is scaled
        // to 325, so byte 16 becomes 0x25 and byte 15 0x03.
        for (int nibble = 33; nibble >= 2; --nibble) {
            const int digit = int(std::fmod(scaled, 10.0L));
            scaled = std::floor(scaled / 10.0L);
            digits[nibble / 2] |= std::uint8_t(nibble % 2 == 0 ? digit << 4 : digit);
        }
        for (int i = 0; i < 17; ++i) {
            // Inverting every byte makes negative numbers sort below positive ones: the first byte
            // is 0x5F instead of 0xA0.
            out[i] = number < 0 ? std::uint8_t(~digits[i]) : digits[i];
        }
        return;
    }
    default:
        break;
    }
    if (IsBlob(field.Code)) {
        const bool text = field.Code == 0x0c || field.Code == 0x0e;
        const std::string data = text ? Encode(std::get<std::string>(value)) : std::get<std::string>(value);
        // The last 10 bytes hold location, length and a 16-bit 1, so Size must be at least 10.
        // With Size 250, a value of up to 240 bytes stays in the record; at 241 the whole value
        // goes to the memo file and the leader repeats its first 240.
        const std::uint32_t leader = length - 10;
        std::memcpy(out, data.data(), std::min<std::size_t>(data.size(), leader));
        const std::uint32_t location = data.size() <= leader ? 0 : StoreBlob(data);
        PutLe32(out + leader, location);
        PutLe32(out + leader + 4, std::uint32_t(data.size()));
        PutLe16(out + leader + 8, 1);
    }
}

void ParadoxWriter::Append(const std::vector<engine::FieldValue>& values)
{
    if (values.size() != m_fields.size()) {
        throw std::runtime_error("wrong number of values");
    }
    // Each block begins with 6 header bytes. Knowledge-base records of 729 bytes fit five to a
    // 4096-byte block. One record must fit an empty block, as records are never split.
    if (6 + (m_inBlock + 1) * m_recordSize > m_blockSize) {
        FlushBlock();
    }
    std::uint8_t* record = &m_block[6 + m_inBlock * m_recordSize];
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        EncodeField(m_fields[i], values[i], record + offset);
        offset += FieldLength(m_fields[i]);
    }
    ++m_inBlock;
    ++m_records;
}

// Blocks are numbered from 1 and lie in that order behind the header. The numbers are stored in 16
// bits, which limits a table to 65535 blocks.
void ParadoxWriter::FlushBlock()
{
    if (m_inBlock == 0) {
        return;
    }
    ++m_blocks;
    // Every block is written as the last one; the next block links the previous one to it.
    PutLe16(&m_block[0], 0);
    PutLe16(&m_block[2], m_blocks - 1);
    // Offset of the last record, not the end of the data: five records of 729 bytes give 2916.
    PutLe16(&m_block[4], (m_inBlock - 1) * m_recordSize);
    const std::uint64_t offset = m_headerSize + std::uint64_t(m_blocks - 1) * m_blockSize;
    Write(m_db, offset, m_block.data(), m_block.size());
    if (m_blocks > 1) {
        std::uint8_t next[2];
        PutLe16(next, m_blocks);
        Write(m_db, m_headerSize + std::uint64_t(m_blocks - 2) * m_blockSize, next, 2);
    }
    // Clears old records, so a partly filled block ends in zeros.
    std::fill(m_block.begin(), m_block.end(), 0);
    m_inBlock = 0;
}

void ParadoxWriter::Finish()
{
    // Set before anything can throw, so that the destructor does not try a failed Finish again.
    m_finished = true;
    // Must precede the header, as it may add the last block to m_blocks.
    FlushBlock();
    if (m_hasMemo) {
        FlushSmallBlobs();
        m_mb.close();
    }
    std::vector<std::uint8_t> header(m_headerSize, 0);
    const bool newHeader = m_options.Version >= 5;
    PutLe16(&header[0], m_recordSize);
    PutLe16(&header[2], m_headerSize);
    header[4] = m_options.KeyFields > 0 ? 0 : 2;
    header[5] = m_options.BlockCode;
    PutLe32(&header[6], m_records);
    PutLe16(&header[0x0a], m_blocks);
    PutLe16(&header[0x0c], m_blocks);
    // First block in use, or 0 for a table without records.
    PutLe16(&header[0x0e], m_blocks > 0 ? 1 : 0);
    PutLe16(&header[0x10], m_blocks);
    PutLe16(&header[0x21], std::uint32_t(m_fields.size()));
    PutLe16(&header[0x23], m_options.KeyFields);
    PutLe32(&header[0x25], newHeader ? 0xff00ff00u : 0);
    header[0x39] = m_options.Version;
    PutLe16(&header[0x3a], m_blocks);
    const std::uint32_t fieldInfo = newHeader ? 0x78 : 0x58;
    if (newHeader) {
        PutLe16(&header[0x58], 0x0100u | m_options.Version);
        PutLe16(&header[0x5a], 0x0100u | m_options.Version);
        PutLe16(&header[0x64], std::uint32_t(m_fields.size() + 1));
        PutLe16(&header[0x6a], m_options.CodePage);
    }
    const std::uint32_t n = std::uint32_t(m_fields.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        header[fieldInfo + 2 * i] = m_fields[i].Code;
        // The raw size byte goes here, so type 0x17 keeps its decimals and not 17.
        header[fieldInfo + 2 * i + 1] = m_fields[i].Size;
    }
    std::uint32_t at = fieldInfo + 2 * n + 4 + 4 * n + (m_options.Version >= 12 ? 261 : 79);
    for (const PxField& field : m_fields) {
        const std::string name = Encode(field.Name);
        std::memcpy(&header[at], name.data(), name.size());
        // The extra byte is the name's terminating zero, already in the cleared header.
        at += std::uint32_t(name.size()) + 1;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        PutLe16(&header[at], i + 1);
        at += 2;
    }
    std::memcpy(&header[at], "ascii", 5);
    Write(m_db, 0, header.data(), header.size());
    m_db.close();
}

} // namespace testsupport

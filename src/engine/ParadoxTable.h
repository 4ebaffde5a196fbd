#pragma once

#include "engine/FieldValue.h"
#include "engine/Status.h"
#include "engine/TableWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Bytes of a file the reader may look at. Read answers false, and reads nothing, for any
// range that does not lie wholly inside.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    virtual bool Read(std::uint64_t offset, void* buffer, std::size_t length) const = 0;
};

// A file opened read-only, read with pread: never written, locked or renamed.
class FileBytes : public ByteSource
{
public:
    ~FileBytes() override;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Null with errno set when the file cannot be opened.
    static std::unique_ptr<FileBytes> Open(const std::string& path);

    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* buffer, std::size_t length) const override;

private:
    FileBytes(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    int m_fd{-1};
    std::uint64_t m_size{0};
};

// Bytes held by someone else (the fuzz target's input).
class MemoryBytes : public ByteSource
{
public:
    MemoryBytes(const void* data, std::size_t size) : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* buffer, std::size_t length) const override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// The table format of the platform's original file-table engine (format levels 3 to 7): a
// header that describes the fields, records in chained data blocks, memo and BLOB data in a
// companion file (.mb). The file is untrusted: every offset, length and count is checked
// against the bytes that are really there, and a damaged file answers kTableCorrupt with the
// reason instead of a value read from outside its bounds.
class ParadoxTable
{
public:
    // Field type codes as the header stores them.
    enum FieldCode : std::uint8_t
    {
        pxAlpha = 0x01,
        pxDate = 0x02,
        pxShort = 0x03,
        pxLong = 0x04,
        pxMoney = 0x05,
        pxNumber = 0x06,
        pxLogical = 0x09,
        pxMemo = 0x0c,
        pxBlob = 0x0d,
        pxFmtMemo = 0x0e,
        pxOle = 0x0f,
        pxGraphic = 0x10,
        pxTime = 0x14,
        pxTimestamp = 0x15,
        pxAutoInc = 0x16,
        pxBcd = 0x17,
        pxBytes = 0x18,
    };

    struct Field
    {
        std::string Name; // UTF-8
        std::uint8_t Code{0};
        std::uint8_t Size{0};     // bytes in the record; the scale of a BCD field
        std::uint32_t Offset{0};  // within the record
        std::uint32_t Length{0};  // bytes in the record
    };

    // Whether the first bytes of a file (at least 0x58 of them) are the header of a data
    // file of this format. Says nothing about damage further on.
    static bool Recognizes(const std::uint8_t* header, std::size_t length);

    // `context` starts every failure's details (the file's path). `memo` may be null when the
    // table has no memo or BLOB fields; a table that has them and no memo file is refused.
    Status Open(std::unique_ptr<ByteSource> data, std::unique_ptr<ByteSource> memo, const std::string& context);

    // Opens the file `path` and its memo file beside it; failures name the file ("Datei: ...").
    Status OpenFile(const std::string& path);

    // The memo file of a table file: its base name with ".mb" in any letter case; empty when
    // there is none.
    static std::string MemoFileOf(const std::string& path);

    const std::vector<Field>& Fields() const { return m_fields; }
    std::uint32_t RecordCount() const { return m_recordCount; }
    std::uint16_t KeyFieldCount() const { return m_keyFields; }
    std::uint16_t CodePage() const { return m_codePage; }
    std::uint8_t Version() const { return m_version; }
    bool HasBlobFields() const;

    // The fields as the engine's logical types: alpha N gives a string of N, long integer a
    // 32-bit integer, memo a memo of its leader's size, and so on.
    std::vector<ColumnSchema> Columns() const;

    // Calls `record` with each record's values (in field order, UTF-8 texts, blank fields as
    // std::monostate) in the order of the block chain, which for a keyed table is key order.
    // Stops at the first damaged block, record or memo, or at the first status `record`
    // answers that is not kOk.
    Status ReadRecords(const std::function<Status(std::vector<FieldValue>&)>& record) const;

private:
    Status Damaged(const std::string& reason) const;
    Status DecodeField(const Field& field, const std::uint8_t* bytes, std::uint32_t recordNumber,
                       FieldValue& value) const;
    Status ReadBlob(const Field& field, const std::uint8_t* bytes, std::uint32_t recordNumber,
                    std::string& data) const;
    std::string Text(const std::uint8_t* bytes, std::size_t length) const;

    std::unique_ptr<ByteSource> m_data;
    std::unique_ptr<ByteSource> m_memo;
    std::string m_context;
    std::vector<Field> m_fields;
    std::vector<std::string> m_characters; // UTF-8 of each byte of the code page
    std::uint32_t m_recordSize{0};
    std::uint32_t m_headerSize{0};
    std::uint32_t m_blockSize{0};
    std::uint32_t m_recordCount{0};
    std::uint16_t m_fileBlocks{0};
    std::uint16_t m_firstBlock{0};
    std::uint16_t m_keyFields{0};
    std::uint16_t m_codePage{0};
    std::uint8_t m_version{0};
};

} // namespace engine

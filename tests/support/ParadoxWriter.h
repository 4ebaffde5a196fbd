#pragma once

// A small writer of tables in the original file-table format (data file and memo file), for
// fixtures, fuzz seeds and the benchmark's large table. It writes what the engine's reader
// must accept: chained data blocks, memo leaders, single-blob blocks for long memos and
// sub-allocated blocks for short ones, texts in the table's code page. Records are streamed,
// so a million of them need no more memory than a few blocks.
#include "engine/FieldValue.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

struct PxField
{
    std::string Name;
    std::uint8_t Code{0x01}; // the header's type code: 0x01 alpha, 0x04 long, 0x0c memo, ...
    std::uint8_t Size{0};    // the header's size byte (a memo's includes its 10 pointer bytes)
};

struct PxOptions
{
    std::uint8_t Version{12};    // 3 and 4 write the short header, 5 and up the long one
    std::uint8_t BlockCode{4};   // block size in KiB: 1, 2, 3, 4, 8, 16 or 32
    std::uint16_t CodePage{1252};
    std::uint16_t KeyFields{1};
};

// The seven fields of the knowledge base QA as the original format stores them: Number a
// long integer keyed, the four texts alpha 80, 125, 15 and 5, Q and A memos of 240.
std::vector<PxField> KnowledgeBaseFields();

class ParadoxWriter
{
public:
    // Writes `dbFile`, and beside it the memo file (same base name, ".mb") when a field is a
    // memo or BLOB. Throws std::runtime_error on a failure.
    ParadoxWriter(const std::filesystem::path& dbFile, std::vector<PxField> fields, PxOptions options = {});
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter&) = delete;
    ParadoxWriter& operator=(const ParadoxWriter&) = delete;

    // UTF-8 texts, day numbers for dates, fractions of a day for times, as the engine gives them.
    void Append(const std::vector<engine::FieldValue>& values);
    void Finish();

    static std::filesystem::path MemoFileFor(const std::filesystem::path& dbFile);

private:
    std::string Encode(const std::string& utf8) const;
    void EncodeField(const PxField& field, const engine::FieldValue& value, std::uint8_t* out);
    std::uint32_t StoreBlob(const std::string& data);
    void FlushBlock();
    void FlushSmallBlobs();
    std::uint32_t FieldLength(const PxField& field) const;

    std::vector<PxField> m_fields;
    PxOptions m_options;
    std::uint32_t m_recordSize{0};
    std::uint32_t m_headerSize{0};
    std::uint32_t m_blockSize{0};
    std::fstream m_db;
    std::fstream m_mb;
    bool m_hasMemo{false};
    std::vector<std::uint8_t> m_block;
    std::uint32_t m_inBlock{0};
    std::uint32_t m_blocks{0};
    std::uint32_t m_records{0};
    std::uint64_t m_mbSize{0};
    // The sub-allocated block being filled: its offset, contents, used entries and next free chunk.
    std::uint64_t m_smallOffset{0};
    std::vector<std::uint8_t> m_small;
    int m_smallEntries{0};
    std::uint32_t m_smallNext{0};
    bool m_finished{false};
};

} // namespace testsupport

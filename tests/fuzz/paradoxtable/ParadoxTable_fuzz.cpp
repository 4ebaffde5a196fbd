// The reader of the original file-table format on untrusted bytes: a data file and a memo
// file, read through the same checks as files on disk. Whatever the bytes, opening and
// reading every record must end with a status, never read outside the bytes given, and never
// deliver more records than the header promises.
//
// Input: a 4-byte little-endian length n, then n bytes of the data file (.db), then the memo
// file (.mb); an empty rest means no memo file.
#include "engine/ParadoxTable.h"

#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    const std::uint32_t declared = std::uint32_t(data[0]) | (std::uint32_t(data[1]) << 8) |
                                   (std::uint32_t(data[2]) << 16) | (std::uint32_t(data[3]) << 24);
    const std::size_t dataLength = std::min<std::size_t>(declared, size - 4);
    const std::uint8_t* tableBytes = data + 4;
    const std::uint8_t* memoBytes = tableBytes + dataLength;
    const std::size_t memoLength = size - 4 - dataLength;

    engine::ParadoxTable table;
    auto memo = memoLength > 0 ? std::make_unique<engine::MemoryBytes>(memoBytes, memoLength) : nullptr;
    if (table.Open(std::make_unique<engine::MemoryBytes>(tableBytes, dataLength), std::move(memo), "fuzz") !=
        engine::kOk) {
        return 0;
    }
    if (table.Columns().size() != table.Fields().size()) {
        fuzzsupport::Fail("columns and fields differ", std::to_string(table.Fields().size()));
    }
    std::uint64_t records = 0;
    table.ReadRecords([&](std::vector<engine::FieldValue>& values) -> engine::Status {
        ++records;
        if (values.size() != table.Fields().size()) {
            fuzzsupport::Fail("a record with the wrong number of values", std::to_string(values.size()));
        }
        // A value comes from the bytes given: a text at most triples on its way to UTF-8.
        for (const engine::FieldValue& value : values) {
            const auto* text = std::get_if<std::string>(&value);
            if (text && text->size() > 3 * std::uint64_t(size)) {
                fuzzsupport::Fail("a value larger than the input", std::to_string(text->size()));
            }
        }
        return engine::kOk;
    });
    if (records > table.RecordCount()) {
        fuzzsupport::Fail("more records than the header says", std::to_string(records));
    }
    return 0;
}

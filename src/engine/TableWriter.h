#pragma once

#include "engine/FieldTypes.h"
#include "engine/FieldValue.h"
#include "engine/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ColumnSchema
{
    std::string Name;
    FieldType Type{fldZSTRING};
    FieldSubType SubType{fldstNONE}; // fldstMONEY for currency, fldstMEMO etc. for blobs
    std::uint16_t Size{0};           // characters of a string, bytes, precision, stored memo size
    std::uint16_t Scale{0};          // decimals of a BCD field
};

struct IndexSchema
{
    std::string Name;                // ignored for the primary index, which is named by its fields
    std::vector<std::string> Fields; // in key order
    bool Primary{false};             // at most one; implies unique
    bool Unique{false};
};

struct TableSchema
{
    // The table inside the file; empty: the file's base name in capitals ("qa.db" holds QA).
    std::string TableName;
    std::vector<ColumnSchema> Columns;
    std::vector<IndexSchema> Indexes;
};

// Writes a new table file in the engine's format, record by record, and puts it in place
// atomically: everything goes to a temporary file beside the target, which Finish renames
// over it. A writer destroyed before Finish (or after a failure) removes its temporary file
// and leaves any existing target untouched. The table inside is the schema's TableName, or
// named after the file's base name in capitals.
class TableWriter
{
public:
    TableWriter();
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    Status Create(const std::string& filePath, const TableSchema& schema);

    // One value per column, in column order; std::monostate writes a blank field. Values are
    // checked against the column types; strings longer than their size are refused
    // (kInvalidParameter), so nothing is silently cut.
    Status Append(const std::vector<FieldValue>& values);

    // Builds the secondary indexes, commits and renames the file into place.
    Status Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine

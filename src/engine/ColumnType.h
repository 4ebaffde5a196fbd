#pragma once

#include "engine/FieldTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A column's logical type as its declared SQLite type carries it. The declared names are
// chosen so that SQLite's type affinity keeps every value as written: text types contain
// "CHAR" or "TEXT", integer types "INT", binary ones "BLOB" or no affinity word at all.
struct ColumnType
{
    FieldType Type{fldUNKNOWN};
    FieldSubType SubType{fldstNONE};
    std::uint16_t Size{0};
    std::uint16_t Scale{0};
};

// The declared type the table writer gives a logical type, e.g. "VARCHAR(80)",
// "MEMO TEXT(240)", "LONGINT". Empty for a type the format cannot hold.
std::string DeclaredTypeName(const ColumnType& type);

// Reads a declared type back. Declared types written by other programs fall back by SQLite's
// affinity rules: integer to 32-bit integer, real to float, text to memo, others to blob.
ColumnType ParseDeclaredType(std::string_view declared);

// Characters a string field holds when its declaration gives no size.
inline constexpr std::uint16_t kDefaultStringSize = 255;

} // namespace engine

/*
 * Translates between logical column types and the type names declared in SQLite, with one table
 * serving both directions. DeclaredTypeName takes the first entry with the same type and subtype.
 * ParseDeclaredType compares the name, in capitals and without its parentheses, with the entries
 * and falls back to word fragments when none matches. The order of the table therefore decides
 * which spelling of a type is written, while the others can still be read.
 */
#include "engine/ColumnType.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

struct TypeName
{
    const char* Name; // without the size in parentheses
    FieldType Type;
    FieldSubType SubType;
    // Whether a size in parentheses is written for the type and taken over when reading.
    bool Sized;
};

// The first entry of a type is the one written; later ones are accepted spellings.
constexpr std::array<TypeName, 24> kTypeNames{{
    {"VARCHAR", fldZSTRING, fldstNONE, true},
    {"CHAR", fldZSTRING, fldstNONE, true},
    {"CHARACTER", fldZSTRING, fldstNONE, true},
    {"DATE", fldDATE, fldstNONE, false},
    {"BINARY BLOB", fldBLOB, fldstBINARY, true},
    {"BLOB", fldBLOB, fldstBINARY, true},
    {"MEMO TEXT", fldBLOB, fldstMEMO, true},
    {"FMTMEMO TEXT", fldBLOB, fldstFMTMEMO, true},
    {"OLE BLOB", fldBLOB, fldstOLEOBJ, true},
    {"GRAPHIC BLOB", fldBLOB, fldstGRAPHIC, true},
    {"DBASEOLE BLOB", fldBLOB, fldstDBSOLEOBJ, true},
    {"TYPED BLOB", fldBLOB, fldstTYPEDBINARY, true},
    {"BOOLEAN", fldBOOL, fldstNONE, false},
    {"SHORTINT", fldINT16, fldstNONE, false},
    {"LONGINT", fldINT32, fldstNONE, false},
    {"FLOAT", fldFLOAT, fldstNONE, false},
    {"CURRENCY", fldFLOAT, fldstMONEY, false},
    {"DECIMAL", fldBCD, fldstNONE, true},
    {"BYTES", fldBYTES, fldstNONE, true},
    {"TIME", fldTIME, fldstNONE, false},
    {"DATETIME", fldTIMESTAMP, fldstNONE, false},
    {"USHORTINT", fldUINT16, fldstNONE, false},
    {"ULONGINT", fldUINT32, fldstNONE, false},
    {"VARBYTES", fldVARBYTES, fldstNONE, true},
}};

std::string Upper(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        // toupper is undefined for negative char values, hence the cast.
        result += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::uint16_t ToUnits(long value)
{
    // 70000 becomes 65535 and -5 becomes 0 instead of wrapping round.
    return value < 0 ? 0 : value > 65535 ? 65535 : std::uint16_t(value);
}

} // namespace

std::string DeclaredTypeName(const ColumnType& type)
{
    for (const TypeName& entry : kTypeNames) {
        if (entry.Type != type.Type || entry.SubType != type.SubType) {
            continue;
        }
        std::string name = entry.Name;
        // Decimals carry both numbers even at zero, as "DECIMAL(0,0)"; other types leave out a
        // size of 0.
        if (type.Type == fldBCD) {
            name += "(" + std::to_string(type.Size) + "," + std::to_string(type.Scale) + ")";
        } else if (entry.Sized && type.Size > 0) {
            name += "(" + std::to_string(type.Size) + ")";
        }
        return name;
    }
    return {};
}

ColumnType ParseDeclaredType(std::string_view declared)
{
    const std::string upper = Upper(declared);
    std::string base = upper;
    long size = -1;
    long scale = 0;
    // "DECIMAL(10,2)" gives the base "DECIMAL", size 10 and scale 2; strtol stops at the comma,
    // which shows that a scale follows.
    if (const auto open = upper.find('('); open != std::string::npos) {
        base = upper.substr(0, open);
        const char* cursor = upper.c_str() + open + 1;
        char* end = nullptr;
        size = std::strtol(cursor, &end, 10);
        if (end && *end == ',') {
            scale = std::strtol(end + 1, nullptr, 10);
        }
    }
    // Removes the space left by spellings such as "VARCHAR (20)".
    base = Trim(base);
    for (const TypeName& entry : kTypeNames) {
        if (base == entry.Name) {
            ColumnType type{entry.Type, entry.SubType, 0, 0};
            // "LONGINT(11)" matches, but its 11 is dropped; "VARCHAR" and "VARCHAR(0)" both get
            // the default size.
            if (entry.Sized && size > 0) {
                type.Size = ToUnits(size);
            } else if (entry.Type == fldZSTRING) {
                type.Size = kDefaultStringSize;
            }
            if (entry.Type == fldBCD) {
                type.Scale = ToUnits(scale);
            }
            return type;
        }
    }
    // SQLite's own affinity rules, in their order.
    if (base.find("INT") != std::string::npos) {
        // Tested first, so any name with INT in it counts, "BIGINT" and "POINT" alike.
        return {fldINT32, fldstNONE, 0, 0};
    }
    if (base.find("CHAR") != std::string::npos || base.find("TEXT") != std::string::npos ||
        base.find("CLOB") != std::string::npos) {
        // "NVARCHAR(40)" becomes a string of 40, plain "TEXT" a memo.
        if (base.find("CHAR") != std::string::npos) {
            return {fldZSTRING, fldstNONE, size > 0 ? ToUnits(size) : kDefaultStringSize, 0};
        }
        return {fldBLOB, fldstMEMO, 0, 0};
    }
    if (base.empty() || base.find("BLOB") != std::string::npos) {
        return {fldBLOB, fldstBINARY, 0, 0};
    }
    // What is left, such as "REAL" or "NUMERIC", becomes a float.
    return {fldFLOAT, fldstNONE, 0, 0};
}

} // namespace engine

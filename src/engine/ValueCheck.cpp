/*
 * Decides whether a value can go into a column unchanged and answers with a German reason, or an
 * empty string when it can. KindOf picks the branch for the column type; that branch first tests
 * which alternative the value holds, then its range, finiteness or length.
 */
#include "engine/ValueCheck.h"

#include "engine/RecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Types without a case of their own accept every 64-bit integer.
bool InRange(FieldType type, std::int64_t value)
{
    switch (type) {
    case fldINT16:
        return value >= -32768 && value <= 32767;
    case fldUINT16:
        return value >= 0 && value <= 65535;
    case fldINT32:
        return value >= INT32_MIN && value <= INT32_MAX;
    case fldUINT32:
        // The comparison runs in 64 bits, so -1 stays negative and fails the first test instead of
        // wrapping to a large unsigned number.
        return value >= 0 && value <= UINT32_MAX;
    case fldBOOL:
        return value == 0 || value == 1;
    default:
        return true;
    }
}

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "für" is four bytes but gives
// 3.
std::size_t Utf8Length(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// A declaration without a size holds as much as the record buffer gives it.
std::size_t SizeOf(const ColumnType& type)
{
    return type.Size ? type.Size : kDefaultStringSize;
}

} // namespace

std::string ValueMismatch(const ColumnType& type, const FieldValue& value)
{
    // Must come before the switch: a blank holds none of the alternatives tested there and would
    // be refused as the wrong type.
    if (std::holds_alternative<std::monostate>(value)) {
        return {};
    }
    switch (KindOf(type)) {
    case ValueKind::Integer:
        if (!std::holds_alternative<std::int64_t>(value)) {
            return "Das Feld erwartet eine ganze Zahl.";
        }
        // std::get throws on another alternative, so the type test above has to stay first.
        if (!InRange(type.Type, std::get<std::int64_t>(value))) {
            return "Die Zahl liegt außerhalb des Wertebereichs des Feldes.";
        }
        return {};
    case ValueKind::Float:
        if (const auto* real = std::get_if<double>(&value)) {
            return std::isfinite(*real) ? std::string() : "Die Zahl ist nicht endlich.";
        }
        // Integers are accepted for float fields too, without a range check.
        return std::holds_alternative<std::int64_t>(value) ? std::string() : "Das Feld erwartet eine Zahl.";
    case ValueKind::Text:
        if (!std::holds_alternative<std::string>(value)) {
            return "Das Feld erwartet einen Text.";
        }
        if (type.Type != fldBLOB && Utf8Length(std::get<std::string>(value)) > SizeOf(type)) {
            return "Der Text ist länger als " + std::to_string(SizeOf(type)) + " Zeichen.";
        }
        return {};
    case ValueKind::Bytes:
        if (!std::holds_alternative<std::string>(value)) {
            return "Das Feld erwartet Binärdaten.";
        }
        // Counted in bytes, unlike text: with size 3, "für" passes as text but is refused here.
        if (type.Type != fldBLOB && std::get<std::string>(value).size() > SizeOf(type)) {
            return "Die Daten sind länger als " + std::to_string(SizeOf(type)) + " Bytes.";
        }
        return {};
    }
    return {};
}

} // namespace engine

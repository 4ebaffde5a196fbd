#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Describes one field of a record buffer: a parameter of a configuration node or a column of
// a table, query or list cursor. The layout is fixed at 52 bytes because callers build arrays
// of these byte by byte.
struct FieldDescriptor
{
    std::uint16_t FieldNumber; // 1-based
    char Name[32];             // zero-terminated, at most 31 bytes
    std::uint16_t FieldType;   // engine::FieldType
    std::uint16_t SubType;     // engine::FieldSubType
    std::uint16_t Units1;      // size: characters of a string, bytes, precision; 127 for a parameter
    std::uint16_t Units2;      // scale of a decimal
    std::uint16_t Offset;      // of the value in the record buffer
    std::uint16_t Length;      // bytes of the value slot in the record buffer
    std::uint16_t NullOffset;
    std::uint16_t ValidityCheck;
    std::uint16_t Rights;
};

static_assert(sizeof(FieldDescriptor) == 52);
static_assert(offsetof(FieldDescriptor, Name) == 2);
static_assert(offsetof(FieldDescriptor, FieldType) == 34);
static_assert(offsetof(FieldDescriptor, SubType) == 36);
static_assert(offsetof(FieldDescriptor, Units1) == 38);
static_assert(offsetof(FieldDescriptor, Units2) == 40);
static_assert(offsetof(FieldDescriptor, Offset) == 42);
static_assert(offsetof(FieldDescriptor, Length) == 44);
static_assert(offsetof(FieldDescriptor, NullOffset) == 46);
static_assert(offsetof(FieldDescriptor, ValidityCheck) == 48);
static_assert(offsetof(FieldDescriptor, Rights) == 50);

// A configuration node's record: up to 16 text parameters, each in a 128-byte slot of a
// 2064-byte buffer (16 slots and 16 spare bytes). Slot i starts at (i - 1) * 128.
inline constexpr std::uint16_t kMaxNodeParameters = 16;
inline constexpr std::uint16_t kParameterSlotSize = 128;
inline constexpr std::size_t kNodeRecordSize = 2064;
inline constexpr std::size_t kNodeDescriptorsSize = kMaxNodeParameters * sizeof(FieldDescriptor);

static_assert(kNodeDescriptorsSize == 832);
static_assert(kNodeRecordSize == kMaxNodeParameters * kParameterSlotSize + 16);

// Configuration node paths are zero-terminated and fit in this many bytes, terminator included.
inline constexpr std::size_t kNodePathSize = 256;

} // namespace engine

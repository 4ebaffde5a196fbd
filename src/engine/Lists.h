#pragma once

#include "engine/Handles.h"
#include "engine/Status.h"

#include <cstdint>

namespace engine {

// The engine's lists are cursors like any other (GetCursorProperties, SetToBegin,
// GetNextRecord, GetField, CloseCursor), built when they are opened.

// Tables of the database directory whose file name matches `pattern` (without letter case;
// '*' and '?' as wildcards; null or empty: every table file). `extended` and `system` are
// reserved and must be 0. Fields:
//  1 NAME (string, file name as on disk)   2 EXTENSION (string, ".db")
//  3 TYPE (string, "PARADOX")              4 RESERVED (small integer, 0)
//  5 DATE (date: day number of the file's last change, 1 January of year 1 = day 1)
//  6 TIME (time: fraction of the day)      7 SIZE (unsigned integer: the file's bytes)
Status OpenTableList(DatabaseHandle database, std::uint16_t extended, std::uint16_t system,
                     const char* pattern, CursorHandle& cursor);

// Indexes of a table, the primary index first. `driverType` is ignored (null). Fields:
//  1 NAME (string; a primary index without a name of its own is named by its fields)
//  2 FIELDS (string, field names separated by ';')   3 KEYFIELDCOUNT (small integer)
//  4 DESCENDING (small integer, 0 or 1)  5 PRIMARY (small integer, 0 or 1)
//  6 UNIQUE (small integer, 0 or 1)
Status OpenIndexList(DatabaseHandle database, const char* tableName, const char* driverType,
                     CursorHandle& cursor);

// Fields of a table in table order. `driverType` is ignored (null); `physicalTypes` is
// reserved and must be 0 (logical types). Fields:
//  1 NUMBER (small integer)  2 NAME (string)  3 TYPE (small integer, engine::FieldType)
//  4 SUBTYPE (small integer, engine::FieldSubType)  5 UNITS1 (small integer: the size)
//  6 UNITS2 (small integer: the scale)
Status OpenFieldList(DatabaseHandle database, const char* tableName, const char* driverType,
                     std::uint16_t physicalTypes, CursorHandle& cursor);

} // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Every engine call answers one of these; 0 is success. The values are stable: callers may
// store or compare them.
using Status = std::uint16_t;

inline constexpr Status kOk = 0;

// Handles and arguments.
inline constexpr Status kInvalidHandle = 0x2601;    // unknown, closed or wrong kind of handle
inline constexpr Status kInvalidParameter = 0x2602; // null buffer, number out of range, ...
inline constexpr Status kOutOfMemory = 0x2501;
inline constexpr Status kNotSupported = 0x2a01;
inline constexpr Status kInternalError = 0x2a02;

// Cursor positions.
inline constexpr Status kBeginOfFile = 0x2201;
inline constexpr Status kEndOfFile = 0x2202;
inline constexpr Status kRecordNotFound = 0x2203;
inline constexpr Status kNoCurrentRecord = 0x2204;

// Configuration.
inline constexpr Status kConfigDamaged = 0x2c01; // unreadable or damaged file; its path is in the message
inline constexpr Status kConfigWriteFailed = 0x2c02;
inline constexpr Status kConfigFileNotFound = 0x2c03;
inline constexpr Status kNodeNotFound = 0x2c04;
inline constexpr Status kInvalidNodePath = 0x2c05;
inline constexpr Status kAliasNotFound = 0x2c06;
inline constexpr Status kUnknownDriver = 0x2c07;

// Tables and files.
inline constexpr Status kDirectoryNotFound = 0x2b01;
inline constexpr Status kTableNotFound = 0x2b02;
inline constexpr Status kNotATable = 0x2b03;    // not a file of the engine's table format
inline constexpr Status kTableCorrupt = 0x2b04; // truncated or damaged table file
inline constexpr Status kIndexNotFound = 0x2b05;
inline constexpr Status kFieldNotFound = 0x2b06;
inline constexpr Status kFileAccess = 0x2b07; // the file cannot be read or written
inline constexpr Status kReadOnly = 0x2b08;   // a change to a read-only table or file was refused
inline constexpr Status kFileExists = 0x2b09;

// Record editing.
inline constexpr Status kKeyViolation =
    0x2d01; // a unique index already holds the key; SQLite's text in the message
inline constexpr Status kInvalidFieldValue =
    0x2d02; // wrong kind, out of range, too long, or refused by the table

// SQL.
inline constexpr Status kSqlError = 0x2e01;       // syntax, unknown name; SQLite's text in the message
inline constexpr Status kSqlNotReadOnly = 0x2e02; // the statement would change a file
inline constexpr Status kSqlMultipleStatements = 0x2e03;
inline constexpr Status kSqlUnboundParameters = 0x2e04;

// The fixed text of a status from the engine's message table (German in this build); an
// unknown code gives a generic text that names the code.
std::string StatusText(Status status);

// The full message of the most recent failure of this thread when it answered `status`: the
// fixed text, then the details (file path, SQLite's message) on further lines. For any other
// status it is StatusText(status).
std::string ErrorMessage(Status status);

} // namespace engine

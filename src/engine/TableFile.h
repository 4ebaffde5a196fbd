#pragma once

#include "engine/ColumnType.h"
#include "engine/CursorProperties.h"
#include "engine/RecordLayout.h"
#include "engine/Sqlite.h"
#include "engine/Status.h"

#include <string>
#include <vector>

namespace engine {

struct IndexInfo
{
    std::string Name;
    std::vector<std::string> Fields;
    bool Primary{false};
    bool Unique{false};
    bool Descending{false};
};

// One table file of a directory database, as the engine found and checked it.
struct TableFile
{
    std::string FilePath;  // full path
    std::string FileName;  // as on disk, "qa.db"
    std::string TableName; // the table inside, as the file spells it
    // The file SQLite reads: the table file itself, or for a table in the original format
    // the converted copy of it (which the source's own path, size and date still describe).
    std::string StoragePath;
    bool OriginalFormat{false};
    std::vector<RecordLayout::Column> Columns;
    std::vector<IndexInfo> Indexes; // the primary index first
    // Opened read-only as a file that does not change: a WAL-mode file without its log, which
    // a plain read-only connection would create (with its shared-memory file) beside it.
    bool Immutable{false};
};

inline constexpr const char* kTableExtension = ".db";
inline constexpr const char* kTableTypeName = "PARADOX";

// Finds `name` in `directory` without regard to letter case, by file name or by base name
// with the table extension added.
Status FindTableFile(const std::string& directory, const std::string& name, std::string& filePath,
                     std::string& fileName);

// Opens the file on `connection` (as its main database) after checking that it is an SQLite
// file that is not cut short, and reads the table's columns and indexes. omReadWrite refuses
// with kReadOnly a file or directory that cannot be written (a file without any write
// permission counts as read-only even for the superuser), before anything is written.
// A file whose header is that of the original file-table format is read through its
// converted copy (TableCache.h); such a table is never written, so omReadWrite refuses it.
// Read-only opens create nothing beside the file: a WAL-mode file whose log is absent is read
// as immutable, and one whose log lacks its shared-memory index (left by a program that ended
// in the middle) answers kFileAccess with kNeedsRecovery, as does a hot rollback journal.
Status OpenTableFile(const std::string& directory, const std::string& name, Connection& connection,
                     TableFile& table, OpenMode mode = omReadOnly);

// Opens any SQLite file read-only as the connection's main database, with the same checks and
// the same care as a table file: nothing is created beside it.
Status OpenReadOnlyFile(const std::string& filePath, Connection& connection);

// The URI that opens `filePath` read-only, and as immutable when the table file was opened so.
std::string ReadOnlyUri(const std::string& filePath, bool immutable);

// A result column as the logical type says it is delivered.
FieldValue ColumnValue(const Statement& statement, int column, const ColumnType& type);

// Binds a value to a parameter, as a blob for binary columns.
void BindValue(Statement& statement, int index, const FieldValue& value, const ColumnType& type);

// The base name of a table file in capitals: the name of the table it holds.
std::string TableNameForFile(const std::string& fileName);

bool EqualsNoCase(const std::string& a, const std::string& b);

} // namespace engine

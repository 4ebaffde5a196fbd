#pragma once

#include "engine/ParadoxTable.h"
#include "engine/Status.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Told how far the conversion of an original-format table has come: records done out of
// the table's total. Called on the thread of the engine call that opens the table, while
// the engine is busy with it, so it must not call the engine.
using ConversionProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The function told about conversions from now on (empty: none).
void SetConversionProgress(ConversionProgress progress);

// Where converted copies live: $XDG_CACHE_HOME/vellumar/tables, else ~/.cache/vellumar/tables.
std::string TableCacheDirectory();

// An original-format table is read once into a table file of the engine's own format, kept
// under TableCacheDirectory() and keyed by the identity of the source and its memo file
// (device, inode, size, modification time), so that a changed source is converted anew. A
// copy is written atomically and checked before it is used; a damaged one is made again.
// The source is only ever read.
//
// `table` is the source, already opened and checked; `memoPath` its memo file or empty.
// Answers the path of the copy, which holds the table under the source's own file name.
Status CachedCopy(const std::string& sourcePath, const std::string& fileName, const std::string& memoPath,
                  const ParadoxTable& table, std::string& copyPath);

// Writes the records of an original-format table into a new table file of the engine's
// format at `target` (atomically), with the indexes of `schema`. Used by the cache and by
// the import tool; `progress` may be empty.
Status ConvertTable(const ParadoxTable& table, const std::string& target, const TableSchema& schema,
                    const ConversionProgress& progress);

// The schema a converted copy gets: the source's fields and its primary key, plus the
// knowledge base's own secondary indexes where the table has their fields, so that the
// category statement finds its records as fast as on a table of the engine's format.
TableSchema ConvertedSchema(const ParadoxTable& table);

} // namespace engine

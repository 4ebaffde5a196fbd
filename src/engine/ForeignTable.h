#pragma once

#include "engine/FieldValue.h"
#include "engine/Status.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Reads a table of any SQLite file, whatever its columns' declared types, for the import
// tool: values come as SQLite stores them (integer, real, text, blob, or blank). The file is
// opened read-only. `table` empty picks the table QA, else the file's only table; the
// failure then lists the tables there are. `columns` receives the column names before the
// first row.
Status ReadForeignTable(const std::string& filePath, const std::string& table, std::vector<std::string>& columns,
                        const std::function<Status(std::vector<FieldValue>&)>& row);

} // namespace engine

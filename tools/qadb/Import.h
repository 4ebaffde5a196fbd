#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qadb {

enum class SourceFormat
{
    Detect, // from the source itself: a folder of .kb files, an SQLite file, an original-format
            // table, else separated text (tab-separated when the first line holds a tab)
    Kb,
    Csv,
    Tsv,
    Original,
    Sqlite,
};

struct ImportOptions
{
    std::filesystem::path Source;
    std::filesystem::path Output;
    SourceFormat Format{SourceFormat::Detect};
    std::uint16_t CodePage{0}; // texts of a CSV or TSV file: 0 for UTF-8, else a code page such as 1252
    std::string Table;         // the table of an SQLite source; empty: QA, or the only table
    bool DryRun{false};        // check everything, write nothing
};

struct ImportResult
{
    std::vector<std::string> Problems; // "file:line: Field: reason", in English
    std::size_t Records{0};
};

// Reads the records of the source, checks every field against the knowledge base's table
// (Number a unique 32-bit integer; Topic, Keywords, Category and Ver at most 80, 125, 15 and 5
// characters; Q and A texts of any length) and, unless it is a dry run and only when nothing
// was wrong, writes qa.db in the engine's format atomically: an existing file is replaced
// only by a complete new one.
ImportResult Import(const ImportOptions& options);

} // namespace qadb

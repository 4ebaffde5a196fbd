/*
 * Fills the engine's seven-field table from a folder of .kb files, separated text, a Paradox table
 * or an SQLite table. Import chooses one reader by format; each reader brings its rows into the
 * common field order and passes them to a RecordChecker, which validates them and appends them to
 * the table writer. All of them share the result's list of problems. An entry there stops further
 * appending and keeps the table from being finished, while the checker goes on looking at whatever
 * the reader still delivers.
 */
#include "Import.h"

#include "CsvReader.h"
#include "KbSource.h"

#include "engine/CodePage.h"
#include "engine/ForeignTable.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/ParadoxTable.h"
#include "engine/TableWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <unordered_map>

namespace qadb {

namespace fs = std::filesystem;

namespace {

// Names, sizes, Values and column positions all use the same field index, with Number at 0; a
// change of order has to be made in all of them.
constexpr std::size_t kFieldCount = 7;
constexpr std::array<const char*, kFieldCount> kFieldNames{"Number", "Topic", "Keywords", "Category",
                                                          "Ver",    "Q",     "A"};
// Characters each field holds; 0 for the memos, which hold any length.
constexpr std::array<std::size_t, kFieldCount> kFieldSizes{0, 80, 125, 15, 5, 0, 0};
// Keeps a source with the same mistake in every row from filling the list without end; see
// RecordChecker::Note.
constexpr std::size_t kMostProblems = 100;

using Values = std::array<engine::FieldValue, kFieldCount>;

// Compares without regard to case. The lengths are compared first because std::equal takes the
// length from `a` alone, and the casts are there because tolower is undefined for negative char
// values.
bool SameName(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // For text of blanks only, both searches answer npos, so that case must not reach the
    // subtraction.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Where each of the seven fields is among the source's columns; problems for the missing ones.
std::optional<std::array<std::size_t, kFieldCount>> MapColumns(const std::vector<std::string>& columns,
                                                               const std::string& where,
                                                               std::vector<std::string>& problems)
{
    std::array<std::size_t, kFieldCount> positions{};
    bool complete = true;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        // columns.size() stands for "not found", as no real column has that index.
        std::size_t found = columns.size();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (SameName(Trimmed(columns[c]), kFieldNames[f])) {
                // The whole row of names is searched even after a match, to catch repeats:
                // "Number, Topic, number" finds 0 and then 2. Blanks around a name and its case do
                // not matter.
                if (found != columns.size()) {
                    problems.push_back(where + ": " + kFieldNames[f] + ": the field is named twice");
                    complete = false;
                }
                found = c;
            }
        }
        if (found == columns.size()) {
            std::string names;
            for (const std::string& column : columns) {
                names += (names.empty() ? "" : ", ") + column;
            }
            problems.push_back(where + ": " + kFieldNames[f] + ": no such field (the source has " +
                               (names.empty() ? "none" : names) +
                               "; the seven are Number, Topic, Keywords, Category, Ver, Q, A)");
            complete = false;
        }
        positions[f] = found;
    }
    // A missing field's position is out of range, so the positions are given out only when all
    // seven were found once.
    return complete ? std::optional(positions) : std::nullopt;
}

// Counts the bytes that are not continuation bytes: C3 A9 is two bytes and one character.
// Meaningful for valid text only, so Add calls ValidUtf8 first.
std::size_t Utf8Length(const std::string& text)
{
    std::size_t length = 0;
    for (const char c : text) {
        length += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return length;
}

bool ValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t extra = c < 0x80                ? 0
                                  : c >= 0xc2 && c <= 0xdf ? 1
                                  : c >= 0xe0 && c <= 0xef ? 2
                                  : c >= 0xf0 && c <= 0xf4 ? 3
                                                           : std::string::npos;
        // i is below the size, so the right side cannot wrap; for a lead byte at the very end it
        // is 0.
        if (extra == std::string::npos || extra > text.size() - i - 1) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

// Checks each record as it comes and hands it to the table writer while nothing was wrong.
class RecordChecker
{
public:
    // A null writer means that records are checked but not stored. The list of problems is the
    // caller's and may already hold entries or get them from elsewhere.
    RecordChecker(std::vector<std::string>& problems, engine::TableWriter* writer)
        : m_problems(problems), m_writer(writer)
    {
    }

    // `where` is "file:line"; record numbers count from 1 in the source's order.
    void Add(const std::string& where, const Values& values)
    {
        // Counted before any check, so faulty records keep their place in the numbering and are
        // part of Records().
        ++m_records;
        const std::string record = " (record " + std::to_string(m_records) + ")";
        // A working copy: texts are converted in it, while `values` keeps what the source had for
        // the messages.
        std::vector<engine::FieldValue> row(values.begin(), values.end());
        bool good = true;
        const auto problem = [&](std::size_t field, const std::string& reason) {
            Note(where + ": " + kFieldNames[field] + ": " + reason + record);
            good = false;
        };
        std::int64_t number = 0;
        // The order of the tests matters. The range is checked before the narrowing cast, which
        // would otherwise turn 4294967297 into 1, and only a number that passes is entered in
        // m_numbers.
        if (!NumberOf(values[0], number)) {
            problem(0, std::holds_alternative<std::monostate>(values[0]) ? "the number is missing"
                                                                          : "not a whole number: " + Shown(values[0]));
        } else if (number < INT32_MIN || number > INT32_MAX) {
            problem(0, "the number " + std::to_string(number) + " does not fit a 32-bit integer");
        } else if (const auto [it, added] = m_numbers.emplace(std::int32_t(number), m_records); !added) {
            problem(0, "the number " + std::to_string(number) + " is taken already by record " +
                           std::to_string(it->second));
        }
        // Whatever form the number had, " 12 " as text or 12.0 as a real, the writer gets a 64-bit
        // integer. A value that failed is never written, because `good` is false by now.
        row[0] = number;
        for (std::size_t f = 1; f < kFieldCount; ++f) {
            engine::FieldValue& value = row[f];
            // A typed source may hold numbers in text fields; a Ver stored as the integer 2
            // becomes "2" and is then measured like other text.
            if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                value = std::to_string(*integer);
            } else if (const auto* real = std::get_if<double>(&value)) {
                // As SQLite itself turns a real into text: 1.0 stays "1.0".
                char text[32];
                std::snprintf(text, sizeof text, "%.15g", *real);
                std::string shown = text;
                // "%.15g" prints 1.0 as "1", which gets its ".0" back. "2.5" and "1e+20" are left
                // alone, and the n in the set covers "nan" and "inf".
                if (shown.find_first_of(".eEn") == std::string::npos) {
                    shown += ".0";
                }
                value = shown;
            }
            const auto* text = std::get_if<std::string>(&value);
            // A value that is still not text, such as an absent one, has no length to check and
            // stays as it is.
            if (!text) {
                continue;
            }
            if (!ValidUtf8(*text)) {
                problem(f, "the text is not valid UTF-8 (give the file's code page with --code-page)");
            } else if (kFieldSizes[f] && Utf8Length(*text) > kFieldSizes[f]) {
                problem(f, "the text has " + std::to_string(Utf8Length(*text)) + " characters, the field holds " +
                               std::to_string(kFieldSizes[f]));
            }
        }
        // `good` speaks for this record, m_problems for the whole run. A failed append is noted as
        // well, and so prevents later ones.
        if (good && m_writer && m_problems.empty()) {
            if (const engine::Status status = m_writer->Append(row); status != engine::kOk) {
                Note(where + ": " + engine::ErrorMessage(status) + record);
            }
        }
    }

    // The first 100 problems are stored and the 101st adds the closing line. With 101 entries
    // neither branch applies any more, so later problems are dropped.
    void Note(const std::string& problem)
    {
        if (m_problems.size() < kMostProblems) {
            m_problems.push_back(problem);
        } else if (m_problems.size() == kMostProblems) {
            m_problems.push_back("... and more; the first " + std::to_string(kMostProblems) + " are shown");
        }
    }

    std::size_t Records() const { return m_records; }

private:
    // Used for number values that were refused. NumberOf takes every integer, so none needs
    // showing here.
    static std::string Shown(const engine::FieldValue& value)
    {
        if (const auto* text = std::get_if<std::string>(&value)) {
            return "\"" + *text + "\"";
        }
        if (const auto* real = std::get_if<double>(&value)) {
            return std::to_string(*real);
        }
        return "?";
    }

    // Takes an integer, a real without a fraction, or text that is a decimal integer apart from
    // blanks around it.
    static bool NumberOf(const engine::FieldValue& value, std::int64_t& number)
    {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            number = *integer;
            return true;
        }
        if (const auto* real = std::get_if<double>(&value)) {
            // The limit lies just under 2^63, about 9.22e18, beyond which the cast would be
            // undefined. 3.0 gives 3; 3.5, infinity and NaN are refused.
            if (std::isfinite(*real) && std::trunc(*real) == *real && std::fabs(*real) < 9.2e18) {
                number = std::int64_t(*real);
                return true;
            }
            return false;
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            const std::string trimmed = Trimmed(*text);
            const char* end = trimmed.data() + trimmed.size();
            const auto [at, error] = std::from_chars(trimmed.data(), end, number);
            // The conversion must have used the whole text: "12a" converts to 12 but stops before
            // the a, and is refused.
            return !trimmed.empty() && error == std::errc() && at == end;
        }
        return false;
    }

    std::vector<std::string>& m_problems;
    engine::TableWriter* m_writer;
    // Each accepted number with the record that first used it, for the message about duplicates.
    std::unordered_map<std::int32_t, std::size_t> m_numbers;
    std::size_t m_records{0};
};

// Answers an empty text both for an empty file and for a failure, so the caller has to look at the
// problems.
std::string ReadWhole(const fs::path& file, std::vector<std::string>& problems)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": the file cannot be read: " + std::strerror(errno));
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes from the certain signs to the vague: a folder, the SQLite signature, a Paradox header, and
// text for everything else.
SourceFormat Detect(const fs::path& source)
{
    std::error_code error;
    if (fs::is_directory(source, error)) {
        return SourceFormat::Kb;
    }
    std::ifstream in(source, std::ios::binary);
    std::array<std::uint8_t, 0x78> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // A short file fills only part of the buffer; the tests below consider no more than these
    // bytes.
    const auto got = std::size_t(in.gcount());
    // The literal has 15 characters, and the 16th byte compared is its terminating zero, which
    // belongs to the signature.
    if (got >= 16 && std::memcmp(header.data(), "SQLite format 3", 16) == 0) {
        return SourceFormat::Sqlite;
    }
    if (engine::ParadoxTable::Recognizes(header.data(), got)) {
        return SourceFormat::Original;
    }
    // Only the first 120 bytes are looked at, so a tab has to occur that early in the first line
    // to mean tab-separated.
    const std::string start(header.begin(), header.begin() + std::ptrdiff_t(got));
    const std::string firstLine = start.substr(0, start.find('\n'));
    return firstLine.find('\t') != std::string::npos ? SourceFormat::Tsv : SourceFormat::Csv;
}

// The engine's messages are its platform's (German); the tool says in English what failed.
std::string EngineProblem(const fs::path& file, engine::Status status)
{
    return file.string() + ": the table cannot be read: " + engine::ErrorMessage(status);
}

void ReadKb(const ImportOptions& options, RecordChecker& checker, std::vector<std::string>& problems)
{
    try {
        // The folder is parsed completely before the first record is checked. A parse mistake thus
        // gives a single problem and no checked records, whereas mistakes found by the checker add
        // up.
        for (kbsource::KbRecord& r : kbsource::ParseKbDirectory(options.Source)) {
            checker.Add(r.File + ":" + std::to_string(r.Line),
                        Values{std::int64_t(r.Number), r.Topic, r.Keywords, r.Category, r.Ver, r.Q, r.A});
        }
    } catch (const kbsource::KbParseError& error) {
        problems.push_back(error.what());
    }
}

void ReadSeparated(const ImportOptions& options, char separator, RecordChecker& checker,
                   std::vector<std::string>& problems)
{
    const std::string file = options.Source.string();
    std::string text = ReadWhole(options.Source, problems);
    // Import starts a reader only with an empty list, so an entry here can only be the failed
    // read.
    if (!problems.empty()) {
        return;
    }
    // Converted before splitting, so the checker sees UTF-8. Bytes below 0x80 are kept, which
    // leaves separators, quotes and line breaks intact; the others are looked up by their value.
    // With code page 0 the text is taken as UTF-8 already.
    if (options.CodePage != 0) {
        std::vector<std::string> characters;
        if (!engine::CodePageCharacters(options.CodePage, characters)) {
            problems.push_back(file + ": code page " + std::to_string(options.CodePage) + " is not known");
            return;
        }
        std::string converted;
        converted.reserve(text.size());
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            converted += byte < 0x80 ? std::string(1, c) : characters[byte];
        }
        text = std::move(converted);
    }
    std::optional<std::array<std::size_t, kFieldCount>> positions;
    std::size_t columnCount = 0;
    bool header = true;
    const std::string quoting =
        ReadSeparatedRecords(text, separator, [&](std::vector<std::string>& fields, long line) {
            const std::string where = file + ":" + std::to_string(line);
            // The first record names the columns and fixes how many fields each later record must
            // have.
            if (header) {
                header = false;
                columnCount = fields.size();
                positions = MapColumns(fields, where, problems);
                return;
            }
            // Without a mapping the values cannot be placed. The rest is still read, so quoting
            // mistakes further on are found too.
            if (!positions) {
                return;
            }
            // Has to precede the lookups below, where a short record would be indexed past its
            // end. It goes through Note because it can happen on every line.
            if (fields.size() != columnCount) {
                checker.Note(where + ": the record has " + std::to_string(fields.size()) +
                             " fields, the header names " + std::to_string(columnCount));
                return;
            }
            Values values;
            for (std::size_t f = 0; f < kFieldCount; ++f) {
                // The seven names differ, so no two positions are equal and no field is moved from
                // twice. An empty field becomes a default FieldValue, not an empty text.
                std::string& field = fields[(*positions)[f]];
                values[f] = field.empty() ? engine::FieldValue{} : engine::FieldValue{std::move(field)};
            }
            checker.Add(where, values);
        });
    if (!quoting.empty()) {
        checker.Note(file + ":" + quoting.substr(5));
    }
    if (header) {
        problems.push_back(file + ": the file is empty; its first line must name the fields");
    }
}

// Hands a table's row to the checker, the seven fields taken from their columns.
void AddRow(RecordChecker& checker, const std::string& where, std::vector<engine::FieldValue>& row,
            const std::array<std::size_t, kFieldCount>& positions)
{
    Values values;
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        // The values are moved out, so the row must not be used after this call.
        values[f] = std::move(row[positions[f]]);
    }
    checker.Add(where, values);
}

void ReadOriginal(const ImportOptions& options, RecordChecker& checker, std::vector<std::string>& problems)
{
    engine::ParadoxTable table;
    if (const engine::Status status = table.OpenFile(options.Source.string()); status != engine::kOk) {
        problems.push_back(EngineProblem(options.Source, status));
        return;
    }
    std::vector<std::string> columns;
    for (const auto& field : table.Fields()) {
        columns.push_back(field.Name);
    }
    // The columns are known once the table is open, so a table with the wrong fields is refused
    // before any record is read.
    const auto positions = MapColumns(columns, options.Source.string(), problems);
    if (!positions) {
        return;
    }
    std::size_t record = 0;
    const engine::Status status = table.ReadRecords([&](std::vector<engine::FieldValue>& row) {
        // A table has no lines, so the figure after the colon is the record's position, counted
        // from 1.
        AddRow(checker, options.Source.string() + ":" + std::to_string(++record), row, *positions);
        // A faulty row is the checker's matter; answering kOk lets the reading go on to the next.
        return engine::kOk;
    });
    if (status != engine::kOk) {
        problems.push_back(EngineProblem(options.Source, status));
    }
}

void ReadSqlite(const ImportOptions& options, RecordChecker& checker, std::vector<std::string>& problems)
{
    std::vector<std::string> columns;
    std::optional<std::array<std::size_t, kFieldCount>> positions;
    std::size_t record = 0;
    // Kept apart from `positions`, which stays empty after a failed mapping; testing that instead
    // would repeat the mapping and its problems for every row.
    bool mapped = false;
    const engine::Status status = engine::ReadForeignTable(
        options.Source.string(), options.Table, columns, [&](std::vector<engine::FieldValue>& row) {
            // The column names are filled in by the call that also delivers the rows, so the
            // mapping has to wait for the first row.
            if (!mapped) {
                mapped = true;
                positions = MapColumns(columns, options.Source.string(), problems);
            }
            if (!positions) {
                return engine::kOk;
            }
            AddRow(checker, options.Source.string() + ":" + std::to_string(++record), row, *positions);
            return engine::kOk;
        });
    if (status != engine::kOk) {
        problems.push_back(EngineProblem(options.Source, status));
    } else if (!mapped) {
        // A table without rows never ran the callback. The mapping is done here for its problems
        // alone, and the answer is dropped.
        MapColumns(columns, options.Source.string(), problems);
    }
}

} // namespace

ImportResult Import(const ImportOptions& options)
{
    ImportResult result;
    std::error_code error;
    // Checked before the writer is created, so a mistyped source does not touch the output.
    if (!fs::exists(options.Source, error)) {
        result.Problems.push_back(options.Source.string() + ": no such file or folder");
        return result;
    }
    engine::TableWriter writer;
    if (!options.DryRun) {
        if (const engine::Status status = writer.Create(options.Output.string(), engine::KnowledgeBaseFileSchema());
            status != engine::kOk) {
            result.Problems.push_back(options.Output.string() + ": cannot be written: " + engine::ErrorMessage(status));
            return result;
        }
    }
    // The checker holds the list by reference and the writer by pointer, so both are declared
    // before it.
    RecordChecker checker(result.Problems, options.DryRun ? nullptr : &writer);
    // Detect never answers SourceFormat::Detect; its label in the switch just shares the
    // comma-separated case.
    const SourceFormat format = options.Format == SourceFormat::Detect ? Detect(options.Source) : options.Format;
    switch (format) {
    case SourceFormat::Kb:
        ReadKb(options, checker, result.Problems);
        break;
    case SourceFormat::Csv:
    case SourceFormat::Detect:
        ReadSeparated(options, ',', checker, result.Problems);
        break;
    case SourceFormat::Tsv:
        ReadSeparated(options, '\t', checker, result.Problems);
        break;
    case SourceFormat::Original:
        ReadOriginal(options, checker, result.Problems);
        break;
    case SourceFormat::Sqlite:
        ReadSqlite(options, checker, result.Problems);
        break;
    }
    result.Records = checker.Records();
    // Finish is called only when neither the reader nor the checker reported anything. The count
    // above is set either way and includes faulty records.
    if (result.Problems.empty() && !options.DryRun) {
        if (const engine::Status status = writer.Finish(); status != engine::kOk) {
            result.Problems.push_back(options.Output.string() + ": cannot be written: " + engine::ErrorMessage(status));
        }
    }
    return result;
}

} // namespace qadb

#include "engine/TableFile.h"

#include "engine/ErrorState.h"
#include "engine/ParadoxTable.h"
#include "engine/TableCache.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string TableNameForFile(const std::string& fileName)
{
    std::string base = fs::path(fileName).stem().string();
    for (char& c : base) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return base;
}

Status FindTableFile(const std::string& directory, const std::string& name, std::string& filePath,
                     std::string& fileName)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return Fail(kTableNotFound, "Tabelle: " + name);
    }
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        return Fail(kDirectoryNotFound, "Verzeichnis: " + directory);
    }
    const bool hasExtension = fs::path(name).has_extension();
    const std::string withExtension = name + kTableExtension;
    // An exact match wins over one that differs in letter case only.
    std::string found;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        const bool matches =
            EqualsNoCase(candidate, name) || (!hasExtension && EqualsNoCase(candidate, withExtension));
        if (!matches) {
            continue;
        }
        if (found.empty() || candidate == name || candidate == withExtension) {
            found = candidate;
        }
    }
    if (found.empty()) {
        return Fail(kTableNotFound, "Tabelle: " + (fs::path(directory) / name).string());
    }
    filePath = (fs::path(directory) / found).string();
    fileName = found;
    if (!fs::is_regular_file(filePath, error)) {
        return Fail(kTableNotFound, "Keine Datei: " + filePath);
    }
    return kOk;
}

namespace {

std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// A table file's first bytes and its size. They are read through the connection's own
// descriptor: opening the file once more and closing that descriptor would drop every POSIX
// lock this process holds on the file, SQLite's read locks of other cursors included, and let
// another program write under them.
struct FileHeader
{
    std::array<unsigned char, 100> Bytes{};
    std::size_t Length{0}; // of Bytes, fewer for a shorter file
    std::uint64_t Size{0};
};

Status ReadHeader(Connection& connection, const std::string& filePath, FileHeader& header)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods) {
        return Fail(kFileAccess, "Datei: " + filePath);
    }
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK) {
        return FailFromSqlite(rc, nullptr, "Datei: " + filePath, kFileAccess);
    }
    header.Size = std::uint64_t(size);
    header.Length = std::size_t(std::min<std::uint64_t>(header.Size, header.Bytes.size()));
    const int rc = file->pMethods->xRead(file, header.Bytes.data(), int(header.Bytes.size()), 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        return FailFromSqlite(rc, nullptr, "Datei: " + filePath, kFileAccess);
    }
    return kOk;
}

// SQLite reads the pages of a cut-off file as zeros and may answer wrong results before it
// notices, so a file shorter than its header says is refused before anything is read from it.
Status CheckHeader(const FileHeader& file, const std::string& filePath, bool& walMode)
{
    const auto& header = file.Bytes;
    if (file.Length < header.size() || std::memcmp(header.data(), "SQLite format 3", 16) != 0) {
        return Fail(kNotATable, "Datei: " + filePath + "\nKeine Datenbankdatei.");
    }
    // The file format's write and read versions: 2 for a file in WAL mode.
    walMode = header[18] == 2 || header[19] == 2;
    std::uint32_t pageSize = BigEndian(&header[16], 2);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    const std::uint32_t changeCounter = BigEndian(&header[24], 4);
    const std::uint32_t pageCount = BigEndian(&header[28], 4);
    const std::uint32_t validFor = BigEndian(&header[92], 4);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        return Fail(kTableCorrupt, "Datei: " + filePath + "\nUngültige Seitengröße.");
    }
    if (file.Size % pageSize != 0 ||
        (validFor == changeCounter && file.Size < std::uint64_t(pageCount) * pageSize)) {
        return Fail(kTableCorrupt, "Datei: " + filePath + "\nDie Datei ist unvollständig (abgeschnitten).");
    }
    return kOk;
}

Status ReadIndexes(Connection& connection, TableFile& table)
{
    Statement list;
    const std::string sql = "SELECT name, \"unique\", origin FROM pragma_index_list(?1)";
    if (const int rc = list.Prepare(connection.Handle(), sql); rc != SQLITE_OK) {
        return FailFromSqlite(rc, connection.Handle(), "Datei: " + table.FilePath, kNotATable);
    }
    list.BindText(1, table.TableName);
    std::vector<IndexInfo> indexes;
    int rc = 0;
    while ((rc = list.Step()) == SQLITE_ROW) {
        IndexInfo index;
        index.Name = list.Text(0);
        index.Unique = list.Int64(1) != 0;
        index.Primary = list.Text(2) == "pk";
        Statement columns;
        if (const int rc2 =
                columns.Prepare(connection.Handle(), "SELECT name, desc FROM pragma_index_xinfo(?1) "
                                                     "WHERE key = 1 ORDER BY seqno");
            rc2 != SQLITE_OK) {
            return FailFromSqlite(rc2, connection.Handle(), "Datei: " + table.FilePath, kNotATable);
        }
        columns.BindText(1, index.Name);
        while (columns.Step() == SQLITE_ROW) {
            index.Fields.push_back(columns.Text(0));
            index.Descending = index.Descending || columns.Int64(1) != 0;
        }
        if (index.Primary) {
            index.Name.clear();
            for (const auto& field : index.Fields) {
                index.Name += (index.Name.empty() ? "" : ";") + field;
            }
        }
        indexes.push_back(std::move(index));
    }
    if (rc != SQLITE_DONE) {
        return FailFromSqlite(rc, connection.Handle(), "Datei: " + table.FilePath, kTableCorrupt);
    }
    // An INTEGER PRIMARY KEY is the table's rowid and has no index entry of its own.
    Statement pk;
    if (pk.Prepare(connection.Handle(), "SELECT name, type FROM pragma_table_info(?1) WHERE pk > 0") ==
        SQLITE_OK) {
        pk.BindText(1, table.TableName);
        std::vector<std::string> pkColumns;
        std::string pkType;
        while (pk.Step() == SQLITE_ROW) {
            pkColumns.push_back(pk.Text(0));
            pkType = pk.Text(1);
        }
        const bool hasPrimary =
            std::any_of(indexes.begin(), indexes.end(), [](const IndexInfo& index) { return index.Primary; });
        if (!hasPrimary && pkColumns.size() == 1 && EqualsNoCase(pkType, "INTEGER")) {
            indexes.push_back({pkColumns.front(), pkColumns, true, true, false});
        }
    }
    std::stable_partition(indexes.begin(), indexes.end(),
                          [](const IndexInfo& index) { return index.Primary; });
    table.Indexes = std::move(indexes);
    return kOk;
}

} // namespace

namespace {

Status OpenWithFlags(const std::string& filePath, int flags, Connection& connection)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(filePath.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const Status status = FailFromSqlite(rc, db, "Datei: " + filePath, kFileAccess);
        sqlite3_close_v2(db);
        return status;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    connection.Adopt(db);
    return kOk;
}

} // namespace

std::string ReadOnlyUri(const std::string& filePath, bool immutable)
{
    std::string uri = "file:";
    static const char* kHex = "0123456789ABCDEF";
    for (const char c : filePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

namespace {

// Reading a WAL-mode file needs its log and the log's shared-memory index beside it, which a
// read-only connection would create. Without a log no program is writing the file and
// nothing is left to merge, so it is read as immutable; a log without its index was left by a
// program that ended in the middle of its work and needs that program's recovery.
Status OpenReadOnly(const std::string& filePath, bool walMode, Connection& connection, bool& immutable)
{
    immutable = false;
    if (!walMode) {
        return kOk;
    }
    std::error_code error;
    if (fs::exists(filePath + "-wal", error)) {
        return fs::exists(filePath + "-shm", error)
                   ? kOk
                   : Fail(kFileAccess, "Datei: " + filePath + "\n" + kNeedsRecovery);
    }
    immutable = true;
    return OpenWithFlags(ReadOnlyUri(filePath, true), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, connection);
}

} // namespace

namespace {

// A write needs the file and, for SQLite's rollback journal, its directory. Asked before
// opening, so that a refusal is clear and the file is not touched. Write permission taken away
// from everyone means read-only even for the superuser, whom access() would let through.
Status CheckWritable(const std::string& filePath)
{
    struct stat info
    {
    };
    if (::stat(filePath.c_str(), &info) != 0) {
        return Fail(kFileAccess, "Datei: " + filePath + "\n" + std::strerror(errno));
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(filePath.c_str(), W_OK) != 0) {
        return Fail(kReadOnly, "Datei: " + filePath + "\nDie Datei ist schreibgeschützt.");
    }
    const std::string directory = fs::path(filePath).parent_path().string();
    if (::stat(directory.c_str(), &info) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(directory.c_str(), W_OK) != 0) {
        return Fail(kReadOnly, "Verzeichnis: " + directory +
                                   "\nIn das Verzeichnis der Tabelle kann nicht geschrieben werden.");
    }
    return kOk;
}

Status OpenReadWrite(const std::string& filePath, Connection& connection)
{
    if (const Status status = CheckWritable(filePath); status != kOk) {
        return status;
    }
    // Without SQLITE_OPEN_CREATE: a file that vanished since it was found is not made anew.
    if (const Status status = OpenWithFlags(filePath, SQLITE_OPEN_READWRITE, connection); status != kOk) {
        return status;
    }
    sqlite3* db = connection.Handle();
    // SQLite falls back to reading silently when the file cannot be opened for writing.
    if (sqlite3_db_readonly(db, "main") != 0) {
        return Fail(kReadOnly, "Datei: " + filePath + "\nDie Datei ist schreibgeschützt.");
    }
    return kOk;
}

} // namespace

namespace {

// Reads the table's name and columns from the file open on `connection`.
Status ReadColumns(Connection& connection, TableFile& table, const std::string& context)
{
    const std::string wanted = TableNameForFile(table.FileName);
    Statement find;
    int rc = find.Prepare(connection.Handle(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                               "name = ?1 COLLATE NOCASE");
    if (rc != SQLITE_OK) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    find.BindText(1, wanted);
    rc = find.Step();
    if (rc == SQLITE_DONE) {
        return Fail(kNotATable, context + "\nDie Datei enthält keine Tabelle " + wanted + ".");
    }
    if (rc != SQLITE_ROW) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    table.TableName = find.Text(0);

    Statement columns;
    rc = columns.Prepare(connection.Handle(), "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid");
    if (rc != SQLITE_OK) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    columns.BindText(1, table.TableName);
    table.Columns.clear();
    while ((rc = columns.Step()) == SQLITE_ROW) {
        table.Columns.push_back({columns.Text(0), ParseDeclaredType(columns.Text(1))});
    }
    if (rc != SQLITE_DONE) {
        return FailFromSqlite(rc, connection.Handle(), context, kTableCorrupt);
    }
    if (table.Columns.empty()) {
        return Fail(kNotATable, context + "\nDie Tabelle hat keine Felder.");
    }
    return kOk;
}

// Whether a converted copy holds what the source does: the same columns and as many rows.
// Rows are appended in one go, so the last rowid is their count and costs no scan.
bool CopyMatches(Connection& connection, const TableFile& table, const ParadoxTable& source)
{
    const std::vector<ColumnSchema> expected = source.Columns();
    if (expected.size() != table.Columns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ColumnType want =
            ParseDeclaredType(DeclaredTypeName({expected[i].Type, expected[i].SubType, expected[i].Size, expected[i].Scale}));
        const ColumnType& have = table.Columns[i].Type;
        if (table.Columns[i].Name != expected[i].Name || have.Type != want.Type || have.SubType != want.SubType ||
            have.Size != want.Size || have.Scale != want.Scale) {
            return false;
        }
    }
    Statement last;
    if (last.Prepare(connection.Handle(), "SELECT coalesce(max(rowid), 0) FROM " + QuoteIdentifier(table.TableName)) !=
            SQLITE_OK ||
        last.Step() != SQLITE_ROW) {
        return false;
    }
    return last.Int64(0) == std::int64_t(source.RecordCount());
}

Status OpenCopy(const std::string& copyPath, Connection& connection, TableFile& table, const ParadoxTable& source)
{
    if (const Status status = OpenReadOnlyFile(copyPath, connection); status != kOk) {
        return status;
    }
    if (const Status status = ReadColumns(connection, table, "Datei: " + copyPath); status != kOk) {
        return status;
    }
    return CopyMatches(connection, table, source) ? kOk : Fail(kTableCorrupt, "Datei: " + copyPath);
}

// The source names every failure, whatever part of the conversion found it.
Status FailForSource(Status status, const std::string& context)
{
    const std::string detail = CurrentError().Detail;
    return Fail(status, detail.rfind(context, 0) == 0 ? detail : context + (detail.empty() ? "" : "\n" + detail));
}

Status OpenOriginalTable(Connection& connection, TableFile& table, OpenMode mode)
{
    const std::string context = "Datei: " + table.FilePath;
    if (mode == omReadWrite) {
        return Fail(kReadOnly, context + "\nTabellen im Paradox-Format werden nur gelesen.");
    }
    ParadoxTable source;
    if (const Status status = source.OpenFile(table.FilePath); status != kOk) {
        return status;
    }
    const std::string memoPath = ParadoxTable::MemoFileOf(table.FilePath);
    // A copy that does not hold what the source does is made again, once.
    for (int attempt = 0;; ++attempt) {
        std::string copyPath;
        if (const Status status = CachedCopy(table.FilePath, table.FileName, memoPath, source, copyPath);
            status != kOk) {
            return FailForSource(status, context);
        }
        const Status status = OpenCopy(copyPath, connection, table, source);
        if (status == kOk) {
            table.StoragePath = copyPath;
            break;
        }
        connection.Adopt(nullptr);
        std::error_code ignored;
        fs::remove(copyPath, ignored);
        if (attempt > 0) {
            return FailForSource(status, context);
        }
    }
    table.OriginalFormat = true;
    table.Indexes.clear();
    if (source.KeyFieldCount() > 0) {
        IndexInfo primary;
        primary.Primary = true;
        primary.Unique = true;
        for (std::uint16_t i = 0; i < source.KeyFieldCount(); ++i) {
            primary.Fields.push_back(table.Columns[i].Name);
            primary.Name += (i ? ";" : "") + table.Columns[i].Name;
        }
        table.Indexes.push_back(std::move(primary));
    }
    return kOk;
}

} // namespace

Status OpenReadOnlyFile(const std::string& filePath, Connection& connection)
{
    if (const Status status = OpenWithFlags(filePath, SQLITE_OPEN_READONLY, connection); status != kOk) {
        return status;
    }
    FileHeader header;
    if (const Status status = ReadHeader(connection, filePath, header); status != kOk) {
        return status;
    }
    bool walMode = false;
    if (const Status status = CheckHeader(header, filePath, walMode); status != kOk) {
        return status;
    }
    bool immutable = false;
    return OpenReadOnly(filePath, walMode, connection, immutable);
}

Status OpenTableFile(const std::string& directory, const std::string& name, Connection& connection,
                     TableFile& table, OpenMode mode)
{
    if (const Status status = FindTableFile(directory, name, table.FilePath, table.FileName); status != kOk) {
        return status;
    }
    if (const Status status = mode == omReadWrite
                                  ? OpenReadWrite(table.FilePath, connection)
                                  : OpenWithFlags(table.FilePath, SQLITE_OPEN_READONLY, connection);
        status != kOk) {
        return status;
    }
    FileHeader header;
    if (const Status status = ReadHeader(connection, table.FilePath, header); status != kOk) {
        return status;
    }
    // A table of the original format is read by its own reader; SQLite lets go of the file
    // first, and nothing of this process holds a lock on it.
    if (header.Length >= 0x58 && std::memcmp(header.Bytes.data(), "SQLite format 3", 16) != 0 &&
        ParadoxTable::Recognizes(header.Bytes.data(), header.Length)) {
        connection.Adopt(nullptr);
        return OpenOriginalTable(connection, table, mode);
    }
    table.StoragePath = table.FilePath;
    table.OriginalFormat = false;
    bool walMode = false;
    if (const Status status = CheckHeader(header, table.FilePath, walMode); status != kOk) {
        return status;
    }
    if (mode != omReadWrite) {
        if (const Status status = OpenReadOnly(table.FilePath, walMode, connection, table.Immutable);
            status != kOk) {
            return status;
        }
    }
    if (const Status status = ReadColumns(connection, table, "Datei: " + table.FilePath); status != kOk) {
        return status;
    }
    return ReadIndexes(connection, table);
}

FieldValue ColumnValue(const Statement& statement, int column, const ColumnType& type)
{
    if (statement.IsNull(column)) {
        return std::monostate{};
    }
    switch (KindOf(type)) {
    case ValueKind::Integer:
        if (type.Type == fldBOOL && sqlite3_column_type(statement.Handle(), column) == SQLITE_TEXT) {
            const std::string text = statement.Text(column);
            return std::int64_t(EqualsNoCase(text, "TRUE") || EqualsNoCase(text, "T") || text == "1");
        }
        return type.Type == fldBOOL ? std::int64_t(statement.Int64(column) != 0) : statement.Int64(column);
    case ValueKind::Float:
        return statement.Double(column);
    case ValueKind::Text:
        return statement.Text(column);
    case ValueKind::Bytes:
        return statement.Blob(column);
    }
    return std::monostate{};
}

void BindValue(Statement& statement, int index, const FieldValue& value, const ColumnType& type)
{
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        statement.BindInt64(index, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        statement.BindDouble(index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        if (KindOf(type) == ValueKind::Bytes) {
            statement.BindBlob(index, *text);
        } else {
            statement.BindText(index, *text);
        }
    } else {
        statement.BindNull(index);
    }
}

} // namespace engine

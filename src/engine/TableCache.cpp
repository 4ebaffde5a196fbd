/*
 * Keeps converted copies of original-format tables in a per-user cache, so that a table is
 * converted once and then opened from its copy. CachedCopy derives a folder name from the source
 * path and the state of the source and memo files, and answers at once if the copy is there.
 * Otherwise it prepares the folder, removes older copies of the same source and has ConvertTable
 * write the records with the schema from ConvertedSchema. The progress function is shared by all
 * threads and guarded by a mutex.
 */
#include "engine/TableCache.h"

#include "engine/ErrorState.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Changed whenever converted copies are written differently, so that old ones are not used.
constexpr const char* kCopyFormat = "1";

// Guards Progress(). Both are local statics, built at their first use, so they work whatever the
// order in which other globals are initialised.
std::mutex& ProgressMutex()
{
    static std::mutex mutex;
    return mutex;
}

ConversionProgress& Progress()
{
    static ConversionProgress progress;
    return progress;
}

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte such as 0xE4 would be sign-extended where char is signed, and
        // the hash of the same path would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value)
{
    // Sixteen digits and the terminator. The fixed width gives every name in the cache the same
    // shape: 16 digits, a dash, 16 digits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Device, inode, size and modification time: what changes when the file is written or
// replaced.
std::string Identity(const std::string& path)
{
    struct stat info
    {
    };
    // A missing file has an identity of its own, so a memo file that appears later changes the
    // key.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return "-";
    }
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
           ":" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// Removes the copies of earlier versions of the same source.
void RemoveStaleCopies(const fs::path& directory, const std::string& prefix, const std::string& current)
{
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Searching from position 0 only makes this a test for the beginning of the name.
        if (name.rfind(prefix, 0) == 0 && name != current) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

} // namespace

void SetConversionProgress(ConversionProgress progress)
{
    std::lock_guard lock(ProgressMutex());
    Progress() = std::move(progress);
}

std::string TableCacheDirectory()
{
    fs::path base;
    // A relative XDG_CACHE_HOME is passed over, as it would make the cache depend on the working
    // directory.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
        base = cache;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".cache";
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        base = fs::path(user->pw_dir) / ".cache";
    } else {
        base = fs::temp_directory_path();
    }
    return (base / "vellumar" / "tables").string();
}

TableSchema ConvertedSchema(const ParadoxTable& table)
{
    TableSchema schema;
    schema.Columns = table.Columns();
    const auto hasField = [&](const std::string& name) {
        return std::any_of(schema.Columns.begin(), schema.Columns.end(),
                           [&](const ColumnSchema& column) { return EqualsNoCase(column.Name, name); });
    };
    if (table.KeyFieldCount() > 0) {
        IndexSchema primary;
        primary.Primary = true;
        primary.Unique = true;
        // Takes the key fields to be the first columns: with a count of 2, columns 0 and 1 form
        // the primary key.
        for (std::uint16_t i = 0; i < table.KeyFieldCount(); ++i) {
            primary.Fields.push_back(schema.Columns[i].Name);
        }
        schema.Indexes.push_back(std::move(primary));
    }
    for (const IndexSchema& index : KnowledgeBaseSchema().Indexes) {
        if (!index.Primary && std::all_of(index.Fields.begin(), index.Fields.end(), hasField)) {
            schema.Indexes.push_back(index);
        }
    }
    return schema;
}

Status ConvertTable(const ParadoxTable& table, const std::string& target, const TableSchema& schema,
                    const ConversionProgress& progress)
{
    TableWriter writer;
    if (const Status status = writer.Create(target, schema); status != kOk) {
        return status;
    }
    const std::uint64_t total = table.RecordCount();
    // Limits the reports to about 200: 10000 records report every 50th, while fewer than 200
    // report each one, since a step of 0 would divide by zero below.
    const std::uint64_t step = std::max<std::uint64_t>(1, total / 200);
    std::uint64_t done = 0;
    if (progress) {
        progress(0, total);
    }
    const Status status = table.ReadRecords([&](std::vector<FieldValue>& values) -> Status {
        if (const Status appended = writer.Append(values); appended != kOk) {
            return appended;
        }
        if (++done % step == 0 && progress) {
            progress(done, total);
        }
        return kOk;
    });
    if (status != kOk) {
        return status;
    }
    if (const Status finished = writer.Finish(); finished != kOk) {
        return finished;
    }
    if (progress) {
        progress(total, total);
    }
    return kOk;
}

Status CachedCopy(const std::string& sourcePath, const std::string& fileName, const std::string& memoPath,
                  const ParadoxTable& table, std::string& copyPath)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(sourcePath, error);
    // The first half depends on the path alone and groups all copies of one source; the second
    // half changes with the files' state. RemoveStaleCopies relies on this split.
    const std::string prefix = Hex(Fnv1a(error ? sourcePath : canonical.string())) + "-";
    const std::string key =
        prefix + Hex(Fnv1a(std::string(kCopyFormat) + "|" + Identity(sourcePath) + "|" + Identity(memoPath)));
    const fs::path directory = fs::path(TableCacheDirectory()) / key;
    const fs::path copy = directory / fileName;
    copyPath = copy.string();
    if (fs::is_regular_file(copy, error)) {
        return kOk;
    }
    fs::create_directories(directory, error);
    if (error) {
        return Fail(kFileAccess, "Verzeichnis: " + directory.string() + "\n" + error.message());
    }
    // A copy holds the whole table, which its owner may keep from other users' eyes.
    for (const fs::path& folder : {directory.parent_path().parent_path(), directory.parent_path(), directory}) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    RemoveStaleCopies(directory.parent_path(), prefix, key);
    ConversionProgress progress;
    {
        // The function is copied so that the lock is not held during the conversion; a callback
        // that sets another progress function would otherwise block on it.
        std::lock_guard lock(ProgressMutex());
        progress = Progress();
    }
    return ConvertTable(table, copyPath, ConvertedSchema(table), progress);
}

} // namespace engine

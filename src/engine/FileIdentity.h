#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What tells one state of a file from another without opening it: its device and inode, size
// and change times, as stat() reports them. Opening a database file that SQLite holds would
// drop the process's locks on it when that descriptor closes, so nothing here opens the file.
struct FileIdentity
{
    std::uint64_t Device{0};
    std::uint64_t Inode{0};
    std::uint64_t Size{0};
    std::int64_t ModifiedNs{0};
    std::int64_t ChangedNs{0};

    bool operator==(const FileIdentity&) const = default;

    // One line of decimal numbers; Parse accepts exactly what ToString writes.
    std::string ToString() const;
    static std::optional<FileIdentity> Parse(const std::string& text);

    // A file written within the last second may be written again within the same tick of the
    // file system's clock, leaving its times unchanged; facts read from it are not kept.
    bool Settled() const;
};

std::optional<FileIdentity> IdentityOf(const std::string& path);

// $XDG_CACHE_HOME/vellumar/<name> (XDG_CACHE_HOME defaulting to ~/.cache), created when
// missing; empty when there is no home to put it in or it cannot be made.
std::string CacheFolder(const std::string& name);

// A file name (hex digits) for what the cache keeps about `identity`'s file under `what`.
std::string CacheKey(const FileIdentity& identity, const std::string& what);

// Writes `content` to `path` through a temporary file beside it and a rename, so that a
// reader sees the old file or the new one, never a part. False when it could not be written.
bool WriteFileAtomically(const std::string& path, const std::string& content);

} // namespace engine

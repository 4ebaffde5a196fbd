/*
 * Tells states of a file apart by what stat() reports, and supplies the folder, file names and
 * writing that a cache of facts about files needs. CacheKey names an entry by device, inode and
 * purpose alone, so the name survives a change of the file; comparing whole identities, which
 * ToString and Parse carry as text, then shows whether the entry is out of date.
 */
#include "engine/FileIdentity.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

std::string FileIdentity::ToString() const
{
    return std::to_string(Device) + " " + std::to_string(Inode) + " " + std::to_string(Size) + " " +
           std::to_string(ModifiedNs) + " " + std::to_string(ChangedNs);
}

std::optional<FileIdentity> FileIdentity::Parse(const std::string& text)
{
    std::istringstream in(text);
    FileIdentity identity;
    std::string rest;
    // A further word after the fifth number makes the text invalid, just as a missing number does.
    if (!(in >> identity.Device >> identity.Inode >> identity.Size >> identity.ModifiedNs >>
          identity.ChangedNs) ||
        (in >> rest)) {
        return std::nullopt;
    }
    return identity;
}

bool FileIdentity::Settled() const
{
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // A modification time in the future gives a negative difference and so counts as not settled.
    return now - ModifiedNs > 1'000'000'000;
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info
    {
    };
    // stat follows symbolic links, so a link yields its target's identity; directories and devices
    // yield none.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = std::uint64_t(info.st_size);
    identity.ModifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    identity.ChangedNs = std::int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return identity;
}

std::string CacheFolder(const std::string& name)
{
    fs::path base;
    // A relative path is passed over, since it would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        base = fs::path(home) / ".cache";
    } else {
        return {};
    }
    const fs::path folder = base / "vellumar" / name;
    std::error_code error;
    fs::create_directories(folder, error);
    // This check decides, not the error of the creation, so a folder that already exists is
    // accepted.
    return fs::is_directory(folder, error) ? folder.string() : std::string();
}

std::string CacheKey(const FileIdentity& identity, const std::string& what)
{
    // FNV-1a over the file's device, inode and the name of what is kept.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    mix(&identity.Device, sizeof identity.Device);
    mix(&identity.Inode, sizeof identity.Inode);
    mix(what.data(), what.size());
    // Sixteen digits, padded with zeros, plus the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool WriteFileAtomically(const std::string& path, const std::string& content)
{
    // rename replaces a file in one step only within one file system, hence the same folder.
    // mkstemp writes the final name into this string.
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        // write may take only part of the data, so the loop goes on from what was accepted and
        // repeats an interrupted call.
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += std::size_t(n);
    }
    // Closed before the outcome is judged, so the descriptor is released on failure too; close
    // itself can report a failed write.
    const bool closed = ::close(fd) == 0;
    if (written != content.size() || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace engine

#include "system/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kTemporaryInfix = ".saving-";
constexpr std::size_t kRandomChars = 6; // what mkstemp puts in place of "XXXXXX"

bool IsAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A leftover is a temporary file nobody holds locked; it is removed while we hold its lock, so
// two saves cleaning at once never remove a file a live save is writing.
void RemoveLeftovers(const std::filesystem::path& target)
{
    const std::string folder = target.parent_path().string();
    const std::string name = target.filename().string();
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (!IsSaveTemporaryOf(entry->d_name, name)) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info
        {
        };
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    closedir(dir);
}

// A new temporary file beside the target, locked. A cleaner may remove a file in the moment
// between its creation and our lock; then the next name is tried.
int CreateNamedTemporary(const std::filesystem::path& target, std::string& temporary)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = target.string() + std::string(kTemporaryInfix) + std::string(kRandomChars, 'X');
        const int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        int locked = 0;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        const int why = errno;
        struct stat info
        {
        };
        if (fstat(fd, &info) == 0 && info.st_nlink == 0) {
            ::close(fd); // a cleaner took it
            continue;
        }
        if (locked != 0) {
            ::unlink(temporary.c_str());
            ::close(fd);
            errno = why;
            return -1;
        }
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

// Where the file system offers them, the bytes go to a file without a name, which a kill
// simply frees; it gets its temporary name only for the rename.
int CreateUnnamedTemporary(const std::filesystem::path& target)
{
    if (::access("/proc/self/fd", X_OK) != 0) {
        return -1; // no way to give it a name later
    }
    const int fd = ::open(target.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Links the unnamed file in as "<target>.saving-XXXXXX", a name of the same form as the named
// kind, so that a kill in the moment before the rename leaves a leftover the next save knows.
int NameUnnamedTemporary(int fd, const std::filesystem::path& target, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned char random[kRandomChars] = {};
        if (getentropy(random, sizeof random) != 0) {
            return errno;
        }
        temporary = target.string() + std::string(kTemporaryInfix);
        for (const unsigned char r : random) {
            temporary += kChars[r % (sizeof kChars - 1)];
        }
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int WriteAll(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        written += std::size_t(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// After the rename the folder's entry is what must reach the disk.
// Whether `target` is a regular file holding exactly `bytes`.
bool Holds(const std::filesystem::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info
    {
    };
    bool same =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && std::uint64_t(info.st_size) == bytes.size();
    char buffer[4096];
    for (std::size_t done = 0; same && done < bytes.size();) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        same =
            got > 0 && bytes.compare(done, std::size_t(got), std::string_view(buffer, std::size_t(got))) == 0;
        done += got > 0 ? std::size_t(got) : 0;
    }
    ::close(fd);
    return same;
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool IsSaveTemporaryOf(std::string_view entry, std::string_view fileName)
{
    if (entry.size() != fileName.size() + kTemporaryInfix.size() + kRandomChars ||
        entry.substr(0, fileName.size()) != fileName ||
        entry.substr(fileName.size(), kTemporaryInfix.size()) != kTemporaryInfix) {
        return false;
    }
    for (const char c : entry.substr(entry.size() - kRandomChars)) {
        if (!IsAlphanumeric(c)) {
            return false;
        }
    }
    return true;
}

int ReplaceFileContents(const std::string& path, std::string_view bytes, const FileReplaceOptions& options)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target = fs::absolute(fs::path(path), error);
    if (error) {
        return error.value();
    }
    if (fs::is_symlink(target, error)) {
        if (const fs::path resolved = fs::weakly_canonical(target, error); !error) {
            target = resolved;
        }
    }
    if (options.CreateFolder) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return error.value();
        }
    }
    RemoveLeftovers(target);
    if (options.LeaveWhenEqual && Holds(target, bytes)) {
        return 0;
    }

    std::string temporary;
    int fd = CreateUnnamedTemporary(target);
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        fd = CreateNamedTemporary(target, temporary);
    }
    if (fd < 0) {
        return errno;
    }
    struct stat old
    {
    };
    fchmod(fd, ::stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);
    // The lock stays until the rename is done, so no other save takes the file for a leftover.
    auto abandon = [&](int why) {
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
        }
        ::close(fd);
        return why;
    };
    if (const int why = WriteAll(fd, bytes); why != 0) {
        return abandon(why);
    }
    try {
        if (options.BeforeRename) {
            options.BeforeRename();
        }
    } catch (...) {
        return abandon(ECANCELED);
    }
    if (unnamed) {
        if (const int why = NameUnnamedTemporary(fd, target, temporary); why != 0) {
            temporary.clear();
            return abandon(why);
        }
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon(errno);
    }
    ::close(fd);
    SyncFolder(target.parent_path());
    return 0;
}

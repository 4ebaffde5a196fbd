#pragma once

// The engine's caches ($XDG_CACHE_HOME) in a folder of the test's own, and table files dated
// back so that the engine keeps what it learns about them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Points $XDG_CACHE_HOME at `folder` for the object's lifetime.
class CacheHome
{
public:
    explicit CacheHome(const std::filesystem::path& folder) : m_folder(folder)
    {
        const char* old = std::getenv("XDG_CACHE_HOME");
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~CacheHome()
    {
        if (m_old) {
            setenv("XDG_CACHE_HOME", m_old->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

    // The files the engine keeps in one of its cache folders ("search", "facts", "tables").
    std::vector<std::filesystem::path> Files(const std::string& kind) const
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / "vellumar" / kind, error)) {
            files.push_back(entry.path());
        }
        return files;
    }

private:
    std::filesystem::path m_folder;
    std::optional<std::string> m_old;
};

// Dates a file's last change an hour back: the engine keeps what it learns only about files
// that have not been written a moment ago, and tests need not wait for that.
inline void Settle(const std::filesystem::path& file)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

} // namespace testsupport

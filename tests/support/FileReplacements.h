#pragma once

// Counts the times a file is replaced by a rename onto its name, through inotify on its
// folder: a save written as one replacement counts once, however many values it carries.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class FileReplacements
{
public:
    explicit FileReplacements(const std::filesystem::path& file) : m_name(file.filename().string())
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Watching the moves away too keeps the kernel from merging back-to-back renames onto
        // the file into one event.
        if (m_fd < 0 ||
            inotify_add_watch(m_fd, file.parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            throw std::runtime_error("cannot watch " + file.parent_path().string());
        }
    }
    ~FileReplacements() { ::close(m_fd); }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // Replacements since the watch began.
    int Count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t n = 0;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name) {
                    ++m_count;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    std::string m_name;
    int m_fd{-1};
    int m_count{0};
};

} // namespace testsupport

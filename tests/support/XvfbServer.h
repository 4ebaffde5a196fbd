#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// An X server of the test's own, so keys can be pressed without touching anyone's keyboard.
class XvfbServer
{
public:
    static bool Installed()
    {
        return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") == 0;
    }

    // The server picks a free display number itself and tells it through a pipe, so tests
    // running side by side never race for one. It keeps its state when its last client leaves
    // (each xdotool run is one), as a user's server does.
    XvfbServer()
    {
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "320x240x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ends[0]);
        m_running = !number.empty();
        m_display = ":" + number;
    }
    ~XvfbServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Running() const { return m_running; }
    const std::string& Display() const { return m_display; }

    // Presses and releases a key as a user would, through the server's test extension.
    bool Press(const char* keysym) const
    {
        const std::string command = "DISPLAY=" + m_display + " xdotool key " + keysym;
        return std::system(command.c_str()) == 0;
    }

private:
    std::string m_display;
    pid_t m_pid{-1};
    bool m_running{false};
};

} // namespace testsupport

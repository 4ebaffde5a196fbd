/*
 * Runs an Xvfb child process on an unused display number and asks it for the order of its windows.
 * Start leaves the child's pid and the display name in the members; Stop ends the child by that
 * pid, and StackingIndex opens a connection of its own by that name, so Start must have succeeded
 * first.
 */
#include "BareXServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

bool BareXServer::Start()
{
    for (int display = 150; display < 250; ++display) {
        const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) {
            continue;
        }
        const std::string name = ":" + std::to_string(display);
        m_pid = fork();
        if (m_pid == 0) {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only if execlp failed. The parent reads 127 as "no Xvfb", and _exit skips
            // the exit handlers and buffers copied from the parent.
            _exit(127);
        }
        if (m_pid < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                exited = true;
                // The child is reaped, so its pid may be reused and Stop must not signal it.
                m_pid = -1;
                if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
                    return false; // no Xvfb installed
                }
                break; // the display was taken meanwhile: try the next one
            }
            // An accepted connection is the sign that the server is ready.
            if (Display* d = XOpenDisplay(name.c_str())) {
                XCloseDisplay(d);
                m_display = name;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child that neither answered nor exited is ended before m_pid is overwritten by the
        // next fork.
        if (!exited) {
            Stop();
        }
    }
    return false;
}

void BareXServer::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

int BareXServer::StackingIndex(unsigned long window) const
{
    Display* display = XOpenDisplay(m_display.c_str());
    if (!display) {
        return -1;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int index = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            // XQueryTree lists children bottom to top, so a higher index is nearer the front.
            if (children[i] == window) {
                index = static_cast<int>(i);
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return index;
}

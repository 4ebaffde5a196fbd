#pragma once

// Drives the outside program (OutsideSql) from a test: a second process with a connection of
// its own on a file, so that its locks meet the engine's as another program's would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

class OutsideProcess
{
public:
    // Started at the first statement, so a fixture may name a file it writes later.
    explicit OutsideProcess(std::filesystem::path file) : m_file(std::move(file)) {}
    ~OutsideProcess()
    {
        if (m_in) {
            fclose(m_in);
        }
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_out) {
            fclose(m_out);
        }
    }
    OutsideProcess(const OutsideProcess&) = delete;
    OutsideProcess& operator=(const OutsideProcess&) = delete;

    // Runs `sql` (or "!flush") and answers SQLite's result code.
    int Run(const std::string& sql)
    {
        Send(sql);
        return Answer();
    }

    // Starts `sql` without waiting for it to end; Answer() then waits for its result code.
    void Send(const std::string& sql)
    {
        if (m_pid == 0) {
            Start();
        }
        if (m_pid < 0) {
            return;
        }
        if (m_in) {
            fprintf(m_in, "%s\n", sql.c_str());
            fflush(m_in);
        }
    }

    // Ends the program at once, as a crash would, leaving whatever it has written.
    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

    int Answer()
    {
        char line[64] = {};
        if (!m_out || !fgets(line, sizeof line, m_out)) {
            ADD_FAILURE() << "the outside program gave no answer";
            return -1;
        }
        return std::atoi(line);
    }

private:
    void Start()
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string program = VELLUMAR_OUTSIDE_SQL;
        const std::string path = m_file.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            ADD_FAILURE() << "cannot start " << program;
            m_pid = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
    }

    std::filesystem::path m_file;
    pid_t m_pid{0};
    FILE* m_in{nullptr};
    FILE* m_out{nullptr};
};

} // namespace testsupport

/*
 * Checks which INI file the program uses for its settings: the one beside the executable while
 * that can be written, otherwise one in a per-user folder that starts from the shipped content.
 * The fixture lays out a read-only program folder and a configuration folder, and points
 * XDG_CONFIG_HOME at the latter before the test body runs. Because the answer depends on file
 * permissions, the fixture's tests ask for it in a forked child without root rights, and the
 * parent compares the text that comes back through a pipe.
 */
#include "system/PrivateProfile.h"
#include "system/SettingsLocation.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

constexpr uid_t kNobody = 65534;

String PathOf(const std::filesystem::path& path)
{
    return String::fromStdString(path.string());
}

// Runs `check` in a child process that cannot write folders it does not own: the suite runs as
// root in CI, and root writes a read-only folder as if it were not. Answers what the child
// printed, or "child failed".
std::string RunUnprivileged(const std::function<std::string()>& check)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The group has to change first, since setgid is refused once setuid has given up root. A
        // run that starts without root keeps its ids.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(3);
        }
        // Assertion failures recorded in the child would be lost with it, so a check reports
        // through its returned text.
        const std::string answer = check();
        const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
        // _exit skips destructors and exit handlers, so the child does not tear down its copies of
        // the parent's objects, m_temp among them.
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 4);
    }
    // While the parent holds a write end open, read would never see the end of the data and the
    // loop below would hang.
    close(pipeEnds[1]);
    std::string answer;
    char buffer[512];
    // Reading comes before waitpid because a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "child failed";
}

// A program folder the unprivileged child can read but not write, and a configuration folder it
// owns; the shipped INI beside the program turns tooltips off.
class ReadOnlyProgramFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // The child needs search permission here to reach either folder by its path.
        chmod(m_temp.Path().c_str(), 0755);
        m_programDir = m_temp / "program";
        m_configHome = m_temp / "config";
        std::filesystem::create_directories(m_programDir);
        std::filesystem::create_directories(m_configHome);
        // Written before the folder loses its write bit, because a run without root could not
        // create the file afterwards.
        m_temp.Write("program/vellumar.INI", "[Hints]\nShow=False\n");
        chmod((m_programDir / "vellumar.INI").c_str(), 0444);
        chmod(m_programDir.c_str(), 0555);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(m_configHome.c_str(), kNobody, kNobody), 0);
        }
        setenv("XDG_CONFIG_HOME", m_configHome.c_str(), 1);
    }
    // Deleting the INI needs write permission on its folder, which a run without root lacks until
    // this restores it.
    void TearDown() override { chmod(m_programDir.c_str(), 0755); }

    String ShippedIni() const { return PathOf(m_programDir / "vellumar.INI"); }
    std::filesystem::path UserIni() const { return m_configHome / "vellumar" / "vellumar.INI"; }

    TempDir m_temp;
    std::filesystem::path m_programDir;
    std::filesystem::path m_configHome;
};

TEST(SettingsLocation, StaysBesideTheProgramWhenItsFolderIsWritable)
{
    TempDir temp;
    const String beside = PathOf(temp / "vellumar.INI");
    // No INI exists yet, so this call covers the case of a missing file; the one after the write
    // covers an existing file.
    EXPECT_EQ(WritableSettingsFile(beside), beside);
    temp.Write("vellumar.INI", "[Hints]\nShow=True\n");
    EXPECT_EQ(WritableSettingsFile(beside), beside);
}

TEST_F(ReadOnlyProgramFolder, MovesToTheUserFolderStartingFromTheShippedFile)
{
    const std::string answer = RunUnprivileged([this] {
        const String file = WritableSettingsFile(ShippedIni());
        String value;
        GetPrivateProfileString("Hints", "Show", "", value, 256, file);
        const bool written = WritePrivateProfileString("Position", "Top", "40", file);
        return file.toStdString() + "|" + value.toStdString() + "|" + (written ? "written" : "not written");
    });
    EXPECT_EQ(answer, UserIni().string() + "|False|written");
    EXPECT_EQ(ReadFile(m_programDir / "vellumar.INI"), "[Hints]\nShow=False\n");
}

TEST_F(ReadOnlyProgramFolder, KeepsTheUsersOwnFileOnLaterRuns)
{
    std::filesystem::create_directories(UserIni().parent_path());
    // True differs from the shipped False, so the last check notices if the shipped file is copied
    // over the user's.
    m_temp.Write("config/vellumar/vellumar.INI", "[Hints]\nShow=True\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(UserIni().parent_path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(UserIni().c_str(), kNobody, kNobody), 0);
    }
    const std::string answer =
        RunUnprivileged([this] { return WritableSettingsFile(ShippedIni()).toStdString(); });
    EXPECT_EQ(answer, UserIni().string());
    EXPECT_EQ(ReadFile(UserIni()), "[Hints]\nShow=True\n");
}

TEST_F(ReadOnlyProgramFolder, AReadOnlyFileInAWritableFolderAlsoMoves)
{
    // The child may now create files in the folder, which leaves the INI's own 0444 mode as the
    // reason to move.
    chmod(m_programDir.c_str(), 0777);
    const std::string answer =
        RunUnprivileged([this] { return WritableSettingsFile(ShippedIni()).toStdString(); });
    EXPECT_EQ(answer, UserIni().string());
}

TEST(SettingsLocation, UserFolderFollowsXdgConfigHomeOrHome)
{
    // A relative XDG_CONFIG_HOME counts as unset: "relative/config" gives the same folder below
    // HOME as no variable at all.
    const struct
    {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/somewhere/config", "/somewhere/config/vellumar"},
        {"relative/config", "/home/user/.config/vellumar"},
        {nullptr, "/home/user/.config/vellumar"},
    };
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/user", 1);
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(UserSettingsFolder().toStdString(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace

// The program itself, started as a user starts it: a copy of the program file in a folder of
// its own, on the offscreen platform, with the engine configuration in another folder. Every
// start that cannot reach its main window must end with one message and a failure exit code,
// leaving the files as they were.
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace fs = std::filesystem;
using programtest::WriteKnowledgeBase;

namespace {

struct Outcome
{
    int exitCode{-1};
    std::string errors;
};

// What the offscreen message seam notes for each box it answers unattended.
constexpr const char* kBoxNote = "unscripted message box on the offscreen platform: ";

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Every file below `dir` with its contents, to prove nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), dir).string()] = testsupport::ReadFile(entry.path());
        }
    }
    return files;
}

class StartupTest : public testing::Test
{
protected:
    StartupTest()
    {
        fs::create_directories(m_programDir);
        fs::copy_file(fs::path(VELLUMAR_BINARY_DIR) / "bin" / "vellumar", m_programDir / "vellumar");
        fs::create_directories(m_home.Path() / ".config");
    }

    // Runs the program until it ends by itself; one still running after `seconds` (a start
    // that reached its message loop) is stopped and shows as exit code 124.
    Outcome Start(const fs::path& configFile, int seconds = 20)
    {
        const fs::path errors = m_home / "errors.txt";
        const std::string command =
            "cd '" + m_programDir.string() + "' && env QT_QPA_PLATFORM=offscreen HOME='" +
            m_home.Path().string() + "' XDG_CONFIG_HOME='" + (m_home / ".config").string() +
            "' VELLUMAR_ENGINE_CFG='" + configFile.string() + "' timeout " + std::to_string(seconds) +
            " ./vellumar >/dev/null 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.errors = testsupport::ReadFile(errors);
        return outcome;
    }

    std::string ProgramDirText() const { return m_programDir.string() + "/"; }

    testsupport::TempDir m_dir;
    testsupport::TempDir m_home;
    fs::path m_programDir{m_dir / "program"};
    fs::path m_configFile{m_home / "engine.cfg"};
};

TEST_F(StartupTest, UnusableKnowledgeBaseEndsWithOneMessageNamingFileAndReason)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> make; // writes qa.db, or nothing
        const char* reasonPart;                    // a piece of the engine's reason
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, nullptr},
        {"not a table", [](const fs::path& f) { std::ofstream(f) << "these are not the droids\n"; }, nullptr},
        {"damaged",
         [](const fs::path& f) {
             WriteKnowledgeBase(f, programtest::SampleRecords());
             fs::resize_file(f, 1000);
         },
         nullptr},
        {"missing fields", [](const fs::path& f) { programtest::WriteTableWithoutVer(f); }, "Ver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path table = m_programDir / "qa.db";
        fs::remove(table);
        fs::remove(m_configFile);
        c.make(table);
        const auto before = Snapshot(m_programDir);

        const Outcome outcome = Start(m_configFile);

        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.exitCode, 124) << "the program did not stop";
        EXPECT_EQ(CountOf(outcome.errors, kBoxNote), 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find(ProgramDirText() + "qa.db"), std::string::npos) << outcome.errors;
        if (c.reasonPart) {
            EXPECT_NE(outcome.errors.find(c.reasonPart), std::string::npos) << outcome.errors;
        }
        EXPECT_EQ(Snapshot(m_programDir), before);
    }
}

TEST_F(StartupTest, StaleAliasIsPointedAtTheProgramsFolderBeforeTheTableOpens)
{
    // The alias points at a folder with a perfectly good qa.db; the program's own folder has
    // none, so the start must fail instead of quietly using the other one.
    testsupport::TempDir elsewhere;
    WriteKnowledgeBase(elsewhere / "qa.db", programtest::SampleRecords());
    // Without any configuration, the first start adds the alias for its own folder (and stops
    // for want of a table); pointing that alias at the other folder makes it stale.
    Outcome first = Start(m_configFile);
    ASSERT_NE(first.exitCode, 0);
    std::string config = testsupport::ReadFile(m_configFile);
    const std::string ownPath = ProgramDirText();
    ASSERT_NE(config.find(ownPath), std::string::npos) << config;
    config.replace(config.find(ownPath), ownPath.size(), elsewhere.Path().string() + "/");
    std::ofstream(m_configFile, std::ios::trunc) << config;

    const Outcome second = Start(m_configFile);

    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.errors.find(ProgramDirText() + "qa.db"), std::string::npos) << second.errors;
    const std::string after = testsupport::ReadFile(m_configFile);
    EXPECT_NE(after.find(ownPath), std::string::npos) << after;
    EXPECT_EQ(after.find(elsewhere.Path().string()), std::string::npos) << after;
}

TEST_F(StartupTest, UsableKnowledgeBaseReachesTheMessageLoopWithoutAMessage)
{
    WriteKnowledgeBase(m_programDir / "qa.db", programtest::SampleRecords());
    const auto tableBefore = testsupport::ReadFile(m_programDir / "qa.db");

    const Outcome outcome = Start(m_configFile, 3);

    EXPECT_EQ(outcome.exitCode, 124) << outcome.errors;
    EXPECT_EQ(CountOf(outcome.errors, kBoxNote), 0) << outcome.errors;
    EXPECT_NE(testsupport::ReadFile(m_configFile).find(ProgramDirText()), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(m_programDir / "qa.db"), tableBefore);
}

TEST_F(StartupTest, EngineConfigurationThatCannotBeUsedIsReported)
{
    WriteKnowledgeBase(m_programDir / "qa.db", programtest::SampleRecords());
    struct Case
    {
        const char* name;
        fs::path configFile;
        std::function<void(const fs::path&)> make;
    };
    const fs::path blocker = m_home / "not-a-folder";
    std::ofstream(blocker) << "a file where a folder should be";
    const Case cases[] = {
        {"cannot be written", blocker / "engine.cfg", [](const fs::path&) {}},
        {"damaged", m_home / "damaged.cfg",
         [](const fs::path& f) { std::ofstream(f) << "\x01\x02 this is not a configuration {{{\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(c.configFile);
        const auto programBefore = Snapshot(m_programDir);
        const auto homeBefore = Snapshot(m_home.Path());

        const Outcome outcome = Start(c.configFile);

        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.exitCode, 124) << "the program did not stop";
        EXPECT_EQ(CountOf(outcome.errors, kBoxNote), 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.configFile.string()), std::string::npos) << outcome.errors;
        EXPECT_EQ(Snapshot(m_programDir), programBefore);
        auto homeAfter = Snapshot(m_home.Path());
        homeAfter.erase("errors.txt");
        auto expected = homeBefore;
        expected.erase("errors.txt");
        EXPECT_EQ(homeAfter, expected);
    }
}

} // namespace

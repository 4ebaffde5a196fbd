// The engine configuration and the options INI saved in a loop by another process, which is
// killed at random moments many times: each file is always one whole save (old or new), at
// most one leftover per file is ever seen, and the next completed save leaves none.
#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"
#include "saver/SaveLoopFiles.h"
#include "system/FileReplace.h"
#include "system/PrivateProfile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;

// Whichever limit is reached first ends the rounds. The clock is read only between rounds, so the
// last one may run a little past the limit.
constexpr int kMaxKills = 400;
constexpr auto kTimeLimit = std::chrono::seconds(25);

// The child leaves through _exit when exec fails, so it never goes on running the tests or flushes
// the parent's buffers; the 127 then shows in the caller's wait status.
pid_t StartSaveLoop(const std::filesystem::path& folder, bool once)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Without once, the first null pointer already ends the argument list, so the program
        // receives just the folder.
        execl(SAVE_LOOP, SAVE_LOOP, folder.c_str(), once ? "--once" : nullptr, nullptr);
        _exit(127);
    }
    return pid;
}

// The generation every alias of the saved configuration carries; -1 when they differ or the
// file does not read; 0 when there is no file yet.
long ConfigGeneration(const std::filesystem::path& file, std::string& problem)
{
    if (!std::filesystem::exists(file)) {
        return 0;
    }
    engine::ConfigTree tree;
    if (engine::LoadConfigFile(file.string(), tree) != engine::kOk) {
        problem = "the configuration does not read";
        return -1;
    }
    const engine::ConfigTree::Node* databases = tree.Find({"DATABASES"});
    if (!databases || databases->Children.size() != std::size_t(saveloop::kAliases)) {
        problem = "the configuration lacks aliases";
        return -1;
    }
    std::string path;
    for (const auto& alias : databases->Children) {
        // Parameters are read by position, in the order the save loop writes them: TYPE, PATH,
        // DEFAULT DRIVER. Index 1 is therefore the path that carries the generation.
        const auto& info = alias->Children.at(0)->Parameters;
        if (info.size() != 3 || (!path.empty() && info[1].second != path)) {
            problem = "the aliases come from two saves";
            return -1;
        }
        path = info[1].second;
    }
    // For "/kb/17/" the part from index 4 is "17/", and stol stops at the slash, giving 17.
    return std::stol(path.substr(4));
}

// Results mean the same as for the configuration: 0 without a file, -1 with the problem set,
// otherwise the number shared by all entries. The first entry read sets that number and the later
// ones must equal it.
long IniGeneration(const std::filesystem::path& file, std::string& problem)
{
    if (!std::filesystem::exists(file)) {
        return 0;
    }
    long generation = -1;
    for (const auto& [section, key] : saveloop::kOptionEntries) {
        QString value;
        GetPrivateProfileString(section, key, "", value, 256, QString::fromStdString(file.string()));
        bool ok = false;
        const long number = value.toLong(&ok);
        if (!ok || (generation >= 0 && number != generation)) {
            problem = std::string("the INI holds parts of two saves at ") + key;
            return -1;
        }
        generation = number;
    }
    return generation;
}

int Leftovers(const TempDir& dir)
{
    int count = 0;
    for (const std::string& name : dir.Names()) {
        count += IsSaveTemporaryOf(name, "engine.cfg") || IsSaveTemporaryOf(name, "VELLUMAR.INI");
    }
    return count;
}

TEST(KillSave, EveryFileIsOneWholeSaveAfterAnyKill)
{
    TempDir dir;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay(0, 40000); // microseconds
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    int changes = 0;
    long lastConfig = 0;
    long lastIni = 0;
    while (kills < kMaxKills && std::chrono::steady_clock::now() - start < kTimeLimit) {
        const pid_t pid = StartSaveLoop(dir.Path(), false);
        ASSERT_GT(pid, 0);
        // The delay of 0 to 40 ms also covers the start of the process, so a kill may come before
        // anything is saved.
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it is gone before its files are read. A loop that
        // ended by itself, with 127 for a failed exec or 1 for a failed save, fails the next
        // check.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself: " << status;
        ++kills;

        std::string problem;
        const long config = ConfigGeneration(dir / "engine.cfg", problem);
        ASSERT_GE(config, 0) << problem << " after kill " << kills;
        const long ini = IniGeneration(dir / "VELLUMAR.INI", problem);
        ASSERT_GE(ini, 0) << problem << " after kill " << kills;
        // Every new process counts from generation 1 again, so a number may fall from one round to
        // the next. Only a difference is counted, not a rise, and the same number twice counts as
        // no change.
        changes += (config != lastConfig) + (ini != lastIni);
        lastConfig = config;
        lastIni = ini;
        // Each save first removes what killed saves left, so leftovers never pile up.
        ASSERT_LE(Leftovers(dir), 2) << "after kill " << kills;
    }
    std::printf("%d kills in %.1f s; the files changed %d times\n", kills,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), changes);

    // One run left to finish must replace whatever the last kill left behind: both files hold
    // generation 1, and the folder holds nothing else.
    const pid_t pid = StartSaveLoop(dir.Path(), true);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"VELLUMAR.INI", "engine.cfg"}));
    std::string problem;
    EXPECT_EQ(ConfigGeneration(dir / "engine.cfg", problem), 1) << problem;
    EXPECT_EQ(IniGeneration(dir / "VELLUMAR.INI", problem), 1) << problem;
}

} // namespace

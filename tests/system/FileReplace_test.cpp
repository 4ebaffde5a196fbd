/*
 * Checks that ReplaceFileContents brings in new bytes through a temporary file beside the target,
 * and what the folder holds after a success, a failure, or a save that had nothing to change. The
 * function answers 0 or an errno value, even when its hook throws. Each case works in a TempDir of
 * its own, and where leftovers matter the folder's complete set of names is compared, so a stray
 * file fails the test just as wrong contents do.
 */
#include "support/TempDir.h"
#include "system/FileReplace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

TEST(FileReplace, ASaveRemovesLeftoversOfItsFileOnlyAndNeverOneALiveSaveHolds)
{
    TempDir dir;
    dir.Write("a.ini", "old");
    const char* const removed[] = {"a.ini.saving-Ab12Cd", "a.ini.saving-000000"};
    // A leftover is the target's name, ".saving-" and exactly six letters or digits. Each of these
    // breaks one part of that: three characters, seven, another suffix, a hyphen among the six,
    // another file's name, and a longer name that merely ends in the target's.
    const char* const kept[] = {"a.ini.saving-abc",    "a.ini.saving-abcdefg", "a.ini.backup",
                                "a.ini.saving-ab-cde", "b.ini.saving-abcdef",  "xa.ini.saving-abcdef"};
    for (const char* name : removed) {
        dir.Write(name, "left by a killed save");
    }
    for (const char* name : kept) {
        dir.Write(name, "not ours");
    }
    // "folder" has six letters and so fits the pattern; only being a folder saves this entry.
    std::filesystem::create_directory(dir / "a.ini.saving-folder");
    // Another process's save in progress holds its temporary file locked.
    const auto live = dir.Write("a.ini.saving-LiVe00", "being written");
    // An flock belongs to the open file description, so this lock also conflicts with an attempt
    // made through a second open in the same process. The descriptor has to stay open until the
    // save has returned, because closing it drops the lock.
    const int liveFd = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

    ASSERT_EQ(ReplaceFileContents((dir / "a.ini").string(), "new"), 0);
    ::close(liveFd);

    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert({"a.ini", "a.ini.saving-folder", "a.ini.saving-LiVe00"});
    EXPECT_EQ(dir.Names(), expected);
    EXPECT_EQ(ReadFile(dir / "a.ini"), "new");
}

TEST(FileReplace, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    struct Case
    {
        const char* name;
        int expected;
        bool limitFileSize;
        // Runs when the new bytes are written but not yet in place; left empty where a case has no
        // such step.
        std::function<void()> beforeRename;
    };
    const Case cases[] = {
        {"stopped before the rename", ECANCELED, false, [] { throw std::runtime_error("power cut"); }},
        {"disk full", EFBIG, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.Write("engine.cfg", "old");
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with EFBIG instead.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (c.limitFileSize) {
            // Only the soft limit drops, so it can be raised again afterwards. The 4096 bytes
            // written below cannot fit in 1024.
            const rlimit limit{1024, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        FileReplaceOptions options;
        options.BeforeRename = c.beforeRename;
        const int result = ReplaceFileContents(file.string(), std::string(4096, 'x'), options);
        // Limit and signal handler are put back before the checks, so a failing one cannot leave
        // them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(ReadFile(file), "old");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"engine.cfg"});
    }
}

TEST(FileReplace, AMissingFolderIsMadeOnlyWhenAsked)
{
    TempDir dir;
    const auto file = dir / "new" / "folder" / "engine.cfg";
    EXPECT_EQ(ReplaceFileContents(file.string(), "x"), ENOENT);
    FileReplaceOptions options;
    // Two levels, "new" and "new/folder", are missing, so making just the last one would not be
    // enough.
    options.CreateFolder = true;
    EXPECT_EQ(ReplaceFileContents(file.string(), "x", options), 0);
    EXPECT_EQ(ReadFile(file), "x");
}

} // namespace

// A save asked to leave equal files alone replaces the file only when its bytes differ; the
// leftovers of killed saves go either way, and a file that is not a regular one is replaced.
TEST(FileReplace, AFileAlreadyHoldingTheBytesIsLeftAloneWhenAsked)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* after;
        bool leaveWhenEqual;
        bool replaced;
    };
    // "here" and "hers" have the same length, so comparing sizes alone would miss that change.
    const Case cases[] = {
        {"equal, left alone", "alias = here\n", "alias = here\n", true, false},
        {"equal, not asked", "alias = here\n", "alias = here\n", false, true},
        {"longer", "alias = here\n", "alias = here\nmore\n", true, true},
        {"same length, other bytes", "alias = here\n", "alias = hers\n", true, true},
        {"empty over empty", "", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.Write("engine.cfg", c.before);
        dir.Write("engine.cfg.saving-Ab12Cd", "left by a killed save");
        // The struct keyword is needed because stat is also the name of a function.
        struct stat old
        {
        };
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        FileReplaceOptions options;
        options.LeaveWhenEqual = c.leaveWhenEqual;
        ASSERT_EQ(ReplaceFileContents(file.string(), c.after, options), 0);
        struct stat info
        {
        };
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        // The temporary file exists beside the old one, so its inode number differs, and the
        // rename carries that number over. This tells a replacement from an untouched file even
        // when the bytes are equal.
        EXPECT_EQ(info.st_ino != old.st_ino, c.replaced);
        EXPECT_EQ(ReadFile(file), c.after);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"engine.cfg"});
    }
    TempDir dir;
    std::filesystem::create_directory(dir / "engine.cfg");
    FileReplaceOptions options;
    // With empty new contents, a target that yields no bytes could pass for equal; the call has to
    // fail instead.
    options.LeaveWhenEqual = true;
    EXPECT_NE(ReplaceFileContents((dir / "engine.cfg").string(), "", options), 0)
        << "a folder is no file holding nothing";
}

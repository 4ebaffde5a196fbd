/*
 * Checks small system services against the running process: its own path, case conversion, lock
 * keys without a display, and free resources as percentages. Some tests alter process-wide state,
 * the DISPLAY variable and the limit on open files, so they affect whatever else runs in the same
 * process meanwhile.
 */
#include "system/FreeResources.h"
#include "system/LockKeys.h"
#include "system/ModuleFile.h"
#include "system/TextCase.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

TEST(SystemServices, ModuleFileNameIsThisTestProgram)
{
    const QFileInfo info(ModuleFileName());
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_TRUE(info.isExecutable());
    EXPECT_EQ(info.fileName(), "system_tests");
}

TEST(SystemServices, UpperCasingKeepsEveryOffset)
{
    // Sizes count UTF-16 units, so the last case is one character but two units. Full Unicode
    // upper-casing would turn sharp s into "SS" and shift every offset after it.
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"abc xyz 09", "ABC XYZ 09"},
        {"\xc3\xa4\xc3\xb6\xc3\xbc", "\xc3\x84\xc3\x96\xc3\x9c"}, // umlauts
        {"stra\xc3\x9f"
         "e",
         "STRA\xc3\x9f"
         "E"},                                    // sharp s stays one character
        {"\xf0\x90\x90\xa8", "\xf0\x90\x90\x80"}, // outside the basic plane
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString upper = AnsiUpperCase(text);
        EXPECT_EQ(upper, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(upper.size(), text.size()) << c.text;
    }
    EXPECT_EQ(AnsiUpperChar(QChar(0xE4)), QChar(0xC4));
    EXPECT_EQ(AnsiLowerCase("ABC"), "abc");
}

TEST(SystemServices, LockKeysReadOffWithoutADisplay)
{
    unsetenv("DISPLAY");
    EXPECT_EQ(LockKeyState(), 0);
    EXPECT_FALSE(LockKeyOn(lkCapsLock));
}

TEST(SystemServices, FreeResourcesArePercentagesAndHandlesCount)
{
    for (TFreeResource pool : {gfsrSystemResources, gfsrGDIResources, gfsrUserResources}) {
        const int percent = GetFreeSystemResources(pool);
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // With a limit of 100, one open file is worth one percent, so the 30 files below should lower
    // the result by 30, give or take 1 for rounding. The hard limit stays as it was, which lets
    // the soft one be raised again without privileges.
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const int before = GetFreeSystemResources(gfsrUserResources);
    std::vector<std::unique_ptr<QFile>> files;
    for (int i = 0; i < 30; ++i) {
        // The vector keeps each file open until the second reading has been taken.
        files.push_back(std::make_unique<QFile>(QStringLiteral("/proc/self/status")));
        ASSERT_TRUE(files.back()->open(QIODevice::ReadOnly));
    }
    const int after = GetFreeSystemResources(gfsrUserResources);
    files.clear();
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_NEAR(before - after, 30, 1);
    EXPECT_LE(GetFreeSystemResources(gfsrSystemResources), 100);
}

} // namespace

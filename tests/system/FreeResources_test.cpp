/*
 * Checks that each pool reports a percentage and that the user pool falls as the process opens
 * files.
 */
#include "system/FreeResources.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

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
    // With 100 descriptors allowed, one open file is one percent, so 30 files should cost 30
    // points, give or take 1 for rounding. The hard limit stays as it was, which lets the soft one
    // be restored.
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const int before = GetFreeSystemResources(gfsrUserResources);
    std::vector<std::unique_ptr<QFile>> files;
    for (int i = 0; i < 30; ++i) {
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

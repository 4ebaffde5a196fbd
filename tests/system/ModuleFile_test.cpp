/*
 * Ties the reported path to the running binary, so renaming the system_tests program breaks this
 * test.
 */
#include "system/ModuleFile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(SystemServices, ModuleFileNameIsThisTestProgram)
{
    const QFileInfo info(ModuleFileName());
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_TRUE(info.isExecutable());
    EXPECT_EQ(info.fileName(), "system_tests");
}

} // namespace

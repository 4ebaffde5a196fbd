/*
 * Checks that writes between BeginUpdate and its matching EndUpdate are held back and then reach
 * the file in one replacement, and that EndUpdate answers false when the file cannot be written.
 */
#include "components/Ini.h"

#include "support/FileReplacements.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::FileReplacements;
using testsupport::ReadFile;
using testsupport::TempDir;

TEST(IniUpdate, WritesOfAnUpdateReachTheFileAsOneReplacementAtItsEnd)
{
    TempDir dir;
    const auto path = dir.Write("VELLUMAR.INI", "[Position]\nLeft=1\nTop=2\n");
    TIni ini(nullptr, QString::fromStdString(path.string()));
    // Watches the file from here on, after its first content is written, so the count covers the
    // update alone.
    FileReplacements replacements(path);

    ini.BeginUpdate();
    ini.WriteInteger("Position", "Left", 10);
    ini.BeginUpdate();
    ini.WriteInteger("Position", "Top", 20);
    ini.WriteBool("Hints", "Show", false);
    EXPECT_TRUE(ini.EndUpdate());
    EXPECT_EQ(ReadFile(path), "[Position]\nLeft=1\nTop=2\n") << "the inner pair's end writes nothing";
    EXPECT_EQ(ini.ReadInteger("Position", "Left", 0), 1) << "reads see the file as it was";
    EXPECT_TRUE(ini.EndUpdate());

    EXPECT_EQ(replacements.Count(), 1);
    EXPECT_EQ(ReadFile(path), "[Position]\nLeft=10\nTop=20\n\n[Hints]\nShow=False\n");
}

TEST(IniUpdate, AnUpdateTheFileCannotTakeIsReportedAndChangesNothing)
{
    TempDir dir;
    // The folder does not exist, so the write at the end of the update has to fail.
    TIni ini(nullptr, QString::fromStdString((dir / "no-such-folder" / "VELLUMAR.INI").string()));
    ini.BeginUpdate();
    ini.WriteInteger("Position", "Left", 10);
    EXPECT_FALSE(ini.EndUpdate());
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
    EXPECT_TRUE(ini.EndUpdate()) << "an end without a begin has nothing to write";
}

} // namespace

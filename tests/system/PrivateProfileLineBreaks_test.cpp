/*
 * Checks that settings files keep their line endings through a write. One text is turned into each
 * of the three forms, read, edited and compared byte for byte with the expected text in the same
 * form; a second test mixes the forms within one file.
 */
#include "support/TempDir.h"
#include "system/PrivateProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// The same settings with each line-ending form a settings file may have been saved with.
struct Form
{
    const char* name;
    const char* brk;
};
const Form kForms[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};

// Replaces each "\n" of the text with the given break, so input and expected output can both be
// written once, with plain line feeds.
std::string WithBreaks(const std::string& text, const char* brk)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += brk;
        } else {
            out += c;
        }
    }
    return out;
}

TEST(PrivateProfileLineBreaks, EveryFormIsReadAndKeptWhenWritten)
{
    const std::string before = "; options\n[Hints]\nShow=False\n\n[Position]\nLeft=10\nTop=20\n";
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        TempDir dir;
        const QString file =
            QString::fromStdString(dir.Write("a.ini", WithBreaks(before, form.brk)).string());
        QString value;
        // The answer is the value's length: 2 for "20". A carriage return left on the line would
        // make it 3.
        EXPECT_EQ(GetPrivateProfileString("Position", "Top", "", value, 256, file), 2);
        EXPECT_EQ(value, "20");
        EXPECT_EQ(GetPrivateProfileString("Hints", "Show", "", value, 256, file), 5);
        EXPECT_EQ(value, "False");

        // The three writes cover the ways a file changes: a value replaced, a key added to a
        // section that is not the last, and a new section at the end. The added key goes above the
        // blank line that closes its section.
        ASSERT_TRUE(WritePrivateProfileString("Position", "Top", "30", file));
        ASSERT_TRUE(WritePrivateProfileString("Hints", "Extra", "1", file));
        ASSERT_TRUE(WritePrivateProfileString("Grid", "Col0", "64", file));
        EXPECT_EQ(ReadFile(dir / "a.ini"),
                  WithBreaks("; options\n[Hints]\nShow=False\nExtra=1\n\n[Position]\nLeft=10\nTop=30\n"
                             "\n[Grid]\nCol0=64\n",
                             form.brk));
    }
}

TEST(PrivateProfileLineBreaks, EachLineKeepsItsOwnBreakInAMixedFile)
{
    TempDir dir;
    // The lines end in CR LF, LF, CR and nothing, in that order.
    const QString file =
        QString::fromStdString(dir.Write("a.ini", "[Hints]\r\nShow=True\nTop=1\rLeft=2").string());
    ASSERT_TRUE(WritePrivateProfileString("Hints", "Top", "5", file));
    // Replacing a value touches neither its own line's CR nor the missing break at the end.
    EXPECT_EQ(ReadFile(dir / "a.ini"), "[Hints]\r\nShow=True\nTop=5\rLeft=2");
    ASSERT_TRUE(WritePrivateProfileString("Hints", "Width", "7", file));
    // A line added takes the file's first break, and so does the last line it follows.
    EXPECT_EQ(ReadFile(dir / "a.ini"), "[Hints]\r\nShow=True\nTop=5\rLeft=2\r\nWidth=7\r\n");
}

} // namespace

/*
 * Checks reading and writing settings in INI files, each test on real files in its own TempDir.
 * Reads mostly go through Get, which pairs the returned count with the value so that both can be
 * checked. Writes are compared with the file's exact bytes where layout matters, because an edit
 * must leave comments, blank lines and other entries alone. The two functions are expected to keep
 * nothing between calls, so a test may rewrite a file directly and read it again at once.
 */
#include "support/TempDir.h"
#include "system/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

QString Q(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

struct Read
{
    // Length of the value found in the file. It is 0 when the default was used, even though value
    // then holds that default.
    int count;
    QString value;
};

// The size includes room for a terminator, so 256 allows 255 characters.
Read Get(const QString& section, const QString& key, const QString& file, const QString& def = {},
         int size = 256)
{
    QString value;
    const int count = GetPrivateProfileString(section, key, def, value, size, file);
    return {count, value};
}

TEST(PrivateProfile, MissingFileSectionKeyAndEmptyValueAllReadAsNothing)
{
    TempDir dir;
    const QString file = Q(dir.Write("a.ini", "[Fonts]\nGridName=Arial\nEmpty=\nBlank=   \n[Other]\nX=1\n"));
    struct Case
    {
        const char* section;
        const char* key;
        const QString file;
    };
    // The cases fail one level at a time: no file, no section, no key, no value. Blank has only
    // spaces, which are trimmed away, so it gives the default just as Empty does.
    const Case cases[] = {
        {"Fonts", "GridName", Q(dir / "missing.ini")},
        {"Nowhere", "GridName", file},
        {"Fonts", "Nothing", file},
        {"Fonts", "Empty", file},
        {"Fonts", "Blank", file},
        {"Fonts", "X", file}, // belongs to another section
    };
    for (const Case& c : cases) {
        const Read r = Get(c.section, c.key, c.file, "dflt");
        EXPECT_EQ(r.count, 0) << c.section << "/" << c.key;
        EXPECT_EQ(r.value, "dflt") << c.section << "/" << c.key;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.ini")) << "reading creates nothing";
}

TEST(PrivateProfile, ReadsValuesTheWayThePlatformDoes)
{
    TempDir dir;
    // Spaces around section names, keys and values are dropped, but a pair of quotes protects
    // those inside it. Left appears twice and the first one, 120, counts. The second [position] is
    // the same name in another case, so its Width is not reached.
    const QString file = Q(dir.Write("a.ini", "; a comment\n"
                                              "  [ Position ]  \n"
                                              "  Left = 120  \n"
                                              "Quoted=\"  padded  \"\n"
                                              "Single='x'\n"
                                              "Left=999\n"
                                              ";Top=5\n"
                                              "[position]\n"
                                              "Width=7\n"));
    struct Case
    {
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"Position", "Left", "120"},
        {"POSITION", "left", "120"}, // names ignore case
        {"Position", "Quoted", "  padded  "},
        {"Position", "Single", "x"},
        {"Position", "Top", ""},   // a comment is no entry
        {"Position", "Width", ""}, // the first section of a name is the one read
    };
    for (const Case& c : cases) {
        const Read r = Get(c.section, c.key, file);
        EXPECT_EQ(r.value, c.expected) << c.section << "/" << c.key;
        // An entry that is not found gives the empty default here, so its count of 0 matches too.
        EXPECT_EQ(r.count, c.expected.size()) << c.section << "/" << c.key;
    }
}

TEST(PrivateProfile, LongValuesAreCutToTheBuffer)
{
    TempDir dir;
    const std::string longValue(300, 'v');
    const QString file = Q(dir.Write("a.ini", "[S]\nK=" + longValue + "\n"));
    EXPECT_EQ(Get("S", "K", file, {}, 256).count, 255);
    EXPECT_EQ(Get("S", "K", file, {}, 256).value, QString(255, u'v'));
    // The default is cut to the buffer in the same way as a stored value.
    EXPECT_EQ(Get("S", "Missing", file, QString(300, u'd'), 256).value.size(), 255);
}

TEST(PrivateProfile, WriteCreatesFileSectionAndKey)
{
    TempDir dir;
    const QString file = Q(dir / "new.ini");
    // The first section of a new file starts on its first line; the blank line comes only between
    // sections.
    ASSERT_TRUE(WritePrivateProfileString("AutomaticLoadOptions", "Load", "True", file));
    EXPECT_EQ(ReadFile(dir / "new.ini"), "[AutomaticLoadOptions]\nLoad=True\n");
    ASSERT_TRUE(WritePrivateProfileString("Fonts", "GridSize", "10", file));
    // Goes into the first section although another now follows it. The empty value is stored as
    // "Other=", yet reading it back counts as finding nothing.
    ASSERT_TRUE(WritePrivateProfileString("AutomaticLoadOptions", "Other", "", file));
    EXPECT_EQ(ReadFile(dir / "new.ini"),
              "[AutomaticLoadOptions]\nLoad=True\nOther=\n\n[Fonts]\nGridSize=10\n");
    EXPECT_EQ(Get("Fonts", "GridSize", file).value, "10");
    EXPECT_EQ(Get("AutomaticLoadOptions", "Other", file, "d").count, 0);
}

TEST(PrivateProfile, WriteReplacesInPlaceAndKeepsEverythingElse)
{
    TempDir dir;
    const auto path =
        dir.Write("a.ini", "; settings\r\n[Hints]\r\nShow = False\r\n\r\n[Grid]\r\nCol0=64\r\n");
    const QString file = Q(path);
    // Names match in any case and the file's own spelling stays: "SHOW" turns "Show = False" into
    // "Show=True", losing the spaces around the equals sign.
    ASSERT_TRUE(WritePrivateProfileString("hints", "SHOW", "True", file));
    ASSERT_TRUE(WritePrivateProfileString("Hints", "Extra", "1", file));
    ASSERT_TRUE(WritePrivateProfileString("Grid", "Col1", "80", file));
    EXPECT_EQ(ReadFile(path),
              "; settings\r\n[Hints]\r\nShow=True\r\nExtra=1\r\n\r\n[Grid]\r\nCol0=64\r\nCol1=80\r\n");
}

TEST(PrivateProfile, NothingIsCached)
{
    TempDir dir;
    const QString file = Q(dir.Write("a.ini", "[S]\nK=one\n"));
    EXPECT_EQ(Get("S", "K", file).value, "one");
    // "two" is as long as "one", so a cache that compared file sizes would still answer the old
    // value.
    dir.Write("a.ini", "[S]\nK=two\n");
    EXPECT_EQ(Get("S", "K", file).value, "two");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "three", file));
    EXPECT_EQ(Get("S", "K", file).value, "three");
}

TEST(PrivateProfile, RewriteGoesThroughATemporaryFileAndKeepsPermissions)
{
    TempDir dir;
    const auto path = dir.Write("a.ini", "[S]\nK=1\n");
    // 0640 differs from the 0600 that mkstemp gives a new file, so a temporary file renamed into
    // place without the old mode would show up below.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", Q(path)));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    struct stat info
    {
    };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(PrivateProfile, UnwritableTargetsFailQuietlyAndLoseNothing)
{
    TempDir dir;
    // Saving a setting does not create a missing folder.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", Q(dir / "no-folder" / "a.ini")));
    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", Q(dir / "folder.ini")));
    if (geteuid() != 0) { // root may write anything
        const auto path = dir.Write("ro.ini", "[S]\nK=old\n");
        // The folder itself stays writable, so a rename over this file would succeed. The refusal
        // has to come from the file's own permissions, not from a failing rename.
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", Q(path)));
        EXPECT_EQ(ReadFile(path), "[S]\nK=old\n");
        EXPECT_EQ(Get("S", "K", Q(path)).value, "old");
    }
}

TEST(PrivateProfile, NamesTheFormatCannotHoldAreRefusedAndValuesStayOnOneLine)
{
    TempDir dir;
    const auto path = dir.Write("a.ini", "[S]\nK=1\n");
    const QString file = Q(path);
    // Each name would read back as something else: "=" ends a key early, "]" ends a section name,
    // an empty key names nothing and a line break starts a new line.
    EXPECT_FALSE(WritePrivateProfileString("S", "A=B", "v", file));
    EXPECT_FALSE(WritePrivateProfileString("S]x", "K", "v", file));
    EXPECT_FALSE(WritePrivateProfileString("S", "", "v", file));
    EXPECT_FALSE(WritePrivateProfileString("S", "K\nX", "v", file));
    EXPECT_EQ(ReadFile(path), "[S]\nK=1\n");
    // Each line break in the value becomes one space, with CR LF counting as one break, so the
    // text cannot open a section of its own.
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "one\r\n[Evil]\nX=1", file));
    EXPECT_EQ(Get("S", "K", file).value, "one [Evil] X=1");
    EXPECT_EQ(Get("Evil", "X", file).count, 0);
}

TEST(PrivateProfile, DamagedFilesAreReadAsFarAsTheyMakeSense)
{
    TempDir dir;
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        // 7919 is odd, so each run of 256 steps produces every byte value once, zeros, line breaks
        // and brackets included. The sequence is the same on each run of the test.
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    }
    const std::string hugeLine(1024 * 1024, 'x');
    struct Case
    {
        const char* name;
        std::string content;
        const char* section;
        const char* key;
        QString expected;
    };
    // A header without its closing bracket still starts a section, so K belongs to B and not to A.
    // A byte that is not valid UTF-8 is read as Latin-1, and the huge value is cut to 255
    // characters.
    const Case cases[] = {
        {"binary", garbage, "S", "K", ""},
        {"binary then entry", garbage + "\n[S]\nK=found\n", "S", "K", "found"},
        {"huge line", "[S]\n" + hugeLine + "\nK=after\n", "S", "K", "after"},
        {"huge value", "[S]\nK=" + hugeLine + "\n", "S", "K", QString(255, u'x')},
        {"missing bracket", "[A]\nK=a\n[B\nK=b\n", "B", "K", "b"},
        {"missing bracket keeps keys out of the section before", "[A]\n[B\nK=b\n", "A", "K", ""},
        {"latin-1 value", "[S]\nK=caf\xe9\n", "S", "K", QString::fromUtf8("caf\xc3\xa9")},
        {"no final line break", "[S]\nK=last", "S", "K", "last"},
    };
    for (const Case& c : cases) {
        const auto path = dir.Write("damaged.ini", c.content);
        EXPECT_EQ(Get(c.section, c.key, Q(path)).value, c.expected) << c.name;
        // A write keeps every byte of what it does not understand.
        ASSERT_TRUE(WritePrivateProfileString("New", "Key", "v", Q(path))) << c.name;
        const std::string after = ReadFile(path);
        // The new section goes at the end, so the old content must be an exact prefix of the
        // result, even where its last line had no break.
        EXPECT_EQ(after.substr(0, c.content.size()), c.content) << c.name;
        EXPECT_EQ(Get("New", "Key", Q(path)).value, "v") << c.name;
    }
}

} // namespace

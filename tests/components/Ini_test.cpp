/*
 * Tests reading and writing settings through TIni, with real files in temporary folders. Many read
 * tests compare the file as well as the answer, because a read can write: a missing, empty or
 * unusable value is replaced in the file by the default. IniFile pairs a folder with a component
 * on settings.INI in it, while the free functions for file names and logical words are tested on
 * their own. Each test makes its own files, so their order does not matter.
 */
#include "components/Ini.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

String PathOf(const std::filesystem::path& path)
{
    return String::fromStdString(path.string());
}

// Empty content writes no file at all, so such a test starts without settings.INI.
struct IniFile
{
    explicit IniFile(const std::string& content = {})
    {
        if (!content.empty()) {
            dir.Write("settings.INI", content);
        }
    }
    std::string Text() const { return ReadFile(dir / "settings.INI"); }

    TempDir dir;
    // Must stay below dir: members are built in the order they are declared, and this one takes
    // its path from dir.
    TIni ini{nullptr, PathOf(dir / "settings.INI")};
};

TEST(IniFileName, ReplacesOnlyTheProgramFilesOwnExtension)
{
    const struct
    {
        const char* program;
        const char* ini;
    } cases[] = {
        {"/opt/vellumar/vellumar", "/opt/vellumar/vellumar.INI"},
        {"/opt/vellumar/vellumar.bin", "/opt/vellumar/vellumar.INI"},
        {"/opt/my.dir/reader", "/opt/my.dir/reader.INI"},
        {"/opt/app/reader.v1.6a", "/opt/app/reader.v1.INI"},
        {"/vellumar", "/vellumar.INI"},
        {"vellumar", "vellumar.INI"},
    };
    for (const auto& c : cases) {
        // Only what follows the last dot of the name itself goes: "reader.v1.6a" becomes
        // "reader.v1.INI", while the dot in the folder "my.dir" is left alone.
        EXPECT_EQ(IniFileNameFor(c.program), c.ini) << c.program;
    }
}

TEST(IniFileName, DefaultsToTheFileBesideTheRunningProgram)
{
    TIni ini(nullptr);
    // Holds as long as the test program is called components_tests.
    EXPECT_TRUE(ini.FileName().endsWith(u"/components_tests.INI")) << ini.FileName().toStdString();
}

TEST(IniRead, FirstReadCreatesTheFileWithTheDefault)
{
    IniFile file;
    EXPECT_TRUE(file.ini.ReadBool("AutomaticLoadOptions", "Load", true));
    EXPECT_EQ(file.Text(), "[AutomaticLoadOptions]\nLoad=True\n");
}

TEST(IniRead, MissingOrEmptyValueGivesTheDefaultAndWritesIt)
{
    const struct
    {
        const char* content;
    } cases[] = {
        {""},
        {"[Fonts]\n"},
        {"[Fonts]\nOther=1\n"},
        {"[Fonts]\nName=\n"},
        {"[Fonts]\nName=   \n"},
        {"[Grid]\nName=Courier\n"},
    };
    for (const auto& c : cases) {
        IniFile file(c.content);
        EXPECT_EQ(file.ini.ReadString("Fonts", "Name", "Arial"), "Arial") << c.content;
        // The second read offers another default and still gets Arial, which it can only have from
        // the file.
        EXPECT_EQ(file.ini.ReadString("Fonts", "Name", "Other default"), "Arial") << c.content;
    }
}

// An empty default is stored as "Name=", and that counts as missing at the next read, so a later
// default can still take its place.
TEST(IniRead, EmptyDefaultIsWrittenAndReadAsMissingAgain)
{
    IniFile file;
    EXPECT_EQ(file.ini.ReadString("Fonts", "Name", ""), "");
    EXPECT_EQ(file.Text(), "[Fonts]\nName=\n");
    EXPECT_EQ(file.ini.ReadString("Fonts", "Name", "Arial"), "Arial");
    EXPECT_EQ(file.Text(), "[Fonts]\nName=Arial\n");
}

TEST(IniRead, LongValuesComeBackAsTheirFirst255Characters)
{
    const std::string stored(300, 'x');
    IniFile file("[Fonts]\nName=" + stored + "\n");
    EXPECT_EQ(file.ini.ReadString("Fonts", "Name", "").toStdString(), stored.substr(0, 255));
    EXPECT_EQ(file.Text(), "[Fonts]\nName=" + stored + "\n") << "reading never shortens the file";

    file.ini.WriteString("Fonts", "Name", String(300, u'y'));
    EXPECT_EQ(file.ini.ReadString("Fonts", "Name", ""), String(255, u'y'));
    // The limit holds for a default as well: 256 characters come back as 255.
    EXPECT_EQ(file.ini.ReadString("Fonts", "Missing", String(256, u'z')), String(255, u'z'));
}

TEST(IniBool, TextToBoolKnowsTheWordsAndNothingElse)
{
    const struct
    {
        const char* text;
        bool valid;
        bool value;
    } cases[] = {
        {"yes", true, true},  {"On", true, true},          {"TRUE", true, true},    {"1", true, true},
        {"true", true, true}, {"no", true, false},         {"Off", true, false},    {"false", true, false},
        {"0", true, false},   {"NO", true, false},         {"y", false, false},     {"2", false, false},
        {"T", false, false},  {" true", false, false},     {"true ", false, false}, {"", false, false},
        {"01", false, false}, {"tr\u00fce", false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a valid word must change it. A refused
        // word must leave it as it was.
        bool value = !c.value;
        const bool untouched = value;
        EXPECT_EQ(TextToBool(String::fromUtf8(c.text), value), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : untouched) << c.text;
    }
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
}

TEST(IniBool, ReadsWordsAndRepairsBadOnes)
{
    const struct
    {
        const char* stored;
        bool expected;
        const char* fileAfter;
    } cases[] = {
        {"off", false, "off"}, {"Yes", true, "Yes"}, {"0", false, "0"},
        {"y", true, "True"},   {"2", true, "True"},  {"\" true\"", true, "True"},
    };
    // A known word stays in the file as spelled; an unknown one is replaced by the default,
    // written as True. The quotes keep the blank in " true", which makes it unknown.
    for (const auto& c : cases) {
        IniFile file(std::string("[Hints]\nShow=") + c.stored + "\n");
        EXPECT_EQ(file.ini.ReadBool("Hints", "Show", true), c.expected) << c.stored;
        EXPECT_EQ(file.Text(), std::string("[Hints]\nShow=") + c.fileAfter + "\n") << c.stored;
    }
}

TEST(IniBool, WritesTrueAndFalseCapitalised)
{
    IniFile file;
    file.ini.WriteBool("Hints", "Show", false);
    file.ini.WriteBool("Hints", "Other", true);
    EXPECT_EQ(file.Text(), "[Hints]\nShow=False\nOther=True\n");
    EXPECT_FALSE(file.ini.ReadBool("Hints", "Show", true));
}

TEST(IniInteger, ReadsDecimalAndHexadecimalAndRepairsBadText)
{
    constexpr std::int32_t kDefault = 480;
    // "$80000000" is 2147483648, one above the largest value, and is refused rather than wrapped
    // to a negative number. A blank in front of the number is accepted, one behind it is not, and
    // the quotes are there so that the blanks survive the reading. A refused text is overwritten
    // with 480 in the file.
    const struct
    {
        const char* stored;
        std::int32_t expected;
        const char* fileAfter;
    } cases[] = {
        {"\" 42\"", 42, "\" 42\""},
        {"-7", -7, "-7"},
        {"+7", 7, "+7"},
        {"$1F", 31, "$1F"},
        {"-$1f", -31, "-$1f"},
        {"2147483647", std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {"$7FFFFFFF", std::numeric_limits<std::int32_t>::max(), "$7FFFFFFF"},
        {"2147483648", kDefault, "480"},
        {"-2147483649", kDefault, "480"},
        {"$80000000", kDefault, "480"},
        {"12abc", kDefault, "480"},
        {"\"42 \"", kDefault, "480"},
        {"4 2", kDefault, "480"},
        {"$", kDefault, "480"},
        {"-", kDefault, "480"},
        {"1e3", kDefault, "480"},
        {"0x1F", kDefault, "480"},
    };
    for (const auto& c : cases) {
        IniFile file(std::string("[Position]\nHeight=") + c.stored + "\n");
        EXPECT_EQ(file.ini.ReadInteger("Position", "Height", kDefault), c.expected) << c.stored;
        EXPECT_EQ(file.Text(), std::string("[Position]\nHeight=") + c.fileAfter + "\n") << c.stored;
    }
}

TEST(IniInteger, WritesPlainDecimal)
{
    IniFile file;
    file.ini.WriteInteger("Position", "Left", -15);
    file.ini.WriteInteger("Position", "Top", std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(file.Text(), "[Position]\nLeft=-15\nTop=-2147483648\n");
    EXPECT_EQ(file.ini.ReadInteger("Position", "Top", 0), std::numeric_limits<std::int32_t>::min());
}

TEST(IniFile, TwoComponentsOnOneFileSeeEachOthersWrites)
{
    IniFile file;
    TIni other(nullptr, file.ini.FileName());
    EXPECT_EQ(file.ini.ReadInteger("Grid", "FieldTopicWidth", 30), 30);
    other.WriteInteger("Grid", "FieldTopicWidth", 44);
    // The first component has already read 30 here, so 44 shows that it goes back to the file.
    EXPECT_EQ(file.ini.ReadInteger("Grid", "FieldTopicWidth", 30), 44);
}

TEST(IniFile, UnwritableFileStillAnswersDefaults)
{
    TempDir dir;
    TIni ini(nullptr, PathOf(dir / "missing-folder" / "settings.INI"));
    EXPECT_EQ(ini.ReadInteger("Position", "Width", 640), 640);
    EXPECT_EQ(ini.ReadString("Fonts", "Name", "Arial"), "Arial");
    ini.WriteBool("Hints", "Show", false);
    // The False written just before had nowhere to go, so the read answers its own default.
    EXPECT_TRUE(ini.ReadBool("Hints", "Show", true));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

TEST(IniFile, DamagedFilesAnswerDefaultsAndKeepTheirOtherLines)
{
    std::string garbage;
    // A fixed seed gives the same bytes on each run; the unsigned arithmetic below wraps by
    // definition.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>((seed >> 16) & 0xFF);
    }
    // The last member is the start of the file that must survive the repair. For the megabyte
    // value that is just the header, since the row of sevens is out of range and gives way to 480.
    const struct
    {
        const char* name;
        std::string content;
        std::string kept;
    } cases[] = {
        {"binary garbage", garbage, garbage},
        {"one line of a megabyte", std::string(1 << 20, 'x'), std::string(1 << 20, 'x')},
        {"a megabyte value", "[Position]\nHeight=" + std::string(1 << 20, '7') + "\n", "[Position]\n"},
        {"header without bracket", "[Position\nHeight=abc\n", "[Position\n"},
    };
    for (const auto& c : cases) {
        IniFile file(c.content);
        EXPECT_EQ(file.ini.ReadInteger("Position", "Height", 480), 480) << c.name;
        EXPECT_EQ(file.ini.ReadInteger("Position", "Height", 0), 480) << c.name << ": the default was stored";
        EXPECT_EQ(file.Text().substr(0, c.kept.size()), c.kept) << c.name;
    }
}

} // namespace

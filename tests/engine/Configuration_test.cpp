/*
 * Exercises the engine's configuration calls on real files in temporary directories, from
 * composing node paths to saving and reloading. Most tests start a session on a file of their own,
 * pass node data through NodeRecord buffers and then look at the status, the buffers or the text
 * of the file. Handle 0 means the session's own configuration, while OpenConfigFile hands out
 * other handles for further files. Tests of what lasts save first, then read the file or start a
 * second session on it.
 */
#include "engine/Configuration.h"
#include "engine/ConfigFile.h"

#include "KbFixture.h"

#include <cstring>

using namespace engine;
using testsupport::EngineOnOwnConfig;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

// A node record built the way a caller fills the buffers byte by byte.
struct NodeRecord
{
    // Both the number of filled slots and the index of the next free one in Add; ReadNode
    // overwrites it with the number it delivers.
    std::uint16_t Count{0};
    FieldDescriptor Descriptors[kMaxNodeParameters]{};
    // Zeroed, so a value of at most 127 bytes copied into its 128-byte slot stays terminated.
    char Record[kNodeRecordSize]{};

    // Slots are filled in order of the calls, and a caller adds no more than kMaxNodeParameters of
    // them.
    void Add(const char* name, const std::string& value)
    {
        FieldDescriptor& d = Descriptors[Count];
        // Field numbers count from 1, the array from 0.
        d.FieldNumber = std::uint16_t(Count + 1);
        // strncpy writes no terminator when the name fills all 31 bytes; the zeroed descriptor
        // supplies it.
        std::strncpy(d.Name, name, 31);
        d.FieldType = 1;
        d.Units1 = 127;
        // The third parameter, with Count at 2, starts at byte 256.
        d.Offset = std::uint16_t(Count * kParameterSlotSize);
        d.Length = kParameterSlotSize;
        std::strncpy(Record + d.Offset, value.c_str(), 127);
        ++Count;
    }

    // Compares names exactly, letter case included, and returns a marker for a missing one so that
    // it differs from an empty value.
    std::string Value(const char* name) const
    {
        for (std::uint16_t i = 0; i < Count; ++i) {
            if (std::strcmp(Descriptors[i].Name, name) == 0) {
                return Record + Descriptors[i].Offset;
            }
        }
        return "<absent>";
    }
};

std::string Path(const char* section, const char* entry, const char* leaf)
{
    char path[kNodePathSize];
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a string.
    EXPECT_EQ(ComposeNodePath(0, section, entry, leaf, path), kOk);
    return path;
}

} // namespace

TEST(Configuration, MissingFileStartsWithTheDefaultDriver)
{
    TempDir dir;
    EngineOnOwnConfig session(dir / "engine.cfg");
    NodeRecord node;
    ASSERT_EQ(ReadNode(0, Path("SYSTEM", "INIT", nullptr).c_str(), node.Count, node.Descriptors, node.Record),
              kOk);
    EXPECT_EQ(node.Value("DEFAULT DRIVER"), "PARADOX");
    // The first parameter lies at the start of the record, in the same slot layout that
    // NodeRecord::Add builds.
    EXPECT_EQ(node.Descriptors[0].Offset, 0);
    EXPECT_EQ(node.Descriptors[0].Units1, 127);
    EXPECT_FALSE(std::filesystem::exists(dir / "engine.cfg")) << "loading must not write";
}

TEST(Configuration, ComposesPathsAlsoForAbsentNodes)
{
    TempDir dir;
    EngineOnOwnConfig session(dir / "engine.cfg");
    char path[kNodePathSize];
    ASSERT_EQ(ComposeNodePath(0, "DATABASES", "Nowhere", "DB INFO", path), kOk);
    EXPECT_STREQ(path, "DATABASES/Nowhere/DB INFO");
    EXPECT_EQ(NodeExists(0, path), kNodeNotFound);
    // "/" separates levels, so inside a name it becomes %2F; "%" becomes %25 so that an escape can
    // be told from a name that contains one.
    ASSERT_EQ(ComposeNodePath(0, "DATABASES", "a/b%c", nullptr, path), kOk);
    EXPECT_STREQ(path, "DATABASES/a%2Fb%25c");
    // An entry without a section above it names no node.
    EXPECT_EQ(ComposeNodePath(0, nullptr, "x", nullptr, path), kInvalidNodePath);
    EXPECT_EQ(ComposeNodePath(0, "DATABASES", std::string(300, 'x').c_str(), nullptr, path),
              kInvalidNodePath);
    EXPECT_EQ(ComposeNodePath(0, "DATABASES", "x", nullptr, nullptr), kInvalidParameter);
    EXPECT_EQ(ComposeNodePath(77, "DATABASES", "x", nullptr, path), kInvalidHandle);
}

TEST(Configuration, WritesReadsDropsAndSavesNodes)
{
    TempDir dir;
    const auto file = dir / "sub" / "engine.cfg";
    {
        // The inner block ends this session before the next one starts, so the later reads depend
        // on what was saved.
        EngineOnOwnConfig session(file);
        NodeRecord info;
        info.Add("TYPE", "STANDARD");
        info.Add("PATH", "/opt/vellumar/bin/");
        // Line break, backslash, quotes, "=", ";" and "#" could be taken for the file's own
        // syntax, so name and value must come back unchanged from the round trip.
        info.Add("QUOTED \"NAME\"", "line\nbreak \\ \"quoted\" = ;#");
        const std::string infoPath = Path("DATABASES", "Vellumar", "DB INFO");
        ASSERT_EQ(WriteNode(0, infoPath.c_str(), info.Count, info.Descriptors, info.Record), kOk);
        EXPECT_EQ(NodeExists(0, Path("DATABASES", "vellumar", nullptr).c_str()), kOk) << "names ignore case";
        NodeRecord other;
        other.Add("TYPE", "STANDARD");
        ASSERT_EQ(WriteNode(0, Path("DATABASES", "Other", "DB INFO").c_str(), other.Count, other.Descriptors,
                            other.Record),
                  kOk);
        // Dropping the alias itself, one level above the node that was written.
        ASSERT_EQ(DropNode(0, Path("DATABASES", "Other", nullptr).c_str()), kOk);
        EXPECT_EQ(NodeExists(0, Path("DATABASES", "Other", "DB INFO").c_str()), kNodeNotFound)
            << "subtree goes too";
        EXPECT_EQ(DropNode(0, Path("DATABASES", "Other", nullptr).c_str()), kNodeNotFound);
        ASSERT_EQ(SaveConfig(0, nullptr), kOk);
    }
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("[DATABASES/Vellumar/DB INFO]"), std::string::npos) << text;
    EXPECT_NE(text.find("TYPE = \"STANDARD\""), std::string::npos) << text;

    EngineOnOwnConfig again(file);
    NodeRecord read;
    // Read in another letter case than it was written in.
    ASSERT_EQ(ReadNode(0, Path("DATABASES", "VELLUMAR", "DB INFO").c_str(), read.Count, read.Descriptors,
                       read.Record),
              kOk);
    ASSERT_EQ(read.Count, 3);
    EXPECT_EQ(read.Value("TYPE"), "STANDARD");
    EXPECT_EQ(read.Value("PATH"), "/opt/vellumar/bin/");
    EXPECT_EQ(read.Value("QUOTED \"NAME\""), "line\nbreak \\ \"quoted\" = ;#");
    EXPECT_EQ(NodeExists(0, Path("SYSTEM", "INIT", nullptr).c_str()), kOk);
}

TEST(Configuration, DeliversAtMostSixteenParametersAndCutsLongValues)
{
    TempDir dir;
    const auto file = dir / "engine.cfg";
    std::string text = "[NODE]\n";
    for (int i = 1; i <= 20; ++i) {
        // Each value is 200 characters long, well over the 127 that a slot holds beside its
        // terminator.
        text += "P" + std::to_string(i) + " = \"" + std::string(200, char('a' + i % 26)) + "\"\n";
    }
    dir.Write("engine.cfg", text);
    EngineOnOwnConfig session(file);
    NodeRecord node;
    ASSERT_EQ(ReadNode(0, "NODE", node.Count, node.Descriptors, node.Record), kOk);
    EXPECT_EQ(node.Count, 16);
    EXPECT_EQ(node.Value("P16").size(), 127u);
    // The sixteenth slot starts at byte 1920.
    EXPECT_EQ(node.Descriptors[15].Offset, 15 * 128);

    NodeRecord tooMany;
    // The count is one over the limit, and the arrays behind it have no seventeenth descriptor to
    // read.
    EXPECT_EQ(WriteNode(0, "NODE", 17, tooMany.Descriptors, tooMany.Record), kInvalidParameter);
    EXPECT_EQ(WriteNode(0, "NODE", 1, nullptr, nullptr), kInvalidParameter);
    EXPECT_EQ(ReadNode(0, "NODE", node.Count, nullptr, node.Record), kInvalidParameter);
}

TEST(Configuration, DamagedFileIsReportedWithItsPathAndNeverOverwritten)
{
    // In turn: a parameter outside any node, a value without quotes, an unclosed bracket, an empty
    // name between slashes, an unclosed quote and a zero byte in a value. The last needs its
    // length of 14 given, since a plain C string would end at the zero byte.
    const std::vector<std::string> damaged{
        "TYPE = \"before any node\"\n", "[DATABASES/x]\nTYPE = unquoted\n",
        "[DATABASES/x\nTYPE = \"a\"\n", "[DATABASES//x]\n",
        "[A]\nNAME = \"unterminated\n", std::string("[A]\nN = \"a\0b\"\n", 14),
    };
    for (const std::string& content : damaged) {
        TempDir dir;
        const auto file = dir.Write("engine.cfg", content);
        EngineOnOwnConfig session(file);
        char path[kNodePathSize];
        // Even composing a path, which needs no node to exist, reports the damage.
        const Status status = ComposeNodePath(0, "DATABASES", "x", nullptr, path);
        EXPECT_EQ(status, kConfigDamaged) << content;
        EXPECT_NE(ErrorMessage(status).find(file.string()), std::string::npos) << ErrorMessage(status);
        EXPECT_EQ(SaveConfig(0, nullptr), kConfigDamaged);
        NodeRecord node;
        node.Add("TYPE", "STANDARD");
        // Changes are refused as well as saving, so nothing is accepted that could not be stored.
        EXPECT_EQ(WriteNode(0, "DATABASES/x", node.Count, node.Descriptors, node.Record), kConfigDamaged);
        EXPECT_EQ(ReadFile(file), content);
    }
}

TEST(Configuration, SaveInterruptedBeforeTheRenameLeavesTheOldFile)
{
    TempDir dir;
    const auto file = dir.Write("engine.cfg", "[SYSTEM/INIT]\nDEFAULT DRIVER = \"PARADOX\"\n");
    const std::string before = ReadFile(file);
    ConfigTree tree;
    tree.FindOrCreate({"DATABASES", "New"});
    // The callback throws where the rename would come next; the exception must come back as a
    // status and not reach the caller.
    const Status status = SaveConfigFile(tree, file.string(), [] { throw std::runtime_error("power cut"); });
    EXPECT_EQ(status, kConfigWriteFailed);
    EXPECT_EQ(ReadFile(file), before);
    // Counts the directory's entries: the old file alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";
}

TEST(Configuration, OpenedFilesHaveHandlesOfTheirOwn)
{
    TempDir dir;
    EngineOnOwnConfig session(dir / "engine.cfg");
    const auto other = dir.Write("other.cfg", "[DATABASES/Elsewhere/DB INFO]\nTYPE = \"STANDARD\"\n");
    ConfigHandle handle = 0;
    EXPECT_EQ(OpenConfigFile((dir / "missing.cfg").c_str(), 0, handle), kConfigFileNotFound);
    ASSERT_EQ(OpenConfigFile(other.c_str(), 0, handle), kOk);
    ASSERT_NE(handle, 0u);
    char path[kNodePathSize];
    ASSERT_EQ(ComposeNodePath(handle, "DATABASES", "Elsewhere", nullptr, path), kOk);
    EXPECT_EQ(NodeExists(handle, path), kOk);
    // The same path is unknown to handle 0, so the two configurations share no nodes.
    EXPECT_EQ(NodeExists(0, path), kNodeNotFound);
    ASSERT_EQ(DropNode(handle, path), kOk);
    ASSERT_EQ(SaveConfig(handle, nullptr), kOk);
    EXPECT_EQ(ReadFile(other).find("Elsewhere"), std::string::npos);
    // Releasing sets the caller's handle to 0, so a copy is kept to show that the old number is no
    // longer accepted.
    const ConfigHandle released = handle;
    EXPECT_EQ(ReleaseConfig(handle, 0, nullptr), kOk);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(NodeExists(released, path), kInvalidHandle);
    ConfigHandle start = 0;
    // Handle 0, the session's own configuration, cannot be released this way.
    EXPECT_EQ(ReleaseConfig(start, 0, nullptr), kInvalidHandle);
}

TEST(Configuration, DefaultFileFollowsTheEnvironment)
{
    const char* saved = std::getenv("VELLUMAR_ENGINE_CFG");
    // Copied at once, because setenv and unsetenv may invalidate the pointer that getenv returned.
    const std::string keep = saved ? saved : "";
    setenv("VELLUMAR_ENGINE_CFG", "/tmp/x/engine-test.cfg", 1);
    EXPECT_EQ(ConfigFilePath(), "/tmp/x/engine-test.cfg");
    // The engine's own variable goes first; only without it does XDG_CONFIG_HOME decide.
    unsetenv("VELLUMAR_ENGINE_CFG");
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(ConfigFilePath(), "/tmp/xdg/vellumar-engine/engine.cfg");
    if (saved) {
        setenv("VELLUMAR_ENGINE_CFG", keep.c_str(), 1);
    }
}

TEST(Configuration, SavingThroughALinkReplacesTheLinkedFile)
{
    TempDir dir;
    const auto real = dir.Write("dotfiles/engine.cfg", "[SYSTEM/INIT]\nDEFAULT DRIVER = \"PARADOX\"\n");
    const auto link = dir / "engine.cfg";
    std::filesystem::create_symlink(real, link);
    ConfigTree tree;
    tree.FindOrCreate({"DATABASES", "Linked"});
    ASSERT_EQ(SaveConfigFile(tree, link.string()), kOk);
    // A rename onto the link's own path would put a plain file in its place and leave the linked
    // file as it was.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(ReadFile(real).find("[DATABASES/Linked]"), std::string::npos);
}

#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"
#include "engine/Configuration.h"
#include "engine/ErrorState.h"

#include "support/EngineOnOwnConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using testsupport::EngineOnOwnConfig;
using testsupport::ReadFile;
using testsupport::TempDir;

std::string PathOfLevels(int levels, const std::string& name = "a")
{
    std::string path = name;
    for (int i = 1; i < levels; ++i) {
        path += "/" + name;
    }
    return path;
}

// A node path no call can name (longer than a node path buffer holds) is damage, refused with
// the file and the line named; the longest one a call can name still reads.
TEST(ConfigFileDepth, NodePathsLongerThanANodePathHoldsAreRefusedAsDamage)
{
    struct Case
    {
        const char* name;
        std::string nodePath;
        bool accepted;
    };
    const Case cases[] = {
        {"128 levels, 255 bytes", PathOfLevels(128), true},
        {"one name of 255 bytes", std::string(255, 'n'), true},
        {"129 levels", PathOfLevels(129), false},
        {"one name of 256 bytes", std::string(256, 'n'), false},
        {"20,000 levels", PathOfLevels(20000), false},
        {"85 control characters, 255 bytes as written", std::string(85, '\x12'), true},
        {"86 control characters, 258 bytes as written", std::string(86, '\x12'), false},
        {"%41 written as A", "%41" + std::string(254, 'n'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.Write("engine.cfg", "# deep\n[" + c.nodePath + "]\nX = \"1\"\n");
        ConfigTree tree;
        const Status status = LoadConfigFile(file.string(), tree);
        if (c.accepted) {
            EXPECT_EQ(status, kOk);
            std::vector<std::string> names;
            ASSERT_TRUE(ConfigTree::SplitPath(c.nodePath, names));
            EXPECT_NE(tree.Find(names), nullptr);
        } else {
            EXPECT_EQ(status, kConfigDamaged);
            EXPECT_NE(CurrentError().Detail.find(file.string()), std::string::npos) << CurrentError().Detail;
            EXPECT_NE(CurrentError().Detail.find("Zeile 2"), std::string::npos) << CurrentError().Detail;
        }
    }
}

// A parameter name no call can give (longer than a field descriptor's name holds) is damage too:
// cut to fit, "DEFAULT DRIVER" and 17 more characters would read as the default driver.
TEST(ConfigFileDepth, ParameterNamesLongerThanADescriptorHoldsAreRefusedAsDamage)
{
    struct Case
    {
        const char* name;
        std::string parameter;
        bool accepted;
    };
    const Case cases[] = {
        {"31 bytes", std::string(31, 'N'), true},
        {"32 bytes", std::string(32, 'N'), false},
        {"a known name followed by bytes that are not UTF-8", "DEFAULT DRIVER " + std::string(20, '\xb2'), false},
        {"a known name, blanks and one more letter", "DEFAULT DRIVER" + std::string(17, ' ') + "X", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.Write("engine.cfg", "[SYSTEM/INIT]\n" + c.parameter + " = \"PARADOX\"\n");
        ConfigTree tree;
        const Status status = LoadConfigFile(file.string(), tree);
        if (c.accepted) {
            EXPECT_EQ(status, kOk);
        } else {
            EXPECT_EQ(status, kConfigDamaged);
            EXPECT_NE(CurrentError().Detail.find("Zeile 2"), std::string::npos) << CurrentError().Detail;
        }
    }
}

// The engine started on such a file never saves over it (it used to write every node under its
// ancestors' whole path: 400 MB from 40 KB).
TEST(ConfigFileDepth, ADeepFileIsNeverRewritten)
{
    TempDir dir;
    const std::string content = "[" + PathOfLevels(20000) + "]\n";
    const auto file = dir.Write("engine.cfg", content);
    EngineOnOwnConfig session(file);
    char path[kNodePathSize];
    EXPECT_EQ(ComposeNodePath(0, "DATABASES", "Vellumar", nullptr, path), kConfigDamaged);
    EXPECT_EQ(SaveConfig(0, nullptr), kConfigDamaged);
    EXPECT_EQ(ReadFile(file), content);
}

// A tree of any depth frees without recursion; a chain this deep overflowed the stack.
TEST(ConfigFileDepth, AVeryDeepTreeIsFreedWithoutExhaustingTheStack)
{
    const std::vector<std::string> names(400000, "n");
    {
        ConfigTree tree;
        tree.FindOrCreate(names).Parameters = {{"X", "1"}};
        ASSERT_NE(tree.Find(names), nullptr);
        EXPECT_TRUE(tree.Remove({"n", "n"}));
        EXPECT_EQ(tree.Find({"n", "n"}), nullptr);
        tree.FindOrCreate(names);
    }
    SUCCEED();
}

// Children are found by name, in any letter case, among many, and removal keeps the order of
// the others.
TEST(ConfigFileDepth, ManyChildrenAreFoundByNameAndKeepTheirOrder)
{
    ConfigTree tree;
    for (int i = 0; i < 1000; ++i) {
        tree.FindOrCreate({"DATABASES", "Alias" + std::to_string(i)});
    }
    EXPECT_NE(tree.Find({"databases", "ALIAS999"}), nullptr);
    EXPECT_TRUE(tree.Remove({"DATABASES", "alias500"}));
    EXPECT_EQ(tree.Find({"DATABASES", "Alias500"}), nullptr);
    EXPECT_FALSE(tree.Remove({"DATABASES", "Alias500"}));
    const ConfigTree::Node* databases = tree.Find({"DATABASES"});
    ASSERT_EQ(databases->Children.size(), 999u);
    EXPECT_EQ(databases->Children[499]->Name, "Alias499");
    EXPECT_EQ(databases->Children[500]->Name, "Alias501");
    EXPECT_EQ(&tree.FindOrCreate({"Databases", "alias0"}), databases->Children[0].get());
}

} // namespace

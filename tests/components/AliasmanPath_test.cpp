// A folder path in an alias is stored whole: cut, it would name another folder.
#include "components/Aliasman.h"
#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"

#include "support/EngineOnOwnConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a real engine on a configuration file in a temp folder and parses the saved file directly,
// so a limit in the engine's records cannot hide or cause a cut in what is compared.
class AliasPathTest : public testing::Test
{
protected:
    // The value as the saved file holds it, read without any record in between.
    std::string SavedValue(const std::string& alias, const std::string& leaf, const std::string& name) const
    {
        engine::ConfigTree tree;
        EXPECT_EQ(engine::LoadConfigFile(m_configFile, tree), engine::kOk);
        // A missing node and a missing parameter both end in "(missing)". Names are compared
        // exactly, including case.
        if (const engine::ConfigTree::Node* node = tree.Find({"DATABASES", alias, leaf})) {
            for (const auto& [key, value] : node->Parameters) {
                if (key == name) {
                    return value;
                }
            }
        }
        return "(missing)";
    }

    testsupport::TempDir m_dir;
    // The members depend on their order: the folder is made first, then the file in it, then the
    // engine that is started on that file.
    std::string m_configFile{
        m_dir.Write("engine.cfg", "[SYSTEM/INIT]\nDEFAULT DRIVER = \"PARADOX\"\n").string()};
    testsupport::EngineOnOwnConfig m_engine{m_configFile};
};

TEST_F(AliasPathTest, AFolderPathIsStoredWholeHoweverLong)
{
    std::string deep = "/srv";
    // Each step adds 21 bytes to the first 4, so the loop stops after 11 steps at 4 + 231 = 235.
    while (deep.size() < 220) {
        deep += "/level-of-a-deep-tree";
    }
    std::string umlauts = "/tmp/";
    // 60 letters of two bytes each: with "/tmp/" and the closing slash the path is 66 characters
    // but 126 bytes.
    for (int i = 0; i < 60; ++i) {
        umlauts += "\xc3\xa4";
    }
    // The last path is 255 bytes long and has no closing slash.
    const std::string paths[] = {umlauts + "/", deep + "/", "/" + std::string(254, 'x')};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TAliasManager manager(nullptr);
        // The rounds share one alias name, so the alias saved by the round before is removed
        // first.
        if (manager.IsAlias("Vellumar")) {
            manager.DeleteAlias("Vellumar");
        }
        manager.AddStandardAlias("Vellumar", String::fromStdString(path));
        manager.SaveConfig();
        EXPECT_EQ(SavedValue("Vellumar", "DB INFO", "PATH"), path);
        EXPECT_EQ(SavedValue("Vellumar", "DB INFO", "DEFAULT DRIVER"), "PARADOX");
    }
}

TEST_F(AliasPathTest, AFolderPathKeepsWholeInTheOpenParametersToo)
{
    // 202 bytes, well past the 127 at which USER NAME is cut below.
    const std::string path = "/" + std::string(200, 'o') + "/";
    TAliasManager manager(nullptr);
    TPropStringList params;
    params.SetValue("TYPE", "ODBC");
    params.SetValue("PATH", String::fromStdString(path));
    params.SetValue("USER NAME", String(200, u'u'));
    manager.AddAlias("Remote", params);
    manager.SaveConfig();
    EXPECT_EQ(SavedValue("Remote", "DB INFO", "PATH"), path);
    EXPECT_EQ(SavedValue("Remote", "DB OPEN", "PATH"), path);
    EXPECT_EQ(SavedValue("Remote", "DB OPEN", "USER NAME"), std::string(127, 'u')) << "other values are cut";
}

// A record whose sixteen slots are all taken has no room for a longer path: the add stops
// with a message rather than storing a path that names another folder.
TEST_F(AliasPathTest, APathThatFindsNoRoomIsRefusedNotCut)
{
    TAliasManager manager(nullptr);
    TPropStringList params;
    params.SetValue("TYPE", "ODBC");
    params.SetValue("PATH", String(200, u'p'));
    // TYPE and PATH take two slots and P3 to P16 the other fourteen, which makes exactly sixteen.
    for (int i = 3; i <= 16; ++i) {
        params.SetValue(String("P%1").arg(i), "v");
    }
    try {
        manager.AddAlias("Full", params);
        ADD_FAILURE() << "no message";
    } catch (const EAliasManager& e) {
        EXPECT_EQ(e.Message(), "Path too long");
    }
    manager.SaveConfig();
    // DB INFO is written before the add fails and holds the whole path. DB OPEN, which would carry
    // all sixteen parameters, is not written at all.
    EXPECT_EQ(SavedValue("Full", "DB INFO", "PATH"), std::string(200, 'p'));
    EXPECT_EQ(SavedValue("Full", "DB OPEN", "PATH"), "(missing)");
}

} // namespace

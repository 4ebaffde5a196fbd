/*
 * Runs TAliasManager against a real engine and checks what reaches the saved configuration file.
 * An alias is a node under DATABASES with a DB INFO record and, for driver types other than
 * STANDARD, a DB OPEN record as well. Tests change aliases through a manager, call SaveConfig and
 * then read the records back through a separate engine handle, so an unsaved change would not be
 * seen. The fixture holds the engine, its file and the list of changes reported through OnChange.
 * StartOn replaces the engine and the file's text, and comes before the manager that is to work on
 * them.
 */
#include "components/Aliasman.h"
#include "data/EDBEngineError.h"
#include "engine/Configuration.h"
#include "engine/Database.h"
#include "engine/Engine.h"

#include "support/EngineOnOwnConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// The smallest useful configuration: it has no DATABASES section, and its driver is the one a
// standard alias gets when the caller names none.
const char* const kDefaultConfig = "[SYSTEM/INIT]\n"
                                   "DEFAULT DRIVER = \"PARADOX\"\n";

// Each test starts the real engine on a configuration file of its own, in a temp folder.
class AliasManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_configFile = (m_dir / "engine.cfg").string();
        // The variable belongs to the whole process, so the last argument lets it overwrite the
        // path an earlier test left there.
        setenv("VELLUMAR_ENGINE_CFG", m_configFile.c_str(), 1);
        StartOn(kDefaultConfig);
    }
    void TearDown() override { m_engine.reset(); }

    // Restarts the engine on a configuration file holding `text`.
    void StartOn(const std::string& text)
    {
        // The old engine must go before the file is rewritten. emplace alone would also destroy
        // it, but only after the new text was already in place under a running engine.
        m_engine.reset();
        m_dir.Write("engine.cfg", text);
        m_engine.emplace(m_configFile);
        // A start is expected to succeed even on the damaged text used in the last test: such
        // errors surface at the first use of the configuration. A failed ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_EQ(m_engine->StartStatus(), engine::kOk);
    }

    // A node of a saved configuration file as a fresh engine handle reads it; nullopt when absent.
    static std::optional<Parameters> SavedNode(const std::string& file, const char* section,
                                               const char* entry, const char* leaf)
    {
        engine::ConfigHandle config = 0;
        EXPECT_EQ(engine::OpenConfigFile(file.c_str(), 0, config), engine::kOk);
        std::optional<Parameters> result;
        char path[engine::kNodePathSize];
        // A null entry or leaf asks for a node higher up: with both null the path names the whole
        // section.
        EXPECT_EQ(engine::ComposeNodePath(config, section, entry, leaf, path), engine::kOk);
        // An absent node leaves the result nullopt, while a node without parameters gives an empty
        // list, so the two can be told apart.
        if (engine::NodeExists(config, path) == engine::kOk) {
            std::uint16_t count = 0;
            engine::FieldDescriptor descriptors[engine::kMaxNodeParameters];
            char record[engine::kNodeRecordSize];
            EXPECT_EQ(engine::ReadNode(config, path, count, descriptors, record), engine::kOk);
            result.emplace();
            for (std::uint16_t i = 0; i < count; ++i) {
                // A descriptor carries the name and says where in the record its value starts. The
                // value is read from there as zero-terminated text.
                result->emplace_back(descriptors[i].Name, record + descriptors[i].Offset);
            }
        }
        // Reached after a failed call as well, because EXPECT does not return, so the handle is
        // given back. ASSERT would not compile in a function that returns a value.
        engine::ReleaseConfig(config, 0, nullptr);
        return result;
    }
    std::optional<Parameters> Saved(const char* entry, const char* leaf = nullptr) const
    {
        return SavedNode(m_configFile, "DATABASES", entry, leaf);
    }

    // The manager's changes as OnChange reported them.
    void Record(TAliasManager& manager)
    {
        // Only changes made after this call are recorded. The handler refers to the manager and
        // the fixture, so both must be alive when a change is reported.
        manager.OnChange = [this, &manager](TObject* sender, const String& alias, TChangeFlag flag) {
            EXPECT_EQ(sender, &manager);
            m_changes.emplace_back(alias.toStdString(), flag);
        };
    }

    // Declared first and so destroyed last, after the engine that works on a file inside it.
    testsupport::TempDir m_dir;
    std::string m_configFile;
    // Optional so that one test can stop the engine and start another on a different text, as the
    // table-driven tests do for each case.
    std::optional<testsupport::EngineOnOwnConfig> m_engine;
    // Collects over all managers of a test in the order of the reports, until a test clears it.
    std::vector<std::pair<std::string, TChangeFlag>> m_changes;
};

std::unique_ptr<TPropStringList> List(const Parameters& parameters)
{
    auto list = std::make_unique<TPropStringList>();
    for (const auto& [name, value] : parameters) {
        // An empty value has to remain as an entry: a TYPE set to nothing is accepted in the tests
        // below, whereas a list with no TYPE is refused.
        list->SetValue(String::fromStdString(name), String::fromStdString(value));
    }
    return list;
}

TEST_F(AliasManagerTest, ReplacesAStaleAliasPointingElsewhere)
{
    // The stale alias differs in path and driver and has a DB OPEN record too, so anything left
    // over from it would show. "Other" is there to prove that a neighbour is not touched.
    StartOn(std::string(kDefaultConfig) +
            "[DATABASES/Vellumar/DB INFO]\n"
            "TYPE = \"STANDARD\"\nPATH = \"/elsewhere/\"\nDEFAULT DRIVER = \"DBASE\"\n"
            "[DATABASES/Vellumar/DB OPEN]\nUSER NAME = \"stale\"\n"
            "[DATABASES/Other/DB INFO]\nTYPE = \"STANDARD\"\nPATH = \"/other/\"\n");
    const std::string programDir = m_dir.Path().string() + "/";
    {
        TAliasManager manager(nullptr);
        Record(manager);
        ASSERT_TRUE(manager.IsAlias("Vellumar"));
        manager.DeleteAlias("Vellumar");
        EXPECT_FALSE(manager.IsAlias("Vellumar"));
        manager.AddStandardAlias("Vellumar", String::fromStdString(programDir));
        manager.SaveConfig();
    }
    // Deleting and adding are two reports in that order, and SaveConfig adds none of its own.
    EXPECT_EQ(m_changes, (std::vector<std::pair<std::string, TChangeFlag>>{{"Vellumar", cfDeleted},
                                                                           {"Vellumar", cfAdded}}));
    // The comparison covers order as well as content. PARADOX comes from SYSTEM/INIT, since the
    // DBASE of the old alias went with it.
    EXPECT_EQ(Saved("Vellumar", "DB INFO"),
              (Parameters{{"TYPE", "STANDARD"}, {"PATH", programDir}, {"DEFAULT DRIVER", "PARADOX"}}));
    // A standard alias gets no DB OPEN record, so finding one here would mean the delete had
    // removed only part of the alias.
    EXPECT_EQ(Saved("Vellumar", "DB OPEN"), std::nullopt);
    EXPECT_EQ(Saved("Other", "DB INFO"), (Parameters{{"TYPE", "STANDARD"}, {"PATH", "/other/"}}));

    // A freshly started engine opens the alias on the new directory.
    engine::StopEngine();
    engine::DatabaseHandle database = 0;
    ASSERT_EQ(engine::OpenDatabase("Vellumar", database), engine::kOk);
    std::string directory;
    EXPECT_EQ(engine::GetDatabaseDirectory(database, directory), engine::kOk);
    // Normalizing both sides lets paths match that differ only in doubled slashes or "." parts.
    EXPECT_EQ(std::filesystem::path(directory).lexically_normal(),
              std::filesystem::path(programDir).lexically_normal());
}

TEST_F(AliasManagerTest, DeletingAnAbsentAliasDropsNothingButStillReports)
{
    StartOn(std::string(kDefaultConfig) + "[DATABASES/Other/DB INFO]\nTYPE = \"STANDARD\"\n");
    TAliasManager manager(nullptr);
    Record(manager);
    for (const char* name : {"Vellumar", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager.IsAlias(name));
        manager.DeleteAlias(name); // the empty name must not stand for the whole DATABASES section
    }
    manager.SaveConfig();
    // Both deletes are reported although neither found an alias, so a listener cannot take
    // cfDeleted as proof that one existed.
    EXPECT_EQ(m_changes,
              (std::vector<std::pair<std::string, TChangeFlag>>{{"Vellumar", cfDeleted}, {"", cfDeleted}}));
    EXPECT_EQ(Saved("Other", "DB INFO"), (Parameters{{"TYPE", "STANDARD"}}));
}

TEST_F(AliasManagerTest, StandardAliasTakesItsDefaultDriverFromTheCallerOrTheSystem)
{
    struct Case
    {
        const char* what;
        std::string config;
        Parameters params;
        std::string expectedDriver;
    };
    // A DEFAULT DRIVER in the caller's list wins even when it is empty. Without one the value
    // comes from SYSTEM/INIT, and if that has none the parameter is still written, with an empty
    // value.
    const std::vector<Case> cases = {
        {"system default", kDefaultConfig, {{"TYPE", "STANDARD"}, {"PATH", "/kb/"}}, "PARADOX"},
        {"INIT without it",
         "[SYSTEM/INIT]\nLANGDRIVER = \"ascii\"\n",
         {{"TYPE", "STANDARD"}, {"PATH", "/kb/"}},
         ""},
        {"no INIT at all",
         "[DRIVERS/PARADOX/INIT]\nTYPE = \"FILE\"\n",
         {{"TYPE", "STANDARD"}, {"PATH", "/kb/"}},
         ""},
        {"caller's empty one wins",
         kDefaultConfig,
         {{"TYPE", "STANDARD"}, {"PATH", "/kb/"}, {"DEFAULT DRIVER", ""}},
         ""},
        {"caller's own, any case",
         kDefaultConfig,
         {{"type", "STANDARD"}, {"Default Driver", "DBASE"}, {"path", "/kb/"}},
         "DBASE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file for each case, so the "KB" of the case before cannot be found again.
        StartOn(c.config);
        TAliasManager manager(nullptr);
        manager.AddAlias("KB", *List(c.params));
        manager.SaveConfig();
        // The saved order is fixed: the last case passes type, Default Driver, path and is still
        // stored as TYPE, PATH, DEFAULT DRIVER, with the names in capitals.
        EXPECT_EQ(Saved("KB", "DB INFO"),
                  (Parameters{{"TYPE", "STANDARD"}, {"PATH", "/kb/"}, {"DEFAULT DRIVER", c.expectedDriver}}));
        EXPECT_EQ(Saved("KB", "DB OPEN"), std::nullopt);
    }
}

TEST_F(AliasManagerTest, OtherDriversGetAnOpenRecordFromTheirDefaultsOrTheCallersList)
{
    // These defaults list USER NAME, OPEN MODE and PATH, an order unlike the caller's, so the
    // result shows whose order counts.
    const std::string odbcDefaults = std::string(kDefaultConfig) + "[DRIVERS/ODBC/DB OPEN]\n"
                                                                   "USER NAME = \"\"\n"
                                                                   "OPEN MODE = \"READ ONLY\"\n"
                                                                   "PATH = \"/default/\"\n";
    struct Case
    {
        const char* what;
        std::string config;
        Parameters params;
        // TYPE and PATH only, with PATH empty if the caller gave none. DEFAULT DRIVER belongs to
        // standard aliases.
        Parameters expectedInfo;
        Parameters expectedOpen;
    };
    // In the second case TYPE and PATH lead and the driver's other defaults follow. "user name"
    // matches USER NAME whatever its case and brings in bob, OPEN MODE keeps its default, and
    // EXTRA is dropped because the driver does not know it. The default "/default/" reaches DB
    // OPEN but not DB INFO. Without driver defaults, as in the first case, the list is copied with
    // EXTRA and in the caller's order.
    const std::vector<Case> cases = {
        {"driver without defaults: the caller's list as it is",
         kDefaultConfig,
         {{"USER NAME", "bob"}, {"TYPE", "ODBC"}, {"PATH", "/db/"}, {"EXTRA", "x"}},
         {{"TYPE", "ODBC"}, {"PATH", "/db/"}},
         {{"USER NAME", "bob"}, {"TYPE", "ODBC"}, {"PATH", "/db/"}, {"EXTRA", "x"}}},
        {"driver defaults in their order, caller's values where names match",
         odbcDefaults,
         {{"TYPE", "ODBC"}, {"user name", "bob"}, {"EXTRA", "x"}},
         {{"TYPE", "ODBC"}, {"PATH", ""}},
         {{"TYPE", "ODBC"}, {"PATH", "/default/"}, {"USER NAME", "bob"}, {"OPEN MODE", "READ ONLY"}}},
        {"lower-case standard is another driver",
         kDefaultConfig,
         {{"TYPE", "standard"}, {"PATH", "/kb/"}},
         {{"TYPE", "standard"}, {"PATH", "/kb/"}},
         {{"TYPE", "standard"}, {"PATH", "/kb/"}}},
        {"empty driver type", kDefaultConfig, {{"TYPE", ""}}, {{"TYPE", ""}, {"PATH", ""}}, {{"TYPE", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn(c.config);
        TAliasManager manager(nullptr);
        manager.AddAlias("DB", *List(c.params));
        manager.SaveConfig();
        EXPECT_EQ(Saved("DB", "DB INFO"), c.expectedInfo);
        EXPECT_EQ(Saved("DB", "DB OPEN"), c.expectedOpen);
    }
}

TEST_F(AliasManagerTest, CutsWhatDoesNotFitTheEngineRecord)
{
    TAliasManager manager(nullptr);
    TPropStringList params;
    params.SetValue("TYPE", "ODBC");
    params.SetValue("PATH", String(200, u'p'));
    params.SetValue(String(40, u'N'), "long name");
    params.SetValue("ACCENTS", String(100, u'é')); // two bytes each in the engine's UTF-8
    // Fourteen more parameters after the four above make eighteen, two more than the record holds.
    for (int i = 4; i < 18; ++i) {
        params.SetValue(String("P%1").arg(i), "v");
    }
    manager.AddAlias("Cut", params);
    manager.SaveConfig();

    EXPECT_EQ(Saved("Cut", "DB INFO"), (Parameters{{"TYPE", "ODBC"}, {"PATH", std::string(127, 'p')}}));
    const auto open = Saved("Cut", "DB OPEN");
    ASSERT_TRUE(open);
    ASSERT_EQ(open->size(), 16u); // the record holds 16 parameters; the rest is not written
    EXPECT_EQ((*open)[1].second, std::string(127, 'p'));
    // The name is cut from 40 to 31 characters while its value stays whole.
    EXPECT_EQ((*open)[2], (std::pair<std::string, std::string>{std::string(31, 'N'), "long name"}));
    // 100 letters are 200 bytes and a value holds 127. 63 letters take 126 and a 64th would need
    // 128, so the cut falls back to a whole character instead of leaving half of one.
    EXPECT_EQ(String::fromStdString((*open)[3].second), String(63, u'é'));
    // Slots 0 to 3 hold the first four parameters and P4 sits in slot 4, so slot 15 is P15, and
    // P16 and P17 are lost.
    EXPECT_EQ((*open)[15].first, "P15");
}

TEST_F(AliasManagerTest, RefusesInvalidNamesAndMissingDriverTypeWritingNothing)
{
    struct Case
    {
        String name;
        Parameters params;
        const char* expectedMessage; // null: accepted
    };
    const Parameters standard = {{"TYPE", "STANDARD"}, {"PATH", "/kb/"}};
    // Blanks, tabs and the characters - . : / @ are refused wherever they stand in the name.
    // Underscores, digits, brackets, a tilde and letters beyond ASCII are accepted. "Good" has a
    // valid name and fails only for want of a TYPE.
    const std::vector<Case> cases = {
        {"", standard, "Invalid alias name"},
        {"My Alias", standard, "Invalid alias name"},
        {"My-Alias", standard, "Invalid alias name"},
        {"My.Alias", standard, "Invalid alias name"},
        {"C:", standard, "Invalid alias name"},
        {"a/b", standard, "Invalid alias name"},
        {"at@", standard, "Invalid alias name"},
        {"tab\t", standard, "Invalid alias name"},
        {"Good", {{"PATH", "/kb/"}}, "Driver type not specified"},
        {"kb_2", standard, nullptr},
        {"lower", standard, nullptr},
        {"[x]~", standard, nullptr},
        {"Übersicht", standard, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        StartOn(kDefaultConfig);
        // The list outlives each round, so without this an accepted name would leave its report to
        // the next case.
        m_changes.clear();
        TAliasManager manager(nullptr);
        Record(manager);
        if (c.expectedMessage) {
            try {
                manager.AddAlias(c.name, *List(c.params));
                ADD_FAILURE() << "accepted";
            } catch (const EAliasManager& e) {
                EXPECT_EQ(e.Message(), c.expectedMessage);
            }
            EXPECT_TRUE(m_changes.empty());
        } else {
            manager.AddAlias(c.name, *List(c.params));
            EXPECT_TRUE(manager.IsAlias(c.name));
        }
        manager.SaveConfig();
        // The starting file has no DATABASES section, so its presence after saving shows that
        // something was written, and its absence that the refusal came before any write.
        EXPECT_EQ(SavedNode(m_configFile, "DATABASES", nullptr, nullptr).has_value(),
                  c.expectedMessage == nullptr);
    }
}

TEST_F(AliasManagerTest, FailedOpenRecordLeavesTheInfoRecordAndReportsNoChange)
{
    TAliasManager manager(nullptr);
    Record(manager);
    const auto params = List({{"TYPE", "ODBC"}});
    // Added as a bare line without "=", which SetValue could not produce, so the entry reaches the
    // engine with no name.
    params->Add("no name"); // the engine refuses a parameter without a name
    try {
        manager.AddAlias("Half", *params);
        ADD_FAILURE() << "written";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), engine::kInvalidParameter);
    }
    // An add is reported only once all of its records are written, so this half-made alias stays
    // unannounced.
    EXPECT_TRUE(m_changes.empty());
    manager.SaveConfig();
    // DB INFO was written before DB OPEN failed and is not taken back: a caller that catches the
    // error still has the alias's first record in the configuration, and a later save keeps it.
    EXPECT_EQ(Saved("Half", "DB INFO"), (Parameters{{"TYPE", "ODBC"}, {"PATH", ""}}));
    EXPECT_EQ(Saved("Half", "DB OPEN"), std::nullopt);
}

TEST_F(AliasManagerTest, ConfigFileSwitchesTheConfigurationWorkedOn)
{
    const std::string otherFile = m_dir.Write("other.cfg", kDefaultConfig).string();
    TAliasManager manager(nullptr);
    manager.SetConfigFile(String::fromStdString(otherFile));
    EXPECT_EQ(manager.ConfigFile().toStdString(), otherFile);
    manager.AddStandardAlias("There", "/there/");
    // Saves the file being worked on at this moment, so it has to come before the switch to
    // another one.
    manager.SaveConfig();
    EXPECT_EQ(SavedNode(otherFile, "DATABASES", "There", "DB INFO"),
              (Parameters{{"TYPE", "STANDARD"}, {"PATH", "/there/"}, {"DEFAULT DRIVER", "PARADOX"}}));

    manager.SetConfigFile("");
    EXPECT_EQ(manager.ConfigFile(), "");
    // From here the manager works on the engine's own file again: "There" is not visible in it,
    // and "Here" must not reach the other file.
    EXPECT_FALSE(manager.IsAlias("There"));
    manager.AddStandardAlias("Here", "/here/");
    manager.SaveConfig();
    EXPECT_TRUE(Saved("Here", "DB INFO"));
    EXPECT_EQ(Saved("There", "DB INFO"), std::nullopt);
    EXPECT_EQ(SavedNode(otherFile, "DATABASES", "Here", nullptr), std::nullopt);

    // A file that cannot be opened keeps its name but no handle: work goes on the active one.
    const std::string missing = (m_dir / "missing.cfg").string();
    try {
        manager.SetConfigFile(String::fromStdString(missing));
        ADD_FAILURE() << "opened";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), engine::kConfigFileNotFound);
    }
    // The name is kept although the call threw, so ConfigFile() does not prove that this file is
    // the one in use.
    EXPECT_EQ(manager.ConfigFile().toStdString(), missing);
    EXPECT_TRUE(manager.IsAlias("Here"));
}

TEST_F(AliasManagerTest, DamagedConfigurationRaisesTheEngineErrorAndStaysUntouched)
{
    // Broken in two places: the section header has no closing bracket and the value no closing
    // quote.
    const std::string damaged = "[DATABASES/Vellumar/DB INFO\nTYPE = \"STAND";
    StartOn(damaged);
    TAliasManager manager(nullptr);
    // All calls go to the same manager, one after the other, so each must raise the error anew and
    // not only the first one to touch the file.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"IsAlias", [&] { manager.IsAlias("Vellumar"); }},
        {"DeleteAlias", [&] { manager.DeleteAlias("Vellumar"); }},
        {"AddStandardAlias", [&] { manager.AddStandardAlias("Vellumar", "/kb/"); }},
        {"SaveConfig", [&] { manager.SaveConfig(); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), engine::kConfigDamaged);
            // The message has to name the file, as the error code alone does not tell the user
            // which one to repair.
            EXPECT_TRUE(e.Message().contains(String::fromStdString(m_configFile)))
                << e.Message().toStdString();
        }
    }
    // Compared byte for byte after SaveConfig was tried as well: a file that could not be read
    // must not be overwritten with what little was understood of it.
    EXPECT_EQ(testsupport::ReadFile(m_configFile), damaged);
}

} // namespace

// Saves of the engine configuration and of an INI file that are killed half-way: the next save
// of the same file cleans up what the killed one left.
#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"
#include "support/TempDir.h"
#include "system/PrivateProfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <sys/resource.h>

namespace {

using testsupport::TempDir;

struct Saver
{
    const char* name;
    const char* fileName;
    // Saves a file bigger than 4 KiB over `file`, its content told by `generation`, so that a
    // save of another generation replaces it (an equal configuration is left as it is).
    std::function<bool(const std::filesystem::path& file, int generation)> save;
};

const Saver kSavers[] = {
    {"engine configuration", "engine.cfg",
     [](const std::filesystem::path& file, int generation) {
         engine::ConfigTree tree;
         for (int i = 0; i < 200; ++i) {
             tree.FindOrCreate({"DATABASES", "Alias" + std::to_string(i), "DB INFO"}).Parameters = {
                 {"PATH", "/some/where/" + std::to_string(i) + "/" + std::to_string(generation)}};
         }
         return engine::SaveConfigFile(tree, file.string()) == engine::kOk;
     }},
    {"INI file", "VELLUMAR.INI",
     [](const std::filesystem::path& file, int generation) {
         return WritePrivateProfileString("Grid", "Column1Width", QString(6000, QChar(u'0' + generation)),
                                          QString::fromStdString(file.string()));
     }},
};

[[noreturn]] void SaveWithFileSizeLimit(const Saver& saver, const std::filesystem::path& file)
{
    const rlimit limit{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    saver.save(file, 2);
    std::_Exit(0);
}

// A save killed while it writes (the file-size limit's signal, at 4 KiB) may leave its
// temporary file; the next save removes it and leaves only the saved file.
TEST(KilledSaves, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.name);
        TempDir dir;
        const auto file = dir / saver.fileName;
        ASSERT_TRUE(saver.save(file, 1));
        EXPECT_EXIT(SaveWithFileSizeLimit(saver, file), testing::KilledBySignal(SIGXFSZ), "");
        ASSERT_TRUE(saver.save(file, 1));
        EXPECT_EQ(dir.Names(), std::set<std::string>{saver.fileName});
    }
}

} // namespace

// Saves the engine configuration and the options INI in a folder, generation after generation,
// the way the program saves them (the engine's save, the INI component's update), until it is
// killed; with --once it saves one generation and ends.
//
//   vellumar_save_loop FOLDER [--once]
//
// Generation g gives every alias of the configuration the path "/kb/<g>/" and every one of the
// eighteen option keys the value g, so that a file holding parts of two saves shows at once.
#include "SaveLoopFiles.h"
#include "components/Ini.h"
#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool SaveGeneration(const std::string& folder, long generation)
{
    engine::ConfigTree tree;
    tree.FindOrCreate({"SYSTEM", "INIT"}).Parameters = {{"DEFAULT DRIVER", "PARADOX"}};
    const std::string path = "/kb/" + std::to_string(generation) + "/";
    for (int i = 0; i < saveloop::kAliases; ++i) {
        tree.FindOrCreate({"DATABASES", "Alias" + std::to_string(i), "DB INFO"}).Parameters = {
            {"TYPE", "STANDARD"}, {"PATH", path}, {"DEFAULT DRIVER", "PARADOX"}};
    }
    const bool configSaved = engine::SaveConfigFile(tree, folder + "/engine.cfg") == engine::kOk;

    TIni ini(nullptr, String::fromStdString(folder + "/VELLUMAR.INI"));
    ini.BeginUpdate();
    for (const auto& key : saveloop::kOptionEntries) {
        ini.WriteString(key[0], key[1], String::number(generation));
    }
    return ini.EndUpdate() && configSaved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vellumar_save_loop FOLDER [--once]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool once = argc > 2 && std::strcmp(argv[2], "--once") == 0;
    for (long generation = 1;; ++generation) {
        if (!SaveGeneration(folder, generation)) {
            std::fprintf(stderr, "vellumar_save_loop: generation %ld not saved\n", generation);
            return 1;
        }
        if (once) {
            return 0;
        }
    }
}

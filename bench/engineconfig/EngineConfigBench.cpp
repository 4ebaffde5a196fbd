// The engine configuration with many aliases: reading the file, and the start-up sequence on it
// (start the engine, drop and add the program's alias, save). Both should grow in proportion to
// the number of aliases.
//
//   engineconfig_bench [benchmark options]
#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"
#include "engine/Configuration.h"
#include "engine/Engine.h"
#include "engine/FieldDescriptor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A configuration file of `aliases` aliases in a folder of its own; removed at exit.
std::string ConfigWithAliases(int aliases)
{
    const auto folder = std::filesystem::temp_directory_path() / "vellumar-engineconfig-bench";
    std::filesystem::create_directories(folder);
    const auto file = folder / ("engine-" + std::to_string(aliases) + ".cfg");
    // A file already there is used as it stands, so when the library calls a benchmark again for
    // the same size, the file is not written again.
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file);
        out << "[SYSTEM/INIT]\nDEFAULT DRIVER = \"PARADOX\"\n";
        for (int i = 0; i < aliases; ++i) {
            out << "\n[DATABASES/Alias" << i << "/DB INFO]\nTYPE = \"STANDARD\"\nPATH = \"/srv/kb/" << i
                << "/\"\nDEFAULT DRIVER = \"PARADOX\"\n";
        }
        // The initialiser of a static runs once, so three sizes written in one process still
        // register a single exit handler.
        static const bool cleanup = [] {
            // atexit takes a plain function pointer, so the lambda can capture nothing and
            // composes the folder's path again.
            std::atexit([] {
                // With an error code the removal does not throw on failure; an exception leaving
                // an exit handler would terminate the process.
                std::error_code error;
                std::filesystem::remove_all(
                    std::filesystem::temp_directory_path() / "vellumar-engineconfig-bench", error);
            });
            return true;
        }();
        (void)cleanup;
    }
    return file.string();
}

void LoadFile(benchmark::State& state)
{
    const std::string file = ConfigWithAliases(int(state.range(0)));
    for (auto _ : state) {
        // A new tree for each pass, so that every load starts from an empty one.
        engine::ConfigTree tree;
        if (engine::LoadConfigFile(file, tree) != engine::kOk) {
            state.SkipWithError("the configuration does not load");
        }
        benchmark::DoNotOptimize(tree.Root().Children.size());
    }
    state.SetComplexityN(state.range(0));
}
// Runs with 1000, 10000 and 100000 aliases; the complexity fit takes its N from SetComplexityN.
BENCHMARK(LoadFile)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void StartupSequence(benchmark::State& state)
{
    const std::string file = ConfigWithAliases(int(state.range(0)));
    for (auto _ : state) {
        // The pass before leaves the engine running, so it is stopped first; this stop is part of
        // the measured time.
        engine::StopEngine();
        engine::StartEngine(file.c_str());
        char path[engine::kNodePathSize];
        engine::ComposeNodePath(0, "DATABASES", "Vellumar", nullptr, path);
        if (engine::NodeExists(0, path) == engine::kOk) {
            engine::DropNode(0, path);
        }
        // Zeroed, so that the names and the record text copied in below are followed by zeros. One
        // descriptor is filled, matching the count of 1 given to WriteNode.
        engine::FieldDescriptor descriptors[engine::kMaxNodeParameters] = {};
        char record[engine::kNodeRecordSize] = {};
        std::strcpy(descriptors[0].Name, "TYPE");
        descriptors[0].Offset = 0;
        std::strcpy(record, "STANDARD");
        // The same buffer now holds the path of the DB INFO node below the alias, so the drop of
        // the whole alias has to come before this.
        engine::ComposeNodePath(0, "DATABASES", "Vellumar", "DB INFO", path);
        engine::WriteNode(0, path, 1, descriptors, record);
        if (engine::SaveConfig(0, nullptr) != engine::kOk) {
            state.SkipWithError("the configuration does not save");
        }
    }
    // Stops the engine the last pass left running, outside the measured loop.
    engine::StopEngine();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StartupSequence)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();

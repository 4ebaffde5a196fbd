// The engine configuration file as the program meets it at every start: the engine loads it,
// the alias manager replaces the alias "Vellumar" and saves. Checked for every input:
// - a file the reader refuses is never written, and the alias calls report the failure;
// - a file it reads is saved with exactly one change, the alias (every other node and
//   parameter kept, in order), the saved text reads back to itself, and no temporary file
//   stays beside it.
#include "components/Aliasman.h"
#include "engine/ConfigFile.h"
#include "engine/ConfigTree.h"
#include "engine/Engine.h"
#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* const kAlias = "Vellumar";

bool IsPlainAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::string ParameterOf(const engine::ConfigTree::Node* node, const std::string& name)
{
    if (node) {
        for (const auto& [key, value] : node->Parameters) {
            if (engine::NamesEqual(key, name)) {
                return value;
            }
        }
    }
    return {};
}

// The start-up sequence: answers whether it ran to the end.
bool RegisterAlias(const std::string& programDir)
{
    try {
        TAliasManager aliases(nullptr);
        if (aliases.IsAlias(kAlias)) {
            aliases.DeleteAlias(kAlias);
        }
        aliases.AddStandardAlias(kAlias, String::fromStdString(programDir));
        aliases.SaveConfig();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzsupport;
    ClearScratchDir();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string file = (ScratchDir() / "engine.cfg").string();
    const std::string programDir = (ScratchDir() / "program").string() + "/";
    WriteFile(file, input);

    engine::ConfigTree expected;
    const bool readable = engine::LoadConfigFile(file, expected) == engine::kOk;

    engine::StopEngine();
    engine::StartEngine(file.c_str());
    const bool registered = RegisterAlias(programDir);
    engine::StopEngine();

    const std::vector<std::string> files = ScratchFiles();
    if (files != std::vector<std::string>{"engine.cfg"}) {
        std::string names;
        for (const auto& name : files) {
            names += name + "\n";
        }
        Fail("files beside the configuration", names);
    }
    const std::string saved = ReadFile(file);
    if (!readable) {
        if (registered) {
            Fail("the alias was registered in a configuration the reader refused", input);
        }
        if (saved != input) {
            Fail("a refused configuration was written", saved);
        }
        return 0;
    }
    if (!registered) {
        Fail("the alias could not be registered in a readable configuration", input);
    }

    engine::ConfigTree after;
    if (engine::LoadConfigFile(file, after) != engine::kOk) {
        Fail("the saved configuration does not read back", saved);
    }
    if (engine::FormatConfig(after) != saved) {
        Fail("the saved configuration reads back to another text", saved);
    }

    // What the save must hold: the file as read, the old alias dropped, the new one added.
    const std::string defaultDriver = ParameterOf(expected.Find({"SYSTEM", "INIT"}), "DEFAULT DRIVER");
    expected.Remove({"DATABASES", kAlias});
    const engine::ConfigTree::Node* info = after.Find({"DATABASES", kAlias, "DB INFO"});
    if (!info || info->Parameters.size() != 3 || info->Parameters[0] != std::pair<std::string, std::string>{"TYPE", "STANDARD"} ||
        info->Parameters[1] != std::pair<std::string, std::string>{"PATH", programDir} ||
        info->Parameters[2].first != "DEFAULT DRIVER") {
        Fail("the alias was not stored as registered", saved);
    }
    if (IsPlainAscii(defaultDriver) && defaultDriver.size() < 128 && info->Parameters[2].second != defaultDriver) {
        Fail("the alias lost the default driver", saved);
    }
    expected.FindOrCreate({"DATABASES", kAlias, "DB INFO"}).Parameters = info->Parameters;
    if (engine::FormatConfig(expected) != saved) {
        Fail("the save changed more than the alias", "read:\n" + engine::FormatConfig(expected) + "\nsaved:\n" + saved);
    }
    return 0;
}

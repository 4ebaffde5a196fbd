/*
 * Carries out the configuration calls that work with handles and C buffers. Each call runs inside
 * Guarded, turns the handle into a ConfigStore, splits the path into names where it takes one, and
 * then works on the store's tree in memory. Files are touched only when a configuration is opened
 * or saved, so written and dropped nodes reach the disk no earlier than that. Arguments are
 * checked before the tree changes, and most output parameters are reset before anything can fail.
 */
#include "engine/Configuration.h"

#include "engine/CharSet.h"
#include "engine/ConfigFile.h"
#include "engine/EngineState.h"
#include "engine/FieldTypes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

// One byte of the name field, and below of the value slot, is kept for the terminator.
constexpr std::size_t kMaxNameBytes = sizeof(FieldDescriptor::Name) - 1;
constexpr std::size_t kMaxValueBytes = kParameterSlotSize - 1;

// Cuts UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutToBytes(std::string text, std::size_t bytes)
{
    // The result can be shorter than the limit: "aaä" has four bytes in UTF-8, and cut to three it
    // becomes "aa", since half of the ä would not be valid text.
    text.resize(Utf8CutLength(text, bytes));
    return text;
}

Status SplitNodePath(const char* path, std::vector<std::string>& names)
{
    if (!path) {
        return Fail(kInvalidParameter, "Kein Pfad.");
    }
    // The length is that of the written path, escapes included, and must leave room for the
    // terminator in a buffer of kNodePathSize bytes. This is the same limit that ComposeNodePath
    // and the loader apply.
    if (std::strlen(path) >= kNodePathSize || !ConfigTree::SplitPath(path, names)) {
        return Fail(kInvalidNodePath, std::string("Pfad: ") + path);
    }
    return kOk;
}

// The configuration of a handle and the node names of a path in it.
Status ResolveNode(EngineState& state, ConfigHandle config, const char* path, ConfigStore*& store,
                   std::vector<std::string>& names)
{
    // The handle is resolved before the path is looked at, so with both wrong the caller gets the
    // handle's status.
    if (const Status status = state.Config(config, store); status != kOk) {
        return status;
    }
    return SplitNodePath(path, names);
}

// An empty HOME counts as unset. The user database comes next, and the current directory is the
// last resort, so the result is usable as the front of a path.
std::string HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    // getpwuid returns a pointer to storage that later calls may overwrite; the return copies the
    // text into a string at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

} // namespace

// The variable naming the file is taken as it stands, while the other two sources only supply the
// folder. With neither variable set and HOME=/home/u, the result is
// /home/u/.config/vellumar-engine/engine.cfg.
std::string ConfigFilePath()
{
    if (const char* file = std::getenv("VELLUMAR_ENGINE_CFG"); file && *file) {
        return file;
    }
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, because it would make the location depend on the
    // current directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        base = HomeDirectory() + "/.config";
    }
    return base + "/vellumar-engine/engine.cfg";
}

Status ComposeNodePath(ConfigHandle config, const char* section, const char* entry, const char* leaf,
                       char* path)
{
    return Guarded([&](EngineState& state) -> Status {
        if (!path) {
            return Fail(kInvalidParameter, "Kein Pfadpuffer.");
        }
        // Emptied right away, so every failure after this point leaves the caller an empty path
        // instead of old content.
        path[0] = '\0';
        ConfigStore* store = nullptr;
        // The store is not used further; the call only makes an invalid handle fail here and not
        // at the first use of the path.
        if (const Status status = state.Config(config, store); status != kOk) {
            return status;
        }
        if (!section || !*section) {
            return Fail(kInvalidNodePath, "Kein Abschnitt angegeben.");
        }
        // Each part is escaped on its own, so a section called "A/B" stays one level, written
        // A%2FB.
        std::string composed = ConfigTree::EscapeName(section);
        // A missing part is skipped together with its '/'. A leaf given without an entry therefore
        // comes directly below the section.
        for (const char* part : {entry, leaf}) {
            if (part && *part) {
                composed += '/';
                composed += ConfigTree::EscapeName(part);
            }
        }
        // A path that is too long is refused and not cut, since the shortened text could name a
        // different node.
        if (composed.size() >= kNodePathSize) {
            return Fail(kInvalidNodePath, "Pfad zu lang: " + composed.substr(0, 80) + "...");
        }
        std::memcpy(path, composed.c_str(), composed.size() + 1);
        return kOk;
    });
}

Status NodeExists(ConfigHandle config, const char* path)
{
    return Guarded([&](EngineState& state) -> Status {
        ConfigStore* store = nullptr;
        std::vector<std::string> names;
        if (const Status status = ResolveNode(state, config, path, store, names); status != kOk) {
            return status;
        }
        return store->Tree.Find(names) ? kOk : Fail(kNodeNotFound, std::string("Pfad: ") + path);
    });
}

Status ReadNode(ConfigHandle config, const char* path, std::uint16_t& count, FieldDescriptor* descriptors,
                char* record)
{
    return Guarded([&](EngineState& state) -> Status {
        // Set before any check, so a failed call reports no parameters.
        count = 0;
        if (!descriptors || !record) {
            return Fail(kInvalidParameter, "Kein Puffer für den Datensatz.");
        }
        ConfigStore* store = nullptr;
        std::vector<std::string> names;
        if (const Status status = ResolveNode(state, config, path, store, names); status != kOk) {
            return status;
        }
        const ConfigTree::Node* node = store->Tree.Find(names);
        if (!node) {
            return Fail(kNodeNotFound, std::string("Pfad: ") + path);
        }
        // Both buffers are cleared over their full size, whatever the number of parameters, so the
        // caller must provide all of it. Unused slots read as empty text. Up to this point a
        // failure leaves the buffers alone.
        std::memset(descriptors, 0, kNodeDescriptorsSize);
        std::memset(record, 0, kNodeRecordSize);
        // A node loaded from a file can hold more than 16 parameters; the further ones stay in the
        // tree but are not delivered.
        const auto delivered = std::min<std::size_t>(node->Parameters.size(), kMaxNodeParameters);
        for (std::size_t i = 0; i < delivered; ++i) {
            const auto& [name, value] = node->Parameters[i];
            FieldDescriptor& d = descriptors[i];
            // Field numbers count from 1, offsets from 0: the third parameter (i = 2) has number 3
            // and, with slots of 128 bytes, offset 256.
            d.FieldNumber = std::uint16_t(i + 1);
            const std::string cutName = CutToBytes(name, kMaxNameBytes);
            std::memcpy(d.Name, cutName.c_str(), cutName.size() + 1);
            d.FieldType = fldZSTRING;
            d.Units1 = kMaxValueBytes;
            d.Offset = std::uint16_t(i * kParameterSlotSize);
            d.Length = kParameterSlotSize;
            const std::string cutValue = CutToBytes(value, kMaxValueBytes);
            // The value was cut to one byte less than the slot, so the copied terminator still
            // fits and the next slot stays untouched.
            std::memcpy(record + d.Offset, cutValue.c_str(), cutValue.size() + 1);
        }
        count = std::uint16_t(delivered);
        return kOk;
    });
}

Status WriteNode(ConfigHandle config, const char* path, std::uint16_t count,
                 const FieldDescriptor* descriptors, const char* record)
{
    return Guarded([&](EngineState& state) -> Status {
        if (count > kMaxNodeParameters) {
            return Fail(kInvalidParameter, "Mehr als 16 Parameter.");
        }
        if (count > 0 && (!descriptors || !record)) {
            return Fail(kInvalidParameter, "Kein Puffer für den Datensatz.");
        }
        ConfigStore* store = nullptr;
        std::vector<std::string> names;
        if (const Status status = ResolveNode(state, config, path, store, names); status != kOk) {
            return status;
        }
        // The new list is built completely before the tree is touched. If one of the descriptors
        // is refused, the node keeps its old parameters and no node is created.
        std::vector<std::pair<std::string, std::string>> parameters;
        for (std::uint16_t i = 0; i < count; ++i) {
            const FieldDescriptor& d = descriptors[i];
            const std::string name(d.Name, strnlen(d.Name, sizeof d.Name));
            if (name.empty()) {
                return Fail(kInvalidParameter, "Parameter " + std::to_string(i + 1) + " hat keinen Namen.");
            }
            // Must come before the slot is computed, where the offset is subtracted from the
            // record size and a larger one would wrap around.
            if (d.Offset >= kNodeRecordSize) {
                return Fail(kInvalidParameter, "Parameter " + name + " liegt außerhalb des Puffers.");
            }
            // A value fills at most its slot less the terminator: 127 bytes in a standard slot,
            // more where the caller gave it a longer one (a folder path kept whole).
            const std::size_t slot =
                std::min<std::size_t>(d.Length ? d.Length : kParameterSlotSize, kNodeRecordSize - d.Offset);
            const char* text = record + d.Offset;
            // A text that fills its slot without a terminator loses its end: 128 bytes in a slot
            // of 128 are cut to 127, or fewer if a UTF-8 character would be split.
            const std::string value =
                CutToBytes(std::string(text, strnlen(text, slot)), std::max<std::size_t>(slot, 1) - 1);
            // A name given twice keeps its first place and takes the last value, as it does when a
            // file is loaded.
            const auto same = std::find_if(parameters.begin(), parameters.end(), [&](const auto& parameter) {
                return NamesEqual(parameter.first, name);
            });
            if (same != parameters.end()) {
                same->second = value;
            } else {
                parameters.emplace_back(name, value);
            }
        }
        // The old parameters are replaced as a whole, not merged. With count 0, the node is
        // created if missing and ends up without parameters.
        store->Tree.FindOrCreate(names).Parameters = std::move(parameters);
        return kOk;
    });
}

Status DropNode(ConfigHandle config, const char* path)
{
    return Guarded([&](EngineState& state) -> Status {
        ConfigStore* store = nullptr;
        std::vector<std::string> names;
        if (const Status status = ResolveNode(state, config, path, store, names); status != kOk) {
            return status;
        }
        return store->Tree.Remove(names) ? kOk : Fail(kNodeNotFound, std::string("Pfad: ") + path);
    });
}

Status SaveConfig(ConfigHandle config, const char* fileName)
{
    return Guarded([&](EngineState& state) -> Status {
        ConfigStore* store = nullptr;
        if (const Status status = state.Config(config, store); status != kOk) {
            return status;
        }
        // An empty name counts like null. Saving under another name leaves store->Path as it is,
        // so the next save without a name goes to the original file again.
        return SaveConfigFile(store->Tree, fileName && *fileName ? std::string(fileName) : store->Path);
    });
}

Status OpenConfigFile(const char* fileName, std::uint16_t mode, ConfigHandle& config)
{
    return Guarded([&](EngineState& state) -> Status {
        // 0 is also the handle of the start configuration, so after a failure the caller has to go
        // by the status and not by the handle.
        config = 0;
        if (!fileName || !*fileName || mode != 0) {
            return Fail(kInvalidParameter, "Kein Dateiname oder ungültiger Modus.");
        }
        // The store is registered only after the file has loaded, so a missing or damaged file
        // leaves no handle behind.
        auto store = std::make_unique<ConfigStore>();
        store->Path = fileName;
        if (const Status status = LoadConfigFile(store->Path, store->Tree); status != kOk) {
            return status;
        }
        config = state.AddConfig(std::move(store));
        return kOk;
    });
}

Status ReleaseConfig(ConfigHandle& config, std::uint16_t save, const char* saveAs)
{
    return Guarded([&](EngineState& state) -> Status {
        if (config == 0) {
            return Fail(kInvalidHandle, "Die Startkonfiguration kann nicht freigegeben werden.");
        }
        ConfigStore* store = nullptr;
        if (const Status status = state.Config(config, store); status != kOk) {
            return status;
        }
        if (save) {
            const std::string target = saveAs && *saveAs ? std::string(saveAs) : store->Path;
            // A failed save returns before the handle is removed. The configuration stays open
            // with its changes, and the caller can save elsewhere or release it without saving.
            if (const Status status = SaveConfigFile(store->Tree, target); status != kOk) {
                return status;
            }
        }
        state.RemoveConfig(config);
        // Reset only on success; on each failure above, the caller keeps the handle it passed in.
        config = 0;
        return kOk;
    });
}

} // namespace engine

#pragma once

#include "engine/FieldDescriptor.h"
#include "engine/Handles.h"
#include "engine/Status.h"

#include <cstdint>
#include <string>

namespace engine {

// The configuration is a tree of nodes; each node holds up to 16 named text parameters (the
// record layout in FieldDescriptor.h). Node names compare without regard to ASCII letter case
// and keep the case they were created with. Configuration handle 0 addresses the configuration
// loaded at start; OpenConfigFile gives handles for other files.

// The default configuration file: $VELLUMAR_ENGINE_CFG when set, else
// $XDG_CONFIG_HOME/vellumar-engine/engine.cfg (XDG_CONFIG_HOME defaulting to ~/.config).
// A missing default file is an empty configuration holding SYSTEM/INIT with
// DEFAULT DRIVER = "PARADOX".
std::string ConfigFilePath();

// Writes the path of node section/entry/leaf into `path` (kNodePathSize bytes), whether the
// node exists or not. Entry and leaf may be null or empty (the path then ends earlier); the
// section may not. Fails with kInvalidNodePath when the path would not fit.
Status ComposeNodePath(ConfigHandle config, const char* section, const char* entry, const char* leaf,
                       char* path);

// kOk when a node exists at `path`, kNodeNotFound when not (or another failure status).
Status NodeExists(ConfigHandle config, const char* path);

// Copies the node's parameters (the first 16, in stored order) into `count`, descriptors
// 1..count (number, name, type 1, units 127, offset, length 128) and their zero-terminated
// values in `record` (kNodeRecordSize bytes). `descriptors` holds kMaxNodeParameters entries.
Status ReadNode(ConfigHandle config, const char* path, std::uint16_t& count, FieldDescriptor* descriptors,
                char* record);

// Replaces the node's parameters by the `count` given (names from the descriptors, values the
// zero-terminated texts at their offsets, each at most its slot's length less one: 127 bytes
// in a standard slot, more in a longer one that lies within the record); creates the node and
// any missing parents. Child nodes stay. Only memory changes until SaveConfig.
Status WriteNode(ConfigHandle config, const char* path, std::uint16_t count,
                 const FieldDescriptor* descriptors, const char* record);

// Removes the node and everything below it.
Status DropNode(ConfigHandle config, const char* path);

// Writes the configuration to `fileName`, or to the file it came from when null, atomically:
// a temporary file beside the target is renamed over it, so a failed save leaves the old
// file whole. A configuration whose file was damaged is never saved over that file.
Status SaveConfig(ConfigHandle config, const char* fileName);

// Loads another configuration file into a new handle. `mode` is reserved and must be 0.
// A missing file answers kConfigFileNotFound, a damaged one kConfigDamaged.
Status OpenConfigFile(const char* fileName, std::uint16_t mode, ConfigHandle& config);

// Releases a handle from OpenConfigFile and sets it to 0. With `save` non-zero the
// configuration is saved first (to `saveAs`, or its own file when null). Handle 0 cannot be
// released (kInvalidHandle).
Status ReleaseConfig(ConfigHandle& config, std::uint16_t save, const char* saveAs);

} // namespace engine

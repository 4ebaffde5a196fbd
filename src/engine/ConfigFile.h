#pragma once

#include "engine/ConfigTree.h"
#include "engine/Status.h"

#include <functional>
#include <string>

namespace engine {

// The configuration's text file: one block per node, its path in brackets, then one line per
// parameter, NAME = "value", with \\, \" and \xHH escapes in quoted texts; '#' starts a
// comment line. Every node is written, so empty nodes survive a round trip.

// Reads `path` into `tree`. A missing file answers kConfigFileNotFound and leaves `tree`
// alone; an unreadable or damaged one kConfigDamaged with the path and the line at fault. A
// node path longer than a node path buffer holds (kNodePathSize - 1 bytes as written, so at
// most 128 levels) is damage: no call could name that node.
Status LoadConfigFile(const std::string& path, ConfigTree& tree);

std::string FormatConfig(const ConfigTree& tree);

// Writes the tree as one file replacement (system/FileReplace.h), which also removes what
// killed saves of `path` left behind; the target's folder is created when missing.
// `beforeRename`, when set, runs before the rename, and an exception from it abandons the save
// as a crash would: the old file stays.
Status SaveConfigFile(const ConfigTree& tree, const std::string& path,
                      const std::function<void()>& beforeRename = {});

} // namespace engine

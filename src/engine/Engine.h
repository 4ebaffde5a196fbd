#pragma once

#include "engine/Status.h"

namespace engine {

// The engine starts by itself on the first call that needs it, loading the configuration of
// ConfigFilePath(). StartEngine does the same explicitly and may name another configuration
// file (null: the default). Starting a running engine answers kOk and changes nothing.
// A damaged configuration file does not stop the start: calls on configuration handle 0 then
// answer kConfigDamaged with the file's path, and the file is never written.
Status StartEngine(const char* configFile = nullptr);

// Closes every cursor, database and configuration handle; the next call starts afresh.
// Unsaved configuration changes are dropped.
void StopEngine();

} // namespace engine

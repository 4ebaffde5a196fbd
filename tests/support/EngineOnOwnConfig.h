#pragma once

// The engine restarted on a configuration file of the test's own, and stopped again when the
// guard goes, so that no test reads or changes another's aliases.
#include "engine/Status.h"

#include <filesystem>
#include <string>

namespace testsupport {

class EngineOnOwnConfig
{
public:
    explicit EngineOnOwnConfig(const std::filesystem::path& configFile);
    ~EngineOnOwnConfig();
    EngineOnOwnConfig(const EngineOnOwnConfig&) = delete;
    EngineOnOwnConfig& operator=(const EngineOnOwnConfig&) = delete;

    // What starting the engine answered.
    engine::Status StartStatus() const { return m_startStatus; }

    // A standard alias for `path` in the running engine's configuration; fails the calling test
    // when the engine refuses it.
    static void AddStandardAlias(const char* alias, const std::string& path);

private:
    engine::Status m_startStatus;
};

} // namespace testsupport

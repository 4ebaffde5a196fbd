/*
 * Ties the engine's running time to one guard object: building it restarts the engine on the given
 * file, destroying it stops the engine. The engine is reached through free functions with no
 * handle, so two guards alive at once would stop each other's engine, and AddStandardAlias needs
 * it running.
 */
#include "support/EngineOnOwnConfig.h"

#include "engine/Configuration.h"
#include "engine/Engine.h"
#include "engine/FieldDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace testsupport {

EngineOnOwnConfig::EngineOnOwnConfig(const std::filesystem::path& configFile)
{
    engine::StopEngine();
    // A failed start is only recorded, so the test has to check StartStatus() itself.
    m_startStatus = engine::StartEngine(configFile.string().c_str());
}

EngineOnOwnConfig::~EngineOnOwnConfig()
{
    engine::StopEngine();
}

void EngineOnOwnConfig::AddStandardAlias(const char* alias, const std::string& path)
{
    using namespace engine;
    char nodePath[kNodePathSize];
    ASSERT_EQ(ComposeNodePath(0, "DATABASES", alias, "DB INFO", nodePath), kOk);
    FieldDescriptor descriptors[kMaxNodeParameters]{};
    char record[kNodeRecordSize]{};
    const char* names[] = {"TYPE", "PATH"};
    const std::string values[] = {"STANDARD", path};
    // TYPE takes slot 0 and PATH the next. The arrays start zeroed, and a path is cut after 127
    // bytes.
    for (std::uint16_t i = 0; i < 2; ++i) {
        descriptors[i].FieldNumber = static_cast<std::uint16_t>(i + 1);
        std::strncpy(descriptors[i].Name, names[i], 31);
        descriptors[i].FieldType = 1;
        descriptors[i].Units1 = 127;
        descriptors[i].Offset = static_cast<std::uint16_t>(i * kParameterSlotSize);
        descriptors[i].Length = kParameterSlotSize;
        std::strncpy(record + descriptors[i].Offset, values[i].c_str(), 127);
    }
    ASSERT_EQ(WriteNode(0, nodePath, 2, descriptors, record), kOk);
}

} // namespace testsupport

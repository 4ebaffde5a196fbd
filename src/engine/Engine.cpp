/*
 * Starts and stops the shared engine state under its mutex, turning exceptions during a start into
 * status codes.
 */
#include "engine/Engine.h"

#include "engine/EngineState.h"
#include "engine/SearchIndex.h"

namespace engine {

Status StartEngine(const char* configFile)
{
    EngineState& state = EngineState::Instance();
    try {
        std::lock_guard lock(state.Mutex());
        return state.Start(configFile);
    } catch (const std::bad_alloc&) {
        return Fail(kOutOfMemory);
    } catch (...) {
        return Fail(kInternalError);
    }
}

void StopEngine()
{
    EngineState& state = EngineState::Instance();
    {
        // The inner block releases the mutex before the search index is stopped.
        std::lock_guard lock(state.Mutex());
        state.Stop();
    }
    SearchIndex::Instance().Stop();
}

} // namespace engine

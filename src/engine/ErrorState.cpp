/*
 * Keeps each thread's latest failure, which Fail overwrites and CurrentError reads; success does
 * not clear it.
 */
#include "engine/ErrorState.h"

namespace engine {

namespace {
thread_local LastError t_lastError;
}

const LastError& CurrentError()
{
    return t_lastError;
}

Status Fail(Status status, std::string detail)
{
    t_lastError.StatusCode = status;
    t_lastError.Detail = std::move(detail);
    return status;
}

} // namespace engine

#pragma once

#include "engine/Status.h"
#include "toolkit/Exceptions.h"

// A failure answered by the database engine. The message is the engine's own text for the
// status (German in this build), with the engine's details on further lines: the file path of
// a damaged configuration, SQLite's text for a rejected statement.
class EDBEngineError : public Exception
{
public:
    // Takes the message the engine keeps for its most recent failure, so it must be built
    // right after the call that answered `status`, before any other engine call.
    explicit EDBEngineError(engine::Status status);
    EDBEngineError(engine::Status status, const String& message);

    engine::Status ErrorCode() const { return m_errorCode; }

private:
    engine::Status m_errorCode;
};

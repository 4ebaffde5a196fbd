/*
 * Turns a failed engine status into an exception; kOk passes silently.
 */
#include "data/EngineCheck.h"

#include "data/EDBEngineError.h"

void EngineCheck(engine::Status status)
{
    if (status != engine::kOk) {
        throw EDBEngineError(status);
    }
}

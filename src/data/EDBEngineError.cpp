/*
 * Builds engine exceptions that carry both the status and a message text.
 */
#include "data/EDBEngineError.h"

EDBEngineError::EDBEngineError(engine::Status status)
    : EDBEngineError(status, String::fromStdString(engine::ErrorMessage(status)))
{
}

EDBEngineError::EDBEngineError(engine::Status status, const String& message)
    : Exception(message), m_errorCode(status)
{
}

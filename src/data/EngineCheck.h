#pragma once

#include "engine/Status.h"

// Raises EDBEngineError for any status but kOk.
void EngineCheck(engine::Status status);

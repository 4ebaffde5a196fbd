#pragma once

#include "engine/Status.h"

#include <string>

namespace engine {

// The details of this thread's most recent failure, kept so that ErrorMessage can tell more
// than the status code (a file's path, SQLite's own text).
struct LastError
{
    Status StatusCode{kOk};
    std::string Detail;
};

const LastError& CurrentError();

// Records a failure and answers its status, so failure paths read `return Fail(kX, detail);`.
Status Fail(Status status, std::string detail = {});

} // namespace engine

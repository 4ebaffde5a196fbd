#pragma once

#include "toolkit/Exceptions.h"

// The data-access classes' own failures (field not found, closed dataset, read-only dataset).
// Engine failures come as EDBEngineError instead.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// Raises EDatabaseError with one of the texts of DataMessages.h, its %1, %2 ... filled in.
[[noreturn]] void DatabaseError(const char* message);
[[noreturn]] void DatabaseErrorFmt(const char* message, const String& arg1, const String& arg2 = String(),
                                   const String& arg3 = String(), const String& arg4 = String());

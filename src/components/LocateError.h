#pragma once

// The locate component's failure, which its dialog raises too when its table is gone.
#include "toolkit/Exceptions.h"

// A locate component set up wrongly: no table, a closed table or one without an index.
class ETDBLocateError : public Exception
{
public:
    using Exception::Exception;
};

namespace locatemessages {
inline constexpr const char* kSearchTableNotAssigned = "SearchTable property is not assigned";
inline constexpr const char* kSearchTableNotActive = "Specified search table is not active.";
inline constexpr const char* kSearchTableNotIndexed = "Specified search table must be indexed.";
} // namespace locatemessages

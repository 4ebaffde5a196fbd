#pragma once

#include "system/String.h"

#include <exception>
#include <string>

// The platform's exception family. Handlers and components raise these; the application's
// default handler shows Message() in an error box and the message loop goes on.
class Exception : public std::exception
{
public:
    explicit Exception(String message);
    ~Exception() override;

    const String& Message() const { return m_message; }
    void SetMessage(const String& message);

    // UTF-8 copy of the message for code that only knows std::exception.
    const char* what() const noexcept override;

private:
    String m_message;
    std::string m_what;
};

// A string list refused an operation: index out of range, duplicates not allowed, ...
class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

// Text that does not convert to the requested number, date or time.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A value outside the range the property accepts (for instance a colour).
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};

// Integer arithmetic whose result does not fit the type it is computed in.
class EIntOverflow : public Exception
{
public:
    using Exception::Exception;
};

class EOutOfMemory : public Exception
{
public:
    using Exception::Exception;
};

// A list index outside the list.
class EListError : public Exception
{
public:
    using Exception::Exception;
};

// An operation not allowed in the object's current state, e.g. focusing a hidden window.
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

// Component naming and ownership errors (duplicate or invalid names).
class EComponentError : public Exception
{
public:
    using Exception::Exception;
};

// A resource (bitmap by name, ...) that is not there.
class EResNotFound : public Exception
{
public:
    using Exception::Exception;
};

// A typecast or class mismatch the platform reports as an invalid cast.
class EInvalidCast : public Exception
{
public:
    using Exception::Exception;
};

// Raised by Abort(): unwinds a handler without a message; the default handler stays silent.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

// Ends the current handler quietly.
[[noreturn]] void Abort();

// The platform's fixed message texts for the errors the toolkit raises itself.
namespace toolkitmessages {
inline constexpr const char* kCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr const char* kListIndexError = "List index out of bounds (%1)";
inline constexpr const char* kDuplicateString = "String list does not allow duplicates";
inline constexpr const char* kSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* kDuplicateName = "A component named %1 already exists";
inline constexpr const char* kInvalidName = "'%1' is not a valid component name";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kIntOverflow = "Integer overflow";
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";
inline constexpr const char* kResNotFound = "Resource %1 not found";
} // namespace toolkitmessages

// Raises E, the list's error, with the index message unless 0 <= index < count (an insert
// passes its count + 1, since it may add at the end).
template <typename E = EListError> void CheckListIndex(int index, int count)
{
    if (index < 0 || index >= count) {
        throw E(MessageText(toolkitmessages::kListIndexError).arg(index));
    }
}

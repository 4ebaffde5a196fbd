/*
 * Implements the base exception, which holds its message twice, as String and as UTF-8, plus the
 * throw helper for silent unwinding.
 */
#include "toolkit/Exceptions.h"

#include <utility>

Exception::Exception(String message) : m_message(std::move(message)), m_what(m_message.toStdString())
{
}

Exception::~Exception() = default;

void Exception::SetMessage(const String& message)
{
    // Both copies change together, because what() hands out a pointer into the second one; a
    // pointer taken earlier may dangle after this.
    m_message = message;
    m_what = m_message.toStdString();
}

const char* Exception::what() const noexcept
{
    return m_what.c_str();
}

void Abort()
{
    throw EAbort(String());
}

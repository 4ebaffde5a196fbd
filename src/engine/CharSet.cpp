/*
 * Both conversions are the same bounded copy: text too long for the buffer is shortened to whole
 * characters and still reported as kOk.
 */
#include "engine/CharSet.h"

#include "engine/ErrorState.h"

#include <cstring>

namespace engine {

namespace {

Status CopyText(const char* source, char* destination, std::size_t size)
{
    if (!source || !destination || size == 0) {
        return Fail(kInvalidParameter, "Kein Text oder kein Zielpuffer.");
    }
    const std::size_t length = Utf8CutLength(source, size - 1);
    // memmove, because the two buffers may overlap.
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return kOk;
}

} // namespace

std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t end = maxBytes;
    // Steps back over continuation bytes: "aé" is three bytes, so a limit of 2 leaves "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
        --end;
    }
    return end;
}

Status AnsiToNative(const char* source, char* destination, std::size_t size)
{
    return CopyText(source, destination, size);
}

Status NativeToAnsi(const char* source, char* destination, std::size_t size)
{
    return CopyText(source, destination, size);
}

} // namespace engine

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
    std::size_t length = std::strlen(source);
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(source[length]) & 0xc0) == 0x80) {
            --length;
        }
    }
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return kOk;
}

} // namespace

Status AnsiToNative(const char* source, char* destination, std::size_t size)
{
    return CopyText(source, destination, size);
}

Status NativeToAnsi(const char* source, char* destination, std::size_t size)
{
    return CopyText(source, destination, size);
}

} // namespace engine

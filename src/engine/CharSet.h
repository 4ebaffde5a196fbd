#pragma once

#include "engine/Status.h"

#include <cstddef>

namespace engine {

// Conversion between the program's text and the engine's native character set, for texts
// stored in the configuration. Both are UTF-8 here, so the text is copied unchanged, cut at a
// character boundary so that `destination` (`size` bytes, terminator included) always ends
// zero-terminated. Source and destination may be the same buffer.
Status AnsiToNative(const char* source, char* destination, std::size_t size);
Status NativeToAnsi(const char* source, char* destination, std::size_t size);

} // namespace engine

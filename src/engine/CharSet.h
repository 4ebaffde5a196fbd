#pragma once

#include "engine/Status.h"

#include <cstddef>
#include <string_view>

namespace engine {

// Conversion between the program's text and the engine's native character set, for texts
// stored in the configuration. Both are UTF-8 here, so the text is copied unchanged, cut at a
// character boundary so that `destination` (`size` bytes, terminator included) always ends
// zero-terminated. Source and destination may be the same buffer.
Status AnsiToNative(const char* source, char* destination, std::size_t size);
Status NativeToAnsi(const char* source, char* destination, std::size_t size);

// How much of UTF-8 `text` fits `maxBytes` without splitting a character: all of it when it is
// short enough, otherwise up to the start of the character that would not fit whole.
std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes);

} // namespace engine

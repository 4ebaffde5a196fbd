#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The UTF-8 text of each of the 256 bytes of a single-byte code page (437, 850, 1252, ...),
// so that a table's texts convert byte by byte without a converter call per value. A byte
// the code page leaves undefined becomes U+FFFD. False for a code page that is not a known
// single-byte one.
bool CodePageCharacters(std::uint16_t codePage, std::vector<std::string>& characters);

} // namespace engine

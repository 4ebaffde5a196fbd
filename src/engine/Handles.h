#pragma once

#include <cstdint>

namespace engine {

// Handles are 32-bit numbers that the engine checks on every call: a closed or foreign handle
// answers kInvalidHandle and never touches freed memory. 0 is never a valid database or cursor.
using ConfigHandle = std::uint32_t; // 0: the configuration loaded at start
using DatabaseHandle = std::uint32_t;
using CursorHandle = std::uint32_t;

} // namespace engine

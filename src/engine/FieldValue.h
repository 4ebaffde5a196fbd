#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One field's value as the engine delivers and accepts it:
// - std::int64_t for small integer, integer, word, unsigned and logical (0 or 1) fields;
// - double for float, currency, decimal, date, time and date-time (day numbers, 1 January of
//   year 1 = day 1, the time of day as the fraction);
// - std::string for strings and memos (UTF-8) and for bytes and blobs (raw bytes).
// std::monostate stands for "no value" (a blank field, or an unset argument).
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

} // namespace engine

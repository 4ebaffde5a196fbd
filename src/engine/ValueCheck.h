#pragma once

#include "engine/ColumnType.h"
#include "engine/FieldValue.h"

#include <string>

namespace engine {

// Why `value` cannot be stored in a field of `type` unchanged, in German for the status
// details; empty when it can. A blank (std::monostate) always fits here: whether a field may
// be blank is the table's rule. Integers must be in the type's range, floats finite, strings
// and bytes within the field's size (strings counted in characters); memos and blobs have no
// size limit.
std::string ValueMismatch(const ColumnType& type, const FieldValue& value);

} // namespace engine

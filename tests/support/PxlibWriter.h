#pragma once

// Tables written by pxlib, an implementation of the original file-table format that is not
// ours, so that the engine's reader is checked against files it did not shape itself. Only
// pxlib's writer is used: its reader is not trusted with files (it crashes on memo files).
#include "support/ParadoxWriter.h"

#include <filesystem>
#include <vector>

namespace testsupport {

// Writes `dbFile` (and its .mb) with pxlib as a level 7 table in code page 1252. Fields may be
// long integers, alphas and memos; texts are UTF-8. Throws std::runtime_error on a failure.
void WriteWithPxlib(const std::filesystem::path& dbFile, const std::vector<PxField>& fields,
                    const std::vector<std::vector<engine::FieldValue>>& rows);

} // namespace testsupport

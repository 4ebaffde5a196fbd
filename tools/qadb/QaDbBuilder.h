#pragma once

#include <filesystem>
#include <string>

namespace qadb {

// Turns the knowledge-base source files of `dataFolder` (*.kb) into the table file `output`.
// The file appears only when everything succeeded: a failure leaves any earlier file as it
// was. Answers an empty text on success, otherwise the reason (file, line and field for a
// mistake in the source).
std::string BuildQaDb(const std::filesystem::path& dataFolder, const std::filesystem::path& output);

} // namespace qadb

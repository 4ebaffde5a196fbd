#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qadb {

// Splits text in the comma- (or tab-) separated form of RFC 4180 into records of fields: a
// field in double quotes may hold the separator, line breaks and doubled quotes; records end
// with CRLF or LF. `record` gets each record's fields and the line it starts on. A mistake
// in the quoting stops the reading; the answer is then "line N: reason", otherwise empty.
std::string ReadSeparatedRecords(const std::string& text, char separator,
                                 const std::function<void(std::vector<std::string>& fields, long line)>& record);

} // namespace qadb

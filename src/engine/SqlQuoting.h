#pragma once

// Names and texts written into SQL statements, quoted so that nothing in them can end the
// quotes early: the quote character inside is written twice.
#include <string>
#include <string_view>

namespace engine {

// A name as an SQL identifier in double quotes.
std::string QuoteIdentifier(std::string_view name);
// A text as an SQL string literal in single quotes.
std::string QuoteLiteral(std::string_view text);

} // namespace engine

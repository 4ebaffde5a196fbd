/*
 * Wraps a text in a quote mark and doubles each such mark inside: a"b becomes "a""b", and an empty
 * text becomes just two marks.
 */
#include "engine/SqlQuoting.h"

namespace engine {

namespace {

std::string Quote(std::string_view text, char mark)
{
    std::string quoted(1, mark);
    for (const char c : text) {
        quoted += c;
        if (c == mark) {
            quoted += mark;
        }
    }
    quoted += mark;
    return quoted;
}

} // namespace

std::string QuoteIdentifier(std::string_view name)
{
    return Quote(name, '"');
}

std::string QuoteLiteral(std::string_view text)
{
    return Quote(text, '\'');
}

} // namespace engine

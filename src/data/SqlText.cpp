/*
 * Converts to std::string for the engine's quoting functions and converts the quoted result back.
 */
#include "data/SqlText.h"

#include "engine/SqlQuoting.h"

String SqlIdentifier(const String& name)
{
    return String::fromStdString(engine::QuoteIdentifier(name.toStdString()));
}

String SqlLiteral(const String& text)
{
    return String::fromStdString(engine::QuoteLiteral(text.toStdString()));
}

#pragma once

// The program's text type from the system layer up: Unicode, as the toolkit shows it.
#include <QString>

using String = QString;

// A fixed message text of the program (its constants are UTF-8 source text) as a string.
inline String MessageText(const char* text)
{
    return String::fromUtf8(text);
}

// Texts the program builds as short strings (statements, INI values, status texts, captions)
// keep at most this many characters; the rest is cut off.
inline constexpr int kShortStringMax = 255;

inline String ShortString(const String& text)
{
    return text.size() > kShortStringMax ? text.left(kShortStringMax) : text;
}

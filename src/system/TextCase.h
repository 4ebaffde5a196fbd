#pragma once

#include "system/String.h"

// Unicode upper-casing one character for one character, so a text keeps its length and every
// offset in it (unlike full case mapping, which turns "ß" into "SS"). Characters outside the
// basic plane are mapped as whole surrogate pairs.
String AnsiUpperCase(const String& text);
QChar AnsiUpperChar(QChar c);
// Character `index` of AnsiUpperCase(text), folding only that character (and the other half
// of its surrogate pair), so that a search compares without upper-casing the whole text.
QChar AnsiUpperCharAt(const String& text, qsizetype index);
String AnsiLowerCase(const String& text);

#pragma once

#include "system/String.h"

// Unicode upper-casing one character for one character, so a text keeps its length and every
// offset in it (unlike full case mapping, which turns "ß" into "SS"). Characters outside the
// basic plane are mapped as whole surrogate pairs.
String AnsiUpperCase(const String& text);
QChar AnsiUpperChar(QChar c);
String AnsiLowerCase(const String& text);

#pragma once

// Private-profile (INI) files: "[Section]" lines, then "Key=Value" lines. Every call reads or
// rewrites the file at that moment; nothing is cached, so two readers of one file see each
// other's writes at once.
//
// Section and key names match without regard to case and to surrounding blanks; values lose
// surrounding blanks and one pair of enclosing quotes. Lines starting with ';' are comments.
// A damaged file (binary bytes, very long lines, a header without its "]") is read as far as
// it makes sense and never stops the program.
#include "system/String.h"

#include <vector>

// Copies the value of Key in Section into `value`, at most size - 1 characters, and answers
// how many it copied. A missing file, section or key and an empty value all answer 0 and give
// `defaultValue` (cut likewise) in `value`.
int GetPrivateProfileString(const String& section, const String& key, const String& defaultValue,
                            String& value, int size, const String& fileName);

// Sets Key in Section to value, creating the file, the section and the key as needed; other
// lines, comments and the file's line endings stay as they were. The file is replaced as a
// whole through a temporary file in the same folder, so a crash leaves either the old or the
// new file. Answers false, without any message, when the file cannot be written (read-only
// file, missing or read-only folder) or when a name cannot be stored in the format (a section
// name with "]", a key with "=", an empty key or a line break in a name); line breaks inside
// the value are written as blanks.
bool WritePrivateProfileString(const String& section, const String& key, const String& value,
                               const String& fileName);

struct PrivateProfileEntry
{
    String Section;
    String Key;
    String Value;
};

// Sets several keys, in order, as one replacement of the file: a reader, a crash or a kill sees
// the file with all of them or with none. Answers false and writes nothing when the file cannot
// be written or any name cannot be stored.
bool WritePrivateProfileStrings(const std::vector<PrivateProfileEntry>& entries, const String& fileName);

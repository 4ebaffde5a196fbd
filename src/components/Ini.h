#pragma once

#include "system/PrivateProfile.h"
#include "system/String.h"
#include "toolkit/Component.h"

#include <cstdint>
#include <vector>

// Typed settings in the INI file beside the program. Two habits make the file look after
// itself: a read that finds no value writes the caller's default into the file, so a fresh
// install fills its file on first use; and a value that cannot be read as the asked type is
// overwritten with the default, so a damaged entry is repaired instead of failing every run.
//
// Nothing is cached: every call goes to the file at that moment, so two instances on one file
// see each other's writes at once. A write that fails (read-only file or folder, full disk)
// raises nothing; it is counted, so a caller that saves can tell the user, and reads then keep
// answering the defaults.
class TIni : public TComponent
{
public:
    // The INI file of the running program: IniFileNameFor its module file, or the file of that
    // name in the user's settings folder when the program's folder cannot be written.
    explicit TIni(TComponent* owner);
    // An INI file of the caller's choice, for tools and tests.
    TIni(TComponent* owner, const String& fileName);

    const String& FileName() const { return m_fileName; }
    // How many writes have failed since this component was created.
    int FailedWrites() const { return m_failedWrites; }

    // At most kShortStringMax characters come back; longer values are cut.
    String ReadString(const String& section, const String& key, const String& defaultValue);
    void WriteString(const String& section, const String& key, const String& value);
    // Decimal or "$" hexadecimal text in the 32-bit signed range; written in decimal.
    std::int32_t ReadInteger(const String& section, const String& key, std::int32_t defaultValue);
    void WriteInteger(const String& section, const String& key, std::int32_t value);
    // Any word TextToBool knows; written as BoolToText gives it.
    bool ReadBool(const String& section, const String& key, bool defaultValue);
    void WriteBool(const String& section, const String& key, bool value);

    // Writes from BeginUpdate to the matching EndUpdate reach the file together, as one
    // replacement of it, so that a kill or a crash leaves the old set of values or the new one,
    // never a mix. Reads in between see the file as it was. Pairs nest; the outermost
    // EndUpdate writes and answers whether the file took the values (true when nothing was
    // written).
    void BeginUpdate();
    bool EndUpdate();

private:
    // The stored value, or (when the key, its section or the file is missing, or the value is
    // empty) defaultValue, which is then written into the file. Both cut to a short string.
    String ReadEntry(const String& section, const String& key, const String& defaultValue);
    void WriteEntry(const String& section, const String& key, const String& value);

    String m_fileName;
    int m_updateDepth{0};
    std::vector<PrivateProfileEntry> m_pendingWrites;
    int m_failedWrites{0};
};

// The program file's path with its extension replaced by ".INI" (added when it has none). Only
// the file's own name counts: a dot in a folder name is no extension.
String IniFileNameFor(const String& programFile);

// "TRUE", "YES", "ON" in any letter case and "1" are true; "FALSE", "NO", "OFF" and "0" false.
// Nothing is trimmed. Answers false for any other text and leaves `value` alone.
bool TextToBool(const String& text, bool& value);
// "True" or "False".
String BoolToText(bool value);

#include "components/Ini.h"

#include "system/ModuleFile.h"
#include "system/NumberText.h"
#include "system/PrivateProfile.h"
#include "system/SettingsLocation.h"

namespace {

// One more than the longest value read, for the terminating zero the profile call counts.
constexpr int kEntryBufferSize = kShortStringMax + 1;

// Letters a to z only, so that words from the file compare as the platform compared them,
// whatever the locale.
String AsciiUpper(const String& text)
{
    String upper = text;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return upper;
}

} // namespace

// The file beside the program, unless that folder cannot be written (an installed program):
// then the user's own copy, so options persist there instead of being lost without a word.
TIni::TIni(TComponent* owner)
    : TIni(owner, WritableSettingsFile(IniFileNameFor(OemToAnsi(ModuleFileName()))))
{
}

TIni::TIni(TComponent* owner, const String& fileName) : TComponent(owner), m_fileName(fileName)
{
}

String TIni::ReadEntry(const String& section, const String& key, const String& defaultValue)
{
    String value;
    if (GetPrivateProfileString(section, key, String(), value, kEntryBufferSize, m_fileName) == 0) {
        value = ShortString(defaultValue);
        WriteEntry(section, key, value);
    }
    return value;
}

void TIni::WriteEntry(const String& section, const String& key, const String& value)
{
    if (m_updateDepth > 0) {
        m_pendingWrites.push_back({section, key, value});
        return;
    }
    if (!WritePrivateProfileString(section, key, value, m_fileName)) {
        ++m_failedWrites;
    }
}

void TIni::BeginUpdate()
{
    ++m_updateDepth;
}

bool TIni::EndUpdate()
{
    if (m_updateDepth == 0 || --m_updateDepth > 0) {
        return true;
    }
    std::vector<PrivateProfileEntry> writes;
    writes.swap(m_pendingWrites);
    if (writes.empty() || WritePrivateProfileStrings(writes, m_fileName)) {
        return true;
    }
    ++m_failedWrites;
    return false;
}

String TIni::ReadString(const String& section, const String& key, const String& defaultValue)
{
    return ReadEntry(section, key, defaultValue);
}

void TIni::WriteString(const String& section, const String& key, const String& value)
{
    WriteEntry(section, key, ShortString(value));
}

std::int32_t TIni::ReadInteger(const String& section, const String& key, std::int32_t defaultValue)
{
    const String defaultText = String::number(defaultValue);
    std::int32_t value = 0;
    if (TryStrToInt(ReadEntry(section, key, defaultText), value)) {
        return value;
    }
    WriteEntry(section, key, defaultText);
    return defaultValue;
}

void TIni::WriteInteger(const String& section, const String& key, std::int32_t value)
{
    WriteEntry(section, key, String::number(value));
}

bool TIni::ReadBool(const String& section, const String& key, bool defaultValue)
{
    const String defaultText = BoolToText(defaultValue);
    bool value = false;
    if (TextToBool(ReadEntry(section, key, defaultText), value)) {
        return value;
    }
    WriteEntry(section, key, defaultText);
    return defaultValue;
}

void TIni::WriteBool(const String& section, const String& key, bool value)
{
    WriteEntry(section, key, BoolToText(value));
}

String IniFileNameFor(const String& programFile)
{
    // Backwards to the first "." or "/": a dot found first is the extension; a slash found
    // first means the file's name has none, whatever dots its folders carry.
    qsizetype cut = programFile.size();
    for (qsizetype pos = programFile.size() - 1; pos >= 0; --pos) {
        if (programFile[pos] == u'.') {
            cut = pos;
            break;
        }
        if (programFile[pos] == u'/') {
            break;
        }
    }
    return programFile.left(cut) + QStringLiteral(".INI");
}

bool TextToBool(const String& text, bool& value)
{
    const String upper = AsciiUpper(text);
    if (upper == u"TRUE" || upper == u"YES" || upper == u"ON" || text == u"1") {
        value = true;
        return true;
    }
    if (upper == u"FALSE" || upper == u"NO" || upper == u"OFF" || text == u"0") {
        value = false;
        return true;
    }
    return false;
}

String BoolToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

/*
 * Packs a key code and its modifiers into one 16-bit value and converts that value to and from
 * text. The low byte holds the key and the modifier bits sit above it. KeyToText supplies the
 * names for both directions, so a key added to its table can be written and parsed alike.
 */
#include "toolkit/Keys.h"

#include <utility>

namespace {

struct KeyName
{
    Word key;
    const char* name;
};

// The platform's display names of the keys that are not letters or digits.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

String KeyToText(Word key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return String(QChar(key));
    }
    if (key >= VK_F1 && key <= VK_F12) {
        // VK_F5 is 0x74, so 0x74 - 0x70 + 1 gives "F5".
        return QStringLiteral("F%1").arg(key - VK_F1 + 1);
    }
    for (const KeyName& k : kKeyNames) {
        if (k.key == key) {
            return String::fromLatin1(k.name);
        }
    }
    return String();
}

} // namespace

TShortCut ShortCut(Word key, TShiftState shift)
{
    // A code above 0xFF would run into the bits reserved for modifiers.
    if ((key & 0xFF00) != 0) {
        return scNone;
    }
    // Ctrl with VK_INSERT becomes 0x002D | 0x4000 = 0x402D; mouse button flags in the shift state
    // are ignored.
    TShortCut result = key;
    if (shift.Contains(ssShift)) {
        result |= scShift;
    }
    if (shift.Contains(ssCtrl)) {
        result |= scCtrl;
    }
    if (shift.Contains(ssAlt)) {
        result |= scAlt;
    }
    return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift)
{
    key = shortCut & 0x00FF;
    shift = {};
    if (shortCut & scShift) {
        shift.Include(ssShift);
    }
    if (shortCut & scCtrl) {
        shift.Include(ssCtrl);
    }
    if (shortCut & scAlt) {
        shift.Include(ssAlt);
    }
}

String ShortCutToText(TShortCut shortCut)
{
    const String name = KeyToText(shortCut & 0x00FF);
    // Without a key name the modifiers are dropped too, so no text ends in a bare "Ctrl+".
    if (name.isEmpty()) {
        return String();
    }
    String text;
    if (shortCut & scShift) {
        text += QLatin1String("Shift+");
    }
    if (shortCut & scCtrl) {
        text += QLatin1String("Ctrl+");
    }
    if (shortCut & scAlt) {
        text += QLatin1String("Alt+");
    }
    return text + name;
}

TShortCut TextToShortCut(const String& text)
{
    String rest = text;
    TShortCut modifiers = 0;
    const std::pair<const char*, TShortCut> prefixes[] = {
        {"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}};
    // Passes repeat until no prefix matches, so modifiers may come in any order. "Alt+Shift+X"
    // loses "Alt+" in the first pass and "Shift+" in the second, leaving "X" and a result of
    // 0xA058.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : prefixes) {
            if (rest.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
                rest = rest.mid(qsizetype(qstrlen(prefix)));
                modifiers |= bit;
                found = true;
            }
        }
    }
    for (Word key = 1; key < 256; ++key) {
        const String name = KeyToText(key);
        if (!name.isEmpty() && name.compare(rest, Qt::CaseInsensitive) == 0) {
            return TShortCut(key | modifiers);
        }
    }
    return scNone;
}

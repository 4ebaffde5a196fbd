/*
 * Maps case in place, one UTF-16 unit or one surrogate pair at a time, and keeps the original
 * wherever the mapped character would need a different number of units. AnsiUpperCharAt repeats
 * the pairing and fallback rules of MapCase for a single position, so a change to one has to be
 * made in the other or searches will disagree with the folded text.
 */
#include "system/TextCase.h"

#include <QChar>

namespace {

String MapCase(const String& text, bool upper)
{
    String result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        if (c.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, result[i + 1]);
            const char32_t mapped = upper ? QChar::toUpper(code) : QChar::toLower(code);
            // A result that fits one unit would shorten the text, so the pair then stays as it is.
            if (QChar::requiresSurrogates(mapped)) {
                result[i] = QChar(QChar::highSurrogate(mapped));
                result[i + 1] = QChar(QChar::lowSurrogate(mapped));
            }
            // Steps over the low half, which was handled together with the high one.
            ++i;
            continue;
        }
        const char32_t mapped =
            upper ? QChar::toUpper(char32_t(c.unicode())) : QChar::toLower(char32_t(c.unicode()));
        if (!QChar::requiresSurrogates(mapped)) {
            result[i] = QChar(static_cast<char16_t>(mapped));
        }
    }
    return result;
}

} // namespace

String AnsiUpperCase(const String& text)
{
    return MapCase(text, true);
}

String AnsiLowerCase(const String& text)
{
    return MapCase(text, false);
}

QChar AnsiUpperChar(QChar c)
{
    const char32_t mapped = QChar::toUpper(char32_t(c.unicode()));
    return QChar::requiresSurrogates(mapped) ? c : QChar(static_cast<char16_t>(mapped));
}

QChar AnsiUpperCharAt(const String& text, qsizetype index)
{
    // The index is not checked; it must lie within the text.
    const QChar c = text[index];
    const char16_t u = c.unicode();
    // ASCII needs no table lookup: 'a' (0x61) less 0x20 is 'A' (0x41).
    if (u < 0x80) {
        return u >= u'a' && u <= u'z' ? QChar(char16_t(u - (u'a' - u'A'))) : c;
    }
    // The pairs are those AnsiUpperCase forms: a high surrogate with the low one after it.
    qsizetype high = -1;
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        high = index;
    } else if (c.isLowSurrogate() && index > 0 && text[index - 1].isHighSurrogate()) {
        high = index - 1;
    }
    if (high >= 0) {
        const char32_t mapped = QChar::toUpper(QChar::surrogateToUcs4(text[high], text[high + 1]));
        if (!QChar::requiresSurrogates(mapped)) {
            return c;
        }
        // Returns the half that stands at the index: for D801 DC28 (U+10428, upper case U+10400)
        // that is D801 or DC00.
        return QChar(high == index ? QChar::highSurrogate(mapped) : QChar::lowSurrogate(mapped));
    }
    return AnsiUpperChar(c);
}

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
            if (QChar::requiresSurrogates(mapped)) {
                result[i] = QChar(QChar::highSurrogate(mapped));
                result[i + 1] = QChar(QChar::lowSurrogate(mapped));
            }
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

/*
 * Converts between numbers and text by strict scanning. Both parsers walk the text once, refuse it
 * when something does not fit, and assign the output argument only after the last check, so a
 * failed call leaves the caller's variable as it was. Integers ignore the locale. Floats are first
 * rewritten into the plain form std::from_chars reads, with '.' as the separator; FloatToStr goes
 * the other way and puts the separator from DecimalSeparator into the finished text.
 */
#include "system/NumberText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, which the subtraction of '0' and
    // the casts to char below cannot handle.
    return c >= u'0' && c <= u'9';
}

int HexValue(QChar c)
{
    if (IsAsciiDigit(c)) {
        return c.unicode() - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    return -1;
}

} // namespace

QChar DecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    // The callers compare and replace a single QChar, so only the first unit of the locale's text
    // counts.
    return point.isEmpty() ? QChar(u'.') : point.front();
}

bool TryStrToInt(const String& text, std::int32_t& value)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == u' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    const bool hex = pos < text.size() && text[pos] == u'$';
    if (hex) {
        ++pos;
    }
    // Blanks, a sign or "$" with no digit after them are not a number.
    if (pos >= text.size()) {
        return false;
    }
    // Magnitude up to 2^31, enough for the most negative value.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit =
            hex ? HexValue(text[pos]) : (IsAsciiDigit(text[pos]) ? text[pos].unicode() - u'0' : -1);
        if (digit < 0) {
            return false;
        }
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text is.
        if (magnitude > kLimit) {
            return false;
        }
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Only a negative number may use the full limit: "-2147483648" passes, "2147483648" and
    // "$80000000" do not.
    if (signedValue > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

bool TryStrToFloat(const String& text, double& value)
{
    const QString trimmed = text.trimmed();
    const QChar separator = DecimalSeparator();
    std::string normalised;
    qsizetype pos = 0;
    if (pos < trimmed.size() && (trimmed[pos] == u'+' || trimmed[pos] == u'-')) {
        normalised += trimmed[pos] == u'-' ? '-' : '+';
        ++pos;
    }
    int mantissaDigits = 0;
    bool seenSeparator = false;
    for (; pos < trimmed.size(); ++pos) {
        const QChar c = trimmed[pos];
        if (IsAsciiDigit(c)) {
            normalised += static_cast<char>(c.unicode());
            ++mantissaDigits;
        } else if (c == separator && !seenSeparator) {
            normalised += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    // One digit on either side of the separator is enough: ".5" and "5." pass, "." and "-" do not.
    if (mantissaDigits == 0) {
        return false;
    }
    if (pos < trimmed.size() && (trimmed[pos] == u'e' || trimmed[pos] == u'E')) {
        normalised += 'e';
        ++pos;
        if (pos < trimmed.size() && (trimmed[pos] == u'+' || trimmed[pos] == u'-')) {
            normalised += static_cast<char>(trimmed[pos].unicode());
            ++pos;
        }
        int exponentDigits = 0;
        for (; pos < trimmed.size() && IsAsciiDigit(trimmed[pos]); ++pos) {
            normalised += static_cast<char>(trimmed[pos].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    // The mantissa loop stops at a second separator or a stray character without judging it; this
    // is where such text is refused.
    if (pos != trimmed.size()) {
        return false;
    }
    const char* begin = normalised.data();
    if (*begin == '+') {
        ++begin; // from_chars takes no plus sign
    }
    double parsed = 0;
    const auto [end, error] = std::from_chars(begin, normalised.data() + normalised.size(), parsed);
    // A value out of range, such as "1E999", comes back as an error.
    if (error != std::errc() || end != normalised.data() + normalised.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

String FloatToStr(double value)
{
    // QString::number ignores the locale and writes '.'; 1.5 becomes "1,5" below where the
    // separator is a comma.
    QString text = QString::number(value, 'G', 15);
    const QChar separator = DecimalSeparator();
    if (separator != u'.') {
        text.replace(u'.', separator);
    }
    return text;
}

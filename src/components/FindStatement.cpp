#include "components/FindStatement.h"

#include "data/SqlText.h"
#include "system/DateTime.h"
#include "system/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

constexpr int kSmallestWholeNumber = -32768;
constexpr int kLargestWholeNumber = 32767;
// Floating-point values must stay below 2^127 (about 1.7e38) in magnitude.
constexpr double kFloatLimit = 0x1p127;

// "TRUE" or "FALSE" with the letters a to z in either case; nothing else, not even blanks.
bool IsLogicalText(const String& text)
{
    const auto equalsIgnoringAsciiCase = [&text](const char* word) {
        const qsizetype length = static_cast<qsizetype>(std::char_traits<char>::length(word));
        if (text.size() != length) {
            return false;
        }
        for (qsizetype i = 0; i < length; ++i) {
            char16_t c = text[i].unicode();
            if (c >= u'a' && c <= u'z') {
                c = static_cast<char16_t>(c - (u'a' - u'A'));
            }
            if (c != static_cast<char16_t>(word[i])) {
                return false;
            }
        }
        return true;
    };
    return equalsIgnoringAsciiCase("TRUE") || equalsIgnoringAsciiCase("FALSE");
}

// A number as SQL reads it: a full stop before the decimals whatever the locale says.
// `significantDigits` 0 writes the shortest text that reads back as the same double.
String SqlNumber(double value, int significantDigits)
{
    char text[64];
    const std::to_chars_result result = significantDigits > 0
                                            ? std::to_chars(std::begin(text), std::end(text), value,
                                                            std::chars_format::general, significantDigits)
                                            : std::to_chars(std::begin(text), std::end(text), value);
    return String::fromLatin1(text, static_cast<qsizetype>(result.ptr - text));
}

// The table's own name without the folder it may be given with.
String BaseTableName(const String& tableName)
{
    const qsizetype separator =
        std::max({tableName.lastIndexOf(u'\\'), tableName.lastIndexOf(u':'), tableName.lastIndexOf(u'/')});
    return tableName.mid(separator + 1);
}

String StatementHead(const TSearchTarget& target)
{
    const String table = BaseTableName(target.TableName);
    return "SELECT * FROM " + (target.LocalTable ? SqlIdentifier(table) : table) + " t WHERE ";
}

String FieldReference(const TSearchTarget& target)
{
    return target.LocalTable ? "t." + SqlIdentifier(target.FieldName) : target.FieldName;
}

String ValueLiteral(const TSearchValue& value)
{
    return value.Quoted ? SqlLiteral(value.Text) : value.Text;
}

} // namespace

TSearchValue ReadSearchValue(TFieldType type, const String& typed)
{
    // Unquoted values go into the statement as the number that was read, never as the typed
    // text, so only a number can stand there.
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord: {
        std::int32_t number = 0;
        if (TryStrToInt(typed, number) && number >= kSmallestWholeNumber && number <= kLargestWholeNumber) {
            return {true, false, String::number(number)};
        }
        return {false, false, typed, findermessages::kIntegerMismatch};
    }
    case ftFloat:
    case ftCurrency: {
        double number = 0;
        if (TryStrToFloat(typed, number) && std::fabs(number) < kFloatLimit) {
            return {true, false, SqlNumber(number, 0)};
        }
        return {false, false, typed, findermessages::kFloatMismatch};
    }
    case ftDate:
    case ftTime:
    case ftDateTime: {
        TDateTime dateTime = 0;
        if (TryStrToDateTime(typed, dateTime)) {
            return {true, false, SqlNumber(dateTime, 15)};
        }
        return {false, false, typed, findermessages::kDateTimeMismatch};
    }
    case ftBoolean:
        if (IsLogicalText(typed)) {
            return {true, true, typed};
        }
        return {false, true, typed, findermessages::kLogicalMismatch};
    default:
        // Strings, and anything else that reaches here, only ever go in quotes.
        return {true, true, typed};
    }
}

String ExactStatement(const TSearchTarget& target, const TSearchValue& value)
{
    return StatementHead(target) + FieldReference(target) + " = " + ValueLiteral(value);
}

String WildcardStatement(const TSearchTarget& target, const TSearchValue& value)
{
    return StatementHead(target) + FieldReference(target) + " LIKE " + ValueLiteral(value);
}

String RangeStatement(const TSearchTarget& target, const TSearchValue& low, const TSearchValue& high)
{
    const String field = FieldReference(target);
    return StatementHead(target) + field + " >= " + ValueLiteral(low) + " AND " + field +
           " <= " + ValueLiteral(high);
}

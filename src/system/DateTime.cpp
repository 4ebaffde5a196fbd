/*
 * Converts between TDateTime day counts, calendar parts and locale text, with QDate and QTime as
 * the step between. The parsers move a shared position through the text and report failure by
 * returning false; the public Try functions store a result only once the whole text has been
 * accepted. Printing and date parsing both take their order and separator from ShortDateFormat, so
 * the two must change together. Values from outside pass IsDateTimeInRange before they are
 * converted to integers.
 */
#include "system/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

// Julian day number of day 0 of the platform's count (31 December of the year 0).
constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr double kMillisecondsPerDay = 86400000.0;
// Day number of 31 December 9999, the platform's last date.
constexpr double kLastDay = 3652059.0;

TDateTime FromQDate(const QDate& date)
{
    return static_cast<double>(date.toJulianDay() - kJulianDayOfDayZero);
}

// The result lies in [0, 1): 06:00 is 21600000 ms, which gives 0.25.
double FromQTime(const QTime& time)
{
    return time.msecsSinceStartOfDay() / kMillisecondsPerDay;
}

// Callers check IsDateTimeInRange first; the conversions to integers below rely on it.
QDate ToQDate(TDateTime value)
{
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(value)) + kJulianDayOfDayZero);
}

QTime ToQTime(TDateTime value)
{
    // Subtracting the floor leaves the part of the day, and rounding to whole milliseconds absorbs
    // the error of the double. A fraction within half a millisecond of midnight would round to
    // 86400000, which is no valid QTime, so it is held at 23:59:59.999 instead of moving to the
    // next day.
    const double fraction = value - std::floor(value);
    const int ms = static_cast<int>(std::lround(fraction * kMillisecondsPerDay));
    return QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999));
}

bool IsCLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

// Reads an unsigned decimal number at `pos`; answers the count of digits read.
int ReadNumber(const QString& text, qsizetype& pos, int& value)
{
    int digits = 0;
    value = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value, hence the ASCII limit.
    while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128) {
        // Digits after the ninth are counted but not added, so the int cannot overflow; the count
        // then turns into 0 below, which callers treat as no number.
        if (digits < 9) {
            value = value * 10 + (text[pos].unicode() - u'0');
        }
        ++digits;
        ++pos;
    }
    return digits > 9 ? 0 : digits;
}

void SkipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && text[pos].isSpace()) {
        ++pos;
    }
}

// The first character that is not a letter: '.' for "dd.MM.yyyy", '/' when the format has none.
QChar DateSeparator(const QString& format)
{
    for (QChar c : format) {
        if (!c.isLetter()) {
            return c;
        }
    }
    return u'/';
}

// Order of day, month and year in the format: "MDY", "DMY" or "YMD".
QString DateOrder(const QString& format)
{
    // Only the first position of each letter counts: "dd.MM.yyyy" has d at 0 and M at 3, so it is
    // DMY.
    const qsizetype d = format.indexOf(u'd');
    const qsizetype m = format.indexOf(u'M');
    const qsizetype y = format.indexOf(u'y');
    if (y >= 0 && y < m && y < d) {
        return QStringLiteral("YMD");
    }
    if (d >= 0 && d < m) {
        return QStringLiteral("DMY");
    }
    return QStringLiteral("MDY");
}

// Goes by the digits typed, not the value, so "0085" stays the year 85. One or two digits land
// between 49 years back and 50 years ahead: if the current year is 2030, 80 gives 2080, while 81
// gives 2081, which is over the limit and becomes 1981.
int ExpandYear(int year, int digits)
{
    if (digits > 2) {
        return year;
    }
    const int current = QDate::currentDate().year();
    int full = current / 100 * 100 + year;
    if (full > current + 50) {
        full -= 100;
    } else if (full <= current - 50) {
        full += 100;
    }
    return full;
}

// Reads two or three numbers parted by the format's separator. After a separator another number
// must follow, so "3/4/" fails.
bool ParseDate(const QString& text, qsizetype& pos, QDate& date)
{
    const QString format = ShortDateFormat();
    const QChar separator = DateSeparator(format);
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        SkipBlanks(text, pos);
        qsizetype start = pos;
        digits[count] = ReadNumber(text, pos, numbers[count]);
        if (digits[count] == 0) {
            pos = start;
            return false;
        }
        ++count;
        qsizetype afterNumber = pos;
        SkipBlanks(text, pos);
        if (count < 3 && pos < text.size() && text[pos] == separator) {
            ++pos;
            continue;
        }
        // Gives back the blanks skipped while looking for a separator; callers skip them again. In
        // "3/4 5:30" the 5 follows no separator, so the date ends after the 4 and the rest is left
        // for the time.
        pos = afterNumber;
        break;
    }
    if (count < 2) {
        return false;
    }
    const QString order = DateOrder(format);
    int year = QDate::currentDate().year();
    int month = 0;
    int day = 0;
    if (count == 2) {
        // Without a year, the two numbers are month and day in the format's order.
        const bool dayFirst = order == QLatin1String("DMY");
        // YMD falls on the month-first side here, the order it has once its year is dropped.
        day = dayFirst ? numbers[0] : numbers[1];
        month = dayFirst ? numbers[1] : numbers[0];
    } else if (order == QLatin1String("YMD")) {
        year = ExpandYear(numbers[0], digits[0]);
        month = numbers[1];
        day = numbers[2];
    } else if (order == QLatin1String("DMY")) {
        day = numbers[0];
        month = numbers[1];
        year = ExpandYear(numbers[2], digits[2]);
    } else {
        month = numbers[0];
        day = numbers[1];
        year = ExpandYear(numbers[2], digits[2]);
    }
    // QDate accepts years after 9999, but IsDateTimeInRange would refuse the resulting value.
    if (year < 1 || year > 9999) {
        return false;
    }
    date = QDate(year, month, day);
    return date.isValid();
}

// An empty word would match at every position, so a locale without an AM text would make every
// time a morning one.
bool MatchesWord(const QString& text, qsizetype pos, const QString& word)
{
    return !word.isEmpty() && text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Needs only the hour; missing parts stay 0. Without a mark the hour is read on the 24-hour clock.
bool ParseTime(const QString& text, qsizetype& pos, QTime& time)
{
    SkipBlanks(text, pos);
    int parts[3] = {0, 0, 0};
    int ms = 0;
    int count = 0;
    while (count < 3) {
        if (ReadNumber(text, pos, parts[count]) == 0) {
            return false;
        }
        ++count;
        // No colon is taken after the third part, so "1:2:3:4" leaves ":4" behind and the callers
        // reject it.
        if (count < 3 && pos < text.size() && text[pos] == u':') {
            ++pos;
            continue;
        }
        break;
    }
    if (count == 3 && pos < text.size() && (text[pos] == u'.' || text[pos] == u',')) {
        ++pos;
        int fraction = 0;
        const qsizetype start = pos;
        const int fractionDigits = ReadNumber(text, pos, fraction);
        if (fractionDigits == 0 || fractionDigits > 3) {
            pos = start;
            return false;
        }
        // Scales by the digits typed: ".5" is 500 ms, ".05" is 50 ms.
        ms = fraction * (fractionDigits == 1 ? 100 : fractionDigits == 2 ? 10 : 1);
    }
    SkipBlanks(text, pos);
    const QLocale locale = QLocale::system();
    int hour = parts[0];
    // The order matters: indexes 0 and 1 mean morning, 2 and 3 afternoon. The English marks work
    // in every locale.
    const QString marks[] = {locale.amText(), QStringLiteral("AM"), locale.pmText(), QStringLiteral("PM")};
    for (int i = 0; i < 4; ++i) {
        if (MatchesWord(text, pos, marks[i])) {
            if (hour < 1 || hour > 12) {
                return false;
            }
            const bool pm = i >= 2;
            // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
            hour = hour % 12 + (pm ? 12 : 0);
            pos += marks[i].size();
            break;
        }
    }
    // QTime's own check rejects hour 24 or minute 60.
    time = QTime(hour, parts[1], parts[2], ms);
    return time.isValid();
}

// Runs a parser from the text's start and accepts only when nothing but blanks follows.
template <typename Parser> bool ParseWhole(const QString& text, Parser parse)
{
    qsizetype pos = 0;
    if (!parse(pos)) {
        return false;
    }
    SkipBlanks(text, pos);
    return pos == text.size();
}

} // namespace

TDateTime Now()
{
    // One clock reading serves both parts; two could fall on either side of midnight and be off by
    // a day.
    const QDateTime now = QDateTime::currentDateTime();
    return FromQDate(now.date()) + FromQTime(now.time());
}

TDateTime Date()
{
    return FromQDate(QDate::currentDate());
}

TDateTime Time()
{
    return FromQTime(QTime::currentTime());
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    const QDate date(year, month, day);
    // QDate takes negative years as BC, which lie before day 0.
    if (year < 1 || !date.isValid()) {
        return false;
    }
    result = FromQDate(date);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result)
{
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid()) {
        return false;
    }
    result = FromQTime(time);
    return true;
}

// The upper bound is exclusive and one day on, so all of the last day counts, such as 3652059.75.
bool IsDateTimeInRange(TDateTime value)
{
    // Also false for NaN, which fails every comparison.
    return value >= 0.0 && value < kLastDay + 1.0;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    // Cleared first, so a value out of range leaves zeros.
    year = month = day = 0;
    if (IsDateTimeInRange(value)) {
        ToQDate(value).getDate(&year, &month, &day);
    }
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond)
{
    // QTime(0, 0) is a valid midnight; a default QTime is invalid and would give parts of -1.
    const QTime time = IsDateTimeInRange(value) ? ToQTime(value) : QTime(0, 0);
    hour = time.hour();
    minute = time.minute();
    second = time.second();
    millisecond = time.msec();
}

String ShortDateFormat()
{
    const QLocale locale = QLocale::system();
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // A month spelled out could not be read back, as ParseDate takes digits only.
    if (IsCLocale(locale) || format.contains(QLatin1String("MMM"))) {
        return QStringLiteral("M/d/yy");
    }
    return format;
}

String LongTimeFormat()
{
    const QLocale locale = QLocale::system();
    if (IsCLocale(locale)) {
        return QStringLiteral("HH:mm:ss");
    }
    // The platform's long time has seconds but no time zone.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // In Qt's notation 't' is the time zone; trimming drops the blank it leaves at the end.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

String DateToStr(TDateTime value)
{
    if (!IsDateTimeInRange(value)) {
        return String();
    }
    return QLocale::system().toString(ToQDate(value), ShortDateFormat());
}

String TimeToStr(TDateTime value)
{
    if (!IsDateTimeInRange(value)) {
        return String();
    }
    return QLocale::system().toString(ToQTime(value), LongTimeFormat());
}

String DateTimeToStr(TDateTime value)
{
    const String date = DateToStr(value);
    // An empty date means out of range, so returning here also keeps ToQTime from such a value.
    // Midnight is judged after rounding to milliseconds.
    if (date.isEmpty() || ToQTime(value) == QTime(0, 0)) {
        return date;
    }
    return date + u' ' + TimeToStr(value);
}

bool TryStrToDate(const String& text, TDateTime& result)
{
    QDate date;
    if (!ParseWhole(text, [&](qsizetype& pos) { return ParseDate(text, pos, date); })) {
        return false;
    }
    result = FromQDate(date);
    return true;
}

bool TryStrToTime(const String& text, TDateTime& result)
{
    QTime time;
    if (!ParseWhole(text, [&](qsizetype& pos) { return ParseTime(text, pos, time); })) {
        return false;
    }
    result = FromQTime(time);
    return true;
}

bool TryStrToDateTime(const String& text, TDateTime& result)
{
    qsizetype pos = 0;
    QDate date;
    if (!ParseDate(text, pos, date)) {
        return false;
    }
    SkipBlanks(text, pos);
    double time = 0;
    // A text that ends after the date means midnight.
    if (pos < text.size()) {
        QTime parsed;
        if (!ParseTime(text, pos, parsed)) {
            return false;
        }
        SkipBlanks(text, pos);
        if (pos != text.size()) {
            return false;
        }
        time = FromQTime(parsed);
    }
    result = FromQDate(date) + time;
    return true;
}

// The find dialog's SQL on its own: typed values checked against the field's type and written
// as the engine reads them, and the statements of the three match kinds.
#include "components/FindStatement.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

// Covers both sides of each limit: 32767 fits a small integer and 32768 does not. Dates are read
// month first, so 3/1/24 is 1 March 2024 and 31/3/24 fails for lack of a month 31.
TEST(FindStatement, TypedValuesFitTheirFieldTypeOrSayWhy)
{
    struct Case
    {
        TFieldType type;
        const char* typed;
        const char* mismatch; // nullptr: the value fits
        // Follows the field type alone, so a logical value that does not fit is still marked as
        // quoted.
        bool quoted;
        // A number or date that fits is rewritten, as "  $1F" becomes 31 and 13:30 becomes the day
        // fraction 13.5 / 24 = 0.5625. A misfit keeps the typed text.
        const char* text;
    };
    const Case cases[] = {
        {ftSmallint, "32767", nullptr, false, "32767"},
        {ftInteger, "-32768", nullptr, false, "-32768"},
        {ftWord, "  $1F", nullptr, false, "31"},
        {ftInteger, "+3", nullptr, false, "3"},
        {ftSmallint, "32768", findermessages::kIntegerMismatch, false, "32768"},
        {ftInteger, "3 OR 1=1", findermessages::kIntegerMismatch, false, "3 OR 1=1"},
        {ftFloat, "2.5", nullptr, false, "2.5"},
        {ftFloat, "1.7E38", nullptr, false, "1.7e+38"},
        {ftCurrency, "1.8E38", findermessages::kFloatMismatch, false, "1.8E38"},
        {ftCurrency, "twelve", findermessages::kFloatMismatch, false, "twelve"},
        {ftDate, "3/1/24", nullptr, false, "738946"},
        {ftDateTime, "3/1/24 13:30", nullptr, false, "738946.5625"},
        {ftDate, "31/3/24", findermessages::kDateTimeMismatch, false, "31/3/24"},
        {ftBoolean, "tRuE", nullptr, true, "tRuE"},
        {ftBoolean, " TRUE", findermessages::kLogicalMismatch, true, " TRUE"},
        {ftString, "O'Brien", nullptr, true, "O'Brien"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TSearchValue value = ReadSearchValue(c.type, c.typed);
        EXPECT_EQ(value.Fits, c.mismatch == nullptr);
        // Two null pointers compare equal here, which covers the values that fit.
        EXPECT_STREQ(value.Mismatch, c.mismatch);
        EXPECT_EQ(value.Quoted, c.quoted);
        EXPECT_EQ(value.Text, c.text);
    }
}

TEST(FindStatement, NamesAndQuotedValuesCannotEndTheirQuotes)
{
    // With true, the folder is dropped, the file name is quoted with inner quotes doubled, and the
    // column is qualified with t. With false, as in the alias below, both names stay bare.
    const TSearchTarget local{"/data/kb/my \"qa\".db", "Topic", true};
    const TSearchTarget alias{"qa", "Topic", false};
    const TSearchValue text = ReadSearchValue(ftString, "O'Brien");
    const TSearchValue number = ReadSearchValue(ftInteger, "7");
    EXPECT_EQ(ExactStatement(local, text),
              "SELECT * FROM \"my \"\"qa\"\".db\" t WHERE t.\"Topic\" = 'O''Brien'");
    EXPECT_EQ(WildcardStatement(alias, ReadSearchValue(ftString, "Jo%")),
              "SELECT * FROM qa t WHERE Topic LIKE 'Jo%'");
    EXPECT_EQ(ExactStatement(alias, number), "SELECT * FROM qa t WHERE Topic = 7");
    // Both bounds are inclusive and each value is quoted separately.
    EXPECT_EQ(RangeStatement(local, ReadSearchValue(ftString, "A"), ReadSearchValue(ftString, "M")),
              "SELECT * FROM \"my \"\"qa\"\".db\" t WHERE t.\"Topic\" >= 'A' AND t.\"Topic\" <= 'M'");
}

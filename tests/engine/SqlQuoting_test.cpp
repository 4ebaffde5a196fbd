/*
 * Checks QuoteIdentifier and QuoteLiteral against one table of texts: each wraps the text in its
 * own quote sign and doubles just that sign inside.
 */
#include "engine/SqlQuoting.h"

#include <gtest/gtest.h>

TEST(SqlQuoting, TheQuoteInsideIsWrittenTwiceAndNothingElseChanges)
{
    struct Case
    {
        const char* text;
        const char* identifier;
        const char* literal;
    };
    const Case cases[] = {
        {"", "\"\"", "''"},
        {"Topic", "\"Topic\"", "'Topic'"},
        {"O'Brien", "\"O'Brien\"", "'O''Brien'"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "'say \"hi\"'"},
        {"'; DROP TABLE QA; --", "\"'; DROP TABLE QA; --\"", "'''; DROP TABLE QA; --'"},
        {"Gr\xc3\xbc\xc3\x9f" "e", "\"Gr\xc3\xbc\xc3\x9f" "e\"", "'Gr\xc3\xbc\xc3\x9f" "e'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::QuoteIdentifier(c.text), c.identifier) << c.text;
        // A leading single quote gives three in a row: one opens the literal, two stand for the
        // quote.
        EXPECT_EQ(engine::QuoteLiteral(c.text), c.literal) << c.text;
    }
}

#pragma once

// The SQL the "Locate Field Value" dialog runs, built from what the user typed: the typed
// value checked against the field's type and turned into the statement's value, and the
// SELECT statements of the three match kinds.
#include "data/Field.h"
#include "system/String.h"

namespace findermessages {
inline constexpr const char* kLogicalMismatch = "Data type entered does not match logical field type.";
inline constexpr const char* kIntegerMismatch = "Data type entered does not match integer field type.";
inline constexpr const char* kFloatMismatch = "Data type entered does not match floating point field type.";
inline constexpr const char* kDateTimeMismatch = "Data type entered does not match datetime field type.";
} // namespace findermessages

// A typed value as the statement takes it.
struct TSearchValue
{
    // False: the text does not fit the field's type, and Mismatch says so.
    bool Fits{false};
    // The statement writes Text as a quoted literal; otherwise Text is a number of its own.
    bool Quoted{false};
    // Numbers and dates in the form the SQL engine reads whatever the locale: integers in
    // decimal, floating-point numbers with a full stop, date-times as day numbers (1 January
    // of year 1 is day 1). Other values as typed.
    String Text;
    const char* Mismatch{nullptr};
};

// Whole numbers must fit 16 bits, floating-point numbers stay below 2^127 in magnitude,
// logical values are TRUE or FALSE in either case; strings and other types go in quotes.
TSearchValue ReadSearchValue(TFieldType type, const String& typed);

// The table and field a statement searches.
struct TSearchTarget
{
    // The table's name as the dataset has it; a folder before it is dropped.
    String TableName;
    // The field's name as the table has it.
    String FieldName;
    // A table of a folder (STANDARD driver): names are quoted and the field qualified.
    bool LocalTable{false};
};

String ExactStatement(const TSearchTarget& target, const TSearchValue& value);
String WildcardStatement(const TSearchTarget& target, const TSearchValue& value);
String RangeStatement(const TSearchTarget& target, const TSearchValue& low, const TSearchValue& high);

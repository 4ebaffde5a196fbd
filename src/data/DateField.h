#pragma once

#include "data/DateTimeField.h"

// A date without a time of day.
class TDateField : public TDateTimeField
{
public:
    explicit TDateField(TComponent* owner);
};

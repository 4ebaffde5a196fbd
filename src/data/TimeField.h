#pragma once

#include "data/DateTimeField.h"

// A time of day without a date.
class TTimeField : public TDateTimeField
{
public:
    explicit TTimeField(TComponent* owner);
};

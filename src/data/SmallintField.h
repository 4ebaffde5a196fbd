#pragma once

#include "data/IntegerField.h"

// A 16-bit signed whole number.
class TSmallintField : public TIntegerField
{
public:
    explicit TSmallintField(TComponent* owner);
};

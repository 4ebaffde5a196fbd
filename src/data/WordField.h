#pragma once

#include "data/IntegerField.h"

// A 16-bit unsigned whole number.
class TWordField : public TIntegerField
{
public:
    explicit TWordField(TComponent* owner);
};

#pragma once

#include "data/FloatField.h"

// A decimal number; Size is its number of decimals. The engine delivers it as a double.
class TBCDField : public TFloatField
{
public:
    explicit TBCDField(TComponent* owner);
};

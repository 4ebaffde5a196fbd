#pragma once

#include "data/FloatField.h"

// A money amount: a float field shown with two decimals.
class TCurrencyField : public TFloatField
{
public:
    explicit TCurrencyField(TComponent* owner);
};

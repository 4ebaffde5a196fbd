/*
 * A float field of type ftCurrency with its currency setting switched on.
 */
#include "data/CurrencyField.h"

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency)
{
    SetCurrency(true);
}

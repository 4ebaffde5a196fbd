/*
 * A float field of type ftBCD that starts with four decimals.
 */
#include "data/BCDField.h"

TBCDField::TBCDField(TComponent* owner) : TFloatField(owner, ftBCD)
{
    SetSize(4);
}

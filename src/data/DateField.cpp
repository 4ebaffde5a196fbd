/*
 * Fixes the date-time field to ftDate with a default width of 10.
 */
#include "data/DateField.h"

TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate, 10)
{
}

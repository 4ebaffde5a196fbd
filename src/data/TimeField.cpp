/*
 * Sets the shared date-time field up for the type ftTime.
 */
#include "data/TimeField.h"

TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime, 10)
{
}

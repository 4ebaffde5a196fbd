/*
 * Hands the shared integer field the unsigned 16-bit range 0..65535.
 */
#include "data/WordField.h"

TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, 65535, 5)
{
}

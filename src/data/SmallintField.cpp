/*
 * Hands the shared integer field the 16-bit signed range -32768..32767.
 */
#include "data/SmallintField.h"

TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, -32768, 32767, 6)
{
}

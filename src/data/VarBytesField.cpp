/*
 * Reuses the bytes field unchanged apart from the type ftVarBytes.
 */
#include "data/VarBytesField.h"

TVarBytesField::TVarBytesField(TComponent* owner) : TBytesField(owner, ftVarBytes)
{
}

/*
 * Builds a blob field whose type is fixed to ftMemo.
 */
#include "data/MemoField.h"

TMemoField::TMemoField(TComponent* owner) : TBlobField(owner, ftMemo)
{
}

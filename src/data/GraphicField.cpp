/*
 * Builds a blob field whose type is fixed to ftGraphic.
 */
#include "data/GraphicField.h"

TGraphicField::TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic)
{
}

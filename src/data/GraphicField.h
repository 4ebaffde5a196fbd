#pragma once

#include "data/BlobField.h"

// A picture stored as a blob.
class TGraphicField : public TBlobField
{
public:
    explicit TGraphicField(TComponent* owner);
};

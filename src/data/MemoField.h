#pragma once

#include "data/BlobField.h"

// Text of any length, read from the table only when it is asked for.
class TMemoField : public TBlobField
{
public:
    explicit TMemoField(TComponent* owner);
};

#pragma once

#include "data/BytesField.h"

// Raw bytes of any length up to Size.
class TVarBytesField : public TBytesField
{
public:
    explicit TVarBytesField(TComponent* owner);
};

#pragma once

#include "data/Field.h"

// Raw bytes of a fixed length (Size). Shown by a placeholder text; AsString gives the bytes
// one character each.
class TBytesField : public TField
{
public:
    explicit TBytesField(TComponent* owner);

    void SetAsString(const String& value) override;

protected:
    TBytesField(TComponent* owner, TFieldType type);

    int DefaultDisplayWidth() const override { return 10; }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String GetAsString() const override;
};

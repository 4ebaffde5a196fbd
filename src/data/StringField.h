#pragma once

#include "data/Field.h"

// Text of at most Size() characters; longer text given to it is cut to the size, as the
// table's column would refuse it.
class TStringField : public TField
{
public:
    explicit TStringField(TComponent* owner);

    void SetAsString(const String& value) override;
    void SetAsInteger(int value) override;
    void SetAsBoolean(bool value) override;
    void SetAsFloat(double value) override;
    void SetAsDateTime(double value) override;

protected:
    int DefaultDisplayWidth() const override { return Size(); }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String GetAsString() const override;
    int GetAsInteger() const override;
    bool GetAsBoolean() const override;
    double GetAsFloat() const override;
    double GetAsDateTime() const override;
};

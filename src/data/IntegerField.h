#pragma once

#include "data/Field.h"

#include <cstdint>

// A 32-bit signed whole number; the base of the small-integer and word fields, which only
// narrow the range. MinValue and MaxValue narrow it further when either is not 0.
class TIntegerField : public TField
{
public:
    explicit TIntegerField(TComponent* owner);

    int MinValue() const { return m_minValue; }
    void SetMinValue(int value) { m_minValue = value; }
    int MaxValue() const { return m_maxValue; }
    void SetMaxValue(int value) { m_maxValue = value; }

    void SetAsString(const String& value) override;
    void SetAsInteger(int value) override;
    void SetAsFloat(double value) override;

protected:
    TIntegerField(TComponent* owner, TFieldType type, std::int64_t typeMinimum, std::int64_t typeMaximum,
                  int displayWidth);

    int DefaultDisplayWidth() const override { return m_defaultDisplayWidth; }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String GetAsString() const override;
    int GetAsInteger() const override;
    double GetAsFloat() const override;

private:
    void SetChecked(std::int64_t value);

    // The stored value as a number of the field's type; false when it is out of the type's
    // range or not a number.
    bool StoredNumber(const engine::FieldValue& value, std::int64_t& number) const;

    std::int64_t m_typeMinimum;
    std::int64_t m_typeMaximum;
    int m_defaultDisplayWidth;
    int m_minValue{0};
    int m_maxValue{0};
};

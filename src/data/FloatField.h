#pragma once

#include "data/Field.h"

// A floating-point number, shown with up to Precision significant digits, or with two
// decimals when Currency is set. MinValue and MaxValue limit it when either is not 0.
class TFloatField : public TField
{
public:
    explicit TFloatField(TComponent* owner);

    bool Currency() const { return m_currency; }
    void SetCurrency(bool value);
    int Precision() const { return m_precision; }
    void SetPrecision(int value);
    double MinValue() const { return m_minValue; }
    void SetMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double value) { m_maxValue = value; }

    void SetAsFloat(double value) override;
    void SetAsInteger(int value) override { SetAsFloat(value); }
    void SetAsString(const String& value) override;

protected:
    TFloatField(TComponent* owner, TFieldType type);

    int DefaultDisplayWidth() const override { return 10; }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String GetAsString() const override;
    double GetAsFloat() const override;
    int GetAsInteger() const override;

private:
    bool m_currency{false};
    int m_precision{15};
    double m_minValue{0};
    double m_maxValue{0};
};

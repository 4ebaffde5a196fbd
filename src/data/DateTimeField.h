#pragma once

#include "data/Field.h"

// A date with a time of day, as a day number (1 January of the year 1 is day 1, the time the
// fraction). The base of the date and time fields, which show only their part.
class TDateTimeField : public TField
{
public:
    explicit TDateTimeField(TComponent* owner);

    void SetAsDateTime(double value) override;
    void SetAsFloat(double value) override { SetAsDateTime(value); }
    void SetAsString(const String& value) override;

protected:
    TDateTimeField(TComponent* owner, TFieldType type, int displayWidth);

    int DefaultDisplayWidth() const override { return m_defaultDisplayWidth; }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String GetAsString() const override;
    double GetAsDateTime() const override;
    double GetAsFloat() const override { return GetAsDateTime(); }

private:
    int m_defaultDisplayWidth;
};

#pragma once

#include "data/Field.h"

// A logical value. DisplayValues holds the texts for true and false, separated by ';'.
class TBooleanField : public TField
{
public:
    explicit TBooleanField(TComponent* owner);

    const String& DisplayValues() const { return m_displayValues; }
    void SetDisplayValues(const String& values);

    void SetAsBoolean(bool value) override;
    // Accepts the true or false text of DisplayValues, or its first letter, in any case.
    void SetAsString(const String& value) override;

protected:
    int DefaultDisplayWidth() const override { return 5; }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String GetAsString() const override;
    bool GetAsBoolean() const override;

private:
    String m_displayValues{QStringLiteral("True;False")};
    String m_trueText{QStringLiteral("True")};
    String m_falseText{QStringLiteral("False")};
};

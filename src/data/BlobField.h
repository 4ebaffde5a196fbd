#pragma once

#include "data/Field.h"

// A large value the engine reads from the file only when the value is asked for. Its display
// text is the type in brackets, in capitals when the field holds something ("(MEMO)") and in
// mixed case when it is blank ("(Memo)"), so a grid column shows which records have one.
class TBlobField : public TField
{
public:
    explicit TBlobField(TComponent* owner);

    bool IsBlob() const override { return true; }
    void SetAsString(const String& value) override;

protected:
    TBlobField(TComponent* owner, TFieldType type);

    int DefaultDisplayWidth() const override { return 10; }
    String ValueText(const engine::FieldValue& value, bool displayText) const override;
    String BlankText(bool displayText) const override;
    String GetAsString() const override;
};

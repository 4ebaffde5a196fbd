#pragma once

#include "toolkit/WinControl.h"

class QLineEdit;

// A one-line text field on the window system's own edit. OnChange runs after every change of
// the text, by the user or by the program.
class TCustomEdit : public TWinControl
{
public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    String Text() const;
    void SetText(const String& text);
    // 0 for no limit. Text beyond a new limit is cut.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    // A character shown in place of every typed one; the null character shows the text.
    QChar PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(QChar value);
    // Select the whole text when the field takes the focus from the keyboard.
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // True once the user changed the text; the program resets it.
    bool Modified() const;
    void SetModified(bool value);

    // Selection in characters from 0; an empty selection is the caret.
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    String SelText() const;
    void SetSelText(const String& text);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(String()); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void DoEnter() override;
    QLineEdit* LineEdit() const;

private:
    int m_maxLength{0};
    QChar m_passwordChar;
    bool m_autoSelect{true};
    TBorderStyle m_borderStyle{bsSingle};
};

class TEdit : public TCustomEdit
{
public:
    using TCustomEdit::TCustomEdit;
};

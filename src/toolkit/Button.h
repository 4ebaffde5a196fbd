#pragma once

#include "toolkit/Form.h"
#include "toolkit/WinControl.h"

class QShortcut;
class QPushButton;

// A push button on the window system's own button. A click (mouse, space bar, its '&'
// accelerator, Enter for the default button, Esc for the cancel button) runs Click, which
// hands ModalResult to the form before OnClick runs.
class TButton : public TWinControl
{
public:
    explicit TButton(TComponent* owner);
    ~TButton() override;

    // Enter anywhere in the form presses the default button, unless the focused control keeps
    // Enter for itself (a memo).
    bool Default() const { return m_default; }
    void SetDefault(bool value);
    // Esc anywhere in the form presses the cancel button.
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value);
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult value) { m_modalResult = value; }

    void Click() override;

protected:
    TButton(TComponent* owner, QPushButton* widget);

    QPushButton* Button() const;
    void CaptionChanged() override;

private:
    void Init();
    void UpdateShortcuts();

    bool m_default{false};
    bool m_cancel{false};
    TModalResult m_modalResult{mrNone};
    QShortcut* m_enterKey{nullptr};       // owned by the widget
    QShortcut* m_keypadEnterKey{nullptr}; // owned by the widget
    QShortcut* m_escapeKey{nullptr};      // owned by the widget
};

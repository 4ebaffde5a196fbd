#pragma once

#include "toolkit/WinControl.h"

class QCheckBox;

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

// A check box on the window system's own. As on the platform, every change of State runs
// Click (OnClick), whether the user toggled the box or the program set it.
class TCheckBox : public TWinControl
{
public:
    explicit TCheckBox(TComponent* owner);
    ~TCheckBox() override;

    bool Checked() const { return m_state == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return m_state; }
    // cbGrayed is taken as cbUnchecked unless AllowGrayed.
    void SetState(TCheckBoxState state);
    // Whether the user's clicks pass through the grey state.
    bool AllowGrayed() const { return m_allowGrayed; }
    void SetAllowGrayed(bool value);
    // taRightJustify puts the caption to the right of the box (the default), taLeftJustify to
    // its left.
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);

protected:
    void CaptionChanged() override;

private:
    QCheckBox* Box() const;
    void UserToggled();

    TCheckBoxState m_state{cbUnchecked};
    bool m_allowGrayed{false};
    TAlignment m_alignment{taRightJustify};
};

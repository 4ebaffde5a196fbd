#pragma once

#include "toolkit/Control.h"

#include <vector>

// A control with a window of its own: it holds child controls, lays out the aligned ones,
// takes the keyboard focus, receives key events and owns window timers.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    // Children in z-order, bottom first. Raises EListError outside the range.
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;

    // Alignment: the client rectangle (shrunk by AdjustClientRect) is handed out to the
    // visible aligned children, top ones first (by Top), then bottom (nearest the bottom
    // first), left (by Left), right (nearest the right edge first), and the client ones get
    // what is left. Suspended while the control loads or between DisableAlign and EnableAlign.
    void Realign();
    void DisableAlign();
    void EnableAlign();
    virtual void AdjustClientRect(TRect& rect) const;

    // Focus. SetFocus raises EInvalidOperation ("Cannot focus a disabled or invisible window")
    // when the control, a parent or its form is hidden or disabled.
    virtual bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool value);
    // Position among the parent's windowed children in the tab sequence; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int order);

    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return m_parentCtl3D; }
    void SetParentCtl3D(bool value);

    // The window exists from the first time the control is shown (or HandleNeeded) until
    // DestroyHandle or the control's destruction. CreateWnd runs when it comes into being;
    // DestroyWnd runs when DestroyHandle takes it away (a control's destructor is its own
    // cleanup: DestroyWnd is not called from it).
    bool HandleAllocated() const { return m_handleAllocated; }
    void HandleNeeded();
    void DestroyHandle();

    // Window timers: ticks call WindowTimer(id) on the message loop until StopTimer(id).
    // Starting a running id restarts it with the new interval.
    void StartTimer(int id, int intervalMs);
    void StopTimer(int id);
    bool TimerActive(int id) const;

    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void KeyPress(QChar& key);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // The windowed child of this control (or this control) that has the keyboard focus.
    TWinControl* FocusedChild() const;

    // --- Toolkit internals: the calls of the children, the form and the event filter.
    void InsertControl(const ToolkitKey&, TControl* control);
    void RemoveControl(const ToolkitKey&, TControl* control);
    // An aligned child moved or changed its size.
    void RealignFor(const ToolkitKey&, TControl* child);
    // The child is on top of (or beneath) its siblings now; a child without a window of its own
    // raises its windowed siblings above it again.
    void ChildToFront(const ToolkitKey&, TControl* child, bool belowWindowed);
    void ChildToBack(const ToolkitKey&, TControl* child);
    const std::vector<TWinControl*>& TabList(const ToolkitKey&) const { return m_tabList; }
    void FocusEntered(const ToolkitKey&) { DoEnter(); }
    void FocusLeft(const ToolkitKey&) { DoExit(); }
    void WindowShown(const ToolkitKey&)
    {
        EnsureHandle();
        Shown();
    }
    // Whether the Qt timer is one of the control's window timers.
    bool OwnsTimer(const ToolkitKey&, int qtTimerId) const;
    void TimerTick(const ToolkitKey&, int qtTimerId);

protected:
    TWinControl(TComponent* owner, QWidget* widget);

    virtual void CreateWnd();
    virtual void DestroyWnd();
    // The control's window is about to appear: shown itself, or a hidden parent shown again.
    virtual void Shown() {}
    virtual void WindowTimer(int id);
    // Runs OnEnter / OnExit; the focus moved into or out of this control or a child.
    virtual void DoEnter();
    virtual void DoExit();
    // The aligned layout; overrides may place children themselves.
    virtual void AlignControls(TControl* control, TRect& rect);

    void Resize() override;
    void Loaded() override;
    void EraseBackground() override;
    void FontChanged() override;
    void ColorChanged() override;
    void EnsureHandle();

private:
    // Lays out the aligned children in the client rectangle; `control` is the one that moved.
    void AlignNow(TControl* control);
    void UpdateFocusPolicy();
    void UpdateTabChain();

    std::vector<TControl*> m_controls;
    std::vector<TWinControl*> m_tabList;
    struct Timer
    {
        int id;
        int qtId;
    };
    std::vector<Timer> m_timers;
    bool m_tabStop{false};
    bool m_ctl3D{true};
    bool m_parentCtl3D{true};
    bool m_handleAllocated{false};
    int m_alignDisabled{0};
    bool m_aligning{false};
    bool m_clickFocus{false};
};

#pragma once

#include "toolkit/WinControl.h"

#include <memory>

class TMainMenu;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

enum TBorderIcon
{
    biSystemMenu,
    biMinimize,
    biMaximize
};
using TBorderIcons = TSet<TBorderIcon>;

enum TFormStyle
{
    fsNormal,
    fsStayOnTop
};

enum TPosition
{
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter
};

enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

struct FormPrivate;

// A top-level window. Left, Top, Width and Height are its outer bounds (frame included, as
// far as the window system reports the frame); ClientWidth / ClientHeight its client area.
//
// A form built from a description calls CreateFromDescription in its constructor: the
// controls are built under csLoading, Loaded runs on each, then OnCreate.
class TForm : public TWinControl
{
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TFormStyle FormStyle() const { return m_formStyle; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position);
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state);

    TRect ClientRect() const override;
    void SetClientWidth(int value) override;
    void SetClientHeight(int value) override;

    // The control that has (or gets, when the form is activated) the focus. Setting it on a
    // shown form moves the focus; a hidden or disabled control raises EInvalidOperation,
    // except while the form loads.
    TWinControl* ActiveControl() const { return m_activeControl; }
    void SetActiveControl(TWinControl* control);
    // Key events go to the form's handlers before the focused control's.
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool value) { m_keyPreview = value; }

    TMainMenu* Menu() const { return m_menu; }
    void SetMenu(TMainMenu* menu);

    TCanvas& Canvas() { return ControlCanvas(); }

    void SetVisible(bool visible) override;
    // Closing asks OnCloseQuery, then OnClose with caHide (the main form: caFree) and acts on
    // the answer; closing the application's main form ends the application.
    void Close();
    // Frees the form once the current event has been handled, so a form may free itself from
    // its own handlers.
    void Release();
    // Shows the form and runs until ModalResult is set (or the form is closed, which gives
    // mrCancel); then hides it and answers the result. Scripts in tests answer through the
    // message seam instead of blocking.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult result);
    bool Modal() const { return m_modal; }
    bool Active() const;
    void BringToFront();

    void SetFocus() override;
    bool CanFocus() const override;
    // A form described while its owner already holds a form of that name (a second dialog of
    // the same kind) takes the name with "_1", "_2", ... appended, as the platform does.
    void SetName(const String& name) override;
    void SetBounds(int left, int top, int width, int height) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    QWidget* ClientWidget() const override;
    void Notification(TComponent* component, TOperation operation) override;
    // Runs OnDestroy while the form is still whole.
    void BeforeDestruction() override;

    // --- Toolkit internals: the calls of the form's window, its controls and the application.
    void SystemClose(const ToolkitKey&);
    void SyncBoundsFromWindow(const ToolkitKey&);
    void WindowActivated(const ToolkitKey&, bool active);
    void FocusControl(const ToolkitKey&, TWinControl* control);
    void ControlRemoved(const ToolkitKey&, TControl* control);
    void FocusChangedTo(const ToolkitKey&, TWinControl* control);
    static void QuitModalLoops(const ToolkitKey&);

protected:
    // Builds the form's description under csLoading, runs Loaded on everything it created,
    // then OnCreate (guarded: an exception there is reported and construction goes on).
    void CreateFromDescription(const std::function<void()>& describe);

    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& action);
    virtual void DoShow();
    virtual void DoHide();
    virtual void Activate();
    virtual void Deactivate();
    void Paint() override;
    void CaptionChanged() override;
    void Loaded() override;

private:
    void ApplyWindowFlags();
    void ApplyFormBounds();
    void FocusFirstControl();
    int FrameWidth() const;
    int FrameHeight() const;
    int MenuHeight() const;
    void PlaceOnFirstShow();
    void KeepAboveOpener();
    void CloseModal();
    int RunModalLoop();

    std::unique_ptr<FormPrivate> m_form;
    TFormBorderStyle m_borderStyle{bsSizeable};
    TBorderIcons m_borderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle m_formStyle{fsNormal};
    TPosition m_position{poDesigned};
    TWindowState m_windowState{wsNormal};
    TWinControl* m_activeControl{nullptr};
    TWinControl* m_focusedControl{nullptr};
    bool m_keyPreview{false};
    TMainMenu* m_menu{nullptr};
    TModalResult m_modalResult{mrNone};
    bool m_modal{false};
    bool m_shownOnce{false};
    bool m_active{false};
};

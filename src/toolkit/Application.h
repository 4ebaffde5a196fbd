#pragma once

#include "system/String.h"
#include "toolkit/Component.h"

#include <exception>
#include <functional>
#include <memory>

class TForm;
class TControl;
class Exception;
class ToolkitKey;

using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

struct ApplicationPrivate;

// The application object: owner of the program's forms, the message loop, the current hint
// and the default exception handler. Exactly one exists while the program runs; it is the
// global `Application`. Constructing it brings up Qt's application when none exists yet.
class TApplication : public TComponent
{
public:
    TApplication(int& argc, char** argv);
    // For tests and tools whose Qt application already exists.
    TApplication();
    ~TApplication() override;

    // Creates a form owned by the application; the first form created this way becomes the
    // main form. `reference` is set as soon as the form's constructor has finished.
    template <typename TFormClass> TFormClass* CreateForm(TFormClass** reference = nullptr)
    {
        auto* form = new TFormClass(this);
        if (reference) {
            *reference = form;
        }
        FormCreated(form);
        return form;
    }
    TForm* MainForm() const { return m_mainForm; }

    // Shows the main form and runs the message loop until Terminate (closing the main form
    // terminates). Exceptions escaping handlers are handled on the way and the loop goes on.
    void Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // Handles the waiting events (paints, timers, input) and returns.
    void ProcessMessages();

    const String& Title() const { return m_title; }
    void SetTitle(const String& title) { m_title = title; }
    // Full path of the program file.
    String ExeName() const;
    // Every window's icon: a registered picture (BitmapResources.h); unknown names change nothing.
    void SetIcon(const String& resourceName);
    // The desktop entry's name without ".desktop", by which a Wayland compositor finds the
    // program's installed entry and icon.
    void SetDesktopFileName(const String& name);

    // The current hint: the long hint of the control under the pointer (the nearest enclosing
    // control that has one) or of the highlighted menu item; empty over nothing with a hint.
    // OnHint runs whenever it changes.
    const String& Hint() const { return m_hint; }
    void SetHint(const String& hint);
    // Tooltips at all; a control's own ShowHint decides for the control.
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value) { m_showHint = value; }
    // The tooltip text the pointer would get over `control` now; empty when none shows.
    String TooltipFor(const TControl* control) const;
    // Re-reads the control under the pointer and sets Hint from it.
    void UpdateHintFromPointer();

    // The default handler: OnException when assigned, otherwise ShowException. EAbort is
    // silent. Anything not derived from Exception is shown with its what() text.
    void HandleException(std::exception_ptr error);
    void ShowException(const Exception& error);

    // The platform's MessageBox: MB_* flags, answers ID*. Goes through the message seam.
    int MessageBox(const String& text, const String& caption, unsigned flags);

    TNotifyEvent OnHint;
    TExceptionEvent OnException;

    // Toolkit internal: the form is going; the main form no longer is one.
    void FormGone(const ToolkitKey&, TForm* form);

private:
    void FormCreated(TForm* form);
    void CreateQtApplication(int& argc, char** argv);
    void Init();

    std::unique_ptr<ApplicationPrivate> m_private;
    TForm* m_mainForm{nullptr};
    bool m_terminated{false};
    String m_title;
    String m_hint;
    bool m_showHint{true};
};

// The application object while one exists; nullptr before and after.
extern TApplication* Application;

// Runs `action` under the application's guard: an exception leaving it goes to
// Application->HandleException (or, without an application, straight to an error box) and is
// not rethrown. Every handler the toolkit calls from the message loop runs this way.
void RunGuarded(const std::function<void()>& action);

#pragma once

// The system's find dialog, a component whose window exists only while shown.
#include "system/String.h"
#include "toolkit/Component.h"
#include "toolkit/Set.h"

#include <memory>

enum TFindOption
{
    frDown,
    frFindNext,
    frHideMatchCase,
    frHideWholeWord,
    frHideUpDown,
    frMatchCase,
    frDisableMatchCase,
    frDisableUpDown,
    frDisableWholeWord,
    frWholeWord
};
using TFindOptions = TSet<TFindOption>;

// The system's find dialog: "Find what", whole word, match case, direction up / down, and
// the Find Next and Cancel buttons. Execute shows it and returns at once; every press of Find
// Next stores the text and the options (with frFindNext) and fires OnFind. Text and options
// stay in the component between uses.
class TFindDialog : public TComponent
{
public:
    explicit TFindDialog(TComponent* owner);
    ~TFindDialog() override;

    // Search texts are short strings: at most 255 characters are kept.
    const String& FindText() const { return m_findText; }
    void SetFindText(const String& text);
    TFindOptions Options() const { return m_options; }
    void SetOptions(TFindOptions options);

    // Shows the dialog (or brings it to the front) and returns true without waiting.
    bool Execute();
    void CloseDialog();
    bool Showing() const;

    // What the Find Next button does: take the dialog's text and options, add frFindNext and
    // fire OnFind under the application's guard. Does nothing while the text is empty, as the
    // button is disabled then.
    void ClickFindNext();

    TNotifyEvent OnFind;
    TNotifyEvent OnClose;

private:
    class Window;
    void ReadWindow();
    void WriteWindow();
    void WindowClosed();

    String m_findText;
    TFindOptions m_options{frDown};
    std::unique_ptr<Window> m_window;
};

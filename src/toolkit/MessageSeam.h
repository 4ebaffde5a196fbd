#pragma once

// Message boxes, modal forms and common dialogs all pass through this seam. In the running
// program it shows real windows; a TDialogScript in a test records what was shown and
// answers it without a person and without blocking. On Qt's offscreen platform without a
// script nothing blocks either: boxes answer their default button, modal forms mrCancel,
// common dialogs "cancelled", and each is noted on stderr.
#include "system/String.h"
#include "toolkit/Set.h"

#include <functional>
#include <optional>
#include <vector>

class TForm;
class TComponent;

// MessageBox flags and answers with the platform's values.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_RETRYCANCEL = 0x0005;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_DEFBUTTON1 = 0x0000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum TMessageIcon
{
    miNone,
    miError,
    miWarning,
    miInformation,
    miQuestion
};

// What a box shows: its buttons as ID* answers in screen order, the default among them.
struct TMessageRequest
{
    String Text;
    String Title;
    TMessageIcon Icon{miNone};
    std::vector<int> Buttons{IDOK};
    int DefaultButton{IDOK};
};

TMessageRequest MessageRequestFromFlags(const String& text, const String& title, unsigned flags);

// The platform's message dialogs.
enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};
enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbHelp,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// A box with the program's title and the type's icon; answers the mr* of the pressed button.
int MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons);
// A plain box: no icon, one OK button.
void ShowMessage(const String& text);

namespace messageseam {
// Shows the box (or lets the script answer it) and answers the pressed button's ID*.
int ShowBox(const TMessageRequest& request);
// Runs a form modally: the script's action, or `runLoop` for a real modal loop.
int RunModal(TForm& form, const std::function<int()>& runLoop);
// A common dialog's Execute: the script's answer, or nullopt to show the real dialog.
std::optional<bool> ScriptedCommonDialog(TComponent& dialog);
} // namespace messageseam

// Scripted answers for tests. While alive (scripts nest; the newest answers) every box, modal
// form and common dialog is recorded and answered from the queues below, oldest first; with
// an empty queue a box answers its default button, a modal form mrCancel and a common dialog
// false.
class TDialogScript
{
public:
    static constexpr int kRunModalLoop = -1;

    struct ShownBox
    {
        TMessageRequest Request;
        int Answer;
    };

    TDialogScript();
    ~TDialogScript();
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    void AnswerBox(int answer);
    // The action sees the shown form (its OnShow has run) and answers its modal result; it
    // may click the form's buttons, whose modal result then wins over the answer. Answering
    // kRunModalLoop runs the real modal loop instead, for tests that end it themselves.
    void AnswerModal(std::function<int(TForm&)> action);
    void AnswerModal(int result);
    void AnswerCommonDialog(std::function<bool(TComponent&)> action);

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    // Class names of the forms shown modally, in order.
    const std::vector<String>& ModalForms() const { return m_modalForms; }
    const std::vector<String>& CommonDialogs() const { return m_commonDialogs; }
    void Clear();

private:
    friend int messageseam::ShowBox(const TMessageRequest&);
    friend int messageseam::RunModal(TForm&, const std::function<int()>&);
    friend std::optional<bool> messageseam::ScriptedCommonDialog(TComponent&);

    std::vector<int> m_boxAnswers;
    std::vector<std::function<int(TForm&)>> m_modalAnswers;
    std::vector<std::function<bool(TComponent&)>> m_dialogAnswers;
    std::vector<ShownBox> m_boxes;
    std::vector<String> m_modalForms;
    std::vector<String> m_commonDialogs;
    TDialogScript* m_previous{nullptr};
};

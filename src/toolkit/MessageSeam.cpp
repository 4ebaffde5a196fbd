/*
 * Decides how message boxes, modal forms and common dialogs get their answers: from the current
 * TDialogScript if there is one, else from a fixed fallback on the offscreen platform, else from
 * the real user interface. MessageDlg and ShowMessage fill a request and hand it to ShowBox, while
 * MessageRequestFromFlags only builds one for its caller. Scripts share the pointer g_script and
 * nest, each remembering the one before it. Answers must be queued before the dialog runs; they
 * are used up in order, and what was asked is recorded.
 */
#include "toolkit/MessageSeam.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/GlyphImpl.h"
#include "toolkit/MessageBoxImpl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>
#include <utility>

namespace {

// The innermost live script, or null when dialogs are not scripted. It is not owned: the
// constructor and destructor of TDialogScript set it.
TDialogScript* g_script = nullptr;

// On the offscreen platform nobody can see or click a window, so a modal loop there could wait
// without end.
bool Unattended()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void Note(const char* what, const String& text)
{
    // The temporary byte array lives until the whole call ends, so its pointer stays valid while
    // fprintf reads it.
    std::fprintf(stderr, "unscripted %s on the offscreen platform: %s\n", what,
                 text.toLocal8Bit().constData());
}

String ProgramTitle()
{
    return Application ? Application->Title() : QCoreApplication::applicationName();
}

// BuildMessageBox stores the answer in each button under this property name and ShowRealBox reads
// it back, so both must use the same key.
constexpr const char* kAnswerProperty = "vellumarAnswer";

// An id without a row here gets no button in BuildMessageBox, so a new kind of answer needs a row
// in this table.
constexpr std::pair<int, QMessageBox::StandardButton> kButtons[] = {
    {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},       {mrAll, QMessageBox::YesToAll},
};

// Each answer's button carries the glyph of the bitmap button of the same kind, as the
// program's own dialogs show it.
constexpr std::pair<int, TBitBtnKind> kButtonGlyphs[] = {
    {IDOK, bkOK},       {IDCANCEL, bkCancel}, {IDABORT, bkAbort}, {IDRETRY, bkRetry},
    {IDIGNORE, bkIgnore}, {IDYES, bkYes},     {IDNO, bkNo},       {mrAll, bkAll},
};

} // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const TMessageRequest& request, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.Title);
    box->setText(request.Text);
    switch (request.Icon) {
    case miError:
        box->setIcon(QMessageBox::Critical);
        break;
    case miWarning:
        box->setIcon(QMessageBox::Warning);
        break;
    case miInformation:
        box->setIcon(QMessageBox::Information);
        break;
    case miQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case miNone:
        break;
    }
    // The request's order decides the order in which buttons are added, not the order of the
    // tables; Qt may still arrange them by role.
    for (int id : request.Buttons) {
        for (const auto& [answer, standard] : kButtons) {
            if (answer != id) {
                continue;
            }
            QPushButton* b = box->addButton(standard);
            b->setProperty(kAnswerProperty, id);
            for (const auto& [glyphAnswer, kind] : kButtonGlyphs) {
                if (glyphAnswer == id) {
                    // The glyph for the screen's own resolution too, as bitmap buttons have it.
                    const QPixmap glyph = KindGlyph(kind);
                    QIcon icon(glyph);
                    if (const qreal ratio = box->devicePixelRatioF(); ratio != 1.0) {
                        icon.addPixmap(KindGlyph(kind, ratio));
                    }
                    b->setIcon(icon);
                    // The size comes from the plain glyph, so the pixmap for a denser screen adds
                    // detail without enlarging the icon.
                    b->setIconSize(glyph.size());
                }
            }
            if (id == request.DefaultButton) {
                box->setDefaultButton(b);
            }
        }
    }
    return box;
}

namespace {

int ShowRealBox(const TMessageRequest& request)
{
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(request, QApplication::activeWindow());
    box->exec();
    if (const QAbstractButton* clicked = box->clickedButton()) {
        const QVariant answer = clicked->property(kAnswerProperty);
        if (answer.isValid()) {
            return answer.toInt();
        }
    }
    // Closed without a button: Cancel where there is one, else the only or default button.
    for (int id : request.Buttons) {
        if (id == IDCANCEL) {
            return IDCANCEL;
        }
    }
    return request.Buttons.size() == 1 ? request.Buttons.front() : request.DefaultButton;
}

} // namespace

TMessageRequest MessageRequestFromFlags(const String& text, const String& title, unsigned flags)
{
    TMessageRequest r;
    r.Text = text;
    r.Title = title;
    // The low four bits choose the button set; a value not listed gives a lone OK.
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        r.Buttons = {IDOK, IDCANCEL};
        break;
    case MB_ABORTRETRYIGNORE:
        r.Buttons = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case MB_YESNOCANCEL:
        r.Buttons = {IDYES, IDNO, IDCANCEL};
        break;
    case MB_YESNO:
        r.Buttons = {IDYES, IDNO};
        break;
    case MB_RETRYCANCEL:
        r.Buttons = {IDRETRY, IDCANCEL};
        break;
    default:
        r.Buttons = {IDOK};
        break;
    }
    switch (flags & 0xF0) {
    case MB_ICONHAND:
        r.Icon = miError;
        break;
    case MB_ICONQUESTION:
        r.Icon = miQuestion;
        break;
    case MB_ICONEXCLAMATION:
        r.Icon = miWarning;
        break;
    case MB_ICONASTERISK:
        r.Icon = miInformation;
        break;
    default:
        r.Icon = miNone;
        break;
    }
    // The third hex digit is the default button's index from 0. With Yes, No and Cancel, 0x100
    // gives index 1, No; 0x300 gives index 3, past the end, so Yes, the first, is taken.
    const size_t defaultIndex = (flags & 0xF00) >> 8;
    r.DefaultButton = defaultIndex < r.Buttons.size() ? r.Buttons[defaultIndex] : r.Buttons.front();
    return r;
}

int MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    TMessageRequest r;
    r.Text = text;
    switch (type) {
    case mtWarning:
        r.Title = QStringLiteral("Warning");
        r.Icon = miWarning;
        break;
    case mtError:
        r.Title = QStringLiteral("Error");
        r.Icon = miError;
        break;
    case mtInformation:
        r.Title = QStringLiteral("Information");
        r.Icon = miInformation;
        break;
    case mtConfirmation:
        r.Title = QStringLiteral("Confirm");
        r.Icon = miQuestion;
        break;
    case mtCustom:
        r.Title = ProgramTitle();
        r.Icon = miNone;
        break;
    }
    r.Buttons.clear();
    // The set has no order of its own, so this table gives one, and the first button found becomes
    // the default: a set of mbCancel and mbYes yields Yes, Cancel with Yes as default.
    constexpr std::pair<TMsgDlgBtn, int> kOrder[] = {
        {mbYes, IDYES},     {mbNo, IDNO},       {mbOK, IDOK},         {mbCancel, IDCANCEL},
        {mbAbort, IDABORT}, {mbRetry, IDRETRY}, {mbIgnore, IDIGNORE}, {mbAll, mrAll}};
    for (const auto& [button, id] : kOrder) {
        if (buttons.Contains(button)) {
            r.Buttons.push_back(id);
        }
    }
    if (r.Buttons.empty()) {
        r.Buttons = {IDOK};
    }
    r.DefaultButton = r.Buttons.front();
    return messageseam::ShowBox(r);
}

// Buttons, icon and default button stay as a new TMessageRequest has them.
void ShowMessage(const String& text)
{
    TMessageRequest r;
    r.Text = text;
    r.Title = ProgramTitle();
    messageseam::ShowBox(r);
}

// The script is asked before the platform, so scripted answers also work with a visible screen.
// With its queue empty, the box gets its default button.
int messageseam::ShowBox(const TMessageRequest& request)
{
    if (TDialogScript* script = g_script) {
        int answer = request.DefaultButton;
        if (!script->m_boxAnswers.empty()) {
            answer = script->m_boxAnswers.front();
            script->m_boxAnswers.erase(script->m_boxAnswers.begin());
        }
        script->m_boxes.push_back({request, answer});
        return answer;
    }
    if (Unattended()) {
        Note("message box", request.Title + QStringLiteral(": ") + request.Text);
        return request.DefaultButton;
    }
    return ShowRealBox(request);
}

int messageseam::RunModal(TForm& form, const std::function<int()>& runLoop)
{
    if (TDialogScript* script = g_script) {
        script->m_modalForms.push_back(form.ClassName());
        if (script->m_modalAnswers.empty()) {
            return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
        }
        // The action leaves the queue before it runs, so a modal form it opens takes the next
        // answer, and answers it adds cannot disturb the one running.
        auto action = std::move(script->m_modalAnswers.front());
        script->m_modalAnswers.erase(script->m_modalAnswers.begin());
        int result = action(form);
        // This special result asks for the form's real loop, even offscreen, and the loop's result
        // is returned as it is.
        if (result == TDialogScript::kRunModalLoop) {
            return runLoop();
        }
        // A ModalResult set on the form wins over the value the action returned.
        if (form.ModalResult() != mrNone) {
            result = form.ModalResult();
        }
        return result;
    }
    if (Unattended()) {
        Note("modal form", form.ClassName() + QStringLiteral(" \"") + form.Caption() + QStringLiteral("\""));
        return mrCancel;
    }
    return runLoop();
}

// An empty optional means that nothing was decided here and the real dialog is left to the caller;
// false is already an answer.
std::optional<bool> messageseam::ScriptedCommonDialog(TComponent& dialog)
{
    if (TDialogScript* script = g_script) {
        script->m_commonDialogs.push_back(dialog.ClassName());
        if (script->m_dialogAnswers.empty()) {
            return false;
        }
        auto action = std::move(script->m_dialogAnswers.front());
        script->m_dialogAnswers.erase(script->m_dialogAnswers.begin());
        return action(dialog);
    }
    if (Unattended()) {
        Note("common dialog", dialog.ClassName());
        return false;
    }
    return std::nullopt;
}

TDialogScript::TDialogScript() : m_previous(g_script)
{
    g_script = this;
}

TDialogScript::~TDialogScript()
{
    // Scripts must be destroyed in the reverse order of their creation, since each puts back the
    // one that was current when it was made.
    if (g_script == this) {
        g_script = m_previous;
    }
}

void TDialogScript::AnswerBox(int answer)
{
    m_boxAnswers.push_back(answer);
}

void TDialogScript::AnswerModal(std::function<int(TForm&)> action)
{
    m_modalAnswers.push_back(std::move(action));
}

void TDialogScript::AnswerModal(int result)
{
    // Wrapping the number in an action lets both overloads share one queue and keep their order.
    // Passing kRunModalLoop here runs the real loop.
    m_modalAnswers.push_back([result](TForm&) { return result; });
}

void TDialogScript::AnswerCommonDialog(std::function<bool(TComponent&)> action)
{
    m_dialogAnswers.push_back(std::move(action));
}

// Drops unused answers and records alike, but the script stays current, so later dialogs get its
// empty-queue answers.
void TDialogScript::Clear()
{
    m_boxAnswers.clear();
    m_modalAnswers.clear();
    m_dialogAnswers.clear();
    m_boxes.clear();
    m_modalForms.clear();
    m_commonDialogs.clear();
}

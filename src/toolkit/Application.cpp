/*
 * Brings up Qt's application object, runs the message loop and turns exceptions that escape
 * handlers into a message. Both constructors go through CreateQtApplication and then Init, which
 * publishes the object in the global Application and follows focus changes. Run shows the main
 * form and spins a local event loop, whose address it leaves in ApplicationPrivate so that
 * Terminate can quit it from inside a handler. RunGuarded catches what an action throws and passes
 * it to HandleException.
 */
#include "toolkit/Application.h"

#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/EarlySessionBusImpl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FontPreparationImpl.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/PictureIconImpl.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <new>

TApplication* Application = nullptr;

struct ApplicationPrivate
{
    std::unique_ptr<QApplication> ownedApp;
    // Declared after the application, so they are waited for before the application goes.
    std::jthread sessionBus;
    std::shared_future<std::optional<QImage>> finerIcon;
    // Points at Run's local loop while Run is spinning it, null otherwise.
    QEventLoop* loop{nullptr};
    QMetaObject::Connection focusConnection;
    // What Application held at construction; the destructor puts it back.
    TApplication* previous{nullptr};
};

namespace {

// Qt keeps the references to argc and argv for the application's life.
int g_defaultArgc = 1;
// A writable array, since argv is char** and a string literal does not convert to char*.
char g_defaultName[] = "vellumar";
char* g_defaultArgv[] = {g_defaultName, nullptr};

// Rethrows the stored exception to sort it by type. EAbort is caught ahead of Exception so that it
// sets `silent`, and bad_alloc ahead of std::exception, its base.
Exception AsException(std::exception_ptr error, bool& silent)
{
    silent = false;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        silent = true;
    } catch (const Exception& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return EOutOfMemory(MessageText(toolkitmessages::kOutOfMemory));
    } catch (const std::exception& e) {
        return Exception(String::fromUtf8(e.what()));
    } catch (...) {
        return Exception(QStringLiteral("Unknown error"));
    }
    // Reached for EAbort alone; callers look at `silent` and drop this empty value.
    return Exception(String());
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), m_private(std::make_unique<ApplicationPrivate>())
{
    CreateQtApplication(argc, argv);
    Init();
}

TApplication::TApplication() : TComponent(nullptr), m_private(std::make_unique<ApplicationPrivate>())
{
    CreateQtApplication(g_defaultArgc, g_defaultArgv);
    Init();
}

void TApplication::CreateQtApplication(int& argc, char** argv)
{
    // An application made elsewhere is used as it is; ownedApp then stays empty, so the destructor
    // leaves it alone.
    if (QCoreApplication::instance()) {
        return;
    }
    // The fonts are prepared beside Qt's start, which touches no font.
    const std::jthread fonts = PrepareFonts();
    // `fonts` joins when it goes out of scope, so the font work has ended before Init runs.
    m_private->ownedApp = std::make_unique<QApplication>(argc, argv);
}

void TApplication::Init()
{
    m_private->previous = Application;
    Application = this;
    m_private->sessionBus = ConnectSessionBusEarly();
    // Only Terminate ends the program; hiding the last window does not.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setPalette(SystemColorPalette());
    // The default title is the program file's name up to its last dot: "tool.v2.bin" gives
    // "tool.v2".
    m_title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    m_private->focusConnection =
        QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
            auto* control = dynamic_cast<TWinControl*>(TControl::FromWidget(now));
            TForm* form = control ? control->ParentForm() : nullptr;
            if (form) {
                // Qt calls this from its own signal code, which exceptions must not pass through.
                RunGuarded([form, control] { form->FocusChangedTo(kToolkit, control); });
                FlushDirectPaints();
            }
        });
}

TApplication::~TApplication()
{
    SetComponentStateFlag(csDestroying, true);
    // The forms go while Qt is still there.
    DestroyComponents();
    // On a Qt application this object does not own, the connection would outlive it, and a later
    // TApplication would add a second one.
    QObject::disconnect(m_private->focusConnection);
    // Without a finer picture from SetIcon the future is not valid, and waiting on it would be
    // undefined.
    if (m_private->finerIcon.valid()) {
        m_private->finerIcon.wait();
    }
    // Read before the reset below, since `previous` lives in m_private.
    Application = m_private->previous;
    m_private.reset();
}

void TApplication::FormGone(const ToolkitKey&, TForm* form)
{
    if (m_mainForm == form) {
        m_mainForm = nullptr;
    }
}

void TApplication::FormCreated(TForm* form)
{
    // Once FormGone has cleared the main form, the next form created takes its place.
    if (!m_mainForm) {
        m_mainForm = form;
    }
}

void TApplication::Run()
{
    if (!m_mainForm) {
        return;
    }
    TForm* mainForm = m_mainForm;
    RunGuarded([mainForm] { mainForm->Show(); });
    FlushDirectPaints();
    QEventLoop loop;
    m_private->loop = &loop;
    // If Terminate already ran while the form was being shown, the loop is not entered. A loop
    // that quits for another reason is started again.
    while (!m_terminated) {
        loop.exec();
    }
    m_private->loop = nullptr;
}

void TApplication::Terminate()
{
    m_terminated = true;
    if (m_private->loop) {
        m_private->loop->quit();
    }
    // A modal loop runs on top of Run's on the stack, so Run's cannot return until it has ended.
    TForm::QuitModalLoops(kToolkit);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Delivers what handlers posted during the pass above.
    QCoreApplication::sendPostedEvents();
    FlushDirectPaints();
}

String TApplication::ExeName() const
{
    return QCoreApplication::applicationFilePath();
}

void TApplication::SetHint(const String& hint)
{
    if (hint == m_hint) {
        return;
    }
    // Stored before OnHint runs, so the handler reads the new text and may set the same one again
    // without recursion.
    m_hint = hint;
    if (OnHint) {
        OnHint(this);
    }
}

String TApplication::TooltipFor(const TControl* control) const
{
    if (!control || !m_showHint || !control->ShowHint()) {
        return String();
    }
    return GetShortHint(HintChain(control));
}

void TApplication::UpdateHintFromPointer()
{
    const TControl* control = TControl::FromWidget(QApplication::widgetAt(QCursor::pos()));
    // SetHint drops an unchanged text, so repeated calls over one control do not repeat OnHint.
    SetHint(GetLongHint(HintChain(control)));
}

void TApplication::HandleException(std::exception_ptr error)
{
    bool silent = false;
    const Exception e = AsException(error, silent);
    // Leaves before OnException, so an assigned handler does not see EAbort either.
    if (silent) {
        return;
    }
    try {
        if (OnException) {
            OnException(this, e);
        } else {
            ShowException(e);
        }
    } catch (...) {
        // A failing handler must not take the message loop down with it.
    }
}

void TApplication::ShowException(const Exception& error)
{
    MessageBox(error.Message(), m_title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const String& text, const String& caption, unsigned flags)
{
    return messageseam::ShowBox(MessageRequestFromFlags(text, caption, flags));
}

// Callers get no sign of a failure: the rest of `action` is skipped and control returns as usual.
void RunGuarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        if (Application) {
            Application->HandleException(error);
            return;
        }
        bool silent = false;
        const Exception e = AsException(error, silent);
        if (!silent) {
            try {
                messageseam::ShowBox(
                    MessageRequestFromFlags(e.Message(), QStringLiteral("Error"), MB_OK | MB_ICONSTOP));
            } catch (...) {
            }
        }
    }
}

void TApplication::SetIcon(const String& resourceName)
{
    if (const std::optional<QImage> picture = FindBitmapResource(resourceName)) {
        // A drawn picture comes at twice its size as well, for docks and screens that want more,
        // drawn beside the start-up until the first window is made.
        if (auto finer = DrawnPictureLater(*picture, 2.0)) {
            // Kept here as well as handed to the icon, so that the destructor can wait for the
            // drawing.
            m_private->finerIcon = *finer;
            QApplication::setWindowIcon(PictureIcon(*picture, *finer, DevicePixels(picture->size(), 2.0)));
        } else {
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*picture)));
        }
    }
}

void TApplication::SetDesktopFileName(const String& name)
{
    QGuiApplication::setDesktopFileName(name);
}

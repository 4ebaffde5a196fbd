/*
 * Joins a form to its top-level Qt window: bounds, frame, menu, showing, closing, modal loops,
 * activation and focus. FormWindow passes window events to the form, which keeps its own record of
 * them; guards stop its changes to the window from coming back as user changes. Closing asks
 * OnCloseQuery, then OnClose, and modal forms do this inside their loop. An application-wide
 * filter hands activation on when the active window is hidden. Focus is tracked per form, so it
 * can be restored when the window becomes active again.
 */
#include "toolkit/Form.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

// The top-level window of a form: an optional menu bar above the client area in which the
// form's controls lie.
class FormWindow : public QWidget
{
public:
    FormWindow() : client(new ControlWidget(this))
    {
        // A mouse event the client area does not accept stops there and does not travel on to the
        // window, its parent widget.
        client->setAttribute(Qt::WA_NoMousePropagation);
        client->setMouseTracking(true);
        client->setFocusPolicy(Qt::NoFocus);
    }

    void LayoutChildren()
    {
        int top = 0;
        if (menuBar) {
            // The menu bar gets the full width at the top and the client area the rest: in a
            // window 300 high with a menu of 22, the client starts at 22 and is 278 high.
            top = menuBar->sizeHint().height();
            menuBar->setGeometry(0, 0, width(), top);
        }
        client->setGeometry(0, top, width(), std::max(height() - top, 0));
    }

    int MenuHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

    TForm* form{nullptr};
    ControlWidget* client;
    QPointer<QMenuBar> menuBar;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The form decides: OnCloseQuery, OnClose, hiding, freeing or ending the program.
        event->ignore();
        // The form clears this pointer in its destructor, so late events of the window no longer
        // reach it.
        if (form) {
            TForm* f = form;
            RunGuarded([f] { f->SystemClose(kToolkit); });
            FlushDirectPaints();
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        LayoutChildren();
        if (form) {
            TForm* f = form;
            RunGuarded([f] { f->SyncBoundsFromWindow(kToolkit); });
        }
    }
    void moveEvent(QMoveEvent*) override
    {
        if (form) {
            TForm* f = form;
            RunGuarded([f] { f->SyncBoundsFromWindow(kToolkit); });
        }
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange && form) {
            TForm* f = form;
            const bool active = isActiveWindow();
            RunGuarded([f, active] { f->WindowActivated(kToolkit, active); });
            FlushDirectPaints();
        }
        QWidget::changeEvent(event);
    }
};

namespace {
// Every running modal loop, innermost last, so ending the application ends them all.
std::vector<QEventLoop*> g_modalLoops;

// Popups, tool tips and splash screens take no part in stacking or in handing on activation.
bool IsOrderedWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The window a top-level window belongs to: the one it was opened from (its transient
// parent), else its parent widget's window.
QWidget* OwnerWindow(const QWidget* w)
{
    // The transient parent is a QWindow, so the widget it belongs to is searched among the
    // top-level widgets. If none matches, the parent widget decides.
    if (const QWindow* handle = w->windowHandle(); handle && handle->transientParent()) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == handle->transientParent()) {
                return top;
            }
        }
    }
    return w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

// True for direct and indirect ownership: if A opened B and B opened C, then C is owned by both A
// and B. A chain that leads back to w itself ends with false.
bool OwnedBy(const QWidget* w, const QWidget* owner)
{
    for (QWidget* o = OwnerWindow(w); o; o = OwnerWindow(o)) {
        if (o == owner) {
            return true;
        }
        if (o == w) {
            break;
        }
    }
    return false;
}

void Activate(QWidget* window)
{
    // A form goes through BringToFront, which also raises the windows that belong to it; other
    // windows are raised on their own.
    if (auto* form = dynamic_cast<TForm*>(TControl::FromWidget(window))) {
        form->BringToFront();
    } else {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            window->raise();
        }
        window->activateWindow();
    }
}

// Without a window manager nobody else decides which window is active after the active one
// goes, nor keeps dialogs above the window they belong to. So when an active window is hidden,
// the window it belongs to (else the main form) is activated, which gives the focus back to
// the control that had it there.
class WindowOrderFilter : public QObject
{
public:
    static WindowOrderFilter& Instance()
    {
        static WindowOrderFilter* filter = new WindowOrderFilter(); // lives with the process
        return *filter;
    }

    // Once for each Qt application the forms live in.
    static void WatchApplication()
    {
        static QPointer<QCoreApplication> watched;
        // The QPointer turns null when an application object is destroyed, so a later one gets the
        // filter even if it is created at the same address.
        if (watched != QCoreApplication::instance()) {
            watched = QCoreApplication::instance();
            watched->installEventFilter(&Instance());
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                m_lastActive = w;
            }
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Some platforms deactivate a window before it is hidden, others after.
            auto* w = qobject_cast<QWidget*>(watched);
            QWidget* active = QApplication::activeWindow();
            // The first case is a window still active while it is being hidden, the second one
            // that was deactivated just before. If another window is already active, it keeps the
            // activation.
            if (w && IsOrderedWindow(w) && (active == w || (!active && m_lastActive == w))) {
                ReturnActivation(w);
            }
        }
        // The filter only watches; the event goes on to its receiver.
        return false;
    }

    static void ReturnActivation(const QWidget* leaving)
    {
        QWidget* next = OwnerWindow(leaving);
        // Hidden owners are skipped, so the activation goes to the nearest visible window up the
        // chain.
        while (next && !next->isVisible()) {
            next = OwnerWindow(next);
        }
        if (!next && Application && Application->MainForm()) {
            next = Application->MainForm()->Widget();
        }
        if (next && next != leaving && next->isVisible()) {
            Activate(next);
        }
    }

private:
    QPointer<QWidget> m_lastActive;
};
} // namespace

struct FormPrivate
{
    FormWindow* window{nullptr};
    // Points to the loop on the stack of RunModalLoop while it runs; SetModalResult and the
    // destructor use it to end the wait.
    QEventLoop* modalLoop{nullptr};
    // Set while ApplyFormBounds moves and sizes the window, so that SyncBoundsFromWindow ignores
    // the events this causes.
    bool applyingBounds{false};
    // Tells ShowModal that RunModalLoop has already gone through CloseModal, so the close handlers
    // are not asked a second time.
    bool loopClosed{false};
    // What the window system's frame adds to the window's own size. Both stay 0 until
    // SyncBoundsFromWindow measures a visible window.
    int frameWidth{0};
    int frameHeight{0};
};

TForm::TForm(TComponent* owner)
    : TWinControl(owner, new FormWindow()), m_form(std::make_unique<FormPrivate>())
{
    // The window pointer must be set before the flags and bounds below, since both work on it.
    m_form->window = static_cast<FormWindow*>(Widget());
    m_form->window->form = this;
    WindowOrderFilter::WatchApplication();
    // The form's surface is the client widget and not the window, so its events and its painting
    // are redirected to the form.
    ForwardEventsFrom(m_form->window->client);
    Internals(kToolkit).paintedWidget = m_form->window->client;
    StoreVisible(false);
    UseOwnLook(clBtnFace);
    ApplyWindowFlags();
    SetBounds(100, 100, 400, 300);
}

TForm::~TForm()
{
    SetComponentStateFlag(csDestroying, true);
    // Hiding while the form is still whole lets the order filter activate the next window.
    if (m_form->window->isVisible() && QApplication::activeWindow() == m_form->window) {
        m_form->window->hide();
    }
    if (m_form->modalLoop) {
        m_form->modalLoop->quit();
    }
    if (Application) {
        Application->FormGone(kToolkit, this);
    }
    // The window outlives this body, since the base class holds it; without the pointer its
    // remaining events do nothing.
    m_form->window->form = nullptr;
    if (m_menu) {
        // The menu is a component of its own and may live longer than the form, so it is detached
        // and not freed.
        m_menu->DetachFromForm();
        m_menu = nullptr;
    }
}

void TForm::BeforeDestruction()
{
    TWinControl::BeforeDestruction();
    // OnDestroy runs here, before the destructor, while the form and its controls are still
    // complete.
    if (OnDestroy) {
        RunGuarded([this] { OnDestroy(this); });
    }
}

QWidget* TForm::ClientWidget() const
{
    return m_form->window->client;
}

void TForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The menu is being freed elsewhere. Both pointers are cleared before the layout, which would
    // otherwise still reserve the height of the bar; the client area then grows into that space.
    if (operation == opRemove && component == m_menu) {
        m_menu = nullptr;
        m_form->window->menuBar = nullptr;
        ApplyFormBounds();
        Realign();
    }
}

void TForm::SetName(const String& name)
{
    String unique = name;
    // While loading, a second instance of the same form gets a free name instead of an error: if
    // Main is taken, Main_1 is tried, then Main_2. Outside loading the name is passed on
    // unchanged.
    if (ComponentState().Contains(csLoading) && Owner() && !name.isEmpty()) {
        for (int i = 1;; ++i) {
            TComponent* other = Owner()->FindComponent(unique);
            if (!other || other == this) {
                break;
            }
            unique = QStringLiteral("%1_%2").arg(name).arg(i);
        }
    }
    TWinControl::SetName(unique);
}

void TForm::CreateFromDescription(const std::function<void()>& describe)
{
    ApplyDescription(describe);
    if (OnCreate) {
        RunGuarded([this] { OnCreate(this); });
    }
    // A form its description marks visible appears once it is complete.
    if (Visible() && !m_form->window->isVisible()) {
        // While loading, SetVisible only stored the flag. It is taken back first, because
        // SetVisible(true) on a form already marked visible would just bring it to the front.
        StoreVisible(false);
        SetVisible(true);
    }
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    ApplyFormBounds();
}

// --- Window appearance -------------------------------------------------------------------

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == m_borderStyle) {
        return;
    }
    m_borderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    if (icons == m_borderIcons) {
        return;
    }
    m_borderIcons = icons;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == m_formStyle) {
        return;
    }
    m_formStyle = style;
    ApplyWindowFlags();
}

void TForm::SetPosition(TPosition position)
{
    m_position = position;
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == m_windowState) {
        return;
    }
    m_windowState = state;
    // For a hidden form the state is only stored; SetVisible applies it when the form is shown.
    if (m_form->window->isVisible()) {
        switch (state) {
        case wsMinimized:
            m_form->window->showMinimized();
            break;
        case wsMaximized:
            m_form->window->showMaximized();
            break;
        case wsNormal:
            m_form->window->showNormal();
            break;
        }
    }
}

void TForm::ApplyWindowFlags()
{
    FormWindow* w = m_form->window;
    Qt::WindowFlags flags =
        m_borderStyle == bsDialog ? Qt::WindowFlags(Qt::Dialog) : Qt::WindowFlags(Qt::Window);
    if (m_borderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // The customize hint turns off Qt's default title bar buttons, so just the ones added
        // below appear. Minimize and maximize need the system menu icon and are not given to
        // dialogs; maximize also needs a sizeable border.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_borderIcons.Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (m_borderStyle != bsDialog) {
                if (m_borderIcons.Contains(biMinimize)) {
                    flags |= Qt::WindowMinimizeButtonHint;
                }
                if (m_borderIcons.Contains(biMaximize) && m_borderStyle == bsSizeable) {
                    flags |= Qt::WindowMaximizeButtonHint;
                }
            }
        }
    }
    if (m_formStyle == fsStayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    // Setting the flags hides a visible window, so equal flags are not set again.
    if (w->windowFlags() == flags) {
        return;
    }
    const bool wasVisible = w->isVisible();
    w->setWindowFlags(flags);
    ApplyFormBounds();
    // Qt has hidden the window while changing its flags; the form still counts as visible, so the
    // window is shown again.
    if (wasVisible) {
        w->show();
    }
}

int TForm::FrameWidth() const
{
    return m_form->frameWidth;
}

int TForm::FrameHeight() const
{
    return m_form->frameHeight;
}

int TForm::MenuHeight() const
{
    return m_form->window->MenuHeight();
}

TRect TForm::ClientRect() const
{
    // Width and height include the frame. A form of 400 by 300 with a frame of 8 by 30 and a menu
    // of 22 has a client area of 392 by 248.
    return Rect(0, 0, std::max(Width() - FrameWidth(), 0),
                std::max(Height() - FrameHeight() - MenuHeight(), 0));
}

void TForm::SetClientWidth(int value)
{
    SetBounds(Left(), Top(), value + FrameWidth(), Height());
}

void TForm::SetClientHeight(int value)
{
    // The reverse of ClientRect: a client height of 248 with a frame of 30 and a menu of 22 gives
    // a form height of 300.
    SetBounds(Left(), Top(), Width(), value + FrameHeight() + MenuHeight());
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    // Compared before the base call, which stores the new values.
    const bool changed = left != Left() || top != Top() || width != Width() || height != Height();
    TWinControl::SetBounds(left, top, width, height);
    if (changed) {
        ApplyFormBounds();
    }
}

void TForm::ApplyFormBounds()
{
    FormWindow* w = m_form->window;
    m_form->applyingBounds = true;
    // The form's size includes the frame, the widget's size does not. At least 1 by 1 is kept for
    // forms smaller than their frame.
    const QSize size(std::max(Width() - FrameWidth(), 1), std::max(Height() - FrameHeight(), 1));
    w->move(Left(), Top());
    if (m_borderStyle == bsSizeable) {
        // An earlier fixed border left its size as both minimum and maximum; without lifting them
        // the window could not be resized.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->resize(size);
    } else {
        w->setFixedSize(size);
    }
    // Called directly because a size that stays the same brings no resize event, as when only the
    // menu changed.
    w->LayoutChildren();
    m_form->applyingBounds = false;
}

void TForm::SyncBoundsFromWindow(const ToolkitKey&)
{
    FormWindow* w = m_form->window;
    // Skips events caused by ApplyFormBounds, which would bring half-applied bounds back into the
    // form, and hidden windows, whose frame is not yet known.
    if (m_form->applyingBounds || !w->isVisible()) {
        return;
    }
    // The frame is measured before the comparison, so its size is up to date even when the bounds
    // have not changed. Resize runs for a new size but not for a mere move.
    const QRect frame = w->frameGeometry();
    m_form->frameWidth = frame.width() - w->width();
    m_form->frameHeight = frame.height() - w->height();
    if (frame.x() == Left() && frame.y() == Top() && frame.width() == Width() && frame.height() == Height()) {
        return;
    }
    const bool resized = frame.width() != Width() || frame.height() != Height();
    StoreBounds(frame.x(), frame.y(), frame.width(), frame.height());
    if (resized) {
        Resize();
    }
}

void TForm::CaptionChanged()
{
    m_form->window->setWindowTitle(Caption());
}

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu == m_menu) {
        return;
    }
    if (m_menu) {
        m_menu->DetachFromForm();
        RemoveFreeNotification(m_menu);
    }
    m_menu = menu;
    FormWindow* w = m_form->window;
    w->menuBar = nullptr;
    if (menu) {
        // The form asks to be told when the menu is freed; Notification then drops the pointers.
        FreeNotification(menu);
        QMenuBar* bar = menu->MenuBar();
        // Changing the parent hides a widget, hence the show() after it.
        bar->setParent(w);
        bar->show();
        w->menuBar = bar;
    }
    // The menu takes its height from the window, as on the platform; the client area shrinks.
    ApplyFormBounds();
    Realign();
}

void TForm::Paint()
{
    TWinControl::Paint();
    Notify(OnPaint, this);
}

// --- Showing, hiding, closing ------------------------------------------------------------

void TForm::SetVisible(bool visible)
{
    FormWindow* w = m_form->window;
    // Showing a form that is already visible only brings it to the front, without another OnShow.
    // While loading, just the flag is kept and CreateFromDescription shows the form later.
    if (visible == Visible()) {
        if (visible && !ComponentState().Contains(csLoading)) {
            BringToFront();
        }
        return;
    }
    // Stored before the handlers run, so OnShow sees a visible form and can hide it again, which
    // is checked after DoShow.
    StoreVisible(visible);
    if (ComponentState().Contains(csLoading)) {
        return;
    }
    if (visible) {
        PlaceOnFirstShow();
        DoShow();
        if (!Visible()) {
            return; // OnShow hid the form again
        }
        KeepAboveOpener();
        ApplyFormBounds();
        switch (m_windowState) {
        case wsMinimized:
            w->showMinimized();
            break;
        case wsMaximized:
            w->showMaximized();
            break;
        case wsNormal:
            w->show();
            break;
        }
        EnsureHandle();
        BringToFront();
    } else {
        w->hide();
        // A deactivation reported after this finds no change and does not fire OnDeactivate.
        m_active = false;
        DoHide();
    }
    VisibleChanged();
}

void TForm::KeepAboveOpener()
{
    // Every window but the main form belongs to the window it was opened from: kept above it,
    // and the one activated when it goes.
    FormWindow* w = m_form->window;
    QWidget* opener = QApplication::activeWindow();
    const bool mainForm = Application && Application->MainForm() == this;
    // An opener that already belongs to this window is refused, since the two would otherwise own
    // each other in a ring.
    if (mainForm || !opener || opener == w || OwnedBy(opener, w)) {
        return;
    }
    // Forces the native window into being; before that windowHandle() may be null and there is
    // nothing to attach the opener to.
    w->winId();
    if (w->windowHandle() && opener->windowHandle()) {
        w->windowHandle()->setTransientParent(opener->windowHandle());
    }
}

void TForm::PlaceOnFirstShow()
{
    m_shownOnce = true;
    if (m_position == poScreenCenter) {
        // A form of 400 by 300 on a screen of 1920 by 1080 is placed at 760, 390.
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    }
}

void TForm::DoShow()
{
    Notify(OnShow, this);
}

void TForm::DoHide()
{
    Notify(OnHide, this);
}

bool TForm::CloseQuery()
{
    // Starts as true, so a form without a handler, or with one that leaves the value alone, may
    // close.
    bool canClose = true;
    if (OnCloseQuery) {
        OnCloseQuery(this, canClose);
    }
    return canClose;
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose) {
        OnClose(this, action);
    }
}

void TForm::Close()
{
    // A modal form only sets its result here. The loop wakes up and CloseModal asks the handlers,
    // so they are not asked twice.
    if (m_modal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) {
        return;
    }
    const bool mainForm = Application && Application->MainForm() == this;
    // The default offered to OnClose. For the main form, whatever the handler chooses except
    // caNone ends the application.
    TCloseAction action = mainForm ? caFree : caHide;
    DoClose(action);
    if (action == caNone) {
        return;
    }
    if (mainForm) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TForm::SystemClose(const ToolkitKey&)
{
    Close();
}

void TForm::Release()
{
    // The form is deleted from a later turn of the event loop, so a handler of the form may call
    // this and still return into a living object. The window pointer turns null if the form is
    // freed earlier, which also makes a second call harmless.
    QPointer<QWidget> window(Widget());
    QTimer::singleShot(0, qApp, [window] {
        if (!window) {
            return;
        }
        if (auto* form = dynamic_cast<TForm*>(TControl::FromWidget(window))) {
            form->BeforeDestruction();
            // OnDestroy has just run and may itself have freed the form.
            if (window) {
                delete form;
            }
        }
    });
}

void TForm::SetModalResult(TModalResult result)
{
    m_modalResult = result;
    // mrNone does not end the loop. Without a running loop the result is only stored; RunModalLoop
    // looks at it before it starts to wait.
    if (result != mrNone && m_form->modalLoop) {
        m_form->modalLoop->quit();
    }
}

TModalResult TForm::ShowModal()
{
    if (Visible() || !Enabled() || m_modal) {
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    }
    FormWindow* w = m_form->window;
    // Reset before Show, so that a result set in OnShow counts and the form closes without
    // waiting.
    m_modalResult = mrNone;
    m_modal = true;
    m_form->loopClosed = false;
    // Qt applies a change of modality only to a hidden window, so it is set before Show and reset
    // after Hide.
    w->setWindowModality(Qt::ApplicationModal);
    TModalResult result = mrCancel;
    try {
        Show();
        // Either runs the loop given here or takes the answer of a script; loopClosed tells which
        // of the two happened.
        result = messageseam::RunModal(*this, [this] { return RunModalLoop(); });
        if (!m_form->loopClosed) {
            // A script answered: close as the loop would have, keeping the script's answer.
            if (m_modalResult == mrNone) {
                m_modalResult = result;
            }
            CloseModal();
            // CloseModal sets the result back to mrNone when a handler refuses to close. A script
            // does not wait any further, so its answer is put back.
            if (m_modalResult == mrNone) {
                m_modalResult = result;
            }
        }
        result = m_modalResult;
    } catch (...) {
        // The form leaves modal state and is hidden before the exception goes on, so it does not
        // keep blocking the other windows.
        m_modal = false;
        w->setWindowModality(Qt::NonModal);
        if (Visible()) {
            Hide();
        }
        throw;
    }
    m_modal = false;
    if (Visible()) {
        Hide();
    }
    w->setWindowModality(Qt::NonModal);
    return result;
}

void TForm::QuitModalLoops(const ToolkitKey&)
{
    // Only asks the loops to stop. Each RunModalLoop then finds the application terminated and
    // turns a missing result into mrCancel.
    for (QEventLoop* loop : g_modalLoops) {
        loop->quit();
    }
}

int TForm::RunModalLoop()
{
    QEventLoop loop;
    m_form->modalLoop = &loop;
    g_modalLoops.push_back(&loop);
    for (;;) {
        const bool terminated = Application && Application->Terminated();
        // Checked before waiting, because a quit() that comes before exec() has no effect: the
        // result may have been set in OnShow, or the form hidden there.
        if (m_modalResult == mrNone && !terminated && Visible()) {
            loop.exec();
        }
        // A form that was hidden, or whose application is ending, has no answer from the user, so
        // it counts as cancelled.
        if ((Application && Application->Terminated()) || (!Visible() && m_modalResult == mrNone)) {
            m_modalResult = mrCancel;
        }
        if (m_modalResult != mrNone) {
            CloseModal();
            // CloseModal clears the result if closing was refused; the loop then goes round and
            // waits for the next answer.
            if (m_modalResult != mrNone) {
                break;
            }
        }
    }
    g_modalLoops.erase(std::remove(g_modalLoops.begin(), g_modalLoops.end(), &loop), g_modalLoops.end());
    m_form->modalLoop = nullptr;
    m_form->loopClosed = true;
    return m_modalResult;
}

void TForm::CloseModal()
{
    // A refusal by either handler ends as caNone, which resets the result and so keeps the form
    // open. Hiding is left to ShowModal; caFree only adds a delayed deletion, since ShowModal
    // still uses the form.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone:
        m_modalResult = mrNone;
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

// --- Activation and focus ----------------------------------------------------------------

bool TForm::Active() const
{
    return m_active;
}

void TForm::BringToFront()
{
    // The offscreen platform has no stacking order and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        m_form->window->raise();
        // The windows that belong to this one stay above it, and windows that stay on top
        // above everything.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* other : windows) {
            if (other->isVisible() && IsOrderedWindow(other) && OwnedBy(other, m_form->window)) {
                other->raise();
            }
        }
        // A second pass after the owned windows, since the last window raised ends up highest.
        for (QWidget* other : windows) {
            if (other->isVisible() && IsOrderedWindow(other) && other != m_form->window &&
                other->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                other->raise();
            }
        }
    }
    m_form->window->activateWindow();
}

bool TForm::CanFocus() const
{
    return Visible() && Enabled();
}

void TForm::SetFocus()
{
    if (!CanFocus()) {
        throw EInvalidOperation(MessageText(toolkitmessages::kCannotFocus));
    }
    BringToFront();
}

void TForm::WindowActivated(const ToolkitKey&, bool active)
{
    // Repeated reports of the same state are dropped, so OnActivate and OnDeactivate alternate.
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (active) {
        // The control that last had the focus gets it back before OnActivate runs. With none to
        // return to, the first control in tab order is chosen.
        if (m_activeControl && m_activeControl->CanFocus()) {
            m_activeControl->Widget()->setFocus(Qt::ActiveWindowFocusReason);
        } else if (!m_focusedControl) {
            FocusFirstControl();
        }
        Activate();
    } else {
        Deactivate();
    }
}

void TForm::Activate()
{
    Notify(OnActivate, this);
}

void TForm::Deactivate()
{
    Notify(OnDeactivate, this);
}

void TForm::FocusFirstControl()
{
    // Searches depth first in tab order. A child that is no tab stop can still contain one, so its
    // own children are searched before the next sibling; hidden or disabled children are skipped
    // with all they contain.
    std::function<TWinControl*(const TWinControl&)> first = [&](const TWinControl& parent) -> TWinControl* {
        for (TWinControl* child : parent.TabList(kToolkit)) {
            if (child->TabStop() && child->CanFocus()) {
                return child;
            }
            if (child->Visible() && child->Enabled()) {
                if (TWinControl* inner = first(*child)) {
                    return inner;
                }
            }
        }
        return nullptr;
    };
    if (TWinControl* control = first(*this)) {
        m_activeControl = control;
        control->Widget()->setFocus(Qt::TabFocusReason);
    }
}

void TForm::SetActiveControl(TWinControl* control)
{
    const bool loading = ComponentState().Contains(csLoading);
    // While loading, the control need not be focusable yet, but it must already lie on this form.
    // Null is allowed and clears the choice.
    if (control && (control->ParentForm() != this || control == this || (!loading && !control->CanFocus()))) {
        throw EInvalidOperation(MessageText(toolkitmessages::kCannotFocus));
    }
    m_activeControl = control;
    // On a form that is not active the control is only remembered; WindowActivated gives it the
    // focus later.
    if (!loading && control && Visible() && m_active) {
        control->Widget()->setFocus(Qt::OtherFocusReason);
        // If Qt has already moved the focus, the change is reported at once. A second report of
        // the same control is ignored by FocusChangedTo.
        if (TControl::FromWidget(QApplication::focusWidget()) == control) {
            FocusChangedTo(kToolkit, control);
        }
    }
}

void TForm::FocusControl(const ToolkitKey&, TWinControl* control)
{
    if (!control->CanFocus() || !CanFocus()) {
        throw EInvalidOperation(MessageText(toolkitmessages::kCannotFocus));
    }
    // Stored before the window is activated, so WindowActivated restores the focus to this control
    // and not to the previous one.
    m_activeControl = control;
    if (!m_form->window->isActiveWindow()) {
        BringToFront();
    }
    control->Widget()->setFocus(Qt::OtherFocusReason);
    if (TControl::FromWidget(QApplication::focusWidget()) == control) {
        FocusChangedTo(kToolkit, control);
    }
}

void TForm::FocusChangedTo(const ToolkitKey&, TWinControl* control)
{
    // Focus on the form itself counts as no control having it.
    if (control == this) {
        control = nullptr;
    }
    TWinControl* old = m_focusedControl;
    if (old == control) {
        return;
    }
    std::vector<TWinControl*> newChain;
    for (TWinControl* c = control; c && c != this; c = c->Parent()) {
        newChain.push_back(c);
    }
    std::vector<TWinControl*> oldChain;
    for (TWinControl* c = old; c && c != this; c = c->Parent()) {
        oldChain.push_back(c);
    }
    // Stored before the handlers run, so that each step below can tell whether a handler has moved
    // the focus elsewhere.
    m_focusedControl = control;
    // When the focus goes to nothing, the active control is kept, so it can be restored later.
    if (control) {
        m_activeControl = control;
    }
    // Out of the controls being left, innermost first; into the new ones, outermost first.
    for (TWinControl* c : oldChain) {
        // The first container common to both chains ends the leaving. From edit a in panel A to
        // edit b in panel B, a and A are left, then B and b entered; between two edits in A, the
        // panel sees neither.
        if (std::find(newChain.begin(), newChain.end(), c) != newChain.end()) {
            break;
        }
        c->FocusLeft(kToolkit);
        if (m_focusedControl != control) {
            return; // a handler moved the focus again; that move reports its own changes
        }
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end()) {
            (*it)->FocusEntered(kToolkit);
            if (m_focusedControl != control) {
                return;
            }
        }
    }
}

void TForm::ControlRemoved(const ToolkitKey&, TControl* control)
{
    // True for the removed control and for what lies inside it, so removing a panel also drops a
    // focused edit on it. A null pointer gives false.
    auto inside = [control](const TControl* c) {
        for (; c; c = c->Parent()) {
            if (c == control) {
                return true;
            }
        }
        return false;
    };
    // Only the pointers are cleared, with no leave events, so that nothing refers to a control
    // that may be about to be freed.
    if (inside(m_activeControl)) {
        m_activeControl = nullptr;
    }
    if (inside(m_focusedControl)) {
        m_focusedControl = nullptr;
    }
}

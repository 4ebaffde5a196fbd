/*
 * Implements what visual controls share: place, visibility, colours, font, hints, mouse capture
 * and drawing, each kept in the control and copied to the Qt widget it owns. A setter typically
 * compares, stores, updates the widget, involves the parent where alignment is concerned and then
 * calls a virtual hook such as ColorChanged, whose default repaints. Colour, font and ShowHint can
 * follow the parent until the control gets a value of its own. Windows are left out where bounds
 * and visibility are applied to the widget. Drawing outside a paint goes to a buffer that is
 * queued for the screen.
 */
#include "toolkit/Control.h"

#include "toolkit/Application.h"
#include "toolkit/AccessibleImpl.h"
#include "toolkit/ControlEventFilter.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/WinControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

// Runs an action from a paint and postpones the report of its error. With the outcomes fail, fail,
// success, fail, the first and the fourth are reported. Callers that pass no flag share one, so a
// failure of one silences the others until an action succeeds. A flag passed in must outlive the
// action, as it is written afterwards.
void RunGuardedDeferred(const std::function<void()>& action, bool* failing)
{
    // A paint that fails keeps failing each time its window is painted, and its error box
    // makes the window paint again. So an error is reported once, until that paint succeeds.
    static bool anyFailing = false;
    bool& flag = failing ? *failing : anyFailing;
    try {
        action();
        flag = false;
    } catch (...) {
        if (flag) {
            return;
        }
        flag = true;
        std::exception_ptr error = std::current_exception();
        // A zero timer runs the report from the event loop, once the paint has returned, instead
        // of opening a box in the middle of it. The exception_ptr keeps the exception alive until
        // then.
        QTimer::singleShot(0, qApp, [error] { RunGuarded([error] { std::rethrow_exception(error); }); });
    }
}

// The nearest hint wins: the control's own, else that of the closest parent that has one, else an
// empty string.
String HintChain(const TControl* control)
{
    for (const TControl* c = control; c; c = c->Parent()) {
        if (!c->Hint().isEmpty()) {
            return c->Hint();
        }
    }
    return String();
}

void TControl::SetHint(const String& hint)
{
    m_hint = hint;
    SyncAccessibleName(*this);
}

// For "Save|Writes the file" the short hint is "Save" and the long one "Writes the file". Without
// a bar both are the whole text. Only the first bar divides, so the long part of "a|b|c" is "b|c".
String GetShortHint(const String& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

String GetLongHint(const String& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

TControl::TControl(TComponent* owner) : TControl(owner, nullptr)
{
}

// Takes ownership of the widget, which the destructor deletes. Without one the control gets a
// ControlWidget and is marked as painted by the toolkit, which BringToFront looks at later.
TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), m_private(std::make_unique<ControlPrivate>())
{
    if (!widget) {
        widget = new ControlWidget();
        m_private->toolkitPainted = true;
        m_private->paintedWidget = widget;
    }
    m_widget = widget;
    Init();
}

namespace {

void SetTextColors(QPalette& palette, TColor fontColor)
{
    const QColor text = ToQColor(fontColor);
    // A disabled control shows its text in the scheme's grey, whatever its font colour.
    const QColor grayText = ToQColor(clGrayText);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, grayText);
    }
}

// Widgets fill their background from different roles, so all three get the colour. Set without a
// colour group, it holds for active, inactive and disabled alike.
void SetBackgroundColors(QPalette& palette, TColor color)
{
    const QColor background = ToQColor(color);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Button, background);
}

} // namespace

void TControl::Init()
{
    InstallAccessibleControls();
    RegisterControlWidget(m_widget, this);
    // An unhandled mouse event stops at this widget; otherwise Qt would offer it to the parent's
    // widget and the parent control would see a click meant for its child.
    m_widget->setAttribute(Qt::WA_NoMousePropagation);
    // Without tracking Qt sends move events only while a button is down.
    m_widget->setMouseTracking(true);
    m_widget->installEventFilter(&ControlEventFilter::Instance());
    // The widget stays hidden until ApplyVisibility shows it, which needs a parent.
    m_widget->hide();
    m_font.OnChange = [this](TObject*) { OnFontObjectChanged(); };
    // The colour setters act only on a change, so a control that keeps the default colour
    // would otherwise show whatever its parent's palette hands down (a panel's grey). Font
    // colour and colour go in as one palette: each palette set is propagated and polished.
    m_widget->setFont(ToQFont(m_font));
    QPalette palette = m_widget->palette();
    SetTextColors(palette, m_font.Color());
    SetBackgroundColors(palette, m_color);
    m_widget->setPalette(palette);
}

// The steps go from the outside in: drawing still queued for this control is dropped while its
// private data exists, the font can no longer call back, the parent lets go while the widget is
// still there, and only then does the widget go. The filter comes off before the delete, so events
// Qt sends during the widget's destruction do not reach a control half gone. The owner and the
// partners hear of it later, from TComponent's destructor.
TControl::~TControl()
{
    SetComponentStateFlag(csDestroying, true);
    ForgetDirectPaint(m_private.get());
    m_font.OnChange = nullptr;
    if (m_parent) {
        m_parent->RemoveControl(kToolkit, this);
    }
    if (m_widget) {
        UnregisterControlWidget(m_widget);
        m_widget->removeEventFilter(&ControlEventFilter::Instance());
        delete m_widget;
        m_widget = nullptr;
    }
}

void TControl::ForwardEventsFrom(QWidget* inner)
{
    if (!inner || inner == m_widget) {
        return;
    }
    // The inner widget's unhandled mouse events still travel up to the control's widget, as
    // Qt's click-to-focus needs; the filter reports each of them once.
    inner->setMouseTracking(true);
    inner->installEventFilter(&ControlEventFilter::Instance());
}

// Leaves the old parent before it enters the new one, so the control is never listed in two. A
// null parent just takes it out. The accessible name is refreshed at the end, when the new place
// is known.
void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent) {
        return;
    }
    if (parent == this) {
        throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    }
    if (m_parent) {
        m_parent->RemoveControl(kToolkit, this);
    }
    if (parent) {
        parent->InsertControl(kToolkit, this);
    }
    SyncAccessibleName(*this);
}

// Climbs to the topmost control, which for a form is the form itself; the answer is null while
// that topmost control is not a form.
TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->m_parent) {
        c = c->m_parent;
    }
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// Negative sizes are cut to 0 before the comparison, so a width of -5 on a control already 0 wide
// changes nothing. A mere move does not run Resize, nor does any change while csLoading is set.
// Resize comes last, after the parent was asked to realign, which may itself change the bounds
// again.
void TControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == m_left && top == m_top && width == m_width && height == m_height) {
        return;
    }
    const bool resized = width != m_width || height != m_height;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    ApplyBoundsToWidget();
    RequestParentRealign();
    if (resized && !ComponentState().Contains(csLoading)) {
        Resize();
    }
}

// Brings a control that has just got its parent into line with it. Qt hides a widget when its
// parent changes, so visibility has to be applied again along with the bounds; after that the font
// and colour are taken over if the control follows its parent's.
void TControl::PlaceInParent(const ToolkitKey&)
{
    ApplyBoundsToWidget();
    ApplyVisibility();
    ParentFontChanged();
    ParentColorChanged();
}

// Only records the numbers: the widget is not moved, the parent not asked to realign and Resize
// not run. It suits callers for whom the widget is already in place.
void TControl::StoreBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

// Sets the colour without running ColorChanged and stops the font from following the parent.
void TControl::UseOwnLook(TColor color)
{
    m_parentFont = false;
    m_color = color;
    ApplyColorToWidget();
}

void TControl::ApplyBoundsToWidget()
{
    if (m_widget && !m_widget->isWindow()) {
        m_widget->setGeometry(m_left, m_top, m_width, m_height);
    }
}

// A control with alNone takes no part in the parent's layout, so its changes need no realignment.
void TControl::RequestParentRealign()
{
    if (m_parent && m_align != alNone) {
        m_parent->RealignFor(kToolkit, this);
    }
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, m_width, m_height);
}

void TControl::SetClientWidth(int value)
{
    // Adds what lies outside the client area: with a width of 200 and a client width of 196,
    // asking for 300 sets a width of 304.
    SetWidth(value + (m_width - ClientWidth()));
}

void TControl::SetClientHeight(int value)
{
    SetHeight(value + (m_height - ClientHeight()));
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    const QPoint g = ClientWidget()->mapToGlobal(QPoint(p.X, p.Y));
    return Point(g.x(), g.y());
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    const QPoint l = ClientWidget()->mapFromGlobal(QPoint(p.X, p.Y));
    return Point(l.x(), l.y());
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_align) {
        return;
    }
    const TAlign old = m_align;
    m_align = align;
    if (m_parent && (old != alNone || align != alNone)) {
        // RequestParentRealign does nothing for alNone, which m_align already holds here, so the
        // parent is called directly to give the freed space to the others.
        if (align == alNone) {
            m_parent->Realign();
        } else {
            RequestParentRealign();
        }
    }
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    ApplyVisibility();
    if (m_parent) {
        // An aligned control that appears or disappears takes up or gives back space, so its
        // siblings have to be laid out again.
        if (m_align != alNone) {
            m_parent->Realign();
        }
    }
    VisibleChanged();
}

void TControl::ApplyVisibility()
{
    if (!m_widget || m_widget->isWindow()) {
        return;
    }
    // A widget without a parent would become a window of its own.
    m_widget->setVisible(m_visible && m_parent != nullptr);
}

// Every control up the chain must be visible and the chain must end in a window that is on show. A
// control whose topmost parent is no window therefore answers false, whatever its own Visible
// says.
bool TControl::Showing() const
{
    if (!m_visible) {
        return false;
    }
    if (!m_parent) {
        return m_widget && m_widget->isWindow() && m_widget->isVisible();
    }
    return m_parent->Showing();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (m_widget) {
        m_widget->setEnabled(enabled);
    }
    EnabledChanged();
}

void TControl::SetCaption(const String& caption)
{
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    CaptionChanged();
    SyncAccessibleName(*this);
}

void TControl::SetColor(TColor color)
{
    CheckColor(color);
    if (color == m_color) {
        return;
    }
    m_color = color;
    // A colour set explicitly ends the following of the parent; otherwise the parent's next change
    // would overwrite it.
    m_parentColor = false;
    ApplyColorToWidget();
    ColorChanged();
}

// Switching it on takes the parent's colour at once; switching it off keeps the colour last shown.
void TControl::SetParentColor(bool value)
{
    if (value == m_parentColor) {
        return;
    }
    m_parentColor = value;
    if (value) {
        ParentColorChanged();
    }
}

void TControl::ParentColorChanged()
{
    if (m_parentColor && m_parent && m_parent->Color() != m_color) {
        m_color = m_parent->Color();
        ApplyColorToWidget();
        ColorChanged();
    }
}

void TControl::SetParentFont(bool value)
{
    if (value == m_parentFont) {
        return;
    }
    m_parentFont = value;
    if (value) {
        ParentFontChanged();
    }
}

void TControl::ParentFontChanged()
{
    if (m_parentFont && m_parent && !m_font.SameAs(m_parent->Font())) {
        // Assign runs the font's OnChange, which lands in OnFontObjectChanged. The flag marks the
        // change as inherited; without it that method would take it for the control's own font and
        // clear m_parentFont.
        m_inheritingFont = true;
        m_font.Assign(m_parent->Font());
        m_inheritingFont = false;
    }
}

void TControl::OnFontObjectChanged()
{
    if (!m_inheritingFont) {
        m_parentFont = false;
    }
    ApplyFontToWidget();
    FontChanged();
}

void TControl::ApplyFontToWidget()
{
    if (!m_widget) {
        return;
    }
    m_widget->setFont(ToQFont(m_font));
    // A QFont carries no colour, so the font's colour has to go in through the palette.
    QPalette palette = m_widget->palette();
    SetTextColors(palette, m_font.Color());
    m_widget->setPalette(palette);
}

void TControl::ApplyColorToWidget()
{
    if (!m_widget) {
        return;
    }
    QPalette palette = m_widget->palette();
    SetBackgroundColors(palette, m_color);
    m_widget->setPalette(palette);
}


// While the control follows its parent the question climbs until it meets one that does not, or
// one without a parent; m_showHint counts only there.
bool TControl::ShowHint() const
{
    if (m_parentShowHint && m_parent) {
        return m_parent->ShowHint();
    }
    return m_showHint;
}

void TControl::SetShowHint(bool value)
{
    // Compared with the value in effect, not the stored one: setting true while the parent already
    // gives true changes nothing, and the control goes on following.
    if (value == ShowHint()) {
        return;
    }
    m_parentShowHint = false;
    m_showHint = value;
}

void TControl::SetParentShowHint(bool value)
{
    if (value == m_parentShowHint) {
        return;
    }
    // The value in effect stays the stored one when the control stops following its parent.
    if (!value) {
        m_showHint = ShowHint();
    }
    m_parentShowHint = value;
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor) {
        return;
    }
    m_cursor = cursor;
    if (m_widget) {
        if (cursor == crDefault) {
            // An unset cursor makes Qt show the parent widget's cursor, which an explicit arrow
            // would not.
            m_widget->unsetCursor();
        } else {
            m_widget->setCursor(ToQtCursor(cursor));
        }
    }
}

// Marks the client area for painting at the next turn of the event loop, so several calls end in
// one paint. It clears blitOnly, as Repaint does; Update leaves that flag alone.
void TControl::Invalidate()
{
    m_private->blitOnly = false;
    if (m_widget) {
        ClientWidget()->update();
    }
}

namespace {

constexpr int kExposeWaitMs = 1000;

// A window shown a moment ago is not on the screen until the window system has mapped and
// exposed it, and Qt paints nothing into it before then. Painting at once is what a program
// does while it is about to be busy (a window shown for the length of a query), so that paint
// first waits, for a bounded time, until the window is there; input waits meanwhile. Answers
// whether the window came on the screen during the wait: its exposure painted all of it then.
bool WaitUntilExposed(QWidget* widget)
{
    QWidget* window = widget->window();
    const auto exposedOrGone = [window] { return !window->isVisible() || window->testAttribute(Qt::WA_Mapped); };
    // False tells the caller to paint by itself: there is no native window yet to wait for, the
    // window is already mapped, or it is hidden.
    if (!window->windowHandle() || exposedOrGone()) {
        return false;
    }
    // The exposure is checked after every batch of events, so the paint follows it at once
    // instead of at the next tick of a timer; the deadline's timer wakes the wait should the
    // window system never answer.
    QElapsedTimer waited;
    waited.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(kExposeWaitMs);
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    while (!exposedOrGone() && !waited.hasExpired(kExposeWaitMs)) {
        QCoreApplication::processEvents(flags);
        // The first pass only handles what is already pending; from the second on the call sleeps
        // until an event arrives, so the wait does not spin.
        flags |= QEventLoop::WaitForMoreEvents;
    }
    // After a timeout this is false as well, and the caller then paints although the window has
    // not come up.
    return window->isVisible() && window->testAttribute(Qt::WA_Mapped);
}

} // namespace

// Paints at once instead of waiting for the event loop. If the wait saw the window come up, its
// exposure has already painted everything and a second paint is spared.
void TControl::Update()
{
    QWidget* w = m_widget ? ClientWidget() : nullptr;
    if (w && w->isVisible() && !WaitUntilExposed(w)) {
        w->repaint();
    }
}

void TControl::Repaint()
{
    m_private->blitOnly = false;
    QWidget* w = m_widget ? ClientWidget() : nullptr;
    if (!w) {
        return;
    }
    if (w->isVisible()) {
        if (!WaitUntilExposed(w)) {
            w->repaint();
        }
    } else {
        w->update();
    }
}

void TControl::BringToFront()
{
    if (!m_widget || !m_parent) {
        return;
    }
    // The widget order is changed in Qt first, then the parent is told so it can keep its own
    // order of children; the last argument marks a control without a window.
    m_widget->raise();
    // Controls without a window of their own stay beneath their windowed siblings.
    m_parent->ChildToFront(kToolkit, this, m_private->toolkitPainted && !dynamic_cast<TWinControl*>(this));
}

void TControl::SendToBack()
{
    if (!m_widget || !m_parent) {
        return;
    }
    m_widget->lower();
    m_parent->ChildToBack(kToolkit, this);
}

// Holding the left button counts as capture, even without a call to SetMouseCapture.
bool TControl::MouseCapture() const
{
    if (m_private->explicitCapture || m_controlState.Contains(csLButtonDown)) {
        return true;
    }
    return m_widget && QWidget::mouseGrabber() == m_widget;
}

void TControl::SetMouseCapture(bool capture)
{
    if (capture == m_private->explicitCapture || !m_widget) {
        return;
    }
    m_private->explicitCapture = capture;
    if (capture) {
        m_widget->grabMouse();
    } else {
        m_widget->releaseMouse();
        // Cleared so that MouseCapture answers false right after the release, even while the
        // button is still held. Without an explicit capture the method returns earlier and leaves
        // the flag.
        m_controlState.Exclude(csLButtonDown);
    }
}

// From here to Resize the virtual methods do no more than run the matching event. An override that
// does not call the inherited one keeps the event from its handler.
void TControl::Click()
{
    Notify(OnClick, this);
}

void TControl::DblClick()
{
    Notify(OnDblClick, this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) {
        OnMouseMove(this, shift, x, y);
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) {
        OnMouseUp(this, button, shift, x, y);
    }
}

void TControl::Resize()
{
    Notify(OnResize, this);
}

void TControl::CaptionChanged()
{
    Invalidate();
}

void TControl::EnabledChanged()
{
    Invalidate();
}

void TControl::VisibleChanged()
{
}

void TControl::FontChanged()
{
    Invalidate();
}

void TControl::ColorChanged()
{
    Invalidate();
}

// Inside a paint the canvas is handed out as it stands. Outside one it draws into a buffer that
// must match the client area in device pixels, so 100 by 50 at a ratio of 2 needs 200 by 100; the
// drawing is then queued for the screen. The canvas takes the control's font and colour when it is
// first created.
TCanvas& TControl::ControlCanvas()
{
    ControlPrivate& p = *m_private;
    if (!p.canvas) {
        p.canvas = std::make_unique<BufferCanvas>();
        p.canvas->Font().Assign(m_font);
        p.canvas->Brush().SetColor(m_color);
        p.canvas->Bind(&p.buffer);
    }
    if (!p.inPaint && m_widget) {
        const qreal ratio = ClientWidget()->devicePixelRatioF();
        // At least 1 by 1, as an image without pixels cannot be painted on.
        const QSize logical = ClientWidget()->size().expandedTo(QSize(1, 1));
        if (p.buffer.size() != DevicePixels(logical, ratio) || p.buffer.devicePixelRatio() != ratio) {
            // Pending drawing has to reach the old image before it is copied. The new one starts
            // transparent, so newly gained area covers nothing, and whatever lies beyond a smaller
            // size is cut off.
            p.canvas->Flush();
            QImage grown = DeviceImage(logical, ratio);
            grown.fill(Qt::transparent);
            QPainter copy(&grown);
            copy.drawImage(0, 0, p.buffer);
            // The painter must let go of the image before it is assigned, and the canvas is bound
            // again because the buffer it drew on has been replaced.
            copy.end();
            p.buffer = grown;
            p.canvas->Bind(&p.buffer);
        }
        QueueDirectPaint(p, ClientWidget());
    }
    return *p.canvas;
}

void TControl::Paint()
{
}

void TControl::EraseBackground()
{
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Applied once more after loading, so that the widget matches the Visible value and parent the
    // description ended with.
    ApplyVisibility();
}

#include "toolkit/Control.h"

#include "toolkit/Application.h"
#include "toolkit/AccessibleImpl.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/WinControl.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------------------
// Widget registry and the event filter that turns Qt events into the controls' virtuals.

namespace {

QHash<const QWidget*, TControl*>& Registry()
{
    static QHash<const QWidget*, TControl*> registry;
    return registry;
}

// The controls whose canvases were handed out outside a paint event, with their widgets.
struct PendingEntry
{
    ControlPrivate* p;
    QPointer<QWidget> widget;
};
std::vector<PendingEntry>& PendingWidgets()
{
    static std::vector<PendingEntry> pending;
    return pending;
}

} // namespace

void FlushDirectPaints()
{
    auto pending = std::move(PendingWidgets());
    PendingWidgets().clear();
    for (PendingEntry& e : pending) {
        if (!e.widget) {
            continue;
        }
        e.p->directPending = false;
        if (e.p->canvas && e.p->canvas->Drew()) {
            e.p->canvas->Flush();
            e.p->blitOnly = true;
            e.widget->update();
        }
    }
}

void ForgetDirectPaint(ControlPrivate* p)
{
    auto& pending = PendingWidgets();
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [p](const PendingEntry& e) { return e.p == p; }),
        pending.end());
}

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
        QTimer::singleShot(0, qApp, [error] { RunGuarded([error] { std::rethrow_exception(error); }); });
    }
}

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

namespace {
// The hint after the pointer left a control, unless it enters another one first.
struct PendingLeave
{
    bool pending{false};
    QPointer<QWidget> target;
} g_pendingLeave;
} // namespace

class ControlEventFilter : public QObject
{
public:
    static ControlEventFilter& Instance()
    {
        static ControlEventFilter* filter = new ControlEventFilter(); // lives with the process
        return *filter;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Mouse(TControl& control, QWidget& widget, QMouseEvent& event);
    bool Key(TWinControl& control, QKeyEvent& event);
};

bool ControlEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) {
        return false;
    }
    TControl* control = TControl::FromWidget(widget);
    if (!control) {
        return false;
    }
    bool handled = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        handled = Mouse(*control, *widget, static_cast<QMouseEvent&>(*event));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (auto* win = dynamic_cast<TWinControl*>(control)) {
            handled = Key(*win, static_cast<QKeyEvent&>(*event));
        }
        break;
    case QEvent::Show:
        if (auto* win = dynamic_cast<TWinControl*>(control); win && widget == control->Widget()) {
            RunGuarded([win] {
                win->EnsureHandle();
                win->Shown();
            });
        }
        break;
    case QEvent::Timer:
        if (auto* win = dynamic_cast<TWinControl*>(control); win && widget == control->Widget()) {
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            const bool ours = std::any_of(win->m_timers.begin(), win->m_timers.end(),
                                          [id](const TWinControl::Timer& t) { return t.qtId == id; });
            if (ours) {
                RunGuarded([win, id] { win->TimerTick(id); });
                handled = true;
            }
        }
        break;
    case QEvent::Enter:
        if (Application && widget == control->Widget() && !MenuHintShowing()) {
            // Qt enters every widget from the window down to the one under the pointer; all
            // of them report that innermost one, so the hint changes once per move.
            const QPointF global = static_cast<QEnterEvent*>(event)->globalPosition();
            QWidget* window = widget->window();
            QWidget* deepest = window->childAt(window->mapFromGlobal(global.toPoint()));
            const TControl* under = deepest && (deepest == widget || widget->isAncestorOf(deepest))
                                        ? TControl::FromWidget(deepest)
                                        : control;
            g_pendingLeave.pending = false;
            const String hint = GetLongHint(HintChain(under));
            RunGuarded([hint] { Application->SetHint(hint); });
        }
        break;
    case QEvent::Leave:
        if (Application && widget == control->Widget() && !MenuHintShowing()) {
            // Wait: leaving one control is mostly entering the next, which sets the hint itself.
            g_pendingLeave.pending = true;
            g_pendingLeave.target = control->Parent() ? control->Parent()->Widget() : nullptr;
            QTimer::singleShot(0, qApp, [] {
                if (!g_pendingLeave.pending || !Application || MenuHintShowing()) {
                    return;
                }
                g_pendingLeave.pending = false;
                const TControl* target =
                    g_pendingLeave.target ? TControl::FromWidget(g_pendingLeave.target) : nullptr;
                const String hint = GetLongHint(HintChain(target));
                RunGuarded([hint] { Application->SetHint(hint); });
            });
        }
        break;
    case QEvent::ToolTip:
        if (Application) {
            auto* help = static_cast<QHelpEvent*>(event);
            const String tip = Application->TooltipFor(control);
            if (tip.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(help->globalPos(), tip, widget);
            }
            handled = true;
        }
        break;
    default:
        break;
    }
    FlushDirectPaints();
    return handled;
}

bool ControlEventFilter::Mouse(TControl& control, QWidget& widget, QMouseEvent& event)
{
    // An inner widget's event that Qt passes on to the control's own widget is the same press.
    static struct
    {
        const TControl* control;
        QEvent::Type type;
        quint64 timestamp;
        QPointF global;
    } lastInner{};
    const bool inner = &widget != control.Widget() && &widget != control.ClientWidget();
    if (inner) {
        lastInner = {&control, event.type(), event.timestamp(), event.globalPosition()};
    } else {
        const bool passedOn = lastInner.control == &control && lastInner.type == event.type() &&
                              lastInner.timestamp == event.timestamp() &&
                              lastInner.global == event.globalPosition();
        lastInner = {};
        if (passedOn) {
            return false;
        }
    }
    QWidget* reference = control.ClientWidget();
    if (&widget != reference && !reference->isAncestorOf(&widget)) {
        reference = control.Widget();
    }
    const QPoint pos = &widget == reference ? event.position().toPoint()
                                            : widget.mapTo(reference, event.position().toPoint());
    TShiftState shift = ShiftFromQt(event.modifiers(), event.buttons());
    TMouseButton button = mbLeft;
    switch (event.button()) {
    case Qt::RightButton:
        button = mbRight;
        break;
    case Qt::MiddleButton:
        button = mbMiddle;
        break;
    default:
        break;
    }
    TControl* c = &control;
    const bool painted = dynamic_cast<ControlWidget*>(&widget) != nullptr;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (!control.Enabled()) {
            return painted;
        }
        if (button == mbLeft) {
            c->SetControlStateFlag(csLButtonDown, true);
            c->SetControlStateFlag(csClicked, c->ControlStyle().Contains(csClickEvents));
        }
        RunGuarded([&] { c->MouseDown(button, shift, pos.x(), pos.y()); });
        break;
    case QEvent::MouseButtonDblClick:
        if (!control.Enabled()) {
            return painted;
        }
        shift.Include(ssDouble);
        if (button == mbLeft) {
            c->SetControlStateFlag(csLButtonDown, true);
        }
        RunGuarded([&] {
            if (button == mbLeft && c->ControlStyle().Contains(csDoubleClicks)) {
                c->DblClick();
            }
            c->MouseDown(button, shift, pos.x(), pos.y());
        });
        break;
    case QEvent::MouseButtonRelease: {
        const bool wasClicked = button == mbLeft && c->ControlState().Contains(csClicked);
        if (button == mbLeft) {
            c->SetControlStateFlag(csLButtonDown, false);
            c->SetControlStateFlag(csClicked, false);
        }
        if (!control.Enabled()) {
            return painted;
        }
        const QPointer<QWidget> alive(control.Widget());
        RunGuarded([&] {
            // The click comes before the release notice, and only for a release inside.
            if (wasClicked && c->ClientRect().Contains(Point(pos.x(), pos.y()))) {
                c->Click();
            }
            if (alive) {
                c->MouseUp(button, shift, pos.x(), pos.y());
            }
        });
        break;
    }
    case QEvent::MouseMove:
        if (control.Enabled()) {
            RunGuarded([&] { c->MouseMove(shift, pos.x(), pos.y()); });
        }
        break;
    default:
        break;
    }
    // Widgets the toolkit paints have no mouse behaviour of their own.
    return painted;
}

bool ControlEventFilter::Key(TWinControl& control, QKeyEvent& event)
{
    // Keys a child ignored travel up to its parents; the platform gives them only to the
    // focused control.
    // Without a focused widget the active window itself gets the keys.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        focus = QApplication::activeWindow();
    }
    if (!focus || TControl::FromWidget(focus) != &control) {
        return false;
    }
    if (event.type() == QEvent::KeyRelease && event.isAutoRepeat()) {
        return false;
    }
    // Punctuation, umlauts and other characters have no virtual-key code here; they reach the
    // handlers with code 0, and only a code a handler cleared to 0 stops the key.
    const Word code = VirtualKeyFromQt(event.key());
    Word key = code;
    const auto cleared = [&key, code] { return code != 0 && key == 0; };
    const TShiftState shift = ShiftFromQt(event.modifiers(), Qt::NoButton);
    TForm* form = control.ParentForm();
    const bool preview = form && form != &control && form->KeyPreview();
    bool swallow = false;
    RunGuarded([&] {
        if (event.type() == QEvent::KeyRelease) {
            if (preview) {
                form->KeyUp(key, shift);
            }
            if (!cleared()) {
                control.KeyUp(key, shift);
            }
            swallow = cleared();
            return;
        }
        if (preview) {
            form->KeyDown(key, shift);
        }
        if (!cleared()) {
            control.KeyDown(key, shift);
        }
        if (cleared()) {
            swallow = true;
            return;
        }
        const String text = event.text();
        if (!text.isEmpty()) {
            QChar ch = text.at(0);
            if (preview) {
                form->KeyPress(ch);
            }
            if (!ch.isNull()) {
                control.KeyPress(ch);
            }
            swallow = ch.isNull();
        }
    });
    return swallow;
}

// ---------------------------------------------------------------------------------------

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent)
{
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    if (TControl* control = TControl::FromWidget(this)) {
        control->m_private->PaintWidget(*control, *this);
    }
}

void ControlPrivate::PaintWidget(TControl& control, QWidget& widget)
{
    // The buffer has the screen's own pixels (two per logical pixel at ratio 2), so text,
    // lines and pictures are drawn at the screen's resolution instead of being enlarged.
    const qreal ratio = widget.devicePixelRatioF();
    const QSize size = DevicePixels(widget.size().expandedTo(QSize(1, 1)), ratio);
    if (!canvas) {
        control.ControlCanvas();
    }
    if (!(blitOnly && buffer.size() == size && buffer.devicePixelRatio() == ratio)) {
        canvas->Flush();
        if (buffer.size() != size || buffer.devicePixelRatio() != ratio) {
            buffer = DeviceImage(widget.size().expandedTo(QSize(1, 1)), ratio);
            canvas->Bind(&buffer);
        }
        buffer.fill(Qt::transparent);
        inPaint = true;
        RunGuardedDeferred(
            [&control] {
                control.EraseBackground();
                control.Paint();
            },
            &paintFailing);
        inPaint = false;
        canvas->Flush();
    }
    blitOnly = false;
    QPainter painter(&widget);
    painter.drawImage(0, 0, buffer);
}

// ---------------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TControl(owner, nullptr)
{
}

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), m_private(std::make_unique<ControlPrivate>())
{
    if (!widget) {
        widget = new ControlWidget();
        m_private->toolkitPainted = true;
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
    Registry().insert(m_widget, this);
    m_widget->setAttribute(Qt::WA_NoMousePropagation);
    m_widget->setMouseTracking(true);
    m_widget->installEventFilter(&ControlEventFilter::Instance());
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

TControl::~TControl()
{
    SetComponentStateFlag(csDestroying, true);
    ForgetDirectPaint(m_private.get());
    m_font.OnChange = nullptr;
    if (m_parent) {
        m_parent->RemoveControl(this);
    }
    if (m_widget) {
        Registry().remove(m_widget);
        m_widget->removeEventFilter(&ControlEventFilter::Instance());
        delete m_widget;
        m_widget = nullptr;
    }
}

TControl* TControl::FromWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = Registry().constFind(w);
        if (it != Registry().constEnd()) {
            return it.value();
        }
        if (w->isWindow()) {
            break;
        }
    }
    return nullptr;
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

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent) {
        return;
    }
    if (parent == this) {
        throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    }
    if (m_parent) {
        m_parent->RemoveControl(this);
    }
    if (parent) {
        parent->InsertControl(this);
    }
    SyncAccessibleName(*this);
}

TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->m_parent) {
        c = c->m_parent;
    }
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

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

void TControl::ApplyBoundsToWidget()
{
    if (m_widget && !m_widget->isWindow()) {
        m_widget->setGeometry(m_left, m_top, m_width, m_height);
    }
}

void TControl::RequestParentRealign()
{
    if (m_parent && m_align != alNone && !m_parent->m_aligning) {
        TRect rect = m_parent->ClientRect();
        if (m_parent->m_alignDisabled > 0 || m_parent->ComponentState().Contains(csLoading)) {
            m_parent->SetControlStateFlag(csAlignmentNeeded, true);
            return;
        }
        m_parent->AdjustClientRect(rect);
        m_parent->m_aligning = true;
        try {
            m_parent->AlignControls(this, rect);
        } catch (...) {
            m_parent->m_aligning = false;
            throw;
        }
        m_parent->m_aligning = false;
    }
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, m_width, m_height);
}

void TControl::SetClientWidth(int value)
{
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
    m_parentColor = false;
    ApplyColorToWidget();
    ColorChanged();
}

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


bool TControl::ShowHint() const
{
    if (m_parentShowHint && m_parent) {
        return m_parent->ShowHint();
    }
    return m_showHint;
}

void TControl::SetShowHint(bool value)
{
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
            m_widget->unsetCursor();
        } else {
            m_widget->setCursor(ToQtCursor(cursor));
        }
    }
}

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
// first waits, for a bounded time, until the window is there; input waits meanwhile.
void WaitUntilExposed(QWidget* widget)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible() || window->testAttribute(Qt::WA_Mapped)) {
        return;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(kExposeWaitMs);
    // Checked after each event, since the exposure is handled by Qt's window, not here.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window->isVisible() || window->testAttribute(Qt::WA_Mapped)) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TControl::Update()
{
    QWidget* w = m_widget ? ClientWidget() : nullptr;
    if (w && w->isVisible()) {
        WaitUntilExposed(w);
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
        WaitUntilExposed(w);
        w->repaint();
    } else {
        w->update();
    }
}

void TControl::BringToFront()
{
    if (!m_widget || !m_parent) {
        return;
    }
    m_widget->raise();
    // Controls without a window of their own stay beneath their windowed siblings.
    if (m_private->toolkitPainted && !dynamic_cast<TWinControl*>(this)) {
        for (TControl* sibling : m_parent->m_controls) {
            if (dynamic_cast<TWinControl*>(sibling)) {
                sibling->m_widget->raise();
            }
        }
    }
    auto& list = m_parent->m_controls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void TControl::SendToBack()
{
    if (!m_widget || !m_parent) {
        return;
    }
    m_widget->lower();
    auto& list = m_parent->m_controls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
}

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
        m_controlState.Exclude(csLButtonDown);
    }
}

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
        const QSize logical = ClientWidget()->size().expandedTo(QSize(1, 1));
        if (p.buffer.size() != DevicePixels(logical, ratio) || p.buffer.devicePixelRatio() != ratio) {
            p.canvas->Flush();
            QImage grown = DeviceImage(logical, ratio);
            grown.fill(Qt::transparent);
            QPainter copy(&grown);
            copy.drawImage(0, 0, p.buffer);
            copy.end();
            p.buffer = grown;
            p.canvas->Bind(&p.buffer);
        }
        if (!p.directPending) {
            p.directPending = true;
            const bool first = PendingWidgets().empty();
            PendingWidgets().push_back({&p, QPointer<QWidget>(ClientWidget())});
            if (first) {
                QTimer::singleShot(0, qApp, [] { FlushDirectPaints(); });
            }
        }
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
    ApplyVisibility();
}

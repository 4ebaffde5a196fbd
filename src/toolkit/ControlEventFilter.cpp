/*
 * Turns the Qt events of widgets that belong to a TControl into calls of that control's methods.
 * One shared filter finds the control for the watched widget, dispatches by event type and lets
 * each handler decide, through its return value, whether Qt still processes the event. The mouse
 * handlers start from a common reading step that drops repeated reports and translates the
 * position. Key events go to the focused control, with its form first when that previews keys.
 * Enter and leave events share a pending flag, so that moving between controls sets the
 * application's hint once.
 */
#include "toolkit/ControlEventFilter.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Form.h"
#include "toolkit/WinControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

ControlEventFilter& ControlEventFilter::Instance()
{
    static ControlEventFilter* filter = new ControlEventFilter(); // lives with the process
    return *filter;
}

// Widgets without a control pass through untouched. The control is not used after Dispatch, since
// a handler may have destroyed it by then, and the flush runs whether or not the event was
// handled.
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
    const bool handled = Dispatch(*control, *widget, *event);
    FlushDirectPaints();
    return handled;
}

bool ControlEventFilter::Dispatch(TControl& control, QWidget& widget, QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        return MousePress(control, widget, static_cast<QMouseEvent&>(event));
    case QEvent::MouseButtonDblClick:
        return MouseDoubleClick(control, widget, static_cast<QMouseEvent&>(event));
    case QEvent::MouseButtonRelease:
        return MouseRelease(control, widget, static_cast<QMouseEvent&>(event));
    case QEvent::MouseMove:
        return MouseMove(control, widget, static_cast<QMouseEvent&>(event));
    case QEvent::KeyPress:
        return Key(control, static_cast<QKeyEvent&>(event));
    case QEvent::KeyRelease:
        return Key(control, static_cast<QKeyEvent&>(event));
    case QEvent::Show:
        return Show(control, widget);
    case QEvent::Timer:
        return Timer(control, widget, static_cast<QTimerEvent&>(event));
    case QEvent::Enter:
        return Enter(control, widget, static_cast<QEnterEvent&>(event));
    case QEvent::Leave:
        return Leave(control, widget);
    case QEvent::ToolTip:
        return ToolTip(control, widget, static_cast<QHelpEvent&>(event));
    default:
        return false;
    }
}

// Qt offers a mouse event that an inner widget ignored to its parent widget, so one press could
// reach the control twice. An inner widget's event is reported at once and remembered. If the
// outer widget then gets one with the same control, type, timestamp and global position, say a
// press at time 5000 and (300, 200), the result is false and the caller drops it.
bool ControlEventFilter::FirstReport(const TControl& control, const QWidget& widget, const QMouseEvent& event)
{
    const bool inner = &widget != control.Widget() && &widget != control.ClientWidget();
    if (inner) {
        m_lastInner = {&control, event.type(), event.timestamp(), event.globalPosition()};
        return true;
    }
    const bool passedOn = m_lastInner.control == &control && m_lastInner.type == event.type() &&
                          m_lastInner.timestamp == event.timestamp() &&
                          m_lastInner.global == event.globalPosition();
    // Forgotten after one comparison, so a record can suppress one outer event at most.
    m_lastInner = {};
    return !passedOn;
}

// Gives the position relative to the client widget when the event's widget is that widget or lies
// in it, otherwise relative to the outer widget, because mapTo needs an ancestor as its target.
// For example, (5, 5) in a widget placed at (10, 20) in the client widget becomes (15, 25).
QPoint ControlEventFilter::ClientPosition(const TControl& control, QWidget& widget, const QMouseEvent& event)
{
    QWidget* reference = control.ClientWidget();
    if (&widget != reference && !reference->isAncestorOf(&widget)) {
        reference = control.Widget();
    }
    return &widget == reference ? event.position().toPoint()
                                : widget.mapTo(reference, event.position().toPoint());
}

// The mouse handlers return this result. On the toolkit's own painted widget the event ends here,
// while a ready-made Qt widget still gets it and does its own work, such as placing a text cursor.
bool ControlEventFilter::Painted(const TControl& control, const QWidget& widget)
{
    return &widget == control.Internals(kToolkit).paintedWidget;
}

namespace {

TMouseButton ButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Move events carry no button and end up here too; MouseMove does not read the field.
    default:
        return mbLeft;
    }
}

} // namespace

// Call this once per event, because FirstReport changes the remembered record. An empty result
// means the control already had this event, and callers then return false.
std::optional<ControlEventFilter::MouseReport>
ControlEventFilter::ReadMouse(const TControl& control, QWidget& widget, const QMouseEvent& event)
{
    if (!FirstReport(control, widget, event)) {
        return std::nullopt;
    }
    return MouseReport{Painted(control, widget), ClientPosition(control, widget, event),
                       ShiftFromQt(event.modifiers(), event.buttons()), ButtonFromQt(event.button())};
}

bool ControlEventFilter::MousePress(TControl& control, QWidget& widget, QMouseEvent& event)
{
    const std::optional<MouseReport> m = ReadMouse(control, widget, event);
    if (!m) {
        return false;
    }
    if (!control.Enabled()) {
        return m->painted;
    }
    if (m->button == mbLeft) {
        control.InputStateFlag(kToolkit, csLButtonDown, true);
        // Marks a press that may become a click; MouseRelease reads the flag. Both flags are set
        // before MouseDown so that its handlers see them.
        control.InputStateFlag(kToolkit, csClicked, control.ControlStyle().Contains(csClickEvents));
    }
    RunGuarded([&] { control.InputMouseDown(kToolkit, m->button, m->shift, m->pos.x(), m->pos.y()); });
    return m->painted;
}

// Qt sends this event in place of the second press. csClicked stays unset, so the second release
// makes no further click. With the default style, a left double click gives MouseDown, Click,
// MouseUp, DblClick, MouseDown, MouseUp.
bool ControlEventFilter::MouseDoubleClick(TControl& control, QWidget& widget, QMouseEvent& event)
{
    const std::optional<MouseReport> m = ReadMouse(control, widget, event);
    if (!m) {
        return false;
    }
    if (!control.Enabled()) {
        return m->painted;
    }
    TShiftState shift = m->shift;
    shift.Include(ssDouble);
    if (m->button == mbLeft) {
        control.InputStateFlag(kToolkit, csLButtonDown, true);
    }
    RunGuarded([&] {
        if (m->button == mbLeft && control.ControlStyle().Contains(csDoubleClicks)) {
            control.DblClick();
        }
        control.InputMouseDown(kToolkit, m->button, shift, m->pos.x(), m->pos.y());
    });
    return m->painted;
}

bool ControlEventFilter::MouseRelease(TControl& control, QWidget& widget, QMouseEvent& event)
{
    const std::optional<MouseReport> m = ReadMouse(control, widget, event);
    if (!m) {
        return false;
    }
    // Read before the flags are cleared below. They are cleared even for a disabled control, so
    // one disabled during a press does not stay pressed.
    const bool wasClicked = m->button == mbLeft && control.ControlState().Contains(csClicked);
    if (m->button == mbLeft) {
        control.InputStateFlag(kToolkit, csLButtonDown, false);
        control.InputStateFlag(kToolkit, csClicked, false);
    }
    if (!control.Enabled()) {
        return m->painted;
    }
    // A click handler may destroy the control and its widget with it. The pointer then turns null
    // and MouseUp is skipped.
    const QPointer<QWidget> alive(control.Widget());
    RunGuarded([&] {
        // The click comes before the release notice, and only for a release inside.
        if (wasClicked && control.ClientRect().Contains(Point(m->pos.x(), m->pos.y()))) {
            control.Click();
        }
        if (alive) {
            control.InputMouseUp(kToolkit, m->button, m->shift, m->pos.x(), m->pos.y());
        }
    });
    return m->painted;
}

bool ControlEventFilter::MouseMove(TControl& control, QWidget& widget, QMouseEvent& event)
{
    const std::optional<MouseReport> m = ReadMouse(control, widget, event);
    if (!m) {
        return false;
    }
    if (control.Enabled()) {
        RunGuarded([&] { control.InputMouseMove(kToolkit, m->shift, m->pos.x(), m->pos.y()); });
    }
    return m->painted;
}

// Returns true, which keeps the key from Qt, only when a handler cleared the code or the
// character. The order is KeyDown of the form, KeyDown of the control, then KeyPress in the same
// order. If the form's KeyDown sets code 27 to 0, the control gets neither KeyDown nor KeyPress.
bool ControlEventFilter::Key(TControl& target, QKeyEvent& event)
{
    TWinControl* windowed = target.Internals(kToolkit).windowed;
    if (!windowed) {
        return false;
    }
    TWinControl& control = *windowed;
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
    // Qt reports a held key as repeated release and press pairs. Dropping the repeated releases
    // gives handlers several KeyDown calls and one final KeyUp.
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
    // A form that has the focus itself is left out here, or it would get each key twice.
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
        // Keys without text, such as the arrows, cause no KeyPress.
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

bool ControlEventFilter::Show(TControl& control, QWidget& widget)
{
    TWinControl* win = control.Internals(kToolkit).windowed;
    // Inner and client widgets get show events of their own; only the outer widget's counts.
    if (win && &widget == control.Widget()) {
        RunGuarded([win] { win->WindowShown(kToolkit); });
    }
    return false;
}

bool ControlEventFilter::Timer(TControl& control, QWidget& widget, QTimerEvent& event)
{
    TWinControl* win = control.Internals(kToolkit).windowed;
    if (!win || &widget != control.Widget()) {
        return false;
    }
    const int id = event.timerId();
    // Ready-made Qt widgets run timers of their own, for a blinking cursor for instance. Those
    // must go on to Qt, so only ids the control owns are taken.
    if (!win->OwnsTimer(kToolkit, id)) {
        return false;
    }
    RunGuarded([win, id] { win->TimerTick(kToolkit, id); });
    return true;
}

bool ControlEventFilter::Enter(TControl& control, QWidget& widget, QEnterEvent& event)
{
    if (!Application || &widget != control.Widget() || MenuHintShowing()) {
        return false;
    }
    // Qt enters every widget from the window down to the one under the pointer; all of them
    // report that innermost one, so the hint changes once per move.
    const QPointF global = event.globalPosition();
    QWidget* window = widget.window();
    QWidget* deepest = window->childAt(window->mapFromGlobal(global.toPoint()));
    // Falls back to this control when the pointer is over no child of the window or over one
    // outside this widget.
    const TControl* under = deepest && (deepest == &widget || widget.isAncestorOf(deepest))
                                ? TControl::FromWidget(deepest)
                                : &control;
    // Cancels the update a preceding Leave queued. Going from one control to its neighbour, Leave
    // sets the flag, Enter clears it and sets the new hint, and the queued call then finds nothing
    // to do.
    m_leavePending = false;
    const String hint = GetLongHint(HintChain(under));
    RunGuarded([hint] { Application->SetHint(hint); });
    return false;
}

bool ControlEventFilter::Leave(TControl& control, QWidget& widget)
{
    if (!Application || &widget != control.Widget() || MenuHintShowing()) {
        return false;
    }
    // Wait: leaving one control is mostly entering the next, which sets the hint itself.
    m_leavePending = true;
    // With no Enter following, the pointer is taken to be back over the parent, whose hint then
    // applies.
    m_leaveTarget = control.Parent() ? control.Parent()->Widget() : nullptr;
    QTimer::singleShot(0, qApp, [] { Instance().SetHintAfterLeave(); });
    return false;
}

// Runs from the event loop after Leave. Several leaves in a row queue several calls; the first one
// clears the flag and uses the last target stored, and the others return. The conditions are
// tested again because they may have changed since.
void ControlEventFilter::SetHintAfterLeave()
{
    if (!m_leavePending || !Application || MenuHintShowing()) {
        return;
    }
    m_leavePending = false;
    const TControl* target = m_leaveTarget ? TControl::FromWidget(m_leaveTarget) : nullptr;
    const String hint = GetLongHint(HintChain(target));
    RunGuarded([hint] { Application->SetHint(hint); });
}

bool ControlEventFilter::ToolTip(TControl& control, QWidget& widget, QHelpEvent& event)
{
    if (!Application) {
        return false;
    }
    const String tip = Application->TooltipFor(&control);
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event.globalPos(), tip, &widget);
    }
    // Handled even when the tip is empty, so Qt shows no tooltip of its own.
    return true;
}

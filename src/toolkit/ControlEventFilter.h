#pragma once

// Toolkit-private: the filter that turns the Qt events of controls' widgets into the controls'
// virtual methods.
#include "toolkit/Keys.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <optional>

class QEnterEvent;
class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QTimerEvent;
class QWidget;
class TControl;
class TWinControl;

class ControlEventFilter : public QObject
{
public:
    static ControlEventFilter& Instance();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One handler for each kind of event; each answers whether Qt is to see no more of it.
    bool Dispatch(TControl& control, QWidget& widget, QEvent& event);
    bool MousePress(TControl& control, QWidget& widget, QMouseEvent& event);
    bool MouseDoubleClick(TControl& control, QWidget& widget, QMouseEvent& event);
    bool MouseRelease(TControl& control, QWidget& widget, QMouseEvent& event);
    bool MouseMove(TControl& control, QWidget& widget, QMouseEvent& event);
    bool Key(TControl& control, QKeyEvent& event);
    bool Show(TControl& control, QWidget& widget);
    bool Timer(TControl& control, QWidget& widget, QTimerEvent& event);
    bool Enter(TControl& control, QWidget& widget, QEnterEvent& event);
    bool Leave(TControl& control, QWidget& widget);
    bool ToolTip(TControl& control, QWidget& widget, QHelpEvent& event);

    // What each mouse handler reads first; nothing for a report Qt passed on.
    struct MouseReport
    {
        bool painted;
        QPoint pos;
        TShiftState shift;
        TMouseButton button;
    };
    std::optional<MouseReport> ReadMouse(const TControl& control, QWidget& widget, const QMouseEvent& event);
    // False for a mouse event of the control's own widget that Qt passed on from an inner one
    // (a viewport) after the filter had it there: the same press, reported once.
    bool FirstReport(const TControl& control, const QWidget& widget, const QMouseEvent& event);
    // The event's position in the control's client coordinates.
    static QPoint ClientPosition(const TControl& control, QWidget& widget, const QMouseEvent& event);
    // Widgets the toolkit paints have no mouse behaviour of their own, so Qt gets none of
    // their mouse events.
    static bool Painted(const TControl& control, const QWidget& widget);
    void SetHintAfterLeave();

    // The last mouse event seen on an inner widget.
    struct InnerReport
    {
        const TControl* control;
        QEvent::Type type;
        quint64 timestamp;
        QPointF global;
    } m_lastInner{};

    // The hint after the pointer left a control, unless it enters another one first.
    bool m_leavePending{false};
    QPointer<QWidget> m_leaveTarget;
};

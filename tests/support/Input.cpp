/*
 * Builds Qt mouse and key events and sends them straight to a widget, so its handlers have run by
 * the time a send returns. The TControl helpers resolve the control's widget and pass it to the
 * QWidget ones; some then pump, so that work the handlers posted runs too.
 */
#include "support/Input.h"

#include "toolkit/Control.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

void Pump()
{
    // One round's handlers may post further work, which the next round picks up.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers)
{
    // A release reports no button still held, and a move carries none either, so it acts as a
    // hover, not a drag.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void ClickAt(QWidget* widget, QPoint pos)
{
    // The widget must survive its press handler, as the release goes to the same pointer.
    SendMouse(widget, QEvent::MouseButtonPress, pos);
    SendMouse(widget, QEvent::MouseButtonRelease, pos);
}

void ClickAt(TControl& control, int x, int y)
{
    ClickAt(control.Widget(), QPoint(x, y));
}

void Click(TControl& control)
{
    ClickAt(control.Widget(), control.Widget()->rect().center());
    Pump();
}

void SendKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void PressKey(TControl& control, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    SendKey(control.Widget(), key, text, modifiers);
    Pump();
}

void MovePointer(QWidget* window, QPoint pos)
{
    QCursor::setPos(window->mapToGlobal(pos));
    Pump();
}

} // namespace testsupport

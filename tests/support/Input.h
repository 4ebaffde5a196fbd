#pragma once

// Input for window tests, travelling the way Qt's window system delivers it (through every
// event filter), and the pump that lets the posted work behind it run.
#include <QEvent>
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;
class TControl;

namespace testsupport {

// Runs what the events so far have posted, three rounds deep.
void Pump();

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left press and release at `pos`, without pumping.
void ClickAt(QWidget* widget, QPoint pos);
void ClickAt(TControl& control, int x, int y);
// A left click in the middle of the control, then a pump.
void Click(TControl& control);

// A key pressed and released, without pumping.
void SendKey(QWidget* widget, int key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key pressed and released on the control, then a pump.
void PressKey(TControl& control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());

// Moves the pointer over a window as the window system does (the offscreen platform turns a
// cursor move into the mouse events of the window under it).
void MovePointer(QWidget* window, QPoint pos);

} // namespace testsupport

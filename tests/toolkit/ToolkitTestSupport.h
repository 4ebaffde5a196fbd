#pragma once

// Input and pumping helpers for the toolkit's window tests: events travel the same way
// Qt's window system would deliver them, through every event filter.
#include "toolkit/Application.h"
#include "toolkit/Control.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <ostream>

// Readable failure messages for the toolkit's value types.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgb(" << c.red() << "," << c.green() << "," << c.blue() << ")";
}
inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
}

namespace toolkittest {

inline void Pump()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void ClickAt(TControl& control, int x, int y)
{
    SendMouse(control.Widget(), QEvent::MouseButtonPress, QPoint(x, y));
    SendMouse(control.Widget(), QEvent::MouseButtonRelease, QPoint(x, y));
}

inline void SendKey(QWidget* widget, int key, const QString& text = QString(),
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Moves the pointer over a window as the window system does (the offscreen platform turns a
// cursor move into the mouse events of the window under it).
inline void MovePointer(QWidget* window, QPoint pos)
{
    QCursor::setPos(window->mapToGlobal(pos));
    Pump();
}

} // namespace toolkittest

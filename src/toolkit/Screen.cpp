/*
 * Answers screen questions through Qt and maps the application-wide cursor onto Qt's stack of
 * override cursors.
 */
#include "toolkit/Screen.h"

#include "toolkit/ControlImpl.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen g_screen;
}

TScreen* Screen = &g_screen;

int TScreen::Width() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a nominal 640 by 480 is reported.
    return screen ? screen->geometry().width() : 640;
}

int TScreen::Height() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 480;
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor) {
        return;
    }
    m_cursor = cursor;
    if (!qApp) {
        return;
    }
    if (cursor == crDefault) {
        // Empties the whole stack, including overrides pushed elsewhere.
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
        }
    } else if (QApplication::overrideCursor()) {
        // Replaces the top entry instead of pushing, so repeated changes do not deepen the stack.
        QApplication::changeOverrideCursor(QCursor(ToQtCursor(cursor)));
    } else {
        QApplication::setOverrideCursor(QCursor(ToQtCursor(cursor)));
    }
}

TForm* TScreen::ActiveForm() const
{
    return dynamic_cast<TForm*>(TControl::FromWidget(QApplication::activeWindow()));
}

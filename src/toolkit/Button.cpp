/*
 * Wraps a Qt push button so that a press on the widget and the Enter and Esc shortcuts all end in
 * Click, run through RunGuarded. Init connects the widget's clicked signal, while SetDefault and
 * SetCancel keep the flags and have UpdateShortcuts create or delete shortcuts to match them.
 */
#include "toolkit/Button.h"

#include "toolkit/Application.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

TButton::TButton(TComponent* owner) : TButton(owner, new QPushButton)
{
}

TButton::TButton(TComponent* owner, QPushButton* widget) : TWinControl(owner, widget)
{
    Init();
}

TButton::~TButton() = default;

void TButton::Init()
{
    // The button reports its own clicks, from the mouse and the keyboard alike.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents, csSetCaption});
    SetTabStop(true);
    SetColor(clBtnFace);
    // Qt would otherwise let a focused button in a dialog act as the default one, whatever
    // m_default says.
    Button()->setAutoDefault(false);
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { RunGuarded([this] { Click(); }); });
    SetBounds(0, 0, 75, 25);
}

QPushButton* TButton::Button() const
{
    return static_cast<QPushButton*>(Widget());
}

void TButton::SetDefault(bool value)
{
    if (value != m_default) {
        m_default = value;
        Button()->setDefault(value);
        UpdateShortcuts();
    }
}

void TButton::SetCancel(bool value)
{
    if (value != m_cancel) {
        m_cancel = value;
        UpdateShortcuts();
    }
}

void TButton::UpdateShortcuts()
{
    // Takes the pointer by reference, so the member itself is set, and set back to null on
    // deletion. A shortcut that already exists is kept.
    const auto make = [this](QShortcut*& shortcut, bool wanted, const QKeySequence& key) {
        if (!wanted) {
            delete shortcut;
            shortcut = nullptr;
            return;
        }
        if (!shortcut) {
            shortcut = new QShortcut(key, Button());
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, Button(), [this] {
                RunGuarded([this] {
                    // The shortcut calls Click without going through the widget, so the button's
                    // state is checked here.
                    if (Enabled() && Showing()) {
                        Click();
                    }
                });
            });
        }
    };
    make(m_enterKey, m_default, QKeySequence(Qt::Key_Return));
    make(m_keypadEnterKey, m_default, QKeySequence(Qt::Key_Enter));
    make(m_escapeKey, m_cancel, QKeySequence(Qt::Key_Escape));
}

void TButton::CaptionChanged()
{
    TWinControl::CaptionChanged();
    Button()->setText(Caption());
}

void TButton::Click()
{
    if (m_modalResult != mrNone) {
        if (TForm* form = ParentForm()) {
            form->SetModalResult(m_modalResult);
        }
    }
    TWinControl::Click();
}

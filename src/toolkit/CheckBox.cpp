/*
 * Wraps a QCheckBox as a toolkit control whose own m_state, not Qt's, decides what is shown. User
 * clicks pass through UserToggled and assignments from code go straight to SetState, which updates
 * the box and then calls Click.
 */
#include "toolkit/CheckBox.h"

#include "toolkit/Application.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

Qt::CheckState ToQt(TCheckBoxState state)
{
    switch (state) {
    case cbChecked:
        return Qt::Checked;
    case cbGrayed:
        return Qt::PartiallyChecked;
    case cbUnchecked:
        break;
    }
    return Qt::Unchecked;
}

} // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new QCheckBox)
{
    // Clicks come from the box itself, so the keyboard toggles it too.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents, csSetCaption});
    SetTabStop(true);
    SetParentColor(true);
    QObject::connect(Box(), &QCheckBox::clicked, Box(), [this] { RunGuarded([this] { UserToggled(); }); });
    SetBounds(0, 0, 97, 17);
}

TCheckBox::~TCheckBox() = default;

QCheckBox* TCheckBox::Box() const
{
    return static_cast<QCheckBox*>(Widget());
}

void TCheckBox::SetState(TCheckBoxState state)
{
    // Without m_allowGrayed, a request for grey on a checked box unchecks it, and on an unchecked
    // box changes nothing.
    if (state == cbGrayed && !m_allowGrayed) {
        state = cbUnchecked;
    }
    if (state == m_state) {
        return;
    }
    m_state = state;
    {
        const QSignalBlocker blocker(Box());
        Box()->setCheckState(ToQt(state));
    }
    // Comes last, so m_state and the box already agree when it runs; changes made from code get
    // here too.
    Click();
}

void TCheckBox::SetAllowGrayed(bool value)
{
    if (value == m_allowGrayed) {
        return;
    }
    m_allowGrayed = value;
    Box()->setTristate(value);
    // Grey must not outlive the permission for it; this reset also ends in Click.
    if (!value && m_state == cbGrayed) {
        SetState(cbUnchecked);
    }
}

void TCheckBox::SetAlignment(TAlignment value)
{
    if (value != m_alignment) {
        m_alignment = value;
        // Right-to-left layout puts the box to the right of its text.
        Box()->setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

void TCheckBox::CaptionChanged()
{
    TWinControl::CaptionChanged();
    Box()->setText(Caption());
}

void TCheckBox::UserToggled()
{
    // Qt has already moved the box on; the platform's order is unchecked, checked, grey.
    TCheckBoxState next = cbUnchecked;
    // m_state still holds the state before the click. With grey allowed, Qt moves an unchecked box
    // to partially checked, and SetState corrects it to checked.
    switch (m_state) {
    case cbUnchecked:
        next = cbChecked;
        break;
    case cbChecked:
        next = m_allowGrayed ? cbGrayed : cbUnchecked;
        break;
    case cbGrayed:
        next = cbUnchecked;
        break;
    }
    SetState(next);
}

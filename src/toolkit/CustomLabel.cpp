/*
 * Draws a caption, sizes the label to it and moves the focus when its accelerator is pressed.
 * Setters and change hooks store or receive the new state, then call those of UpdateAccelerator,
 * AdjustBounds and Invalidate that it concerns. Measuring and painting both go through DoDrawText
 * with the flags of DrawTextFlags, so the size found is that of the text as drawn.
 */
#include "toolkit/CustomLabel.h"

#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/WinControl.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    // Matches the initial m_transparent of false: Paint then fills the whole rectangle itself.
    // SetTransparent keeps the two in step.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
}

TCustomLabel::~TCustomLabel() = default;

void TCustomLabel::SetAlignment(TAlignment value)
{
    if (value != m_alignment) {
        m_alignment = value;
        Invalidate();
    }
}

void TCustomLabel::SetAutoSize(bool value)
{
    if (value != m_autoSize) {
        m_autoSize = value;
        AdjustBounds();
    }
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (value != m_wordWrap) {
        m_wordWrap = value;
        AdjustBounds();
        Invalidate();
    }
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (value != m_showAccelChar) {
        m_showAccelChar = value;
        UpdateAccelerator();
        AdjustBounds();
        Invalidate();
    }
}

void TCustomLabel::SetTransparent(bool value)
{
    if (value != m_transparent) {
        m_transparent = value;
        SetControlStyle(value ? ControlStyle() - TControlStyle{csOpaque}
                              : ControlStyle() + TControlStyle{csOpaque});
        Invalidate();
    }
}

void TCustomLabel::SetFocusControl(TWinControl* control)
{
    if (control == m_focusControl) {
        return;
    }
    // m_focusControl is a plain pointer, so the label asks to be notified when that control goes
    // away. The request moves along with the pointer, and Notification clears it.
    if (m_focusControl) {
        RemoveFreeNotification(m_focusControl);
    }
    m_focusControl = control;
    if (control) {
        FreeNotification(control);
    }
    UpdateAccelerator();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == m_focusControl) {
        m_focusControl = nullptr;
        // With no control left to focus, this deletes the shortcut.
        UpdateAccelerator();
    }
}

unsigned TCustomLabel::DrawTextFlags() const
{
    unsigned flags = dtExpandTabs;
    if (m_wordWrap) {
        flags |= dtWordBreak;
    }
    if (!m_showAccelChar) {
        // Without this flag DrawText would take '&' as a prefix mark instead of drawing it.
        flags |= dtNoPrefix;
    }
    switch (m_alignment) {
    case taLeftJustify:
        break;
    case taRightJustify:
        flags |= dtRight;
        break;
    case taCenter:
        flags |= dtCenter;
        break;
    }
    return flags;
}

void TCustomLabel::DoDrawText(TRect& rect, unsigned flags)
{
    String text = Caption();
    // An empty caption, or a lone accelerator mark, still measures one line high.
    if (text.isEmpty() || (m_showAccelChar && text == QStringLiteral("&"))) {
        text += QLatin1Char(' ');
    }
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    // Measuring ends here with the result in rect, before anything is drawn.
    if ((flags & dtCalcRect) != 0) {
        canvas.DrawText(text, rect, flags);
        return;
    }
    canvas.Brush().SetStyle(bsClear);
    if (!Enabled()) {
        // The platform's engraved look: a highlight copy one pixel down-right under a shadow copy.
        TRect shifted = rect;
        OffsetRect(shifted, 1, 1);
        canvas.Font().SetColor(clBtnHighlight);
        canvas.DrawText(text, shifted, flags);
        canvas.Font().SetColor(clBtnShadow);
        canvas.DrawText(text, rect, flags);
        canvas.Font().SetColor(Font().Color());
        return;
    }
    canvas.DrawText(text, rect, flags);
}

void TCustomLabel::Paint()
{
    TGraphicControl::Paint();
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    if (!m_transparent) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(rect);
    }
    DoDrawText(rect, DrawTextFlags());
}

void TCustomLabel::AdjustBounds()
{
    // While loading, sizing is left to Loaded. m_adjusting stops the SetBounds call below from
    // starting another measurement should it lead back here.
    if (!m_autoSize || m_adjusting || ComponentState().Contains(csLoading)) {
        return;
    }
    TRect rect = ClientRect();
    if (!m_wordWrap) {
        // A practically unlimited width keeps the current one from restricting a single line. With
        // word wrap the current width stays, as the lines must break within it.
        rect.Right = rect.Left + 32767;
    }
    DoDrawText(rect, DrawTextFlags() | dtCalcRect);
    int left = Left();
    if (m_alignment == taRightJustify) {
        // Moves the left edge by the change in width so that the right edge stays put: at left 100
        // and width 65, a caption 40 wide gives 100 + 65 - 40 = 125, and the right edge remains at
        // 165.
        left += Width() - rect.Width();
    }
    m_adjusting = true;
    SetBounds(left, Top(), rect.Width(), rect.Height());
    m_adjusting = false;
}

void TCustomLabel::CaptionChanged()
{
    TGraphicControl::CaptionChanged();
    UpdateAccelerator();
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::EnabledChanged()
{
    TGraphicControl::EnabledChanged();
    Invalidate();
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // Makes up for the sizing that AdjustBounds skipped while csLoading was set.
    AdjustBounds();
}

void TCustomLabel::UpdateAccelerator()
{
    // Without a control to focus the letter stays free for the rest of the form.
    const QKeySequence key =
        m_showAccelChar && m_focusControl ? QKeySequence::mnemonic(Caption()) : QKeySequence();
    // The key is also empty when the caption marks no letter; "&Name" gives Alt+N.
    if (key.isEmpty()) {
        delete m_accel;
        m_accel = nullptr;
        return;
    }
    if (!m_accel) {
        // Created once and then only given new keys. The label's widget is its parent and deletes
        // it, and the window context lets it fire wherever the focus is in that window.
        m_accel = new QShortcut(Widget());
        m_accel->setContext(Qt::WindowShortcut);
        QObject::connect(m_accel, &QShortcut::activated, m_accel,
                         [this] { RunGuarded([this] { AccelPressed(); }); });
    }
    m_accel->setKey(key);
}

void TCustomLabel::AccelPressed()
{
    // The shortcut can outlast the label's visibility, so both ends are checked at the moment of
    // the key press: a label that is not showing moves no focus, nor does one whose target cannot
    // take it.
    if (m_focusControl && Showing() && m_focusControl->CanFocus()) {
        m_focusControl->SetFocus();
    }
}

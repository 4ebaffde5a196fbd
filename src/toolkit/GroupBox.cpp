/*
 * Draws an etched frame whose top edge runs through the middle of the caption line, and turns the
 * caption's '&' letter into a shortcut. One text height, taken from the current font, decides both
 * the space kept free above the children and where the frame starts. A font change therefore
 * realigns the children, while a caption change only updates the shortcut and repaints.
 */
#include "toolkit/GroupBox.h"

#include "toolkit/Application.h"
#include "toolkit/Canvas.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

TGroupBox::~TGroupBox() = default;

int TGroupBox::CaptionHeight() const
{
    // Measuring "0" instead of the caption keeps the height the same for every text, so an empty
    // caption still reserves its line.
    TCanvas measure;
    measure.SetFont(Font());
    return measure.TextHeight(QStringLiteral("0"));
}

void TGroupBox::AdjustClientRect(TRect& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    // With a text height of 13, a rectangle of 0, 0, 185, 105 ends up as 2, 15, 183, 103.
    rect.Top += CaptionHeight();
    InflateRect(rect, -2, -2);
}

void TGroupBox::CaptionChanged()
{
    TCustomControl::CaptionChanged();
    const QKeySequence key = QKeySequence::mnemonic(Caption());
    if (key.isEmpty()) {
        delete m_accel;
        m_accel = nullptr;
    } else {
        if (!m_accel) {
            m_accel = new QShortcut(Widget());
            m_accel->setContext(Qt::WindowShortcut);
            QObject::connect(m_accel, &QShortcut::activated, Widget(),
                             [this] { RunGuarded([this] { FocusFirstChild(); }); });
        }
        m_accel->setKey(key);
    }
    Invalidate();
}

void TGroupBox::FocusFirstChild()
{
    TWinControl* first = nullptr;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Controls(i));
        if (child && child->TabStop() && child->CanFocus() &&
            (!first || child->TabOrder() < first->TabOrder())) {
            // The strict comparison keeps the earlier child when two share a tab order.
            first = child;
        }
    }
    if (first && Showing()) {
        first->SetFocus();
    }
}

void TGroupBox::FontChanged()
{
    TCustomControl::FontChanged();
    Realign();
    Invalidate();
}

void TGroupBox::Paint()
{
    TCustomControl::Paint();
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    const int textHeight = canvas.TextHeight(QStringLiteral("0"));
    // The etched groove: a shadow ring with a highlight ring one pixel down and right.
    TRect frame = Rect(0, textHeight / 2, Width(), Height());
    TRect inner = Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom);
    TRect outer = Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1);
    canvas.Frame3D(inner, clBtnHighlight, clBtnHighlight, 1);
    canvas.Frame3D(outer, clBtnShadow, clBtnShadow, 1);
    if (Caption().isEmpty()) {
        return;
    }
    TRect textRect = Rect(8, 0, Width() - 8, textHeight);
    TRect measured = textRect;
    canvas.DrawText(Caption(), measured, dtSingleLine | dtCalcRect);
    // For a caption 40 wide in a box 185 wide, the fill runs from 6 to 50 and the text starts at
    // 8, which leaves a two-pixel gap in the groove on either side.
    textRect.Right = std::min(textRect.Right, measured.Right + 2);
    textRect.Left -= 2;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(textRect);
    canvas.Brush().SetStyle(bsClear);
    textRect.Left += 2;
    canvas.DrawText(Caption(), textRect, dtSingleLine);
}

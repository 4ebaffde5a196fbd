/*
 * Draws a bevelled panel and works out the room its frame leaves for children. Setters act only on
 * a real change: those that affect the frame realign the children and repaint, while alignment,
 * caption and font only repaint. FrameExtent and Paint describe the same frame, so a change to one
 * needs the matching change in the other.
 */
#include "toolkit/Panel.h"

#include "toolkit/Canvas.h"

#include <algorithm>

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

TCustomPanel::~TCustomPanel() = default;

void TCustomPanel::SetBevelInner(TPanelBevel value)
{
    if (value != m_bevelInner) {
        m_bevelInner = value;
        FrameChanged();
    }
}

void TCustomPanel::SetBevelOuter(TPanelBevel value)
{
    if (value != m_bevelOuter) {
        m_bevelOuter = value;
        FrameChanged();
    }
}

void TCustomPanel::SetBevelWidth(int value)
{
    // Clamped before the comparison, so setting 0 on a panel already at 1 counts as no change.
    value = std::max(value, 1);
    if (value != m_bevelWidth) {
        m_bevelWidth = value;
        FrameChanged();
    }
}

void TCustomPanel::SetBorderWidth(int value)
{
    value = std::max(value, 0);
    if (value != m_borderWidth) {
        m_borderWidth = value;
        FrameChanged();
    }
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        FrameChanged();
    }
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    if (value != m_alignment) {
        m_alignment = value;
        // Only the caption moves, so the children need no realigning.
        Invalidate();
    }
}

int TCustomPanel::FrameExtent() const
{
    // For one side: a border of 4, a single border style and two bevels of width 2 give 4 + 1 + 2
    // + 2 = 9. A new panel has only its outer bevel, so 1.
    int extent = m_borderWidth;
    if (m_borderStyle != bsNone) {
        extent += 1;
    }
    if (m_bevelOuter != bvNone) {
        extent += m_bevelWidth;
    }
    if (m_bevelInner != bvNone) {
        extent += m_bevelWidth;
    }
    return extent;
}

void TCustomPanel::AdjustClientRect(TRect& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    const int extent = FrameExtent();
    InflateRect(rect, -extent, -extent);
}

void TCustomPanel::FrameChanged()
{
    // The space handed to aligned children depends on the frame.
    Realign();
    Invalidate();
}

void TCustomPanel::CaptionChanged()
{
    TCustomControl::CaptionChanged();
    Invalidate();
}

void TCustomPanel::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

void TCustomPanel::Paint()
{
    TCustomControl::Paint();
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    if (m_borderStyle != bsNone) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(rect);
        InflateRect(rect, -1, -1);
    }
    // The passes run from the outside in and share the one rect, so their order is the order of
    // the rings. A lowered bevel is a raised one with its two colours swapped.
    const auto bevel = [&](TPanelBevel kind) {
        if (kind == bvNone) {
            return;
        }
        const bool lowered = kind == bvLowered;
        canvas.Frame3D(rect, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                       m_bevelWidth);
    };
    bevel(m_bevelOuter);
    // The border is a frame with both edges in the panel's own colour, which keeps the two bevels
    // apart.
    canvas.Frame3D(rect, Color(), Color(), m_borderWidth);
    bevel(m_bevelInner);
    canvas.Brush().SetColor(Color());
    // Set each time because the caption step below switches the brush to clear.
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(rect);
    if (Caption().isEmpty()) {
        return;
    }
    canvas.SetFont(Font());
    // The text must not paint a background over the panel's fill.
    canvas.Brush().SetStyle(bsClear);
    unsigned flags = dtSingleLine | dtVCenter;
    switch (m_alignment) {
    case taLeftJustify:
        flags |= dtLeft;
        break;
    case taRightJustify:
        flags |= dtRight;
        break;
    case taCenter:
        flags |= dtCenter;
        break;
    }
    canvas.DrawText(Caption(), rect, flags);
}

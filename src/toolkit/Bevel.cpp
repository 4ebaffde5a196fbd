/*
 * Draws a bevel from two colours, which the style picks and the shape lays out as rings or as
 * pairs of one-pixel lines. The setters ask for a repaint only on a real change, and Paint reads
 * size, shape and style anew each time.
 */
#include "toolkit/Bevel.h"

#include "toolkit/Canvas.h"

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 50, 50);
}

TBevel::~TBevel() = default;

void TBevel::SetShape(TBevelShape value)
{
    if (value != m_shape) {
        m_shape = value;
        Invalidate();
    }
}

void TBevel::SetStyle(TBevelStyle value)
{
    if (value != m_style) {
        m_style = value;
        Invalidate();
    }
}

void TBevel::Paint()
{
    TGraphicControl::Paint();
    TCanvas& canvas = Canvas();
    // Lowered: the light falls on the bottom-right edges; raised: on the top-left ones.
    const TColor first = m_style == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = m_style == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width();
    const int h = Height();
    const auto fill = [&canvas](TColor colour, const TRect& rect) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(colour);
        canvas.FillRect(rect);
    };
    switch (m_shape) {
    case bsBox: {
        TRect rect = Rect(0, 0, w, h);
        canvas.Frame3D(rect, first, second, 1);
        break;
    }
    case bsFrame: {
        // Two offset rings in the same pair of colours give the etched groove.
        TRect outer = Rect(0, 0, w - 1, h - 1);
        TRect inner = Rect(1, 1, w, h);
        // The inner ring goes first. At 50 by 50 the rings cross at (48, 1) and (1, 48), and the
        // outer one, drawn last, keeps its colour there.
        canvas.Frame3D(inner, second, second, 1);
        canvas.Frame3D(outer, first, first, 1);
        break;
    }
    case bsTopLine:
        fill(first, Rect(0, 0, w, 1));
        fill(second, Rect(0, 1, w, 2));
        break;
    case bsBottomLine:
        // Counted back from the height to stay inside the control: at height 50 the lines are rows
        // 48 and 49.
        fill(first, Rect(0, h - 2, w, h - 1));
        fill(second, Rect(0, h - 1, w, h));
        break;
    case bsLeftLine:
        fill(first, Rect(0, 0, 1, h));
        fill(second, Rect(1, 0, 2, h));
        break;
    case bsRightLine:
        fill(first, Rect(w - 2, 0, w - 1, h));
        fill(second, Rect(w - 1, 0, w, h));
        break;
    }
}

/*
 * Tracks mouse presses on a button and paints it with its glyph and caption. m_down is the lasting
 * state of a grouped button, m_dragging marks a left press in progress, and m_state is the look
 * that Paint draws. RestingState derives that look from Enabled and m_down when no press is held
 * over the button. A press changes just the look; m_down follows on release through SetDown, which
 * has UpdateExclusive raise the other buttons of the group.
 */
#include "toolkit/SpeedButton.h"

#include "toolkit/Canvas.h"
#include "toolkit/GlyphImpl.h"
#include "toolkit/WinControl.h"

#include <algorithm>

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), m_glyph(std::make_unique<TBitmap>())
{
    // The button decides itself when a release is a click (only inside, only once).
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 25, 25);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(const TBitmap& glyph)
{
    m_glyph->Assign(glyph);
    Invalidate();
}

void TSpeedButton::LoadGlyph(const String& resourceName)
{
    m_glyph->LoadFromResourceName(resourceName);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // Out-of-range counts are clamped rather than refused: 0 becomes 1 and 7 becomes 4.
    value = std::clamp(value, 1, 4);
    if (value != m_numGlyphs) {
        m_numGlyphs = value;
        Invalidate();
    }
}

void TSpeedButton::SetLayout(TButtonLayout value)
{
    if (value != m_layout) {
        m_layout = value;
        Invalidate();
    }
}

void TSpeedButton::SetMargin(int value)
{
    // Paint reads a negative margin as centring, so lower values are folded into -1.
    value = std::max(value, -1);
    if (value != m_margin) {
        m_margin = value;
        Invalidate();
    }
}

void TSpeedButton::SetSpacing(int value)
{
    if (value != m_spacing) {
        m_spacing = value;
        Invalidate();
    }
}

void TSpeedButton::SetGroupIndex(int value)
{
    if (value != m_groupIndex) {
        m_groupIndex = value;
        // A button that is already down when it joins raises the one that was down in the new
        // group, and the group takes over its AllowAllUp.
        UpdateExclusive();
    }
}

void TSpeedButton::SetDown(bool value)
{
    // An ungrouped button cannot be put down; the request is turned into a release.
    if (m_groupIndex == 0) {
        value = false;
    }
    if (value == m_down) {
        return;
    }
    if (m_down && !m_allowAllUp) {
        // The last button down in a group that needs one stays down.
        return;
    }
    m_down = value;
    SetState(RestingState());
    if (value) {
        // m_down has to be set by now, because UpdateExclusive raises the others only while this
        // button is down.
        UpdateExclusive();
    }
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    if (value != m_allowAllUp) {
        m_allowAllUp = value;
        UpdateExclusive();
    }
}

// A group is no object of its own: it is the speed buttons on one parent that share a non-zero
// index, found by walking the siblings. AllowAllUp is copied to them so that the whole group
// follows one rule.
void TSpeedButton::UpdateExclusive()
{
    TWinControl* parent = Parent();
    if (m_groupIndex == 0 || !parent) {
        return;
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
        if (!other || other == this || other->m_groupIndex != m_groupIndex) {
            continue;
        }
        other->m_allowAllUp = m_allowAllUp;
        if (m_down && other->m_down) {
            // Written directly, since SetDown would refuse to raise the button while AllowAllUp is
            // off.
            other->m_down = false;
            other->SetState(other->RestingState());
        }
    }
}

// Disabled wins over down but leaves m_down alone, so a button that was down looks down again once
// enabled.
TButtonState TSpeedButton::RestingState() const
{
    if (!Enabled()) {
        return bsDisabled;
    }
    return m_down ? bsExclusive : bsUp;
}

void TSpeedButton::SetState(TButtonState state)
{
    if (state != m_state) {
        m_state = state;
        Invalidate();
    }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled()) {
        return;
    }
    m_dragging = true;
    SetState(bsDown);
    Repaint();
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!m_dragging) {
        return;
    }
    const bool inside = ClientRect().Contains(Point(x, y));
    // Sliding off the button shows its resting look, and sliding back presses it again. m_down is
    // not touched before the release.
    SetState(inside ? bsDown : RestingState());
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!m_dragging || button != mbLeft) {
        return;
    }
    m_dragging = false;
    const bool inside = ClientRect().Contains(Point(x, y));
    // Three cases: an up button gets SetDown(true); a down one with AllowAllUp gets
    // SetDown(false); a down one without it gets SetDown(true), which changes nothing.
    if (inside && m_groupIndex != 0) {
        // A grouped button toggles; in a group without AllowAllUp it only goes down.
        SetDown(!(m_down && m_allowAllUp));
    }
    // SetDown returns early when nothing changes, and ungrouped buttons never reach it, so the
    // pressed look is ended here.
    SetState(RestingState());
    Repaint();
    // Click comes last, so its handler sees the final Down and State.
    if (inside) {
        Click();
    }
}

void TSpeedButton::EnabledChanged()
{
    TGraphicControl::EnabledChanged();
    // Ends a press in progress, so the release that follows is not taken for a click.
    m_dragging = false;
    SetState(RestingState());
    Invalidate();
}

void TSpeedButton::CaptionChanged()
{
    TGraphicControl::CaptionChanged();
    Invalidate();
}

void TSpeedButton::FontChanged()
{
    TGraphicControl::FontChanged();
    Invalidate();
}

void TSpeedButton::Paint()
{
    TGraphicControl::Paint();
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    const bool pressed = m_state == bsDown || m_state == bsExclusive;

    // Window-frame outline, then the face: raised when up, sunk by a shadow line when down.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWindowFrame);
    canvas.FrameRect(rect);
    InflateRect(rect, -1, -1);
    if (pressed) {
        canvas.Frame3D(rect, clBtnShadow, clBtnFace, 1);
    } else {
        // A one-pixel highlight on the top-left, a two-pixel shadow on the bottom-right.
        canvas.Frame3D(rect, clBtnHighlight, clBtnShadow, 1);
        canvas.Frame3D(rect, clBtnFace, clBtnShadow, 1);
    }
    if (m_state == bsExclusive) {
        // A stuck-down button shows a lighter, dotted face as on the platform.
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(rect);
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            // Odd rows start one pixel further right, which makes a checkerboard of highlight over
            // face colour.
            for (int x = rect.Left + ((y - rect.Top) & 1); x < rect.Right; x += 2) {
                canvas.SetPixel(x, y, clBtnHighlight);
            }
        }
    } else {
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(rect);
    }

    // Glyph and caption placed together by Layout, Margin and Spacing.
    const int glyphWidth = GlyphImageWidth(*m_glyph, m_numGlyphs);
    const int glyphHeight = glyphWidth > 0 ? m_glyph->Height() : 0;
    canvas.SetFont(Font());
    // dtCalcRect draws nothing and stores the caption's measured size in textRect.
    TRect textRect = Rect(0, 0, ClientWidth(), 0);
    if (!Caption().isEmpty()) {
        canvas.DrawText(Caption(), textRect, dtCalcRect | dtSingleLine);
    }
    const int textWidth = Caption().isEmpty() ? 0 : textRect.Width();
    const int textHeight = Caption().isEmpty() ? 0 : textRect.Height();
    const bool horizontal = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    // The gap counts only when both parts are there, so a lone glyph or caption is centred
    // exactly.
    const int spacing = glyphWidth > 0 && textWidth > 0 ? m_spacing : 0;
    const int total = horizontal ? glyphWidth + spacing + textWidth : glyphHeight + spacing + textHeight;
    const int extent = horizontal ? ClientWidth() : ClientHeight();
    // With blGlyphLeft, a 16-pixel glyph, spacing 4 and a 40-pixel caption total 60; on a button
    // 80 wide with margin -1 the glyph starts at 10 and the caption at 10 + 16 + 4 = 30.
    const int start = m_margin < 0 ? (extent - total) / 2 : m_margin;
    const int offset = pressed ? 1 : 0;

    // Both parts are first centred on both axes; the switch then replaces the coordinate along the
    // layout's axis.
    int glyphX = (ClientWidth() - glyphWidth) / 2;
    int glyphY = (ClientHeight() - glyphHeight) / 2;
    int textX = (ClientWidth() - textWidth) / 2;
    int textY = (ClientHeight() - textHeight) / 2;
    switch (m_layout) {
    case blGlyphLeft:
        glyphX = start;
        textX = start + glyphWidth + spacing;
        break;
    case blGlyphRight:
        textX = start;
        glyphX = start + textWidth + spacing;
        break;
    case blGlyphTop:
        glyphY = start;
        textY = start + glyphHeight + spacing;
        break;
    case blGlyphBottom:
        textY = start;
        glyphY = start + textHeight + spacing;
        break;
    }
    if (glyphWidth > 0) {
        const int count = GlyphImageCount(*m_glyph, m_numGlyphs);
        // Picks the image for the current look. When the strip is too short, a disabled button is
        // engraved from the glyph and the others fall back to image 0: with two images, a pressed
        // button wants index 2 and gets image 0, moved by one pixel.
        const int index = m_state == bsDisabled ? 1 : m_state == bsDown ? 2 : m_state == bsExclusive ? 3 : 0;
        if (index < count) {
            DrawGlyph(canvas, glyphX + offset, glyphY + offset, *m_glyph, m_numGlyphs, index);
        } else if (m_state == bsDisabled) {
            DrawDisabledGlyph(canvas, glyphX, glyphY, *m_glyph, m_numGlyphs);
        } else {
            DrawGlyph(canvas, glyphX + offset, glyphY + offset, *m_glyph, m_numGlyphs, 0);
        }
    }
    if (textWidth > 0) {
        canvas.Brush().SetStyle(bsClear);
        TRect where = Bounds(textX + offset, textY + offset, textWidth, textHeight);
        // The engraved look is a highlight copy one pixel down and right, with the shadow-coloured
        // caption drawn over it.
        if (m_state == bsDisabled) {
            TRect shadow = where;
            OffsetRect(shadow, 1, 1);
            canvas.Font().SetColor(clBtnHighlight);
            canvas.DrawText(Caption(), shadow, dtSingleLine);
            canvas.Font().SetColor(clBtnShadow);
        }
        canvas.DrawText(Caption(), where, dtSingleLine);
    }
}

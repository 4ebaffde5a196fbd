#pragma once

#include "toolkit/CustomLabel.h"
#include "toolkit/Graphics.h"

#include <cstdint>

enum T3dStyle
{
    tsNone,
    tsRaised,
    tsRecessed,
    tsShadowed
};

// 1..10; the setter rejects anything else.
using TShadowOffset = std::int8_t;
inline constexpr int kShadowOffsetMin = 1;
inline constexpr int kShadowOffsetMax = 10;

// A label whose caption gets a raised, recessed or drop-shadow look: up to two extra copies of
// the caption in a highlight and a shadow colour, shifted by TextOffset, drawn under the
// ordinary label text. The label is transparent, so the copies sit on the parent's background.
class TLabel3D : public TCustomLabel
{
public:
    explicit TLabel3D(TComponent* owner);
    ~TLabel3D() override;

    T3dStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(T3dStyle value);
    // Only takes effect while TextStyle is tsShadowed; otherwise the value is ignored unchecked,
    // so set TextStyle first. Raises ERangeError outside 1..10.
    TShadowOffset ShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(int value);
    // Both raise ERangeError for a colour outside the platform's range.
    TColor ColorShadow() const { return m_colorShadow; }
    void SetColorShadow(TColor value);
    TColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(TColor value);

    // How far the extra copies are shifted: 1 raised, -1 recessed, ShadowOffset shadowed, 0 none.
    std::int16_t TextOffset() const;

protected:
    void Paint() override;

private:
    // One extra copy of the caption in `color`, moved by (d, d). Raises when a moved edge
    // leaves the 16-bit range the platform's rectangles hold.
    void DrawPass(const String& text, TColor color, int d);

    T3dStyle m_textStyle{tsRaised};
    TShadowOffset m_shadowOffset{1};
    TColor m_colorShadow{clBtnShadow};
    TColor m_colorHighlight{clBtnHighlight};
};

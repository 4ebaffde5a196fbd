/*
 * Paints a label's caption with shifted copies beneath it to give depth. The setters store style,
 * offset and colours and invalidate the label on a change; Paint then turns the style into a
 * signed shift through TextOffset, draws the copies with DrawPass and lets the base class put the
 * ordinary text on top.
 */
#include "components/Ctrl3D.h"

#include "toolkit/Canvas.h"
#include "toolkit/Exceptions.h"

#include <limits>

namespace {

// A shifted rectangle must still fit the platform's 16-bit coordinates.
int Shifted16(int edge, int d)
{
    // Added in 64 bits so the sum itself cannot overflow: 32765 moved by 10 gives 32775, above the
    // limit of 32767, and raises.
    const long long moved = static_cast<long long>(edge) + d;
    if (moved < std::numeric_limits<std::int16_t>::min() ||
        moved > std::numeric_limits<std::int16_t>::max()) {
        throw EIntOverflow(MessageText(toolkitmessages::kIntOverflow));
    }
    return static_cast<int>(moved);
}

} // namespace

TLabel3D::TLabel3D(TComponent* owner) : TCustomLabel(owner)
{
    SetTransparent(true);
}

TLabel3D::~TLabel3D() = default;

void TLabel3D::SetTextStyle(T3dStyle value)
{
    if (value != m_textStyle) {
        m_textStyle = value;
        Invalidate();
    }
}

void TLabel3D::SetShadowOffset(int value)
{
    if (value == m_shadowOffset || m_textStyle != tsShadowed) {
        return;
    }
    // Checked before the value is narrowed to eight bits, where 266 would turn into a
    // valid-looking 10.
    if (value < kShadowOffsetMin || value > kShadowOffsetMax) {
        throw ERangeError(MessageText(kRangeCheckError));
    }
    m_shadowOffset = static_cast<TShadowOffset>(value);
    Invalidate();
}

void TLabel3D::SetColorShadow(TColor value)
{
    if (value != m_colorShadow) {
        // Checked before it is stored, so a refused colour leaves the old one in place.
        CheckColor(value);
        m_colorShadow = value;
        Invalidate();
    }
}

void TLabel3D::SetColorHighlight(TColor value)
{
    if (value != m_colorHighlight) {
        CheckColor(value);
        m_colorHighlight = value;
        Invalidate();
    }
}

std::int16_t TLabel3D::TextOffset() const
{
    switch (m_textStyle) {
    case tsRaised:
        return 1;
    case tsRecessed:
        return -1;
    case tsShadowed:
        return m_shadowOffset;
    case tsNone:
        break;
    }
    return 0;
}

void TLabel3D::DrawPass(const String& text, TColor color, int d)
{
    const TRect client = ClientRect();
    TRect moved{Shifted16(client.Left, d), Shifted16(client.Top, d), Shifted16(client.Right, d),
                Shifted16(client.Bottom, d)};
    // The copies always break words and show accelerators, whatever WordWrap and ShowAccelChar
    // say: that is how the look has always been drawn.
    unsigned flags = dtExpandTabs | dtWordBreak;
    if (Alignment() == taRightJustify) {
        flags |= dtRight;
    } else if (Alignment() == taCenter) {
        flags |= dtCenter;
    }
    TCanvas& canvas = Canvas();
    canvas.Font().SetColor(color);
    canvas.DrawText(text, moved, flags);
}

void TLabel3D::Paint()
{
    if (m_textStyle == tsNone) {
        TCustomLabel::Paint();
        return;
    }
    const String text = ShortString(Caption());
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsClear);
    canvas.SetFont(Font());
    const TColor remembered = canvas.Font().Color();
    const int d = TextOffset();
    try {
        // Raised (d = 1) puts the highlight at -1, up and left, and the shadow at 1; recessed (d =
        // -1) swaps them. Shadowed with offset 3 draws only the shadow, at 3.
        if (m_textStyle != tsShadowed) {
            DrawPass(text, m_colorHighlight, -d);
        }
        DrawPass(text, m_colorShadow, d);
    } catch (...) {
        canvas.Font().SetColor(remembered);
        throw;
    }
    canvas.Font().SetColor(remembered);
    TCustomLabel::Paint();
}

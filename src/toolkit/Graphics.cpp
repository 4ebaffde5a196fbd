#include "toolkit/Graphics.h"

#include "toolkit/Exceptions.h"

#include <array>
#include <cmath>

void CheckColor(TColor color)
{
    if (color < kColorMin || color > kColorMax) {
        throw ERangeError(MessageText(kRangeCheckError));
    }
}

namespace {

// The classic default scheme, so controls look as they were designed whatever the desktop's
// theme; index = -(system colour) - 1.
constexpr std::array<TColor, 21> kSystemColors = {
    0xC0C0C0, // scroll bar
    0x808000, // desktop
    0x800000, // active caption
    0x808080, // inactive caption
    0xFFFFFF, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0x808080, // application work space
    0x800000, // highlight
    0xFFFFFF, // highlight text
    0xC0C0C0, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xC0C0C0, // inactive caption text
    0xFFFFFF, // button highlight
};

// The sixteen colours of the standard palette, for colours given as a palette index.
constexpr std::array<TColor, 16> kPaletteColors = {clBlack, clMaroon,  clGreen, clOlive, clNavy, clPurple,
                                                   clTeal,  clSilver,  clGray,  clRed,   clLime, clYellow,
                                                   clBlue,  clFuchsia, clAqua,  clWhite};

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color < 0) {
        const int index = -color - 1;
        return index < static_cast<int>(kSystemColors.size()) ? kSystemColors[index] : clBlack;
    }
    if ((color >> 24) == 0x01) {
        return kPaletteColors[(color & 0xFF) % kPaletteColors.size()];
    }
    return color & 0xFFFFFF;
}

void TGraphicsObject::Changed()
{
    if (OnChange) {
        OnChange(this);
    }
}

TFont::TFont() = default;

void TFont::Assign(const TFont& source)
{
    if (&source == this || SameAs(source)) {
        return;
    }
    m_name = source.m_name;
    m_height = source.m_height;
    m_style = source.m_style;
    m_color = source.m_color;
    m_pitch = source.m_pitch;
    m_quality = source.m_quality;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return m_name == other.m_name && m_height == other.m_height && m_style == other.m_style &&
           m_color == other.m_color && m_pitch == other.m_pitch && m_quality == other.m_quality;
}

void TFont::SetName(const String& name)
{
    // An empty name would leave the font to chance; the platform keeps the old one too.
    if (name.isEmpty() || name == m_name) {
        return;
    }
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == m_height) {
        return;
    }
    m_height = height;
    Changed();
}

int TFont::Size() const
{
    // The platform's MulDiv: rounded, halves away from zero.
    return static_cast<int>(std::lround(-static_cast<double>(m_height) * 72.0 / kPixelsPerInch));
}

void TFont::SetSize(int points)
{
    SetHeight(-static_cast<int>(std::lround(static_cast<double>(points) * kPixelsPerInch / 72.0)));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style) {
        return;
    }
    m_style = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    CheckColor(color);
    if (color == m_color) {
        return;
    }
    m_color = color;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == m_pitch) {
        return;
    }
    m_pitch = pitch;
    Changed();
}

void TFont::SetQuality(TFontQuality quality)
{
    if (quality == m_quality) {
        return;
    }
    m_quality = quality;
    Changed();
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this || (source.m_color == m_color && source.m_style == m_style)) {
        return;
    }
    m_color = source.m_color;
    m_style = source.m_style;
    Changed();
}

void TBrush::SetColor(TColor color)
{
    CheckColor(color);
    if (color == m_color && m_style != bsClear) {
        return;
    }
    m_color = color;
    // Choosing a colour for a clear brush means the caller wants it filled again.
    if (m_style == bsClear) {
        m_style = bsSolid;
    }
    Changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == m_style) {
        return;
    }
    m_style = style;
    Changed();
}

void TPen::Assign(const TPen& source)
{
    if (&source == this || (source.m_color == m_color && source.m_width == m_width &&
                            source.m_style == m_style && source.m_mode == m_mode)) {
        return;
    }
    m_color = source.m_color;
    m_width = source.m_width;
    m_style = source.m_style;
    m_mode = source.m_mode;
    Changed();
}

void TPen::SetColor(TColor color)
{
    CheckColor(color);
    if (color == m_color) {
        return;
    }
    m_color = color;
    Changed();
}

void TPen::SetWidth(int width)
{
    width = width < 1 ? 1 : width;
    if (width == m_width) {
        return;
    }
    m_width = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == m_style) {
        return;
    }
    m_style = style;
    Changed();
}

void TPen::SetMode(TPenMode mode)
{
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    Changed();
}

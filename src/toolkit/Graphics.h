#pragma once

// Colours, fonts, brushes and pens: plain values the upper layers set and the canvas and the
// controls turn into Qt objects inside the toolkit.
#include "system/String.h"
#include "toolkit/Object.h"
#include "toolkit/Set.h"

#include <cstdint>
#include <functional>

// A colour is either plain RGB in the platform's byte order 0x00BBGGRR (with 0x01 / 0x02 in
// the top byte for a palette index / palette-relative RGB), or a system colour: the negative
// number -(index + 1) of one of the twenty-one display elements below.
using TColor = std::int32_t;

inline constexpr TColor clScrollBar = -1;
inline constexpr TColor clBackground = -2;
inline constexpr TColor clActiveCaption = -3;
inline constexpr TColor clInactiveCaption = -4;
inline constexpr TColor clMenu = -5;
inline constexpr TColor clWindow = -6;
inline constexpr TColor clWindowFrame = -7;
inline constexpr TColor clMenuText = -8;
inline constexpr TColor clWindowText = -9;
inline constexpr TColor clCaptionText = -10;
inline constexpr TColor clActiveBorder = -11;
inline constexpr TColor clInactiveBorder = -12;
inline constexpr TColor clAppWorkSpace = -13;
inline constexpr TColor clHighlight = -14;
inline constexpr TColor clHighlightText = -15;
inline constexpr TColor clBtnFace = -16;
inline constexpr TColor clBtnShadow = -17;
inline constexpr TColor clGrayText = -18;
inline constexpr TColor clBtnText = -19;
inline constexpr TColor clInactiveCaptionText = -20;
inline constexpr TColor clBtnHighlight = -21;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// The range a colour property accepts: the system colours down to clBtnHighlight, plain colours
// up to palette-relative white.
inline constexpr TColor kColorMin = clBtnHighlight;
inline constexpr TColor kColorMax = 0x02FFFFFF;
inline constexpr const char* kRangeCheckError = "Range check error";

// Throws ERangeError with kRangeCheckError for a colour outside kColorMin..kColorMax; every
// colour setter of the toolkit calls it, and components with colour properties should too.
void CheckColor(TColor color);

// The plain RGB value (0x00BBGGRR) of any colour: system colours by the classic scheme
// (button face silver, shadow grey, highlight white, window white, text black, ...), palette
// colours by their RGB part.
TColor ColorToRGB(TColor color);
inline TColor RGB(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
inline int GetRValue(TColor rgb)
{
    return rgb & 0xFF;
}
inline int GetGValue(TColor rgb)
{
    return (rgb >> 8) & 0xFF;
}
inline int GetBValue(TColor rgb)
{
    return (rgb >> 16) & 0xFF;
}

// Logical pixels per inch: font sizes in points convert to pixel heights at this resolution.
inline constexpr int kPixelsPerInch = 96;

enum TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};

using TFontStyles = TSet<TFontStyle>;

enum TFontPitch
{
    fpDefault,
    fpVariable,
    fpFixed
};

// How glyph edges are drawn. Non-antialiased text has only the font's colour and the
// background, which is what raster operations such as exclusive-or need to read cleanly.
enum TFontQuality
{
    fqDefault,
    fqNonAntialiased,
    fqAntialiased
};

// Base of fonts, brushes and pens: a value with a change notification. Not copyable, because a
// copy would carry the owner's handler; use Assign.
class TGraphicsObject : public TObject
{
public:
    // Called after every change of a property (once per Assign), with the object as Sender.
    TNotifyEvent OnChange;

protected:
    void Changed();
};

// A font by name, height and style. Height is in pixels: negative for the character height
// (the usual form, e.g. -11 for 8 points), positive for the cell height including the
// internal leading. Size is the height in points at kPixelsPerInch, always positive.
class TFont : public TGraphicsObject
{
public:
    TFont();

    void Assign(const TFont& source);
    bool SameAs(const TFont& other) const;

    const String& Name() const { return m_name; }
    void SetName(const String& name);
    int Height() const { return m_height; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch pitch);
    TFontQuality Quality() const { return m_quality; }
    void SetQuality(TFontQuality quality);

    static constexpr const char* kDefaultName = "System";
    static constexpr int kDefaultHeight = -13;

private:
    String m_name{kDefaultName};
    int m_height{kDefaultHeight};
    TFontStyles m_style;
    TColor m_color{clWindowText};
    TFontPitch m_pitch{fpDefault};
    TFontQuality m_quality{fqDefault};
};

enum TBrushStyle
{
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TGraphicsObject
{
public:
    void Assign(const TBrush& source);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style);

private:
    TColor m_color{clWhite};
    TBrushStyle m_style{bsSolid};
};

enum TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};

// How a pen combines with what is already there.
enum TPenMode
{
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMerge,
    pmMask,
    pmXor,
    pmNotXor
};

class TPen : public TGraphicsObject
{
public:
    void Assign(const TPen& source);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Width() const { return m_width; }
    // Widths below 1 draw as 1.
    void SetWidth(int width);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return m_mode; }
    void SetMode(TPenMode mode);

private:
    TColor m_color{clBlack};
    int m_width{1};
    TPenStyle m_style{psSolid};
    TPenMode m_mode{pmCopy};
};

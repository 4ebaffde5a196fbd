#pragma once

// A drawing surface with the platform's GDI model: a current font, brush and pen, a pen
// position, a copy mode for block transfers, and the platform's rectangle conventions (right
// and bottom edges exclusive). A canvas draws either into a bitmap or, inside the toolkit,
// through a QPainter that a control's paint event attaches.
#include "system/String.h"
#include "toolkit/Geometry.h"
#include "toolkit/Graphics.h"

#include <memory>
#include <vector>

class QPainter;
class TBitmap;

// Raster operations of CopyRect and Draw: how source pixels S, destination pixels D and the
// brush's pattern P combine.
enum TCopyMode
{
    cmBlackness,   // 0
    cmDstInvert,   // not D
    cmMergeCopy,   // S and P
    cmMergePaint,  // (not S) or D
    cmNotSrcCopy,  // not S
    cmNotSrcErase, // not (S or D)
    cmPatCopy,     // P
    cmPatInvert,   // P xor D
    cmPatPaint,    // P or (not S) or D
    cmSrcAnd,      // S and D
    cmSrcCopy,     // S
    cmSrcErase,    // S and not D
    cmSrcInvert,   // S xor D
    cmSrcPaint,    // S or D
    cmWhiteness    // 1
};

// Flags of DrawText, with the platform's values.
inline constexpr unsigned dtTop = 0x0000;
inline constexpr unsigned dtLeft = 0x0000;
inline constexpr unsigned dtCenter = 0x0001;
inline constexpr unsigned dtRight = 0x0002;
inline constexpr unsigned dtVCenter = 0x0004; // only with dtSingleLine
inline constexpr unsigned dtBottom = 0x0008;  // only with dtSingleLine
inline constexpr unsigned dtWordBreak = 0x0010;
inline constexpr unsigned dtSingleLine = 0x0020;
inline constexpr unsigned dtExpandTabs = 0x0040;
inline constexpr unsigned dtNoClip = 0x0100;
inline constexpr unsigned dtExternalLeading = 0x0200;
inline constexpr unsigned dtCalcRect = 0x0400;
inline constexpr unsigned dtNoPrefix = 0x0800;

// Text metrics of the canvas font in pixels.
struct TTextMetric
{
    int Height{0}; // Ascent + Descent
    int Ascent{0};
    int Descent{0};
    int InternalLeading{0}; // Height minus the character height
    int ExternalLeading{0};
    int AveCharWidth{0};
    int MaxCharWidth{0};
};

class TCanvas
{
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(font); }
    TBrush& Brush() { return m_brush; }
    const TBrush& Brush() const { return m_brush; }
    void SetBrush(const TBrush& brush) { m_brush.Assign(brush); }
    TPen& Pen() { return m_pen; }
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& pen) { m_pen.Assign(pen); }

    TCopyMode CopyMode() const { return m_copyMode; }
    void SetCopyMode(TCopyMode mode) { m_copyMode = mode; }

    // Background colour of opaque text. Setting the brush also sets it to the brush colour, as
    // selecting a brush does on the platform; SetTextBackground answers the previous value.
    TColor TextBackground() const { return m_textBackground; }
    TColor SetTextBackground(TColor color);

    TPoint PenPos() const { return m_penPos; }
    void SetPenPos(TPoint pos) { m_penPos = pos; }
    void MoveTo(int x, int y);
    // A line with the pen from the pen position up to, not including, (x, y).
    void LineTo(int x, int y);

    // Shapes are filled with the brush and outlined with the pen inside (x1, y1)-(x2, y2),
    // right and bottom exclusive.
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect); // one-pixel frame in the brush colour
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // Arc, Pie and Chord run counter-clockwise on the ellipse in (x1, y1)-(x2, y2) from the ray
    // through (x3, y3) to the ray through (x4, y4); equal rays give the whole ellipse.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);

    TColor Pixel(int x, int y) const; // clBlack where the surface cannot be read
    void SetPixel(int x, int y, TColor color);

    // Text is drawn with its cell's top-left at (x, y); with a brush style other than bsClear
    // the cell is first filled with TextBackground. TextOut moves the pen to the end of the text.
    void TextOut(int x, int y, const String& text);
    // Like TextOut, clipped to rect; an opaque brush fills the whole rect first.
    void TextRect(const TRect& rect, int x, int y, const String& text);
    int TextWidth(const String& text) const;
    int TextHeight(const String& text) const;
    TPoint TextExtent(const String& text) const; // width, height
    TTextMetric TextMetrics() const;

    // The platform's formatted text drawing: lines at CR/LF, word break within rect's width,
    // tab expansion (stops every eight average character widths), horizontal alignment,
    // vertical alignment for single lines, '&' underlining the next character ("&&" shows one
    // '&') unless dtNoPrefix, clipping to rect unless dtNoClip. With dtCalcRect nothing is
    // drawn and rect's right and bottom are set to fit the text. Answers the text's height.
    int DrawText(const String& text, TRect& rect, unsigned flags);

    // A three-dimensional frame `width` pixels wide just inside rect: top and left edges in
    // topLeft, bottom and right edges in bottomRight. rect shrinks by width on every side.
    void Frame3D(TRect& rect, TColor topLeft, TColor bottomRight, int width);
    // The dotted focus rectangle, drawn by inverting, so drawing it twice removes it.
    void DrawFocusRect(const TRect& rect);

    // Block transfers with CopyMode; the source is scaled to dest when the sizes differ.
    // A canvas may copy from itself.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);

    // Drawing outside this rectangle has no effect; it is the whole surface unless the
    // toolkit attached a painter with a clip.
    TRect ClipRect() const;

    // --- Toolkit side. A control's paint attaches the painter it opened for the paint event
    // and detaches it before the painter ends. While nothing is attached and no bitmap backs
    // the canvas, drawing does nothing and text measuring still works.
    void Attach(QPainter* painter);
    void Detach();
    bool HandleAllocated() const;
    // Device pixels per logical pixel of the surface: above 1 on a high-resolution screen.
    qreal PixelRatio() const;
    struct Impl; // toolkit-private, see CanvasImpl.h

protected:
    std::unique_ptr<Impl> m_impl;

private:
    friend class TBitmap;

    TFont m_font;
    TBrush m_brush;
    TPen m_pen;
    TCopyMode m_copyMode{cmSrcCopy};
    TColor m_textBackground{clWhite};
    TPoint m_penPos;
};

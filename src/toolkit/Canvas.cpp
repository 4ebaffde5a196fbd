/*
 * Draws lines, shapes, text and pixel copies with Qt in logical coordinates, either through a
 * painter attached from outside or on the canvas's own image. Drawing methods get their painter
 * from Impl, set the pen, brush or composition mode they need, and draw nothing when there is no
 * painter. Pixel, SetPixel, DrawFocusRect and CopyRect work on the image's bits directly where
 * they can. MoveTo, LineTo and TextOut share the pen position, and a brush change also resets the
 * text background. Text measuring and drawing use the same cached font, so a layout measured first
 * matches what is drawn.
 */
#include "toolkit/Canvas.h"

#include "toolkit/Bitmap.h"
#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/CanvasImpl.h"
#include "toolkit/GraphicsImpl.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Logical coordinates on a surface with `ratio` device pixels to each.
QPoint DevicePoint(int x, int y, qreal ratio)
{
    // Floor rather than a cast, so negative coordinates round the same way as positive ones: at
    // ratio 1.5, x = 1 gives 1 and x = -1 gives -2, where a cast would give -1.
    return {int(std::floor(x * ratio)), int(std::floor(y * ratio))};
}

// Converts both corners and takes the size from their difference, so rectangles that touch in
// logical coordinates still touch on the device. At ratio 1.5, the spans 0-1 and 1-2 become 0-1
// and 1-3; scaling the widths alone would make them equal and leave a gap or an overlap.
QRect DeviceRect(const TRect& rect, qreal ratio)
{
    const QPoint topLeft = DevicePoint(rect.Left, rect.Top, ratio);
    const QPoint bottomRight = DevicePoint(rect.Right, rect.Bottom, ratio);
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

// A pen's stroke at logical pixel (x, y) must cover that pixel's device pixels. Qt centres an
// aliased stroke on the coordinate, which at ratio 1 lands on the pixel but on a surface of
// more device pixels half a logical pixel up and to the left; strokes there are moved onto
// the pixels' centres for as long as this lives.
class PenOnPixelCentres
{
public:
    explicit PenOnPixelCentres(QPainter& painter, QPointF offset = {0.5, 0.5}) : m_painter(painter)
    {
        // At ratio 1 m_offset stays (0, 0), so the move back in the destructor changes nothing
        // either.
        if (Scaled(painter)) {
            m_offset = offset;
            m_painter.translate(m_offset);
        }
    }
    ~PenOnPixelCentres() { m_painter.translate(-m_offset); }
    PenOnPixelCentres(const PenOnPixelCentres&) = delete;
    PenOnPixelCentres& operator=(const PenOnPixelCentres&) = delete;

    static bool Scaled(const QPainter& painter)
    {
        // A painter without a device counts as unscaled.
        return painter.device() && painter.device()->devicePixelRatioF() != 1.0;
    }

private:
    QPainter& m_painter;
    QPointF m_offset;
};

// A line that leaves out its last pixel, as the platform's LineTo does. Moved onto the pixels'
// centres across its direction only, so it still starts on its first pixel.
void DrawPenLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    const qreal dx = x2 - x1;
    const qreal dy = y2 - y1;
    const qreal length = std::hypot(dx, dy);
    // A line of no length has no direction; the zero vector avoids a division by zero and leaves
    // the full half-pixel offset.
    const QPointF along = length > 0 ? QPointF(dx / length, dy / length) : QPointF();
    // Takes half a pixel along the line back out of the offset. A line to the right has direction
    // (1, 0) and is moved by (0, 0.5); one to the left is moved by (1, 0.5), so from x = 5 to x =
    // 2 it covers pixels 5, 4 and 3.
    const PenOnPixelCentres centred(painter, QPointF(0.5, 0.5) - 0.5 * along);
    painter.drawLine(x1, y1, x2, y2);
}

// Raster operations for the pen modes that mix with the surface. pmBlack and pmWhite reach the
// default because PenColor already replaces the colour, and pmNop because MakePen gives no pen at
// all. A mode without a case here draws its colour plainly.
QPainter::CompositionMode PenComposition(TPenMode mode)
{
    switch (mode) {
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

Qt::PenStyle QtPenStyle(TPenStyle style)
{
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

QColor PenColor(const TPen& pen)
{
    if (pen.Mode() == pmBlack) {
        return Qt::black;
    }
    if (pen.Mode() == pmWhite) {
        return Qt::white;
    }
    return ToQColor(pen.Color());
}

QPen MakePen(const TPen& pen)
{
    if (pen.Mode() == pmNop) {
        return Qt::NoPen;
    }
    QPen qpen(PenColor(pen));
    qpen.setWidth(pen.Width());
    qpen.setStyle(QtPenStyle(pen.Style()));
    // Flat caps leave out a line's last pixel, as the platform's LineTo does.
    qpen.setCapStyle(Qt::FlatCap);
    // Qt's default join cuts corners off; a mitre keeps the corners of a wide outline square.
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

QBrush MakeBrush(const TBrush& brush)
{
    return QBrush(ToQColor(brush.Color()), QtBrushStyle(brush.Style()));
}

// The box a shape's outline is stroked on so that a pen of any width stays inside the
// rectangle (x1, y1)-(x2, y2), right and bottom exclusive.
QRectF OutlineBox(int x1, int y1, int x2, int y2, int penWidth)
{
    // Insets the box by half the pen on every side. For (0, 0)-(10, 10) and a pen of 2 the box is
    // (1, 1) with size 8 by 8, and the stroke, reaching 1 to either side, covers exactly 0 to 10.
    // The minimum and absolute values let the corners be given in any order.
    const double half = penWidth / 2.0;
    return QRectF(std::min(x1, x2) + half, std::min(y1, y2) + half, std::abs(x2 - x1) - penWidth,
                  std::abs(y2 - y1) - penWidth);
}

// Angle in 1/16 degree of the ray from the ellipse's centre through (x, y), as the parameter of
// the ellipse point on that ray.
int RayAngle16(const QRectF& box, int x, int y)
{
    const double dx = x - box.center().x();
    // Screen y grows downwards while Qt's angles run counter-clockwise, so the vertical distance
    // is flipped.
    const double dy = box.center().y() - y;
    // Half-axes of at least 0.5 keep a box of no width or height from wiping out both arguments of
    // atan2.
    const double a = std::max(box.width() / 2.0, 0.5);
    const double b = std::max(box.height() / 2.0, 0.5);
    // A point of the ellipse is (a cos t, b sin t), so the ray's slope has to be stretched by a /
    // b to give t. In a 40 by 20 box centred on (20, 10), the point (30, 0) lies at 45 degrees,
    // but t is atan2(200, 100), about 63.4 degrees, returned as 1015.
    const double t = std::atan2(dy * a, dx * b);
    return static_cast<int>(std::lround(t * 180.0 / std::numbers::pi * 16.0));
}

// Counter-clockwise sweep from start to end, above zero. From 2400 (150 degrees) to -2400 the
// difference is -4800, and one full turn of 5760 makes it 960, or 60 degrees. Equal angles give a
// whole turn, so an arc whose two rays coincide is the full ellipse.
int Span16(int start, int end)
{
    int span = end - start;
    while (span <= 0) {
        span += 360 * 16;
    }
    return span;
}

// Combines source s, destination d and brush colour p bit by bit. The inverting modes also set
// bits above the 24 colour bits, so the caller must mask the result. For example, cmSrcInvert with
// red 0xFF0000 on white 0xFFFFFF gives 0x00FFFF. CopyComposition expresses the same modes for a
// painter, and the two have to agree.
quint32 CombinePixel(TCopyMode mode, quint32 s, quint32 d, quint32 p)
{
    switch (mode) {
    case cmBlackness:
        return 0;
    case cmDstInvert:
        return ~d;
    case cmMergeCopy:
        return s & p;
    case cmMergePaint:
        return ~s | d;
    case cmNotSrcCopy:
        return ~s;
    case cmNotSrcErase:
        return ~(s | d);
    case cmPatCopy:
        return p;
    case cmPatInvert:
        return p ^ d;
    case cmPatPaint:
        return p | ~s | d;
    case cmSrcAnd:
        return s & d;
    case cmSrcCopy:
        return s;
    case cmSrcErase:
        return s & ~d;
    case cmSrcInvert:
        return s ^ d;
    case cmSrcPaint:
        return s | d;
    case cmWhiteness:
        return 0xFFFFFF;
    }
    return s;
}

// Lists the modes whose formula in CombinePixel does not read s. CopyRect fetches no source pixels
// for them, so a mode that does read s must not be added here: it would be combined with 0.
bool ModeUsesSource(TCopyMode mode)
{
    return !(mode == cmBlackness || mode == cmWhiteness || mode == cmDstInvert || mode == cmPatCopy ||
             mode == cmPatInvert);
}

// Text of one line with its '&' prefixes resolved: the characters to show and which of them
// are underlined.
struct PrefixedText
{
    QString shown;
    // Indexes into shown, not into the original text, in rising order.
    std::vector<int> underlined;
};

// With interpret set, "&Save && E&xit" becomes "Save & Exit" with characters 0 and 8 underlined. A
// doubled '&' shows one, and a single '&' at the very end is dropped. Without it the text is
// passed on untouched and nothing is underlined.
PrefixedText ResolvePrefixes(const QString& text, bool interpret)
{
    PrefixedText result;
    if (!interpret) {
        result.shown = text;
        return result;
    }
    result.shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                result.shown += u'&';
                ++i;
            } else if (i + 1 < text.size()) {
                // The next character has not been appended yet, so the current length is the index
                // it will get.
                result.underlined.push_back(static_cast<int>(result.shown.size()));
            }
            continue;
        }
        result.shown += text[i];
    }
    return result;
}

// One laid-out line of DrawText: a slice of a resolved paragraph.
struct TextLine
{
    // Points into the paragraph list DrawText holds, which must outlive the line and not be moved.
    const PrefixedText* paragraph{nullptr};
    int start{0};
    int length{0};
    int width{0};
};

// Measures and draws slices of text that may hold tabs. Width and Draw cut the slice into the same
// runs between tabs and advance by the same rule, so measured positions and drawn ones agree; a
// change to the tab handling has to be made in both.
class TextLayout
{
public:
    // A tab stop is eight average characters wide, and at least 1 so that the divisions by
    // m_tabWidth hold for a font reporting no width.
    TextLayout(const QFontMetrics& metrics, bool expandTabs)
        : m_metrics(metrics), m_expandTabs(expandTabs),
          m_tabWidth(std::max(1, 8 * metrics.averageCharWidth()))
    {
    }

    // Width of a slice of a line; tabs jump to the next stop counted from the line's start.
    int Width(const QString& text, int start, int length) const
    {
        int x = 0;
        int runStart = start;
        const int end = start + length;
        for (int i = start; i < end; ++i) {
            if (text[i] == u'\t') {
                x += m_metrics.horizontalAdvance(text.mid(runStart, i - runStart));
                // Moves on to the next stop even when x is already on one: with stops 48 apart, 50
                // goes to 96 and so does 48. When tabs are not expanded they take no room.
                x = m_expandTabs ? (x / m_tabWidth + 1) * m_tabWidth : x;
                runStart = i + 1;
            }
        }
        return x + m_metrics.horizontalAdvance(text.mid(runStart, end - runStart));
    }

    // x offset of character `index` of the slice starting at `start`.
    int Offset(const QString& text, int start, int index) const { return Width(text, start, index - start); }

    void Draw(QPainter& painter, const QString& text, int start, int length, int x, int baseline) const
    {
        int runStart = start;
        int cursor = 0;
        const int end = start + length;
        // Runs one step past the last character so that the final run is drawn by the same code.
        // The test for end comes first, which keeps text[i] from being read there.
        for (int i = start; i <= end; ++i) {
            if (i == end || text[i] == u'\t') {
                const QString run = text.mid(runStart, i - runStart);
                if (!run.isEmpty()) {
                    painter.drawText(x + cursor, baseline, run);
                }
                cursor += m_metrics.horizontalAdvance(run);
                if (i < end && m_expandTabs) {
                    cursor = (cursor / m_tabWidth + 1) * m_tabWidth;
                }
                runStart = i + 1;
            }
        }
    }

private:
    // Only a reference, so the metrics must live as long as the layout.
    const QFontMetrics& m_metrics;
    bool m_expandTabs;
    int m_tabWidth;
};

std::vector<QString> SplitParagraphs(const QString& text, bool singleLine)
{
    std::vector<QString> result;
    if (singleLine) {
        QString line = text;
        // The pair goes first; replacing the single characters before it would turn one line break
        // into two blanks, or into two breaks in the other branch below.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(u'\r', u' ');
        line.replace(u'\n', u' ');
        result.push_back(line);
        return result;
    }
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(u'\r', u'\n');
    // Empty text still gives one empty paragraph, and a trailing line break adds one more, so both
    // count towards the height.
    for (const QString& line : normalised.split(u'\n')) {
        result.push_back(line);
    }
    return result;
}

// Breaks a paragraph at blanks so that each line fits `maxWidth`; a word wider than that
// stays whole on a line of its own. The blanks at a break are dropped.
void BreakParagraph(const PrefixedText& paragraph, const TextLayout& layout, int maxWidth, bool wordBreak,
                    std::vector<TextLine>& lines)
{
    const QString& text = paragraph.shown;
    const int size = static_cast<int>(text.size());
    // An empty paragraph would never enter the loop below, so it gets its line of height here.
    if (!wordBreak || size == 0) {
        lines.push_back({&paragraph, 0, size, layout.Width(text, 0, size)});
        return;
    }
    int lineStart = 0;
    // Takes words for as long as they fit. With characters 10 wide and maxWidth 70, "one two
    // three" measures 30, then 70, then 130, so the first line is "one two" and the next starts at
    // "three". Blanks at the start of the paragraph stay, since only those at a break are skipped.
    while (lineStart < size) {
        int lastFit = -1; // end of the last word that fits
        int i = lineStart;
        while (i < size) {
            int wordEnd = i;
            while (wordEnd < size && text[wordEnd] == u' ') {
                ++wordEnd;
            }
            while (wordEnd < size && text[wordEnd] != u' ') {
                ++wordEnd;
            }
            // Measured from the line's start each time, because a tab's width depends on where it
            // falls. The first word is taken whatever its width, so every pass moves forward and
            // the loop ends.
            if (layout.Width(text, lineStart, wordEnd - lineStart) > maxWidth && lastFit >= 0) {
                break;
            }
            lastFit = wordEnd;
            i = wordEnd;
        }
        int lineEnd = lastFit < 0 ? size : lastFit;
        int trimmedEnd = lineEnd;
        // Blanks left at the end would count in the line's width and shift centred or
        // right-aligned text.
        while (trimmedEnd > lineStart && text[trimmedEnd - 1] == u' ') {
            --trimmedEnd;
        }
        lines.push_back({&paragraph, lineStart, trimmedEnd - lineStart,
                         layout.Width(text, lineStart, trimmedEnd - lineStart)});
        lineStart = lineEnd;
        while (lineStart < size && text[lineStart] == u' ') {
            ++lineStart;
        }
    }
}

QRect ToQRect(const TRect& r)
{
    // Passes the size because QRect counts its right and bottom edges as inside, while here they
    // are exclusive.
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

// Keeps the font and metrics of the last font asked for and rebuilds them when a property in the
// key differs. Colour is not in the key, since the drawing methods set it on the painter. The
// reference returned holds only until a call with a different font replaces the entry.
const TCanvas::Impl::FontEntry& TCanvas::Impl::FontFor(const TFont& font)
{
    if (!fontCache || fontCache->name != font.Name() || fontCache->height != font.Height() ||
        fontCache->style != font.Style().Bits() || fontCache->pitch != font.Pitch() ||
        fontCache->quality != font.Quality()) {
        FontEntry entry;
        entry.name = font.Name();
        entry.height = font.Height();
        entry.style = font.Style().Bits();
        entry.pitch = font.Pitch();
        entry.quality = font.Quality();
        entry.font = ToQFont(font);
        entry.metrics.emplace(entry.font);
        fontCache = std::move(entry);
    }
    return *fontCache;
}

TCanvas::TCanvas() : m_impl(std::make_unique<Impl>())
{
    // Selecting a brush sets the text background on the platform; keep that coupling.
    m_brush.OnChange = [this](TObject*) { m_textBackground = m_brush.Color(); };
}

TCanvas::~TCanvas() = default;

// Lasts until the brush next reports a change, which overwrites it with the brush colour. The
// previous colour is returned so a caller can put it back.
TColor TCanvas::SetTextBackground(TColor color)
{
    CheckColor(color);
    const TColor previous = m_textBackground;
    m_textBackground = color;
    return previous;
}

// Keeps a plain pointer and does not take ownership. The painter must stay alive until Detach,
// which only drops the pointer and does not end the painter.
void TCanvas::Attach(QPainter* painter)
{
    m_impl->Flush();
    m_impl->attached = painter;
}

void TCanvas::Detach()
{
    m_impl->attached = nullptr;
}

bool TCanvas::HandleAllocated() const
{
    // An attached painter is enough by itself; otherwise there must be an image with pixels in it.
    return m_impl->attached || (m_impl->image && !m_impl->image->isNull());
}

namespace {

// Prepares a painter for one drawing operation with the canvas's pen, brush and pen mode.
void Prepare(QPainter& painter, const TPen& pen, const TBrush& brush)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(MakePen(pen));
    painter.setBrush(MakeBrush(brush));
    // Belongs to the whole painter, so the pen mode also governs how a shape's fill is combined,
    // and it stays set afterwards. Operations that ignore the pen mode therefore set their own
    // composition mode first.
    painter.setCompositionMode(PenComposition(pen.Mode()));
}

} // namespace

qreal TCanvas::PixelRatio() const
{
    return m_impl->PixelRatio();
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = {x, y};
}

void TCanvas::LineTo(int x, int y)
{
    if (QPainter* painter = m_impl->Painter()) {
        Prepare(*painter, m_pen, m_brush);
        DrawPenLine(*painter, m_penPos.X, m_penPos.Y, x, y);
    }
    // Moves even when nothing could be drawn, so the position does not depend on whether there is
    // a surface.
    m_penPos = {x, y};
}

void TCanvas::FillRect(const TRect& rect)
{
    QPainter* painter = m_impl->Painter();
    if (!painter || m_brush.Style() == bsClear) {
        return;
    }
    // An earlier line or shape may have left a raster operation on the painter.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->fillRect(ToQRect(rect), MakeBrush(m_brush));
}

// A frame one logical pixel wide in the brush's colour; neither the pen nor the brush style plays
// a part. Right and bottom are exclusive, so for a rectangle from 0 to 10 the last row and column
// are at 9.
void TCanvas::FrameRect(const TRect& rect)
{
    QPainter* painter = m_impl->Painter();
    if (!painter || rect.IsEmpty()) {
        return;
    }
    const QColor color = ToQColor(m_brush.Color());
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->fillRect(QRect(rect.Left, rect.Top, rect.Width(), 1), color);
    painter->fillRect(QRect(rect.Left, rect.Bottom - 1, rect.Width(), 1), color);
    painter->fillRect(QRect(rect.Left, rect.Top, 1, rect.Height()), color);
    painter->fillRect(QRect(rect.Right - 1, rect.Top, 1, rect.Height()), color);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter* painter = m_impl->Painter();
    if (!painter) {
        return;
    }
    Prepare(*painter, m_pen, m_brush);
    const QPen pen = painter->pen();
    // Fills and strokes in two passes. On a scaled surface the stroke has to be moved onto the
    // pixels' centres, while the fill must stay on the rectangle's edges; one call would move
    // both.
    painter->setPen(Qt::NoPen);
    painter->drawRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const PenOnPixelCentres centred(*painter);
    painter->drawRect(OutlineBox(x1, y1, x2, y2, m_pen.Width()));
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    if (QPainter* painter = m_impl->Painter()) {
        Prepare(*painter, m_pen, m_brush);
        // The corner is given as a full ellipse and Qt wants radii, so a corner width of 10
        // becomes 5.
        painter->drawRoundedRect(OutlineBox(x1, y1, x2, y2, m_pen.Width()), cornerWidth / 2.0,
                                 cornerHeight / 2.0);
    }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (QPainter* painter = m_impl->Painter()) {
        Prepare(*painter, m_pen, m_brush);
        painter->drawEllipse(OutlineBox(x1, y1, x2, y2, m_pen.Width()));
    }
}

// Runs counter-clockwise from the ray through (x3, y3) to the ray through (x4, y4). These points
// only give directions and need not lie on the ellipse. The angles are measured in the inset box
// the arc is drawn on, not in the rectangle passed in.
void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (QPainter* painter = m_impl->Painter()) {
        Prepare(*painter, m_pen, m_brush);
        const QRectF box = OutlineBox(x1, y1, x2, y2, m_pen.Width());
        const int start = RayAngle16(box, x3, y3);
        painter->drawArc(box, start, Span16(start, RayAngle16(box, x4, y4)));
    }
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (QPainter* painter = m_impl->Painter()) {
        Prepare(*painter, m_pen, m_brush);
        const QRectF box = OutlineBox(x1, y1, x2, y2, m_pen.Width());
        const int start = RayAngle16(box, x3, y3);
        // Same angles as Arc, but closed by two lines to the centre and filled with the brush.
        painter->drawPie(box, start, Span16(start, RayAngle16(box, x4, y4)));
    }
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (QPainter* painter = m_impl->Painter()) {
        Prepare(*painter, m_pen, m_brush);
        const QRectF box = OutlineBox(x1, y1, x2, y2, m_pen.Width());
        const int start = RayAngle16(box, x3, y3);
        // Closed by a straight line between the arc's ends rather than through the centre.
        painter->drawChord(box, start, Span16(start, RayAngle16(box, x4, y4)));
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    QPainter* painter = m_impl->Painter();
    if (!painter || points.empty()) {
        return;
    }
    Prepare(*painter, m_pen, m_brush);
    QPolygon polygon;
    for (const TPoint& p : points) {
        polygon << QPoint(p.X, p.Y);
    }
    // Qt joins the last point to the first and fills by the odd-even rule, so a part the outline
    // winds around twice stays unfilled.
    painter->drawPolygon(polygon);
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    QPainter* painter = m_impl->Painter();
    if (!painter || points.size() < 2) {
        return;
    }
    Prepare(*painter, m_pen, m_brush);
    // Drawn segment by segment: each leaves out its last pixel and the next one starts there, so a
    // joint is not drawn twice, which would cancel it in pmXor. The final point stays undrawn, and
    // the pen position is not moved.
    for (size_t i = 1; i < points.size(); ++i) {
        DrawPenLine(*painter, points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
    }
}

TColor TCanvas::Pixel(int x, int y) const
{
    const QImage* image = m_impl->DirectImage();
    // An attached painter can be read only when it paints on an image; the device type check is
    // what makes the cast below valid.
    if (!image && m_impl->attached && m_impl->attached->device() &&
        m_impl->attached->device()->devType() == QInternal::Image) {
        image = static_cast<const QImage*>(m_impl->attached->device());
    }
    const QPoint device = DevicePoint(x, y, image ? image->devicePixelRatio() : 1.0);
    if (!image || !image->valid(device)) {
        // Also the answer when there is nothing to read, so it cannot be told from a pixel that is
        // black.
        return clBlack;
    }
    return FromQColor(QColor::fromRgb(image->pixel(device)));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    // Writes the bits without a painter where one logical pixel is one image pixel. On a scaled
    // image it covers several, so the painter fills a logical square of 1 by 1 instead.
    if (QImage* image = m_impl->DirectImage(); image && image->devicePixelRatio() == 1.0) {
        if (image->valid(x, y)) {
            image->setPixel(x, y, ToQColor(color).rgb());
        }
        return;
    }
    if (QPainter* painter = m_impl->Painter()) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    }
}

void TCanvas::TextOut(int x, int y, const String& text)
{
    const auto& entry = m_impl->FontFor(m_font);
    const QFont& font = entry.font;
    const QFontMetrics& metrics = *entry.metrics;
    const int width = metrics.horizontalAdvance(text);
    if (QPainter* painter = m_impl->Painter()) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The box behind the text takes the text background, which SetTextBackground may have set
        // apart from the brush colour. Only a clear brush leaves it out.
        if (m_brush.Style() != bsClear) {
            painter->fillRect(QRect(x, y, width, metrics.height()), ToQColor(m_textBackground));
        }
        painter->setFont(font);
        painter->setPen(ToQColor(m_font.Color()));
        // Callers give the top of the text and Qt wants the baseline, hence the ascent.
        painter->drawText(x, y + metrics.ascent(), text);
    }
    // Continues after the text, so a following LineTo starts at its top right. The width is
    // measured before the painter is asked for, and the move happens without a surface too.
    m_penPos = {x + width, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const String& text)
{
    QPainter* painter = m_impl->Painter();
    if (!painter) {
        return;
    }
    const auto& entry = m_impl->FontFor(m_font);
    const QFont& font = entry.font;
    const QFontMetrics& metrics = *entry.metrics;
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Intersecting keeps a clip that is already in force; restore brings that one back afterwards.
    painter->setClipRect(ToQRect(rect), Qt::IntersectClip);
    if (m_brush.Style() != bsClear) {
        // Fills the whole rectangle, not just the text's own box as TextOut does, and the pen
        // position stays where it was.
        painter->fillRect(ToQRect(rect), ToQColor(m_textBackground));
    }
    painter->setFont(font);
    painter->setPen(ToQColor(m_font.Color()));
    painter->drawText(x, y + metrics.ascent(), text);
    painter->restore();
}

int TCanvas::TextWidth(const String& text) const
{
    // Needs only the font, so text can be measured before the canvas has a surface.
    return m_impl->FontFor(m_font).metrics->horizontalAdvance(text);
}

int TCanvas::TextHeight(const String& text) const
{
    (void)text; // every line of a font has the same cell height
    return m_impl->FontFor(m_font).metrics->height();
}

TPoint TCanvas::TextExtent(const String& text) const
{
    const QFontMetrics& metrics = *m_impl->FontFor(m_font).metrics;
    return {metrics.horizontalAdvance(text), metrics.height()};
}

TTextMetric TCanvas::TextMetrics() const
{
    const auto& entry = m_impl->FontFor(m_font);
    const QFont& font = entry.font;
    const QFontMetrics& metrics = *entry.metrics;
    TTextMetric tm;
    tm.Ascent = metrics.ascent();
    tm.Descent = metrics.descent();
    tm.Height = tm.Ascent + tm.Descent;
    // The part of the line height above the font's nominal size: an ascent of 12 and a descent of
    // 3 with a 12-pixel font give 3.
    tm.InternalLeading = std::max(0, tm.Height - font.pixelSize());
    tm.ExternalLeading = std::max(0, metrics.leading());
    tm.AveCharWidth = metrics.averageCharWidth();
    tm.MaxCharWidth = metrics.maxWidth();
    return tm;
}

// Splits the text into paragraphs, resolves their prefixes, breaks them into lines and then either
// measures or draws. The result is the height of all lines in both cases, even without a surface.
// With dtCalcRect only the right and bottom of rect change and nothing is drawn.
int TCanvas::DrawText(const String& text, TRect& rect, unsigned flags)
{
    const auto& entry = m_impl->FontFor(m_font);
    const QFont& font = entry.font;
    const QFontMetrics& metrics = *entry.metrics;
    const bool singleLine = (flags & dtSingleLine) != 0;
    // A single line wins over word breaking when both flags are given.
    const bool wordBreak = (flags & dtWordBreak) != 0 && !singleLine;
    const TextLayout layout(metrics, (flags & dtExpandTabs) != 0);
    const int lineHeight =
        metrics.height() + ((flags & dtExternalLeading) ? std::max(0, metrics.leading()) : 0);

    // Completed before any line is laid out: the lines hold pointers to these elements, and adding
    // more could move them.
    std::vector<PrefixedText> paragraphs;
    for (const QString& paragraph : SplitParagraphs(text, singleLine)) {
        paragraphs.push_back(ResolvePrefixes(paragraph, (flags & dtNoPrefix) == 0));
    }
    std::vector<TextLine> lines;
    for (const PrefixedText& paragraph : paragraphs) {
        BreakParagraph(paragraph, layout, rect.Width(), wordBreak, lines);
    }
    const int totalHeight = static_cast<int>(lines.size()) * lineHeight;

    if (flags & dtCalcRect) {
        int widest = 0;
        for (const TextLine& line : lines) {
            widest = std::max(widest, line.width);
        }
        // May come out wider than it went in, because a single word wider than the rectangle is
        // not broken.
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + totalHeight;
        return totalHeight;
    }

    QPainter* painter = m_impl->Painter();
    if (!painter) {
        return totalHeight;
    }
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if ((flags & dtNoClip) == 0) {
        painter->setClipRect(ToQRect(rect), Qt::IntersectClip);
    }
    painter->setFont(font);
    const QColor textColor = ToQColor(m_font.Color());
    painter->setPen(textColor);

    int y = rect.Top;
    if (singleLine && (flags & dtVCenter)) {
        y = rect.Top + (rect.Height() - lineHeight) / 2;
    } else if (singleLine && (flags & dtBottom)) {
        y = rect.Bottom - lineHeight;
    }
    // At least one pixel below the baseline, so the underline does not run through the foot of the
    // letters.
    const int underlineY = metrics.ascent() + std::max(1, metrics.underlinePos());
    const int underlineThickness = std::max(1, metrics.lineWidth());
    for (const TextLine& line : lines) {
        int x = rect.Left;
        if (flags & dtCenter) {
            x = rect.Left + (rect.Width() - line.width) / 2;
        } else if (flags & dtRight) {
            x = rect.Right - line.width;
        }
        // Covers only the line's own width, so the rest of the rectangle keeps what was there.
        if (m_brush.Style() != bsClear) {
            painter->fillRect(QRect(x, y, line.width, lineHeight), ToQColor(m_textBackground));
        }
        const QString& shown = line.paragraph->shown;
        layout.Draw(*painter, shown, line.start, line.length, x, y + metrics.ascent());
        for (int index : line.paragraph->underlined) {
            // Indexes count from the paragraph's start, and a broken paragraph has several lines.
            // With a line starting at 4 and 3 long, 5 is underlined here and 8 is left to a later
            // one.
            if (index < line.start || index >= line.start + line.length) {
                continue;
            }
            const int from = x + layout.Offset(shown, line.start, index);
            const int to = x + layout.Offset(shown, line.start, index + 1);
            painter->fillRect(QRect(from, y + underlineY, std::max(1, to - from), underlineThickness),
                              textColor);
        }
        y += lineHeight;
    }
    painter->restore();
    return totalHeight;
}

// Draws one ring per step and shrinks rect after it, so the caller is left with the area inside
// the frame: (0, 0)-(10, 10) and a width of 2 end as (2, 2)-(8, 8). It shrinks without a painter
// as well, and stops once nothing is left.
void TCanvas::Frame3D(TRect& rect, TColor topLeft, TColor bottomRight, int width)
{
    QPainter* painter = m_impl->Painter();
    const QColor light = ToQColor(topLeft);
    const QColor dark = ToQColor(bottomRight);
    for (int ring = 0; ring < width && !rect.IsEmpty(); ++ring) {
        if (painter) {
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            const int w = rect.Width();
            const int h = rect.Height();
            // The top-right and bottom-left corner pixels belong to the dark edges.
            painter->fillRect(QRect(rect.Left, rect.Top, std::max(0, w - 1), 1), light);
            painter->fillRect(QRect(rect.Left, rect.Top, 1, std::max(0, h - 1)), light);
            painter->fillRect(QRect(rect.Right - 1, rect.Top, 1, h), dark);
            painter->fillRect(QRect(rect.Left, rect.Bottom - 1, w, 1), dark);
        }
        InflateRect(rect, -1, -1);
    }
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    QImage* image = m_impl->DirectImage();
    if (image && image->devicePixelRatio() != 1.0) {
        image = nullptr; // the painter below inverts each logical dot as a whole
    }
    QPainter* painter = image ? nullptr : m_impl->Painter();
    if ((!image && !painter) || rect.IsEmpty()) {
        return;
    }
    // Every other pixel of the outline, on a checkerboard anchored at the surface's origin so
    // that adjoining focus rectangles line up.
    QPolygon dots;
    auto add = [&](int x, int y) {
        // Depends on the surface position, not on the rectangle's corner: with Left 3 and Top 2
        // the corner is skipped and the top edge starts at x = 4.
        if (((x + y) & 1) == 0) {
            dots << QPoint(x, y);
        }
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        add(x, rect.Top);
        // In a rectangle one pixel high both edges are the same row. Adding it twice would invert
        // the dots back and show nothing; the vertical edges below guard their column likewise and
        // leave out the corners.
        if (rect.Bottom - 1 > rect.Top) {
            add(x, rect.Bottom - 1);
        }
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        add(rect.Left, y);
        if (rect.Right - 1 > rect.Left) {
            add(rect.Right - 1, y);
        }
    }
    if (image) {
        for (const QPoint& p : dots) {
            if (image->valid(p)) {
                // Inverts the colour bits and keeps the pixel opaque. White turns black, and
                // inverting it again gives white back.
                image->setPixel(p, (~image->pixel(p) & 0xFFFFFF) | 0xFF000000);
            }
        }
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->setPen(QPen(Qt::black, 1));
    const PenOnPixelCentres centred(*painter);
    painter->drawPoints(dots);
    painter->restore();
}

namespace {

// The pixels of a canvas's surface in `rect`, or a null image when they cannot be read. A
// picture the program draws comes drawn for a destination of `ratio` device pixels.
QImage SourcePixels(TCanvas::Impl& source, const TRect& rect, qreal ratio)
{
    const QImage* image = source.DirectImage();
    if (!image && source.attached && source.attached->device() &&
        source.attached->device()->devType() == QInternal::Image) {
        image = static_cast<const QImage*>(source.attached->device());
    }
    if (!image) {
        return {};
    }
    // DrawnPictureAt takes its part in logical coordinates, which match the pixels only at ratio
    // 1. What it returns is already in the destination's device pixels, so it can be larger than
    // rect.
    if (image->devicePixelRatio() == 1.0) {
        const QRect part(rect.Left, rect.Top, rect.Width(), rect.Height());
        if (std::optional<QImage> drawn = DrawnPictureAt(*image, part, ratio)) {
            return drawn->convertToFormat(QImage::Format_RGB32);
        }
    }
    // A copy of its own, so a canvas can be copied onto itself even where the two rectangles
    // overlap. Parts of rect outside the image come out black.
    return image->copy(DeviceRect(rect, image->devicePixelRatio())).convertToFormat(QImage::Format_RGB32);
}

// Counterpart of CombinePixel for a painter. For cmPatInvert the brush colour is painted as the
// source. cmPatPaint and cmMergeCopy expect a source into which CopyRect has already folded the
// brush colour, which is why cmMergeCopy can use the plain copy of the default.
QPainter::CompositionMode CopyComposition(TCopyMode mode)
{
    switch (mode) {
    case cmDstInvert:
        return QPainter::RasterOp_NotDestination;
    case cmMergePaint:
        return QPainter::RasterOp_NotSourceOrDestination;
    case cmNotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case cmNotSrcErase:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmPatInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case cmPatPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case cmSrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case cmSrcErase:
        return QPainter::RasterOp_SourceAndNotDestination;
    case cmSrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case cmSrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

} // namespace

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect)
{
    if (dest.IsEmpty()) {
        return;
    }
    // Without a need for source pixels, the copy goes ahead even when the source cannot be read.
    const bool usesSource = ModeUsesSource(m_copyMode);
    // Sources come in device pixels; a picture made for one pixel per logical pixel is
    // brought up to the destination's resolution rather than enlarged as blocks.
    const qreal ratio = m_impl->PixelRatio();
    const QRect deviceDest = DeviceRect(dest, ratio);
    QImage pixels;
    if (usesSource) {
        pixels = SourcePixels(*source.m_impl, sourceRect, ratio);
        if (pixels.isNull()) {
            return;
        }
        // Pixels as large as the logical destination are not being stretched, only shown on a
        // finer surface: 16 by 16 onto 16 by 16 at ratio 2 goes through UpscalePicture to 32 by
        // 32. Any other difference in size is a real stretch and repeats or drops pixels.
        if (pixels.size() != deviceDest.size()) {
            pixels = pixels.size() == QSize(dest.Width(), dest.Height())
                         ? UpscalePicture(pixels, deviceDest.size())
                         : pixels.scaled(deviceDest.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        // Tells drawImage that these are device pixels; otherwise 32 pixels at ratio 2 would cover
        // 32 logical pixels instead of 16.
        pixels.setDevicePixelRatio(ratio);
    }
    const quint32 pattern = ToQColor(m_brush.Color()).rgb() & 0xFFFFFF;

    // A bitmap is combined pixel by pixel, so every mode gives exactly the platform's bits.
    if (QImage* image = m_impl->DirectImage()) {
        // Rows and columns cut off here are skipped in the source as well, because the source is
        // indexed from deviceDest: with a destination starting at -3, column 0 takes source column
        // 3. An empty intersection leaves both loops without a step.
        const QRect target = deviceDest.intersected(image->rect());
        for (int y = target.top(); y <= target.bottom(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image->scanLine(y));
            const quint32* sourceRow =
                usesSource ? reinterpret_cast<const quint32*>(pixels.constScanLine(y - deviceDest.top())) : nullptr;
            for (int x = target.left(); x <= target.right(); ++x) {
                const quint32 s = sourceRow ? sourceRow[x - deviceDest.left()] & 0xFFFFFF : 0;
                row[x] = (CombinePixel(m_copyMode, s, row[x] & 0xFFFFFF, pattern) & 0xFFFFFF) | 0xFF000000;
            }
        }
        return;
    }

    QPainter* painter = m_impl->Painter();
    if (!painter) {
        return;
    }
    painter->save();
    const QRect target = ToQRect(dest);
    switch (m_copyMode) {
    case cmBlackness:
    case cmWhiteness:
    case cmPatCopy:
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(target, m_copyMode == cmBlackness   ? QColor(Qt::black)
                                  : m_copyMode == cmWhiteness ? QColor(Qt::white)
                                                              : ToQColor(m_brush.Color()));
        break;
    case cmDstInvert:
    case cmPatInvert:
        painter->setCompositionMode(CopyComposition(m_copyMode));
        // Inverting the destination ignores the painted colour, so black is only a filler there.
        painter->fillRect(target, m_copyMode == cmDstInvert ? QColor(Qt::black) : ToQColor(m_brush.Color()));
        break;
    // Once folded, cmMergeCopy (s & p) is simply copied and cmPatPaint (~s | p) is or-ed with the
    // destination, which matches CombinePixel.
    case cmMergeCopy:
    case cmPatPaint: {
        // Fold the pattern into the source first; the rest is a plain raster operation.
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const quint32 s = row[x] & 0xFFFFFF;
                row[x] =
                    ((m_copyMode == cmMergeCopy ? (s & pattern) : (~s | pattern)) & 0xFFFFFF) | 0xFF000000;
            }
        }
        painter->setCompositionMode(CopyComposition(m_copyMode));
        painter->drawImage(target.topLeft(), pixels);
        break;
    }
    default:
        painter->setCompositionMode(CopyComposition(m_copyMode));
        painter->drawImage(target.topLeft(), pixels);
        break;
    }
    painter->restore();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    // An empty bitmap draws nothing. The copy mode applies here as in CopyRect.
    if (!bitmap.Empty()) {
        CopyRect(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap.Canvas(),
                 Rect(0, 0, bitmap.Width(), bitmap.Height()));
    }
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap)
{
    if (!bitmap.Empty()) {
        // CopyRect does the resizing, since the source is the whole bitmap whatever the size of
        // dest.
        CopyRect(dest, bitmap.Canvas(), Rect(0, 0, bitmap.Width(), bitmap.Height()));
    }
}

TRect TCanvas::ClipRect() const
{
    if (QPainter* painter = m_impl->attached) {
        if (painter->hasClipping()) {
            const QRect r = painter->clipBoundingRect().toAlignedRect();
            // QRect's own right and bottom would be one short, as they name the last pixel inside.
            // The aligned rectangle is rounded outwards, so a fractional clip is fully covered.
            return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        }
        if (painter->device()) {
            return Rect(0, 0, painter->device()->width(), painter->device()->height());
        }
        return {};
    }
    if (m_impl->image) {
        // In logical coordinates like the drawing methods: an image 200 pixels wide at ratio 2
        // answers 100.
        const QSize logical = m_impl->image->deviceIndependentSize().toSize();
        return Rect(0, 0, logical.width(), logical.height());
    }
    return {};
}

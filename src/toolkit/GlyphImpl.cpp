#include "toolkit/GlyphImpl.h"

#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/GraphicsImpl.h"

#include <QImage>

#include <algorithm>

int GlyphImageCount(const TBitmap& glyph, int numGlyphs)
{
    if (glyph.Empty()) {
        return 0;
    }
    const int count = std::clamp(numGlyphs, 1, 4);
    return glyph.Width() / count > 0 ? count : 1;
}

int GlyphImageWidth(const TBitmap& glyph, int numGlyphs)
{
    const int count = GlyphImageCount(glyph, numGlyphs);
    return count == 0 ? 0 : glyph.Width() / count;
}

namespace {

// Paints `colored` where `keep` is true and leaves the destination elsewhere: the platform's
// masked transfer, an AND with a mask (kept pixels black) followed by an OR with the picture
// (dropped pixels black). Only public canvas operations, so it works on any surface.
//
// `source` is the glyph at the surface's resolution (`logical` its size in logical pixels);
// mask and picture are made from that one image, so their edges agree.
template <typename Keep, typename Colour>
void MaskedTransfer(TCanvas& canvas, int x, int y, const QSize& logical, const QImage& source, Keep keep,
                    Colour colour)
{
    if (logical.isEmpty() || source.isNull()) {
        return;
    }
    const int w = source.width();
    const int h = source.height();
    TBitmap mask;
    TBitmap picture;
    mask.SetSize(w, h);
    picture.SetSize(w, h);
    QImage& maskImage = mask.Image();
    QImage& pictureImage = picture.Image();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const QRgb pixel = source.pixel(col, row);
            const bool kept = keep(pixel);
            maskImage.setPixel(col, row, kept ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            pictureImage.setPixel(col, row, kept ? colour(pixel) : qRgb(0, 0, 0));
        }
    }
    const TCopyMode previous = canvas.CopyMode();
    const TRect dest = Bounds(x, y, logical.width(), logical.height());
    const TRect whole = Bounds(0, 0, w, h);
    canvas.SetCopyMode(cmSrcAnd);
    canvas.CopyRect(dest, mask.Canvas(), whole);
    canvas.SetCopyMode(cmSrcPaint);
    canvas.CopyRect(dest, picture.Canvas(), whole);
    canvas.SetCopyMode(previous);
}

// Image `index` of the strip in logical pixels, and the same at `ratio`: drawn for it when the
// program draws the picture, else brought up from its pixels.
QRect GlyphPart(const TBitmap& glyph, int numGlyphs, int index)
{
    const int count = GlyphImageCount(glyph, numGlyphs);
    if (count == 0) {
        return {};
    }
    const int w = glyph.Width() / count;
    return QRect(std::clamp(index, 0, count - 1) * w, 0, w, glyph.Height());
}

QImage GlyphImage(const TBitmap& glyph, const QRect& part, qreal ratio)
{
    if (part.isEmpty()) {
        return {};
    }
    return PictureAtRatio(glyph.Image(), part, ratio).convertToFormat(QImage::Format_RGB32);
}

QRgb TransparentRgb(const TBitmap& glyph)
{
    return ToQColor(glyph.TransparentColor()).rgb() | 0xFF000000u;
}

} // namespace

void DrawGlyph(TCanvas& canvas, int x, int y, const TBitmap& glyph, int numGlyphs, int index)
{
    const QRect part = GlyphPart(glyph, numGlyphs, index);
    const QImage image = GlyphImage(glyph, part, canvas.PixelRatio());
    const QRgb transparent = TransparentRgb(glyph);
    MaskedTransfer(
        canvas, x, y, part.size(), image, [transparent](QRgb p) { return (p | 0xFF000000u) != transparent; },
        [](QRgb p) { return p; });
}

void DrawDisabledGlyph(TCanvas& canvas, int x, int y, const TBitmap& glyph, int numGlyphs)
{
    const QRect part = GlyphPart(glyph, numGlyphs, 0);
    const QImage image = GlyphImage(glyph, part, canvas.PixelRatio());
    const QRgb transparent = TransparentRgb(glyph);
    // Light pixels vanish in the engraved look; everything darker than a light grey is drawn.
    const auto dark = [transparent](QRgb p) { return (p | 0xFF000000u) != transparent && qGray(p) < 192; };
    const QRgb highlight = ToQColor(clBtnHighlight).rgb();
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    MaskedTransfer(canvas, x + 1, y + 1, part.size(), image, dark, [highlight](QRgb) { return highlight; });
    MaskedTransfer(canvas, x, y, part.size(), image, dark, [shadow](QRgb) { return shadow; });
}

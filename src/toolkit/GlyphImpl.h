#pragma once

// Toolkit-private: glyphs of buttons. A glyph is a strip of equally wide images side by side
// (normal, disabled, pressed, down), drawn with its transparent colour (the bottom-left pixel)
// left out, so the button face shows through.
#include "toolkit/BitBtn.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"

class QPixmap;

// The picture of a bitmap button's kind; message boxes put the same ones on their buttons.
QPixmap KindGlyph(TBitBtnKind kind, qreal ratio = 1.0);

// Number of images a strip of this width holds, limited to 1..4 and to what fits.
int GlyphImageCount(const TBitmap& glyph, int numGlyphs);
int GlyphImageWidth(const TBitmap& glyph, int numGlyphs);

// Draws image `index` (0-based) of the strip at (x, y).
void DrawGlyph(TCanvas& canvas, int x, int y, const TBitmap& glyph, int numGlyphs, int index);

// The look of a glyph that has no disabled image of its own: its dark pixels as an engraved
// outline, highlight one pixel down and right under the shadow.
void DrawDisabledGlyph(TCanvas& canvas, int x, int y, const TBitmap& glyph, int numGlyphs);

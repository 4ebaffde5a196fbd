#pragma once

class QAbstractScrollArea;
class QScrollBar;

// Qt's raster engine hands every drawing call that yields more than about a hundred spans to
// its thread pool, in pieces of 64, and waits for them. A tall fill is a span per scan line; a
// line is a span per pixel along its length. So nearly every stroke of a scroll bar went to the
// pool, and for a bar a few pixels across the hand-over costs several times the drawing: it was
// the largest single cost of repainting a grid. The bar is therefore painted with the
// application's style part by part, and a long part in bands short enough to stay on the GUI
// thread. Each band draws the part clipped to itself, so the pixels are the same.
void PaintInShortBands(QScrollBar* bar);

// The same for a scroll area's bars, and its frame: a plain outline of one colour is filled
// rather than stroked, for the same reason.
void PaintScrollArea(QAbstractScrollArea* area);

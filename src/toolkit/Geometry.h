#pragma once

// Points and rectangles in logical pixels. Rectangles follow the platform's convention: the
// right and bottom edges are exclusive, so Width() is Right - Left.
struct TPoint
{
    int X{0};
    int Y{0};

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect
{
    int Left{0};
    int Top{0};
    int Right{0};
    int Bottom{0};

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    bool Contains(const TPoint& p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }

    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int x, int y)
{
    return {x, y};
}

inline TRect Rect(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}

inline TRect Bounds(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

// Moves every edge outward by dx and dy (inward for negative values), as the platform's
// InflateRect does.
inline void InflateRect(TRect& rect, int dx, int dy)
{
    rect.Left -= dx;
    rect.Top -= dy;
    rect.Right += dx;
    rect.Bottom += dy;
}

inline void OffsetRect(TRect& rect, int dx, int dy)
{
    rect.Left += dx;
    rect.Top += dy;
    rect.Right += dx;
    rect.Bottom += dy;
}

// The overlap of two rectangles; an empty rectangle at the origin when they do not overlap.
inline TRect IntersectRect(const TRect& a, const TRect& b)
{
    TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
            a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
    return r.IsEmpty() ? TRect{} : r;
}

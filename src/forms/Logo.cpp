#include "forms/Logo.h"

#include "toolkit/BitmapResources.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Palette characters of the picture. Sixteen colours at most, as the windows were designed for.
struct PaletteEntry
{
    char key;
    const char* rgb;
};
constexpr PaletteEntry kPalette[] = {
    {'k', "#000000"}, // outline
    {'n', "#000080"}, // deep background
    {'b', "#0000FF"}, // light background
    {'t', "#008080"}, // ring shade
    {'c', "#00FFFF"}, // ring light
    {'w', "#FFFFFF"}, // pages
    {'s', "#C0C0C0"}, // page shade
    {'g', "#808080"}, // page lines
    {'y', "#FFFF00"}, // question mark
    {'o', "#808000"}, // question mark shade
    {'r', "#800000"}, // book cover
    {'R', "#FF0000"}, // ribbon
};

// The logo at some number of device pixels to each logical pixel. Every device pixel takes the
// colour the drawing gives the logical point at its centre, so at ratio 1 the drawing is
// sampled at the logical pixels themselves and on finer screens its curves stay smooth.
// Shapes are described in logical coordinates; an edge that at ratio 1 falls between pixels
// n - 1 and n lies at n - 0.5.
class Picture
{
public:
    explicit Picture(double ratio)
        : m_ratio(ratio), m_size(static_cast<int>(std::ceil(kLogoSize * ratio))),
          m_rows(m_size, std::string(m_size, 'n'))
    {
    }

    // Logical points x in [left, right), y in [top, bottom).
    struct Area
    {
        double left;
        double top;
        double right;
        double bottom;
    };

    // Calls colour(x, y, column, row, key) for every device pixel, x and y the logical point
    // at its centre and key its colour so far; a colour answered other than 0 replaces it.
    template <typename Colour> void Paint(Colour colour)
    {
        Paint(Area{-1, -1, kLogoSize, kLogoSize}, colour);
    }

    // The same for a shape that answers 0 everywhere outside `area`: only the pixels in and
    // next to it are asked, since the logo is drawn at every start.
    template <typename Colour> void Paint(Area area, Colour colour)
    {
        const auto [firstColumn, endColumn] = Devices(area.left, area.right);
        const auto [firstRow, endRow] = Devices(area.top, area.bottom);
        for (int row = firstRow; row < endRow; ++row) {
            const double y = Logical(row);
            for (int column = firstColumn; column < endColumn; ++column) {
                char& key = m_rows[row][column];
                if (const char next = colour(Logical(column), y, column, row, key)) {
                    key = next;
                }
            }
        }
    }

    std::vector<std::string> XpmLines() const
    {
        std::vector<std::string> lines;
        lines.push_back(std::to_string(m_size) + " " + std::to_string(m_size) + " " +
                        std::to_string(std::size(kPalette)) + " 1");
        for (const PaletteEntry& entry : kPalette) {
            lines.push_back(std::string(1, entry.key) + " c " + entry.rgb);
        }
        lines.insert(lines.end(), m_rows.begin(), m_rows.end());
        return lines;
    }

private:
    double Logical(int device) const { return (device + 0.5) / m_ratio - 0.5; }

    // The device pixels whose centres lie in [from, to), with one more on either side.
    std::pair<int, int> Devices(double from, double to) const
    {
        const int first = static_cast<int>(std::floor((from + 0.5) * m_ratio - 0.5)) - 1;
        const int end = static_cast<int>(std::ceil((to + 0.5) * m_ratio - 0.5)) + 1;
        return {std::clamp(first, 0, m_size), std::clamp(end, 0, m_size)};
    }

    double m_ratio;
    int m_size;
    std::vector<std::string> m_rows;
};

// Night-sky background: deep blue, brightening toward the top left with an ordered dither so
// the 16 colours read as a gradient. The dither runs over device pixels, the finest grain the
// screen has.
void DrawBackground(Picture& picture)
{
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    picture.Paint([](double x, double y, int column, int row, char) {
        const int light = 16 - static_cast<int>((x + y) * 16 / (2 * kLogoSize)) - 4;
        return kBayer[row % 4][column % 4] < light ? 'b' : 'n';
    });
}

// A ring around the whole picture, lit from the top left.
void DrawRing(Picture& picture)
{
    const double centre = (kLogoSize - 1) / 2.0;
    picture.Paint([centre](double x, double y, int, int, char) {
        const double dx = x - centre;
        const double dy = y - centre;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r < 58 || r >= 64) {
            return '\0';
        }
        const bool lit = dx + dy < 0;
        return (r < 59 || r >= 63) ? 'k' : (lit ? 'c' : 't');
    });
}

// An open book on the lower half: two pages bending up from the spine, lined with text.
void DrawBook(Picture& picture)
{
    const double spine = kLogoSize / 2;
    const double left = 28;
    const double right = kLogoSize - 29;
    // The pages' outer corners rise highest, 40.5 from the spine.
    const Picture::Area pages{left - 0.5, 78 - 41 * 41 / 160.0, right + 0.5, 78 + 35};
    picture.Paint(pages, [=](double x, double y, int, int, char) {
        if (x < left - 0.5 || x >= right + 0.5) {
            return '\0';
        }
        const double fromSpine = std::abs(x - spine);
        // The pages rise toward their outer edges like an opened book; `down` counts the rows
        // below the page's top edge.
        const double pageTop = 78 - fromSpine * fromSpine / 160;
        const double below = y - pageTop;
        if (below < 0 || below >= 35) {
            return '\0';
        }
        const int down = static_cast<int>(below);
        if (down == 0 || x < left + 0.5 || x >= right - 0.5) {
            return 'k';
        }
        if (down > 30) {
            return down == 34 ? 'k' : 'r'; // the cover showing under the pages
        }
        if (fromSpine < 1.5) {
            return 'g';
        }
        if (fromSpine < 4.5) {
            return 's';
        }
        if (down % 5 == 0 && fromSpine > 8.5 && fromSpine < 33.5) {
            return 'g';
        }
        return 'w';
    });
    // A bookmark ribbon hanging from the spine.
    picture.Paint({spine + 2.5, 111.5, spine + 7.5, 121.5}, [=](double x, double y, int, int, char) {
        if (y < 111.5 || y >= 121.5 || x < spine + 2.5 || x >= spine + 7.5) {
            return '\0';
        }
        return (x < spine + 3.5 || x >= spine + 6.5) ? 'k' : 'R';
    });
}

// A question mark above the book: a thick hook, a stem and a dot, with a shaded right edge,
// outlined in black one logical pixel wide so it stands out of the dark background.
void DrawQuestionMark(Picture& picture)
{
    const double cx = kLogoSize / 2.0;
    const double cy = 40;
    // The mark's colour at a logical point, or 0 off it.
    const auto mark = [cx, cy](double x, double y) {
        if (x < 35.5 || x >= 99.5 || y < 13.5 || y >= 75.5) {
            return '\0';
        }
        const double dx = x - cx;
        const double dy = y - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        // The hook: a ring from the left side over the top and down the right side. The angle
        // is asked only inside the ring, and the dot only near it: the logo is drawn at every
        // start, for the screen and for the window icon, and they are most of its cost.
        const bool onHook = r >= 12 && r < 22 && [&] {
            const double angle = std::atan2(dy, dx); // y grows downward
            return !(angle > 0.35 && angle < 2.6);
        }();
        // The stem: from the end of the hook down to just above the dot.
        const bool onStem = x >= cx - 5.5 && x < cx + 4.5 && y >= cy + 7.5 && y < cy + 21.5;
        const auto onDot = [&] {
            const double across = x - cx;
            const double down = y - (cy + 30.0);
            // hypot is never below either side's length.
            return std::abs(across) < 5.5 && std::abs(down) < 5.5 && std::hypot(across, down) < 5.5;
        };
        if (!onHook && !onStem && !onDot()) {
            return '\0';
        }
        return (onHook && r >= 19) || (!onHook && x >= cx + 2.5) ? 'o' : 'y';
    };
    // The mark and its outline one logical pixel around it.
    picture.Paint({35.5 - 1, 13.5 - 1, 99.5 + 1, 75.5 + 1}, [&mark](double x, double y, int, int, char key) {
        if (const char here = mark(x, y)) {
            return here;
        }
        const bool sky = key == 'n' || key == 'b';
        return sky && (mark(x + 1, y) || mark(x - 1, y) || mark(x, y + 1) || mark(x, y - 1)) ? 'k' : '\0';
    });
}

std::vector<std::string> DrawLogo(double ratio)
{
    Picture picture(ratio);
    DrawBackground(picture);
    DrawRing(picture);
    DrawQuestionMark(picture);
    DrawBook(picture);
    return picture.XpmLines();
}

} // namespace

String LogoResource()
{
    const String name = QString::fromLatin1(kLogoResourceName);
    if (!BitmapResourceExists(name)) {
        RegisterDrawnBitmapResource(name, DrawLogo);
    }
    return name;
}

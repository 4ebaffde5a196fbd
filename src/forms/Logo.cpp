#include "forms/Logo.h"

#include "toolkit/BitmapResources.h"

#include <cmath>
#include <string>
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

class Picture
{
public:
    Picture() : m_rows(kLogoSize, std::string(kLogoSize, 'n')) {}

    void Set(int x, int y, char key)
    {
        if (x >= 0 && y >= 0 && x < kLogoSize && y < kLogoSize) {
            m_rows[y][x] = key;
        }
    }
    char At(int x, int y) const { return m_rows[y][x]; }

    std::vector<std::string> XpmLines() const
    {
        std::vector<std::string> lines;
        lines.push_back(std::to_string(kLogoSize) + " " + std::to_string(kLogoSize) + " " +
                        std::to_string(std::size(kPalette)) + " 1");
        for (const PaletteEntry& entry : kPalette) {
            lines.push_back(std::string(1, entry.key) + " c " + entry.rgb);
        }
        lines.insert(lines.end(), m_rows.begin(), m_rows.end());
        return lines;
    }

private:
    std::vector<std::string> m_rows;
};

// Night-sky background: deep blue, brightening toward the top left with an ordered dither so
// the 16 colours read as a gradient.
void DrawBackground(Picture& picture)
{
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < kLogoSize; ++y) {
        for (int x = 0; x < kLogoSize; ++x) {
            const int light = 16 - (x + y) * 16 / (2 * kLogoSize) - 4;
            picture.Set(x, y, kBayer[y % 4][x % 4] < light ? 'b' : 'n');
        }
    }
}

// A ring around the whole picture, lit from the top left.
void DrawRing(Picture& picture)
{
    const double centre = (kLogoSize - 1) / 2.0;
    for (int y = 0; y < kLogoSize; ++y) {
        for (int x = 0; x < kLogoSize; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r >= 58 && r < 64) {
                const bool lit = dx + dy < 0;
                picture.Set(x, y, (r < 59 || r >= 63) ? 'k' : (lit ? 'c' : 't'));
            }
        }
    }
}

// An open book on the lower half: two pages bending up from the spine, lined with text.
void DrawBook(Picture& picture)
{
    const int spine = kLogoSize / 2;
    const int top = 78;
    const int bottom = 108;
    for (int x = 28; x < kLogoSize - 28; ++x) {
        const int fromSpine = std::abs(x - spine);
        // The pages rise toward their outer edges like an opened book.
        const int lift = fromSpine * fromSpine / 160;
        const int pageTop = top - lift;
        const int pageBottom = bottom - lift;
        for (int y = pageTop; y <= pageBottom + 4; ++y) {
            char key = 'w';
            if (y == pageTop || x == 28 || x == kLogoSize - 29) {
                key = 'k';
            } else if (y > pageBottom) {
                key = y == pageBottom + 4 ? 'k' : 'r'; // the cover showing under the pages
            } else if (fromSpine < 2) {
                key = 'g';
            } else if (fromSpine < 5) {
                key = 's';
            } else if ((y - pageTop) % 5 == 0 && fromSpine > 8 && fromSpine < 34) {
                key = 'g';
            }
            picture.Set(x, y, key);
        }
    }
    // A bookmark ribbon hanging from the spine.
    for (int y = bottom + 4; y < bottom + 14; ++y) {
        for (int x = spine + 3; x < spine + 8; ++x) {
            picture.Set(x, y, (x == spine + 3 || x == spine + 7) ? 'k' : 'R');
        }
    }
}

// A question mark above the book: a thick hook, a stem and a dot, with a shaded right edge.
void DrawQuestionMark(Picture& picture)
{
    const double cx = kLogoSize / 2.0;
    const double cy = 40;
    auto paint = [&picture](int x, int y, bool shade) { picture.Set(x, y, shade ? 'o' : 'y'); };
    for (int y = 14; y < 76; ++y) {
        for (int x = 36; x < 100; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double angle = std::atan2(dy, dx); // y grows downward
            // The hook: a ring from the left side over the top and down the right side.
            const bool onHook = r >= 12 && r < 22 && !(angle > 0.35 && angle < 2.6);
            // The stem: from the end of the hook down to just above the dot.
            const bool onStem = x >= cx - 5 && x < cx + 5 && y >= cy + 8 && y < cy + 22;
            const bool onDot = std::hypot(x - cx, y - (cy + 30.0)) < 5.5;
            if (onHook || onStem || onDot) {
                paint(x, y, (onHook && r >= 19) || (!onHook && x >= cx + 3));
            }
        }
    }
    // Outline everything yellow so the mark stands out of the dark background.
    std::vector<std::pair<int, int>> outline;
    for (int y = 1; y < kLogoSize - 1; ++y) {
        for (int x = 1; x < kLogoSize - 1; ++x) {
            const char here = picture.At(x, y);
            if (here != 'n' && here != 'b') {
                continue;
            }
            for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const char next = picture.At(x + ox, y + oy);
                if (next == 'y' || next == 'o') {
                    outline.emplace_back(x, y);
                    break;
                }
            }
        }
    }
    for (const auto& [x, y] : outline) {
        picture.Set(x, y, 'k');
    }
}

std::vector<std::string> DrawLogo()
{
    Picture picture;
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
        const std::vector<std::string> lines = DrawLogo();
        std::vector<const char*> pointers;
        pointers.reserve(lines.size());
        for (const std::string& line : lines) {
            pointers.push_back(line.c_str());
        }
        RegisterBitmapResource(name, pointers);
    }
    return name;
}

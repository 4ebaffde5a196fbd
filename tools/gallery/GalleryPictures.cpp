/*
 * Draws the gallery's pictures at run time as rows of letters and registers them under the names
 * the form loads them by. RegisterGalleryPictures composes the rows of each picture, and Register
 * puts the header and palette in front to make XPM text. Every letter used in a row needs its own
 * palette entry.
 */
#include "GalleryPictures.h"

#include "toolkit/BitmapResources.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// XPM lines from rows of palette letters; '.' is the olive background drawn transparent.
void Register(const char* name, const std::vector<std::string>& rows, const std::vector<std::string>& colours)
{
    std::vector<std::string> lines;
    // Width, height, number of colours and characters per pixel; the arrow gives "28 13 3 1". The
    // width comes from the first row, so there must be at least one row and all must be equally
    // long.
    lines.push_back(std::to_string(rows.front().size()) + " " + std::to_string(rows.size()) + " " +
                    std::to_string(colours.size()) + " 1");
    lines.insert(lines.end(), colours.begin(), colours.end());
    lines.insert(lines.end(), rows.begin(), rows.end());
    // Collected only when the list is complete, since adding a line could move the strings and
    // leave earlier pointers dangling.
    std::vector<const char*> pointers;
    for (const std::string& line : lines) {
        pointers.push_back(line.c_str());
    }
    RegisterBitmapResource(QString::fromLatin1(name), pointers);
}

} // namespace

void RegisterGalleryPictures()
{
    // A right-pointing triangle, then the same as a grey outline for the disabled state.
    std::vector<std::string> arrow;
    for (int y = 0; y < 13; ++y) {
        std::string normal(14, '.');
        std::string disabled(14, '.');
        // Runs from 0 up to 6 in the middle row and back to 0, so the tip lies in column 9.
        const int reach = y <= 6 ? y : 12 - y;
        for (int x = 3; x <= 3 + reach; ++x) {
            normal[static_cast<std::size_t>(x)] = 'k';
        }
        disabled[3] = 'g';
        // In the first and last rows the reach is 0 and both grey pixels fall on column 3.
        disabled[static_cast<std::size_t>(3 + reach)] = 'g';
        arrow.push_back(normal + disabled);
    }
    Register(kArrowGlyph, arrow, {". c #808000", "k c #000000", "g c #808080"});

    // A push pin in four states: up, disabled, pressed (shifted) and stuck down (red head).
    std::vector<std::string> pin;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int image = 0; image < 4; ++image) {
            std::string cell(16, '.');
            const char head = image == 1 ? 'g' : image == 3 ? 'r' : 'b';
            const char needle = image == 1 ? 'g' : 'k';
            // Rows 2 to 7 are the head, row 8 its wider rim and rows 9 to 14 the needle; the
            // others stay background.
            if (y >= 2 && y <= 7) {
                for (int x = 5; x <= 10; ++x) {
                    cell[static_cast<std::size_t>(x)] = head;
                }
            } else if (y == 8) {
                for (int x = 3; x <= 12; ++x) {
                    cell[static_cast<std::size_t>(x)] = head;
                }
            } else if (y > 8 && y < 15) {
                cell[7] = needle;
            }
            row += cell;
        }
        pin.push_back(row);
    }
    Register(kPinGlyph, pin, {". c #808000", "k c #000000", "g c #808080", "b c #0000C0", "r c #C00000"});

    // The logo: concentric rings in the sixteen-colour palette.
    const char* ringColours = "BCDEFGH";
    std::vector<std::string> logo;
    for (int y = 0; y < 64; ++y) {
        std::string row;
        for (int x = 0; x < 64; ++x) {
            // The centre lies between pixels 31 and 32, which keeps the rings symmetrical in an
            // even size of 64.
            const double d = std::hypot(x - 31.5, y - 31.5);
            // A ring is 4.5 pixels wide: a distance of 10 gives index 2, the letter D. Below 31
            // the index reaches 6 at most, the last of the seven letters.
            row += d < 31 ? ringColours[static_cast<int>(d / 4.5) % 7] : 'A';
        }
        logo.push_back(row);
    }
    Register(kLogo, logo,
             {"A c #C0C0C0", "B c #000080", "C c #0000FF", "D c #008080", "E c #00FFFF", "F c #FFFFFF",
              "G c #FFFF00", "H c #800000"});
}

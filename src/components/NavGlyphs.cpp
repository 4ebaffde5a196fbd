/*
 * Builds the navigator's button pictures from text drawings and registers each under a resource
 * name. RegisterNavGlyphs walks the shape table; for each shape XpmLines writes an XPM picture
 * twice as wide as the drawing, with the drawing on the left and the grey version that DisabledRow
 * derives from it on the right. The resource name is "DBX_" followed by the shape's kind, and
 * NavGlyphKindName gives that kind by table position, so that a caller can form the name.
 * Registration is done once in the program, at the first call.
 */
#include "components/NavGlyphs.h"

#include "toolkit/PixelRows.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// Shapes on an olive ground ('.'), 13 rows each. The disabled image is derived from the
// normal one, so the two always show the same shape.
const char* const kFirst[] = {
    "..............", "..............", "...##......#..", "...##.....##..", "...##....###..",
    "...##...####..", "...##..#####..", "...##...####..", "...##....###..", "...##.....##..",
    "...##......#..", "..............", "..............",
};
const char* const kRewind[] = {
    "..............", "..............", "......#....#..", ".....##...##..", "....###..###..",
    "...####.####..", "..##########..", "...####.####..", "....###..###..", ".....##...##..",
    "......#....#..", "..............", "..............",
};
// This shape and the next are 10 columns wide where the others have 14. XpmLines measures the
// first row of each shape, so the rows below it must have the same length.
const char* const kPrior[] = {
    "..........", "..........", "......#...", ".....##...", "....###...", "...####...", "..#####...",
    "...####...", "....###...", ".....##...", "......#...", "..........", "..........",
};
const char* const kNext[] = {
    "..........", "..........", "...#......", "...##.....", "...###....", "...####...", "...#####..",
    "...####...", "...###....", "...##.....", "...#......", "..........", "..........",
};
const char* const kForward[] = {
    "..............", "..............", "..#....#......", "..##...##.....", "..###..###....",
    "..####.####...", "..##########..", "..####.####...", "..###..###....", "..##...##.....",
    "..#....#......", "..............", "..............",
};
const char* const kLast[] = {
    "..............", "..............", "..#......##...", "..##.....##...", "..###....##...",
    "..####...##...", "..#####..##...", "..####...##...", "..###....##...", "..##.....##...",
    "..#......##...", "..............", "..............",
};
const char* const kInsert[] = {
    "..............", "..............", "..............", "......##......", "......##......",
    "......##......", "...########...", "...########...", "......##......", "......##......",
    "......##......", "..............", "..............",
};
const char* const kDelete[] = {
    "..............", "..............", "..............", "..............", "..............",
    "..............", "...########...", "...########...", "..............", "..............",
    "..............", "..............", "..............",
};
const char* const kEdit[] = {
    "..............", "..............", "..............", "......##......", ".....####.....",
    "....######....", "...########...", "..##########..", ".############.", "..............",
    "..............", "..............", "..............",
};
// Besides '#', drawings use 'g' and 'r'. Each letter needs a colour line in XpmLines, and a new
// one also raises the colour count in the header there.
const char* const kPost[] = {
    "..............", "..............", "...........g..", "..........gg..", ".........gg...",
    "..g.....gg....", "..gg...gg.....", "...gg.gg......", "....ggg.......", ".....g........",
    "..............", "..............", "..............",
};
const char* const kCancel[] = {
    "..............", "..............", "...rr....rr...", "....rr..rr....", ".....rrrr.....",
    "......rr......", ".....rrrr.....", "....rr..rr....", "...rr....rr...", "..............",
    "..............", "..............", "..............",
};
const char* const kRefresh[] = {
    "..............", ".....####.....", "....#....#.#..", "...#......##..", "...#.....###..",
    "...#..........", "...#......#...", "...#......#...", "....#....#....", ".....####.....",
    "..............", "..............", "..............",
};
const char* const kMark[] = {
    "..............", ".....rrrr.....", "....rrrrrr....", "....rrrrrr....", ".....rrrr.....",
    "......rr......", "....######....", ".......#......", ".......#......", ".......#......",
    ".......#......", "..............", "..............",
};
const char* const kGoto[] = {
    "..............", ".........#....", ".........##...", "...#########..", "...##########.",
    "...#########..", "...##....##...", "...##....#....", "...##.........", "...##.........",
    "...##.........", "..............", "..............",
};

struct GlyphShape
{
    const char* Kind;
    const char* const* Rows;
    std::size_t RowCount;
    const char* Ground; // the colour drawn transparent
};

constexpr const char* kOlive = "#808000";
constexpr const char* kSilver = "#C0C0C0";

// The position here is the button's value in TNavigateBtn: entry 0 is FIRST for nbFirst and entry
// 13 is GOTO for nbGoto. A shape inserted without its button would shift the pictures of those
// after it.
const GlyphShape kShapes[] = {
    {"FIRST", kFirst, std::size(kFirst), kOlive},    {"RW", kRewind, std::size(kRewind), kOlive},
    {"PRIOR", kPrior, std::size(kPrior), kOlive},    {"NEXT", kNext, std::size(kNext), kOlive},
    {"FF", kForward, std::size(kForward), kOlive},   {"LAST", kLast, std::size(kLast), kOlive},
    {"INSERT", kInsert, std::size(kInsert), kOlive}, {"DELETE", kDelete, std::size(kDelete), kOlive},
    {"EDIT", kEdit, std::size(kEdit), kOlive},       {"POST", kPost, std::size(kPost), kOlive},
    {"CANCEL", kCancel, std::size(kCancel), kOlive}, {"REFRESH", kRefresh, std::size(kRefresh), kOlive},
    {"MARK", kMark, std::size(kMark), kOlive},       {"GOTO", kGoto, std::size(kGoto), kSilver},
};

// The disabled half: the shape as a grey outline with a white edge below and right of it,
// the engraved look of an unavailable button.
std::string DisabledRow(const GlyphShape& shape, std::size_t row)
{
    const std::string current = shape.Rows[row];
    std::string out(current.size(), '.');
    // In kDelete, columns 3 to 10 are filled in rows 6 and 7. Row 7 becomes "...ssssssssw..", with
    // its white pixel below and right of the end of row 6, and the empty row 8 becomes
    // "....wwwwwwww..". The tests for row and column 0 keep the unsigned indexes from wrapping.
    for (std::size_t col = 0; col < current.size(); ++col) {
        if (current[col] != '.') {
            out[col] = 's';
        } else if (row > 0 && col > 0 && shape.Rows[row - 1][col - 1] != '.') {
            out[col] = 'w';
        }
    }
    return out;
}

// The picture as XPM lines: header, colours, then each row's normal and disabled halves.
std::vector<std::string> XpmLines(const GlyphShape& shape)
{
    const std::size_t width = std::string(shape.Rows[0]).size();
    std::vector<std::string> lines;
    // Columns, rows, colours and characters per pixel: a 14-column shape gives "28 13 6 1". The 6
    // has to match the number of colour lines that follow.
    lines.push_back(std::to_string(width * 2) + " " + std::to_string(shape.RowCount) + " 6 1");
    lines.push_back(std::string(". c ") + shape.Ground);
    lines.push_back("# c #000000");
    lines.push_back("g c #008000");
    lines.push_back("r c #C00000");
    lines.push_back("s c #808080");
    lines.push_back("w c #FFFFFF");
    for (std::size_t row = 0; row < shape.RowCount; ++row) {
        lines.push_back(shape.Rows[row] + DisabledRow(shape, row));
    }
    return lines;
}

} // namespace

// An index outside 0 to 13 gives an empty string instead of reading past the table.
String NavGlyphKindName(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kShapes)) ? String::fromLatin1(kShapes[kind].Kind)
                                                                    : String();
}

void RegisterNavGlyphs()
{
    // A local static is initialised once, even when several threads call, so later bars skip the
    // work. If registering raises, it stays uninitialised and the next call starts again from the
    // first shape.
    static const bool registered = [] {
        for (const GlyphShape& shape : kShapes) {
            const std::vector<std::string> lines = XpmLines(shape);
            std::vector<const char*> text;
            for (const std::string& line : lines) {
                // These pointers lead into the strings of lines, which must stay unchanged until
                // the call below is done and are freed at the end of this round.
                text.push_back(line.c_str());
            }
            RegisterPixelRowsResource(String::fromLatin1("DBX_") + String::fromLatin1(shape.Kind), text);
        }
        return true;
    }();
    (void)registered;
}

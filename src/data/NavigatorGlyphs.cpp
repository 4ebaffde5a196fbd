/*
 * Holds the navigator pictures as text rows and registers them under fixed names. One table ties
 * each name to its rows; its position is the button index that NavigatorGlyphName looks up, while
 * RegisterNavigatorGlyphs walks the whole table. Looking up a name does not register anything, so
 * registration has to happen before a picture is requested by that name.
 */
#include "data/NavigatorGlyphs.h"

#include "toolkit/PixelRows.h"

#include <iterator>

namespace {

// 9 x 10 pictures, black on an olive ground that the buttons draw transparent (a glyph's
// bottom-left pixel names that colour, hence the empty bottom row); disabled buttons engrave
// the black.
// clang-format off
const char* const kFirst[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "#.......#",
    "#......##",
    "#.....###",
    "#....####",
    "#...#####",
    "#....####",
    "#.....###",
    "#......##",
    "#.......#",
    ".........",
};
const char* const kPrior[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "......#..",
    ".....##..",
    "....###..",
    "...####..",
    "..#####..",
    "...####..",
    "....###..",
    ".....##..",
    "......#..",
    ".........",
};
// The mirror image of kPrior; change both together to keep the pair symmetrical.
const char* const kNext[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "..#......",
    "..##.....",
    "..###....",
    "..####...",
    "..#####..",
    "..####...",
    "..###....",
    "..##.....",
    "..#......",
    ".........",
};
// The mirror image of kFirst.
const char* const kLast[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "#.......#",
    "##......#",
    "###.....#",
    "####....#",
    "#####...#",
    "####....#",
    "###.....#",
    "##......#",
    "#.......#",
    ".........",
};
const char* const kInsert[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "....#....",
    "....#....",
    "....#....",
    "....#....",
    "#########",
    "....#....",
    "....#....",
    "....#....",
    "....#....",
    ".........",
};
// The crossbar of kInsert on the same row, so plus and minus line up side by side.
const char* const kDelete[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    ".........",
    ".........",
    ".........",
    ".........",
    "#########",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
};
const char* const kEdit[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    ".........",
    ".........",
    "....#....",
    "...###...",
    "..#####..",
    ".#######.",
    "#########",
    ".........",
    ".........",
    ".........",
};
// The shape is only eight rows high; the extra blank row keeps the count at the header's 10.
const char* const kPost[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "........#",
    ".......##",
    "......##.",
    "#....##..",
    "##..##...",
    ".####....",
    "..##.....",
    "...#.....",
    ".........",
    ".........",
};
const char* const kCancel[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "#.......#",
    ".#.....#.",
    "..#...#..",
    "...#.#...",
    "....#....",
    "...#.#...",
    "..#...#..",
    ".#.....#.",
    "#.......#",
    ".........",
};
const char* const kRefresh[] = {
    "9 10 2 1", ". c #808000", "# c #000000",
    "..####.#.",
    ".#....##.",
    "#....###.",
    "#........",
    "#.......#",
    "........#",
    ".###....#",
    ".##....#.",
    ".#.####..",
    ".........",
};
// clang-format on

struct Glyph
{
    const char* Name;
    const char* const* Lines;
    // Needed because Lines is a bare pointer and no longer knows its array's length.
    std::size_t Count;
};

// The order is the button order: moving an entry gives buttons the wrong pictures.
const Glyph kGlyphs[] = {
    {"DBNAV_FIRST", kFirst, std::size(kFirst)},    {"DBNAV_PRIOR", kPrior, std::size(kPrior)},
    {"DBNAV_NEXT", kNext, std::size(kNext)},       {"DBNAV_LAST", kLast, std::size(kLast)},
    {"DBNAV_INSERT", kInsert, std::size(kInsert)}, {"DBNAV_DELETE", kDelete, std::size(kDelete)},
    {"DBNAV_EDIT", kEdit, std::size(kEdit)},       {"DBNAV_POST", kPost, std::size(kPost)},
    {"DBNAV_CANCEL", kCancel, std::size(kCancel)}, {"DBNAV_REFRESH", kRefresh, std::size(kRefresh)},
};

} // namespace

String NavigatorGlyphName(int button)
{
    // Index 9 gives DBNAV_REFRESH; -1 and 10 give an empty name.
    return button >= 0 && button < static_cast<int>(std::size(kGlyphs))
               ? String::fromLatin1(kGlyphs[button].Name)
               : String();
}

void RegisterNavigatorGlyphs()
{
    // A static local is initialised once, even with several threads calling, so repeated calls
    // register nothing again. The returned true only serves to give the variable a value.
    static const bool registered = [] {
        for (const Glyph& glyph : kGlyphs) {
            RegisterPixelRowsResource(String::fromLatin1(glyph.Name), std::span(glyph.Lines, glyph.Count));
        }
        return true;
    }();
    (void)registered;
}

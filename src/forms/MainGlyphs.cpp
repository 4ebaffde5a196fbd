/*
 * Holds the toolbar pictures as text and hands each out under a resource name. Every function in
 * mainglyphs passes its own name and pixel table to Registered, which adds the picture to the
 * bitmap resources if that name is not there yet and returns the name in either case. Callers
 * therefore need no set-up step and may ask in any order, and a picture nobody asks for is never
 * registered. The tables are constants, and the resource registry is the only state shared between
 * calls.
 */
#include "forms/MainGlyphs.h"

#include "toolkit/BitmapResources.h"
#include "toolkit/PixelRows.h"

#include <iterator>

namespace {

// 16 x 16 pictures; the bottom-left colour (magenta) is the transparent one of a glyph.
constexpr const char* kExitGlyph[] = {
    "16 16 6 1",        ". c #FF00FF",      "G c #008000",      "k c #000000",      "r c #800000",
    "s c #C0C0C0",      "y c #FFFF00",      "................", "..kkkkkkkk......", "..ksssrrrk......",
    "..ksssrrrk......", "..ksssrrrk......", "..ksssrrrk.GG...", "..ksssrrrk...G..", "..ksssrGGGGGGGG.",
    "..ksysrGGGGGGGG.", "..ksssrrrk...G..", "..ksssrrrk.GG...", "..ksssrrrk......", "..ksssrrrk......",
    "..ksssrrrk......", "..kkkkkkkk......", "................",
};

// The header gives width, height, number of colours and characters per pixel, and must agree with
// the strings after it. Here 4 colours and 16 rows make 1 + 4 + 16 = 21 strings; adding a colour
// means raising the 4 as well.
constexpr const char* kAboutGlyph[] = {
    "16 16 4 1",        ". c #FF00FF",      "b c #0000FF",      "n c #000080",      "w c #FFFFFF",
    "................", ".....nnnnnn.....", "...nnbbbbbbnn...", "..nnbbbwwbbbnn..", "..nbbbbwwbbbbn..",
    ".nbbbbbbbbbbbbn.", ".nbbbbwwwbbbbbn.", ".nbbbbbwwbbbbbn.", ".nbbbbbwwbbbbbn.", ".nbbbbbwwbbbbbn.",
    ".nbbbbbwwbbbbbn.", "..nbbbwwwwbbbn..", "..nnbbbbbbbbnn..", "...nnbbbbbbnn...", ".....nnnnnn.....",
    "................",
};

// Two overlapping sheets: from the sixth pixel row down, the front one starts at the seventh
// column and covers the lower right of the one behind.
constexpr const char* kCopyGlyph[] = {
    "16 16 5 1",        ". c #FF00FF",      "g c #808080",      "k c #000000",      "n c #000080",
    "w c #FFFFFF",      "................", ".kkkkkkkk.......", ".kwwwwwwk.......", ".kwggggwk.......",
    ".kwwwwwwk.......", ".kwgggkkkkkkkk..", ".kwwwwkwwwwwwk..", ".kwgggkwwwwwwk..", ".kwwwwkwnnnnwk..",
    ".kwwwwkwwwwwwk..", ".kkkkkkwnnnnwk..", "......kwwwwwwk..", "......kwnnnnwk..", "......kwwwwwwk..",
    "......kkkkkkkk..", "................",
};

// The handle of the lens runs into the bottom-right corner. The bottom-left pixel has to stay '.',
// since its colour decides what is transparent.
constexpr const char* kTopicSearchGlyph[] = {
    "16 16 7 1",        ". c #FF00FF",      "c c #00FFFF",      "g c #808080",      "k c #000000",
    "n c #000080",      "r c #800000",      "w c #FFFFFF",      "................", "kkkkkkkkkkkk....",
    "knnnnnnnnnnk....", "knnnnnnnnnnk....", "kggggggggggk....", "kwwwgwwwwwwk....", "kwwwgwwwwkkk....",
    "kggggggkkkkkk...", "kwwwgwwkcccck...", "kwwwgwkkcccckk..", "kwwwgwkkcccckk..", "kkkkkkkkcccck...",
    ".......kkkkkrr..", ".........kk..rr.", "..............rr", "...............r",
};

// Shares the lens shape with the topic picture but fills it with yellow instead of cyan, which
// helps tell the two search pictures apart.
constexpr const char* kAnswerSearchGlyph[] = {
    "16 16 6 1",        ". c #FF00FF",      "g c #808080",      "k c #000000",      "r c #800000",
    "w c #FFFFFF",      "y c #FFFF00",      ".kkkkkkkkkk.....", ".kwwwwwwwwk.....", ".kwggggggwk.....",
    ".kwwwwwwwwk.....", ".kwggggggwk.....", ".kwwwwwwwwk.....", ".kwggggggkk.....", ".kwwwwwkkkkkk...",
    ".kwggggkyyyyk...", ".kwwwwkkyyyykk..", ".kwgggkkyyyykk..", ".kwwwwwkyyyyk...", ".kwwwwwkkkkkrr..",
    ".kkkkkkkkkk..rr.", "..............rr", "...............r",
};

constexpr const char* kFontGlyph[] = {
    "16 16 3 1",        ". c #FF00FF",      "b c #0000FF",      "k c #000000",      "................",
    ".....kkk........", ".....kkk........", "....kk.kk.......", "....kk.kk.......", "....kk.kk.......",
    "...kk...kk......", "...kk...kk......", "...kk...kk......", "...kkkkkkk..bbb.", "..kk.....kk...b.",
    "..kk.....kk...b.", "..kk.....kk.bbb.", ".kk.......kb..b.", "kkkk.....kkkbbb.", "................",
};

// Colour symbols are case-sensitive: 'G' is the green of the tick and 'g' the grey of the lines.
constexpr const char* kOptionsGlyph[] = {
    "16 16 6 1",        ". c #FF00FF",      "G c #008000",      "g c #808080",      "k c #000000",
    "n c #000080",      "w c #FFFFFF",      "................", ".kkkkkkkk.......", ".kwwwwwGk.......",
    ".kwwwwGwk.kkkkk.", ".kwGwwGwk.kkkkk.", ".kwGGGwwk.......", ".kwwGwwwk.gggg..", ".kwwGwwwk.......",
    ".kkkkkkkk.......", ".........nn.....", ".ggggggggnngggg.", ".gwwwwwwwnnwwwg.", ".ggggggggnngggg.",
    ".........nn.....", "................", "................",
};

// Taking the table by reference to an array keeps its length N in the type, so tables of 20 to 24
// strings all fit without a separate count or an end marker.
template <std::size_t N> String Registered(const char* name, const char* const (&lines)[N])
{
    const String resource = QString::fromLatin1(name);
    // Makes repeated calls harmless: a known name skips the registration. It also means that the
    // first table registered under a name wins, so two pictures must not share one.
    if (!BitmapResourceExists(resource)) {
        RegisterPixelRowsResource(resource, lines);
    }
    return resource;
}

} // namespace

namespace mainglyphs {
String Exit()
{
    return Registered("VELLUMAR_GLYPH_EXIT", kExitGlyph);
}
String About()
{
    return Registered("VELLUMAR_GLYPH_ABOUT", kAboutGlyph);
}
String Copy()
{
    return Registered("VELLUMAR_GLYPH_COPY", kCopyGlyph);
}
String TopicSearch()
{
    return Registered("VELLUMAR_GLYPH_TOPICSEARCH", kTopicSearchGlyph);
}
String AnswerSearch()
{
    return Registered("VELLUMAR_GLYPH_ANSWERSEARCH", kAnswerSearchGlyph);
}
String Font()
{
    return Registered("VELLUMAR_GLYPH_FONT", kFontGlyph);
}
// A new picture needs a table, a name used by no other function here, and a function like this
// one.
String Options()
{
    return Registered("VELLUMAR_GLYPH_OPTIONS", kOptionsGlyph);
}
} // namespace mainglyphs

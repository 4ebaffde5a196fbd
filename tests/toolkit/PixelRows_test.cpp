// Pixel rows drawn for finer screens: the same rows at ratio 1, the shapes they stand for
// elsewhere, and registered pictures that carry that drawing.
#include "toolkit/Bitmap.h"
#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/PixelRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Drawn(const std::vector<const char*>& lines, double ratio)
{
    return DrawPixelRows(lines, ratio);
}

// The rows below the header and the colour lines.
std::vector<std::string> Rows(const std::vector<std::string>& lines, int colours)
{
    return {lines.begin() + 1 + colours, lines.end()};
}

const std::vector<const char*> kBar = {"6 4 2 1", ". c #808000", "# c #000000", "......",
                                       ".####.",  ".####.",      "......"};
const std::vector<const char*> kPlus = {"5 5 2 1", ". c #808000", "# c #000000", "..#..",
                                        "..#..",   "#####",       "..#..",       "..#.."};
const std::vector<const char*> kStairs = {"4 4 2 1", ". c #808000", "# c #000000", "...#",
                                          "..##",    ".###",        "####"};

TEST(PixelRows, AtRatioOneAreTheRowsThemselves)
{
    for (const auto& lines : {kBar, kPlus, kStairs}) {
        EXPECT_EQ(Drawn(lines, 1.0), std::vector<std::string>(lines.begin(), lines.end()));
    }
}

// Runs of pixels are rectangles: a bar and a cross come out as doubled rows, their inner
// corners square.
TEST(PixelRows, BarsAndCrossesStaySquare)
{
    for (const auto& lines : {kBar, kPlus}) {
        const std::vector<std::string> single = Rows(Drawn(lines, 1.0), 2);
        const std::vector<std::string> twice = Rows(Drawn(lines, 2.0), 2);
        ASSERT_EQ(twice.size(), single.size() * 2);
        for (std::size_t y = 0; y < twice.size(); ++y) {
            ASSERT_EQ(twice[y].size(), single[0].size() * 2);
            for (std::size_t x = 0; x < twice[y].size(); ++x) {
                EXPECT_EQ(twice[y][x], single[y / 2][x / 2]) << x << "," << y;
            }
        }
    }
}

// One-pixel steps become the diagonal they stand for, one device pixel per step.
TEST(PixelRows, StairsBecomeTheirDiagonal)
{
    const std::vector<std::string> twice = Rows(Drawn(kStairs, 2.0), 2);
    const std::vector<std::string> expected = {
        "......##", ".....###", "....####", "...#####", "..######", ".#######", "########", "########",
    };
    EXPECT_EQ(twice, expected);
    const std::vector<std::string> lines = Drawn(kStairs, 1.5);
    ASSERT_EQ(lines.size(), 3u + 6u);
    EXPECT_EQ(lines[0], "6 6 2 1");
}

TEST(PixelRows, LinesThatAreNoPictureGiveNothing)
{
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"4 4 2"},
        {"4 4 2 2", ". c #000000", "# c #FFFFFF"},
        {"4 2 1 1", ". c #000000", "....", ".."},
        {"4 2 1 1", ". c #000000", "...."},
    };
    for (const auto& lines : bad) {
        EXPECT_TRUE(Drawn(lines, 2.0).empty()) << lines.size();
    }
}

TEST(PixelRows, RegisteredRowsAreDrawnForAFinerScreenUntilThePictureChanges)
{
    ASSERT_TRUE(RegisterPixelRowsResource("PIXEL_ROWS_TEST_STAIRS", kStairs));
    TBitmap bitmap;
    bitmap.LoadFromResourceName("PIXEL_ROWS_TEST_STAIRS");
    const std::optional<QImage> drawn = DrawnPictureAt(bitmap.Image(), QRect(0, 0, 4, 4), 2.0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), QSize(8, 8));
    EXPECT_EQ(drawn->pixel(5, 0), qRgb(128, 128, 0));
    EXPECT_EQ(drawn->pixel(6, 0), qRgb(0, 0, 0));
    // A part of the picture comes from the same drawing.
    const std::optional<QImage> part = DrawnPictureAt(bitmap.Image(), QRect(2, 0, 2, 2), 2.0);
    ASSERT_TRUE(part);
    EXPECT_EQ(*part, drawn->copy(4, 0, 4, 4));
    EXPECT_FALSE(DrawnPictureAt(bitmap.Image(), QRect(0, 0, 4, 4), 1.0));
    // A copy is the same picture, drawn the same way.
    TBitmap copy;
    copy.Assign(bitmap);
    EXPECT_EQ(DrawnPictureAt(copy.Image(), QRect(0, 0, 4, 4), 2.0), drawn);
    // Drawn on, the picture is its own pixels from then on.
    bitmap.Canvas().SetPixel(0, 0, clWhite);
    EXPECT_FALSE(DrawnPictureAt(bitmap.Image(), QRect(0, 0, 4, 4), 2.0));
    EXPECT_TRUE(DrawnPictureAt(copy.Image(), QRect(0, 0, 4, 4), 2.0));
    EXPECT_EQ(copy.Canvas().Pixel(0, 0), clOlive);
}

} // namespace

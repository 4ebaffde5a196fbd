/*
 * Checks how navigator buttons share out the width of their bar, for bars that grow to fit, bars
 * of fixed width and bars with hidden buttons. Each case compares the fitted size, the cell width
 * and the position of every visible button.
 */
#include "data/NavigatorButtons.h"

#include "DataFixture.h"

TEST(NavigatorButtons, FitTheirBarLikeThePlatformsNavigator)
{
    struct Case
    {
        const char* Name;
        std::vector<bool> Visible;
        bool Aligned;
        int Width, Height;
        int FittedWidth, FittedHeight, CellWidth;
        std::vector<int> Lefts, Widths; // of the visible buttons
    };
    const std::vector<bool> all(14, true);
    // Neighbours overlap by one pixel, so 14 buttons of 20 need 14 * 19 + 1 = 267, and two need 2
    // * 19 + 1 = 39. Aligned in 500, cells of 36 take 14 * 35 + 1 = 491, which leaves the nine
    // spare pixels.
    const Case cases[] = {
        {"fourteen unaligned",
         all,
         false,
         241,
         25,
         267,
         25,
         20,
         {0, 19, 38, 57, 76, 95, 114, 133, 152, 171, 190, 209, 228, 247},
         std::vector<int>(14, 20)},
        {"none visible keeps one cell", std::vector<bool>(14, false), false, 241, 25, 241, 25, 241, {}, {}},
        // Nine spare pixels, one each to nine of the fourteen buttons, spread evenly.
        {"fourteen aligned in 500",
         all,
         true,
         500,
         25,
         500,
         25,
         36,
         {0, 36, 71, 107, 143, 178, 214, 249, 285, 321, 356, 392, 428, 463},
         {37, 36, 37, 37, 36, 37, 36, 37, 37, 36, 37, 37, 36, 37}},
        {"too small grows to the minimum", {true, false, true}, false, 10, 5, 39, 18, 20, {0, 19}, {20, 20}},
    };
    for (const Case& c : cases) {
        // Copies, because the call replaces both with the fitted size.
        int width = c.Width;
        int height = c.Height;
        const TNavigatorLayout layout = FitNavigatorButtons(c.Visible, c.Aligned, 20, 18, width, height);
        EXPECT_EQ(width, c.FittedWidth) << c.Name;
        EXPECT_EQ(height, c.FittedHeight) << c.Name;
        EXPECT_EQ(layout.CellWidth, c.CellWidth) << c.Name;
        std::vector<int> lefts;
        std::vector<int> widths;
        for (std::size_t i = 0; i < c.Visible.size(); ++i) {
            // Cells has the same indexes as Visible, so hidden buttons are skipped and not packed
            // together.
            if (c.Visible[i]) {
                lefts.push_back(layout.Cells[i].Left);
                widths.push_back(layout.Cells[i].Width);
            }
        }
        EXPECT_EQ(lefts, c.Lefts) << c.Name;
        EXPECT_EQ(widths, c.Widths) << c.Name;
    }
}

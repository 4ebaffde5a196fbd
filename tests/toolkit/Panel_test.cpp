// Panels and bevels on a real offscreen form: the room inside their bevels and border, and where
// their light falls.
#include "ControlsFixture.h"

#include "toolkit/Bevel.h"
#include "toolkit/Panel.h"

using namespace testsupport;

namespace {

using PanelTest = ControlsFixture;

} // namespace

// Measures the inset of a panel through a child that fills it, then samples single pixels to see
// which edges of panels and bevels are light and which are in shadow. Both tests run tables of
// cases, the first with a new panel for each, the second with four controls placed side by side.
TEST_F(PanelTest, ChildrenGetTheSpaceInsideBevelsAndBorder)
{
    struct Case
    {
        TPanelBevel outer;
        TPanelBevel inner;
        int bevelWidth;
        int borderWidth;
        TBorderStyle border;
        int extent;
    };
    // The extent is the inset on each side: the bevel width for each bevel that is not bvNone,
    // plus the border width, plus 1 for bsSingle. The third case gives 2 + 2 + 3 = 7, the fourth 1
    // + 1 + 1 + 1 = 4.
    const Case cases[] = {
        {bvRaised, bvNone, 1, 0, bsNone, 1},    {bvNone, bvNone, 1, 5, bsNone, 5},
        {bvRaised, bvLowered, 2, 3, bsNone, 7}, {bvLowered, bvLowered, 1, 1, bsSingle, 4},
        {bvNone, bvNone, 1, 0, bsSingle, 1},
    };
    for (const Case& c : cases) {
        auto* panel = Add<TPanel>(form, 0, 0, 100, 60);
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetBorderWidth(c.borderWidth);
        panel->SetBorderStyle(c.border);
        auto* child = Add<TPanel>(panel, 0, 0, 10, 10);
        // Aligned to the client area, the child takes on its bounds; an extent of 7 leaves it from
        // (7, 7) to (93, 53).
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), Rect(c.extent, c.extent, 100 - c.extent, 60 - c.extent)) << c.extent;
        delete panel;
    }
}

TEST_F(PanelTest, PanelAndBevelDrawTheirLightFromTheRightSide)
{
    auto* panel = Add<TPanel>(form, 0, 0, 80, 40);
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelInner(bvRaised);
    struct Case
    {
        TControl* control;
        int x;
        int y;
        TColor colour;
    };
    auto* lowered = Add<TBevel>(form, 100, 0, 40, 40);
    auto* raised = Add<TBevel>(form, 150, 0, 40, 40);
    raised->SetStyle(bsRaised);
    auto* line = Add<TBevel>(form, 200, 0, 40, 10);
    line->SetShape(bsBottomLine);
    // A lowered edge is dark at the top left and light at the bottom right, a raised one the
    // reverse. The panel's inner bevel starts one pixel in, at (1, 1) and (78, 38). The bottom
    // line fills the last two of its 10 rows, 8 and 9.
    const Case cases[] = {
        {panel, 0, 0, clBtnShadow},        {panel, 79, 39, clBtnHighlight}, {panel, 1, 1, clBtnHighlight},
        {panel, 78, 38, clBtnShadow},      {panel, 40, 20, clBtnFace},      {lowered, 0, 0, clBtnShadow},
        {lowered, 39, 39, clBtnHighlight}, {raised, 0, 0, clBtnHighlight},  {raised, 39, 39, clBtnShadow},
        {line, 5, 8, clBtnShadow},         {line, 5, 9, clBtnHighlight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelOf(*c.control, c.x, c.y), Rgb(c.colour))
            << c.control->ClassName().toStdString() << " at " << c.x << "," << c.y;
    }
}

// Panels, bevels, gauges, images, headers, outlines and scroll boxes on a real offscreen form:
// their layout, their pixels and their answers to the user's mouse and keys.
#include "ControlsFixture.h"

#include "toolkit/Bevel.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/Button.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Gauge.h"
#include "toolkit/Header.h"
#include "toolkit/Image.h"
#include "toolkit/Outline.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollBox.h"

#include <QScrollArea>
#include <QScrollBar>

#include <vector>

using namespace testsupport;

namespace {

using DisplayControlsTest = ControlsFixture;

} // namespace

TEST_F(DisplayControlsTest, PanelChildrenGetTheSpaceInsideBevelsAndBorder)
{
    struct Case
    {
        TPanelBevel outer;
        TPanelBevel inner;
        int bevelWidth;
        int borderWidth;
        TBorderStyle border;
        // Pixels lost on each side: the bevel width once for each bevel that is not bvNone, plus
        // the border width, plus 1 for a single border. The third case gives 2 + 2 + 3 = 7, the
        // fourth 1 + 1 + 1 + 1 = 4.
        int extent;
    };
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
        // An alClient child fills what its parent leaves free, so its bounds reveal the inner
        // area. With an extent of 7 in a 100 x 60 panel that is Rect(7, 7, 93, 53).
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), Rect(c.extent, c.extent, 100 - c.extent, 60 - c.extent)) << c.extent;
        delete panel;
    }
}

TEST_F(DisplayControlsTest, PanelAndBevelDrawTheirLightFromTheRightSide)
{
    auto* panel = Add<TPanel>(form, 0, 0, 80, 40);
    // The two bevels are opposed, so the colours swap one pixel further in: (0, 0) is shadow and
    // (1, 1) highlight, while at the far corner (79, 39) is highlight and (78, 38) shadow.
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelInner(bvRaised);
    struct Case
    {
        TControl* control;
        int x;
        int y;
        TColor colour;
    };
    // No style is set here, so the expected shadow at the top left also fixes lowered as the
    // default style of a bevel.
    auto* lowered = Add<TBevel>(form, 100, 0, 40, 40);
    auto* raised = Add<TBevel>(form, 150, 0, 40, 40);
    raised->SetStyle(bsRaised);
    auto* line = Add<TBevel>(form, 200, 0, 40, 10);
    // The bottom line is two pixels thick: in a bevel 10 high, row 8 is shadow and row 9
    // highlight.
    line->SetShape(bsBottomLine);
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

TEST_F(DisplayControlsTest, GaugeHoldsProgressInRangeAndRefusesACrossedRange)
{
    auto* gauge = Add<TGauge>(form, 0, 0, 102, 20);
    struct Case
    {
        int min;
        int max;
        int progress;
        int held;
        int percent;
    };
    // Progress outside the range is held at the nearer end: 150 becomes 100 and -5 becomes 0. The
    // percentage counts from the minimum, so 15 in 10..20 is 50, and it is cut, not rounded: 2 of
    // 3 gives 66.
    const Case cases[] = {{0, 100, 50, 50, 50},
                          {0, 100, 150, 100, 100},
                          {0, 100, -5, 0, 0},
                          {10, 20, 15, 15, 50},
                          {0, 3, 2, 2, 66}};
    for (const Case& c : cases) {
        // The gauge keeps its range between cases, and a crossed range throws, so the order
        // matters. Going from 10..20 to 0..3, setting the maximum to 3 first would put it below
        // the old minimum of 10; lowering the minimum to 0 first avoids that.
        gauge->SetMinValue(0);
        gauge->SetMaxValue(c.max);
        gauge->SetMinValue(c.min);
        gauge->SetProgress(c.progress);
        EXPECT_EQ(gauge->Progress(), c.held);
        EXPECT_EQ(gauge->PercentDone(), c.percent);
    }
    gauge->SetMinValue(0);
    gauge->SetMaxValue(100);
    try {
        // The minimum must stay below the maximum, so 100 is refused with a maximum of 100. The
        // message has to name 99, the largest minimum still allowed.
        gauge->SetMinValue(100);
        FAIL() << "a minimum at the maximum is refused";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.Message().contains("99")) << e.Message().toStdString();
    }
    EXPECT_THROW(gauge->SetMaxValue(-1), EInvalidOperation);
    EXPECT_THROW(gauge->SetForeColor(0x03000000), ERangeError);
    // The refused calls must leave the range as it was.
    EXPECT_EQ(gauge->MinValue(), 0);
}

TEST_F(DisplayControlsTest, GaugeBarFillsItsShareAndInvertsTheText)
{
    auto* gauge = Add<TGauge>(form, 0, 0, 102, 20);
    gauge->SetForeColor(clBlue);
    gauge->SetBackColor(clWhite);
    gauge->SetProgress(50);
    // The border takes one pixel on each side, leaving 100 of the 102 columns, so 50 percent fills
    // columns 1 to 50. The pixels at 49 and 52 lie just either side of that edge.
    const QImage image = Grab(*gauge);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0)) << "the single border";
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(49, 3), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(52, 3), QColor(255, 255, 255));
    // The "50%" text: pixels over the bar turn yellow (inverse blue), over the rest black.
    bool yellow = false;
    bool black = false;
    // The searched area stays clear of the border, whose black would otherwise count as text.
    // Black is accepted only beyond column 51, past the end of the bar, while inverse blue is
    // (255, 255, 0).
    for (int x = 30; x < 72; ++x) {
        for (int y = 4; y < 16; ++y) {
            const QColor p = image.pixelColor(x, y);
            yellow |= p == QColor(255, 255, 0);
            black |= x > 51 && p == QColor(0, 0, 0);
        }
    }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(black);
}

TEST_F(DisplayControlsTest, ImageStretchesOrSizesItselfToThePicture)
{
    const char* const xpm[] = {"2 2 2 1", "r c #FF0000", "b c #0000FF", "rb", "br"};
    ASSERT_TRUE(RegisterBitmapResource("TEST_CHECKER", xpm));
    auto* natural = Add<TImage>(form, 10, 10, 50, 50);
    // Automatic size is on before the picture arrives, so loading must shrink the 50 x 50 control
    // to 2 x 2 while its top-left corner stays put.
    natural->SetAutoSize(true);
    natural->LoadPicture("TEST_CHECKER");
    EXPECT_EQ(natural->BoundsRect(), Bounds(10, 10, 2, 2));
    auto* stretched = Add<TImage>(form, 100, 10, 40, 40);
    stretched->LoadPicture("TEST_CHECKER");
    // Here the option follows the load and must still apply. Each source pixel becomes a 20 x 20
    // square, so (5, 5) is the first pixel, (35, 5) the second in its row, and (35, 35) the last,
    // red again.
    stretched->SetStretch(true);
    const QImage image = Grab(*stretched);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(35, 5), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(255, 0, 0));
}

TEST_F(DisplayControlsTest, HeaderSectionsResizeByDraggingTheirDivider)
{
    auto* header = Add<THeader>(form, 0, 0, 300, 22);
    for (const char* text : {"Name", "Type", "Size"}) {
        header->Sections().Add(text);
    }
    // Section 1 then starts at 120 and, with no width set, ends at 170, which puts the default
    // width at 50. The last section runs on to the header's edge at 300.
    header->SetSectionWidth(0, 120);
    EXPECT_EQ(header->SectionRect(1), Rect(120, 0, 170, 22));
    EXPECT_EQ(header->SectionRect(2), Rect(170, 0, 300, 22)) << "the last section reaches the edge";
    // Three sections have indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(header->SetSectionWidth(3, 10), EListError);

    std::vector<int> sizing;
    std::vector<int> sized;
    // Section and width are packed into one number for easy comparison: 140 is section 0 at width
    // 140, while section 1 at that width would be 1140.
    header->OnSizing = [&](TObject*, int section, int width) { sizing.push_back(section * 1000 + width); };
    header->OnSized = [&](TObject*, int section, int width) { sized.push_back(section * 1000 + width); };
    // The press lands one pixel beside the divider at 120, and that offset has to be kept through
    // the drag: 120 + (141 - 121) = 140, then 120 + (151 - 121) = 150. Each move reports to
    // OnSizing, and the release alone to OnSized.
    SendMouse(header->Widget(), QEvent::MouseButtonPress, QPoint(121, 10));
    SendMouse(header->Widget(), QEvent::MouseMove, QPoint(141, 10), Qt::NoButton);
    SendMouse(header->Widget(), QEvent::MouseMove, QPoint(151, 10), Qt::NoButton);
    SendMouse(header->Widget(), QEvent::MouseButtonRelease, QPoint(151, 10));
    EXPECT_EQ(header->SectionWidth(0), 150);
    EXPECT_EQ(sizing, (std::vector<int>{140, 150}));
    EXPECT_EQ(sized, (std::vector<int>{150}));

    header->SetAllowResize(false);
    // The same gesture, starting right on the divider at 150, must now change nothing.
    SendMouse(header->Widget(), QEvent::MouseButtonPress, QPoint(150, 10));
    SendMouse(header->Widget(), QEvent::MouseMove, QPoint(100, 10), Qt::NoButton);
    SendMouse(header->Widget(), QEvent::MouseButtonRelease, QPoint(100, 10));
    EXPECT_EQ(header->SectionWidth(0), 150);
}

TEST_F(DisplayControlsTest, OutlineReadsLevelsFromTabsAndFollowsTheKeys)
{
    auto* outline = Add<TOutline>(form, 0, 0, 200, 100);
    outline->SetItemHeight(16);
    // Leading tabs give the depth, and an item's parent is the nearest earlier line one level up.
    // Two items are called "Number", so only the full path tells them apart.
    for (const char* line : {"Fields", "\tNumber", "\t\tInteger", "\tTopic", "Indexes", "\tNumber"}) {
        outline->Lines().Add(line);
    }
    struct Case
    {
        int index;
        int level;
        const char* path;
    };
    const Case cases[] = {{0, 0, "Fields"},
                          {2, 2, "Fields\\Number\\Integer"},
                          {3, 1, "Fields\\Topic"},
                          {5, 1, "Indexes\\Number"}};
    for (const Case& c : cases) {
        EXPECT_EQ(outline->Level(c.index), c.level);
        EXPECT_EQ(outline->FullPath(c.index), c.path);
    }
    // The stored line keeps its tabs; the levels are read from the text without altering it.
    EXPECT_EQ(outline->Lines().Strings(2), "\t\tInteger");

    // Collapsing item 0 hides its whole subtree, items 1 to 3. The visible list holds item
    // indexes, not row numbers, hence 0, 4, 5.
    outline->SetExpanded(0, false);
    EXPECT_EQ(outline->VisibleItems(), (std::vector<int>{0, 4, 5}));
    outline->SetFocus();
    Pump();
    // With nothing selected yet, the first Down lands on the first item instead of moving past it.
    SendKey(outline->Widget(), Qt::Key_Down);
    EXPECT_EQ(outline->SelectedItem(), 0);
    SendKey(outline->Widget(), Qt::Key_Down);
    EXPECT_EQ(outline->SelectedItem(), 4) << "collapsed children are stepped over";
    SendKey(outline->Widget(), Qt::Key_End);
    EXPECT_EQ(outline->SelectedItem(), 5);
    // Item 2 is hidden under the collapsed item 0, so selecting it must open its ancestors. That
    // also brings all six rows back, which the click below relies on.
    outline->SetSelectedItem(2);
    EXPECT_TRUE(outline->Expanded(0)) << "selecting an item shows it";

    // A click on the third row selects the item shown there.
    SendMouse(outline->Widget(), QEvent::MouseButtonPress, QPoint(40, 1 + 2 * 16 + 8));
    EXPECT_EQ(outline->SelectedItem(), 2);
    // Items 1 to 3 go along with item 0. The old items 4 and 5 become 0 and 1, so index 2 no
    // longer exists.
    outline->Delete(0);
    EXPECT_EQ(outline->ItemCount(), 2) << "an item goes with its children";
    EXPECT_THROW(outline->Level(2), EListError);
}

TEST_F(DisplayControlsTest, ScrollBoxRangeCoversItsChildren)
{
    auto* box = Add<TScrollBox>(form, 0, 0, 200, 100);
    // The button lies beyond the 200 x 100 box on both axes. Its right edge is 250 + 60 = 310 and
    // its bottom 300 + 25 = 325, the least the scrolled content must measure.
    auto* far = Add<TButton>(box, 250, 300, 60, 25);
    Pump();
    auto* area = static_cast<QScrollArea*>(box->Widget());
    EXPECT_GE(area->widget()->width(), 310);
    EXPECT_GE(area->widget()->height(), 325);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    // The button still reaches to 310, but hiding the bar must cut the content back to the
    // viewport's width, so nothing can scroll sideways.
    box->SetHorzScrollBarVisible(false);
    Pump();
    EXPECT_EQ(area->widget()->width(), area->viewport()->width()) << "no horizontal range without its bar";
    // The button's top at 300 is below the visible part, so bringing it into view needs a vertical
    // scroll.
    box->ScrollInView(far);
    Pump();
    EXPECT_GT(box->VertScrollPosition(), 0);
    EXPECT_EQ(box->ClientRect().Width(), area->viewport()->width());
}

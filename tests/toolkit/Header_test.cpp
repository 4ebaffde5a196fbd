// Headers: sections resized by dragging their dividers as a user drags them.
#include "ControlsFixture.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Header.h"

#include <vector>

using namespace testsupport;

namespace {

using HeaderTest = ControlsFixture;

} // namespace

TEST_F(HeaderTest, SectionsResizeByDraggingTheirDivider)
{
    auto* header = Add<THeader>(form, 0, 0, 300, 22);
    for (const char* text : {"Name", "Type", "Size"}) {
        header->Sections().Add(text);
    }
    header->SetSectionWidth(0, 120);
    // Section 1 keeps its default width of 50, so it runs from 120 to 170 once section 0 is
    // widened.
    EXPECT_EQ(header->SectionRect(1), Rect(120, 0, 170, 22));
    EXPECT_EQ(header->SectionRect(2), Rect(170, 0, 300, 22)) << "the last section reaches the edge";
    EXPECT_THROW(header->SetSectionWidth(3, 10), EListError);

    std::vector<int> sizing;
    std::vector<int> sized;
    // Section and width are packed into one number: 140 is section 0 at width 140, while section 1
    // would give 1140.
    header->OnSizing = [&](TObject*, int section, int width) { sizing.push_back(section * 1000 + width); };
    header->OnSized = [&](TObject*, int section, int width) { sized.push_back(section * 1000 + width); };
    // The press lands one pixel right of the divider at 120, and that offset is kept: moving to
    // 141 adds 20, giving 140, and 151 gives 150.
    SendMouse(header->Widget(), QEvent::MouseButtonPress, QPoint(121, 10));
    SendMouse(header->Widget(), QEvent::MouseMove, QPoint(141, 10), Qt::NoButton);
    SendMouse(header->Widget(), QEvent::MouseMove, QPoint(151, 10), Qt::NoButton);
    SendMouse(header->Widget(), QEvent::MouseButtonRelease, QPoint(151, 10));
    EXPECT_EQ(header->SectionWidth(0), 150);
    EXPECT_EQ(sizing, (std::vector<int>{140, 150}));
    // OnSizing fires for each move, OnSized once, on release.
    EXPECT_EQ(sized, (std::vector<int>{150}));

    // With resizing off, the same drag from the divider at 150 must leave the width alone.
    header->SetAllowResize(false);
    SendMouse(header->Widget(), QEvent::MouseButtonPress, QPoint(150, 10));
    SendMouse(header->Widget(), QEvent::MouseMove, QPoint(100, 10), Qt::NoButton);
    SendMouse(header->Widget(), QEvent::MouseButtonRelease, QPoint(100, 10));
    EXPECT_EQ(header->SectionWidth(0), 150);
}

// Outlines: levels read from leading tabs, and the keys that move through them.
#include "ControlsFixture.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Outline.h"

#include <vector>

using namespace testsupport;

namespace {

using OutlineTest = ControlsFixture;

} // namespace

// Loads six tab-indented lines into an outline, checks the tree read from them, then collapses,
// selects and deletes items. The steps share one outline, so each starts from the selection and
// expansion the last one left.
TEST_F(OutlineTest, ReadsLevelsFromTabsAndFollowsTheKeys)
{
    auto* outline = Add<TOutline>(form, 0, 0, 200, 100);
    outline->SetItemHeight(16);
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
    // The path joins the ancestors' texts without their tabs: item 2 lies under 1, which lies
    // under 0, giving Fields\Number\Integer.
    for (const Case& c : cases) {
        EXPECT_EQ(outline->Level(c.index), c.level);
        EXPECT_EQ(outline->FullPath(c.index), c.path);
    }
    EXPECT_EQ(outline->Lines().Strings(2), "\t\tInteger");

    outline->SetExpanded(0, false);
    // Items 1 to 3 belong to the collapsed item 0. Item 5 shows without any call to expand its
    // parent 4.
    EXPECT_EQ(outline->VisibleItems(), (std::vector<int>{0, 4, 5}));
    outline->SetFocus();
    Pump();
    SendKey(outline->Widget(), Qt::Key_Down);
    EXPECT_EQ(outline->SelectedItem(), 0);
    SendKey(outline->Widget(), Qt::Key_Down);
    EXPECT_EQ(outline->SelectedItem(), 4) << "collapsed children are stepped over";
    SendKey(outline->Widget(), Qt::Key_End);
    EXPECT_EQ(outline->SelectedItem(), 5);
    outline->SetSelectedItem(2);
    EXPECT_TRUE(outline->Expanded(0)) << "selecting an item shows it";

    // A click on the third row selects the item shown there.
    SendMouse(outline->Widget(), QEvent::MouseButtonPress, QPoint(40, 1 + 2 * 16 + 8));
    // With the branch open again, row and index agree: y is 1 + 32 + 8 = 41, halfway down the
    // third 16-pixel row.
    EXPECT_EQ(outline->SelectedItem(), 2);
    outline->Delete(0);
    EXPECT_EQ(outline->ItemCount(), 2) << "an item goes with its children";
    // Items 0 to 3 are gone, so the two left have indexes 0 and 1, and 2 is out of range.
    EXPECT_THROW(outline->Level(2), EListError);
}

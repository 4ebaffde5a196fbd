// A tab set on a real offscreen form: a click for every selection, the index kept in range.
#include "ControlsFixture.h"

#include "toolkit/TabSet.h"

#include <vector>

using namespace testsupport;

namespace {

using TabSetTest = ControlsFixture;

} // namespace

TEST_F(TabSetTest, ClicksOnEverySelectionAndKeepsItsIndexInRange)
{
    auto* tabs = Add<TTabSet>(form, 0, 0, 300, 21);
    for (const char* name : {"Exact Match", "Wildcard Match", "Range Match"}) {
        tabs->Tabs().Add(name);
    }
    EXPECT_EQ(tabs->TabIndex(), -1);
    std::vector<String> seen;
    tabs->OnClick = [&](TObject*) { seen.push_back(tabs->Tabs().Strings(tabs->TabIndex())); };
    tabs->SetTabIndex(0);
    const TRect third = tabs->TabRect(2);
    SendMouse(tabs->Widget(), QEvent::MouseButtonPress, QPoint((third.Left + third.Right) / 2, 10));
    SendMouse(tabs->Widget(), QEvent::MouseButtonRelease, QPoint((third.Left + third.Right) / 2, 10));
    tabs->OnChange = [](TObject*, int newTab, bool& allow) { allow = newTab != 1; };
    tabs->SetTabIndex(1);
    EXPECT_EQ(seen, (std::vector<String>{"Exact Match", "Range Match"}));

    // Rebuilding the tabs keeps the index within them; selecting again clicks again.
    tabs->Tabs().Clear();
    EXPECT_EQ(tabs->TabIndex(), -1);
    tabs->Tabs().Add("Exact Match");
    tabs->Tabs().Add("Range Match");
    tabs->SetTabIndex(0);
    EXPECT_EQ(seen.back(), "Exact Match");
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(tabs->ItemAtPos(tabs->TabRect(1).Left + 12, 10), 1);
    EXPECT_EQ(tabs->ItemAtPos(299, 10), -1);
}

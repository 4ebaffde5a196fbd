// Scroll boxes: the range that covers their children.
#include "ControlsFixture.h"

#include "toolkit/Button.h"
#include "toolkit/ScrollBox.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace testsupport;

namespace {

using ScrollBoxTest = ControlsFixture;

} // namespace

// Puts a button beyond both edges of a scroll box and reads the resulting range from the
// underlying Qt scroll area, pumping events between each change and its check.
TEST_F(ScrollBoxTest, RangeCoversItsChildren)
{
    auto* box = Add<TScrollBox>(form, 0, 0, 200, 100);
    auto* far = Add<TButton>(box, 250, 300, 60, 25);
    Pump();
    auto* area = static_cast<QScrollArea*>(box->Widget());
    // The button ends at 250 + 60 = 310 across and 300 + 25 = 325 down.
    EXPECT_GE(area->widget()->width(), 310);
    EXPECT_GE(area->widget()->height(), 325);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    box->SetHorzScrollBarVisible(false);
    Pump();
    EXPECT_EQ(area->widget()->width(), area->viewport()->width()) << "no horizontal range without its bar";
    // The button starts at 300, below the 100-pixel box, so showing it must scroll down.
    box->ScrollInView(far);
    Pump();
    EXPECT_GT(box->VertScrollPosition(), 0);
    EXPECT_EQ(box->ClientRect().Width(), area->viewport()->width());
}

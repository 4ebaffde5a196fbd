// Group boxes: the accelerator of the caption.
#include "ControlsFixture.h"

#include "toolkit/CheckBox.h"
#include "toolkit/Edit.h"
#include "toolkit/GroupBox.h"

using namespace testsupport;

namespace {

using GroupBoxTest = ControlsFixture;

} // namespace

TEST_F(GroupBoxTest, AcceleratorFocusesItsFirstControl)
{
    auto* outside = Add<TEdit>(form, 300, 10, 80, 22);
    auto* group = Add<TGroupBox>(form, 10, 10, 200, 100);
    group->SetCaption("&Options");
    auto* second = Add<TCheckBox>(group, 10, 60, 100, 17);
    auto* first = Add<TCheckBox>(group, 10, 30, 100, 17);
    // The upper check box was added last, so tab order 0 is what makes it the first control;
    // creation order would pick the other.
    first->SetTabOrder(0);
    // Focus starts outside the group, so only the accelerator can bring it in.
    outside->SetFocus();
    Pump();
    SendKey(outside->Widget(), Qt::Key_O, QString(), Qt::AltModifier);
    EXPECT_TRUE(first->Focused());
    EXPECT_FALSE(second->Focused());
}

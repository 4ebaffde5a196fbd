// Check boxes clicked as a user clicks them.
#include "ControlsFixture.h"

#include "toolkit/CheckBox.h"

#include <QCheckBox>

using namespace testsupport;

namespace {

using CheckBoxTest = ControlsFixture;

} // namespace

TEST_F(CheckBoxTest, StatesFollowClicksAndEveryChangeRunsOnClick)
{
    auto* box = Add<TCheckBox>(form, 10, 10, 120, 17);
    box->SetCaption("&Tick");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };

    // The user's clicks, without and with the grey state.
    static_cast<QCheckBox*>(box->Widget())->click();
    EXPECT_EQ(box->State(), cbChecked);
    static_cast<QCheckBox*>(box->Widget())->click();
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 2);

    box->SetAllowGrayed(true);
    const TCheckBoxState cycle[] = {cbChecked, cbGrayed, cbUnchecked};
    for (TCheckBoxState expected : cycle) {
        static_cast<QCheckBox*>(box->Widget())->click();
        EXPECT_EQ(box->State(), expected);
    }
    EXPECT_EQ(clicks, 5);

    // The program's changes run OnClick too, but only when the state changes.
    box->SetChecked(true);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 6);
    box->SetAllowGrayed(false);
    box->SetState(cbGrayed);
    EXPECT_EQ(box->State(), cbUnchecked) << "no grey state without AllowGrayed";
}

// What a screen reader finds in the program's windows: every button, tab, status panel and
// gauge with its role and a name, read through Qt's accessibility interfaces.
#include "MainWindowFixture.h"

#include "components/Ctrl3D.h"
#include "components/Locate.h"
#include "components/DBPos.h"
#include "components/Nav.h"
#include "components/PanClock.h"
#include "data/DBMemo.h"
#include "data/DBNavigator.h"
#include "data/DataSource.h"
#include "forms/About.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/TabSet.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <functional>
#include <map>
#include <vector>

using testsupport::Pump;

namespace {

// Holds copies of the role and name, so a list of nodes can be checked without going back to the
// interfaces.
struct Node
{
    QAccessible::Role role;
    QString name;
};

// Every interface below `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) {
        // A child index may yield no interface, and such a child is skipped together with anything
        // below it.
        if (QAccessibleInterface* child = root->child(i)) {
            Walk(child, visit);
        }
    }
}

// Qt owns the interface and hands out the same one for the same object, so callers must not delete
// it and may compare pointers.
QAccessibleInterface* Of(const TControl& control)
{
    return QAccessible::queryAccessibleInterface(control.Widget());
}

// The interfaces of `root`'s tree with the given role, in tree order.
std::vector<Node> WithRole(QAccessibleInterface* root, QAccessible::Role role)
{
    std::vector<Node> nodes;
    // Walk visits the root too, so a root that has the wanted role is part of the result.
    Walk(root, [&](QAccessibleInterface* iface) {
        if (iface->role() == role) {
            nodes.push_back({role, iface->text(QAccessible::Name)});
        }
    });
    return nodes;
}

class AccessibilityTest : public programtest::MainWindowTest
{
};

TEST_F(AccessibilityTest, MainWindowNamesEveryButtonTabAndStatusPanel)
{
    QAccessibleInterface* window = Of(*m_form);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Vellumar - ORVANE Knowledge Base");

    // Each speed button of the toolbar and of its navigator, named by its hint.
    std::vector<TSpeedButton*> buttons;
    // Components lists what an object owns, not what it shows. The navigator owns its buttons
    // itself, so they need the second loop.
    for (int i = 0; i < m_form->ComponentCount(); ++i) {
        if (auto* button = dynamic_cast<TSpeedButton*>(m_form->Components(i))) {
            buttons.push_back(button);
        }
    }
    for (int i = 0; i < m_form->DBNavigator->ComponentCount(); ++i) {
        if (auto* button = dynamic_cast<TSpeedButton*>(m_form->DBNavigator->Components(i))) {
            buttons.push_back(button);
        }
    }
    // Keeps the loop below from passing merely because few or no buttons were found.
    ASSERT_GE(buttons.size(), 10u);
    for (TSpeedButton* button : buttons) {
        QAccessibleInterface* iface = Of(*button);
        EXPECT_EQ(iface->role(), QAccessible::PushButton) << button->Name().toStdString();
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << button->Name().toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), GetShortHint(button->Hint())) << button->Name().toStdString();
    }
    EXPECT_EQ(Of(*m_form->Panel1)->role(), QAccessible::ToolBar);
    // Compares two independent counts: buttons found by ownership and buttons found in the
    // accessibility tree under the tool bar. A button placed elsewhere, or an extra one without a
    // component in the list, makes them differ.
    const std::vector<Node> toolbarButtons = WithRole(Of(*m_form->Panel1), QAccessible::PushButton);
    EXPECT_EQ(toolbarButtons.size(), buttons.size()) << "every button sits in the tool bar";

    std::vector<QString> tabs;
    for (const Node& tab : WithRole(Of(*m_form->TabbedNotebook1), QAccessible::PageTab)) {
        tabs.push_back(tab.name);
    }
    EXPECT_EQ(tabs, (std::vector<QString>{"Topics", "Question / Answers"}));

    QAccessibleInterface* statusBar = Of(*m_form->Panel2);
    EXPECT_EQ(statusBar->role(), QAccessible::StatusBar);
    // The record panel and the gauge share the name "Record position", so only the role tells them
    // apart.
    const struct
    {
        TControl* control;
        QAccessible::Role role;
        const char* name;
    } panels[] = {
        {m_form->PanelClock1, QAccessible::StaticText, "Click to see system resources"},
        {m_form->RecordNumberPanel, QAccessible::Pane, "Record position"},
        {m_form->DBPos1, QAccessible::ProgressBar, "Record position"},
        {m_form->StatusPanel, QAccessible::StaticText, "Hint"},
    };
    for (const auto& p : panels) {
        QAccessibleInterface* iface = Of(*p.control);
        EXPECT_EQ(iface->role(), p.role) << p.control->Name().toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), p.name) << p.control->Name().toStdString();
        bool inStatusBar = false;
        // Climbs through all ancestors, because a panel may sit several levels below the status
        // bar.
        for (QAccessibleInterface* up = iface; up; up = up->parent()) {
            inStatusBar = inStatusBar || up == statusBar;
        }
        EXPECT_TRUE(inStatusBar) << p.control->Name().toStdString();
    }
    // The text views go by what they are for, not by what they hold. (A combo box reads its
    // current item on Linux, by Qt's own rule.)
    EXPECT_EQ(Of(*m_form->QuestionMemo)->text(QAccessible::Name), "Question");
    EXPECT_EQ(Of(*m_form->AnswerMemo)->text(QAccessible::Name), "Answer");
    EXPECT_EQ(Of(*m_form->DBNavigator)->text(QAccessible::Name), "Record navigator");
    // A status panel showing a hint reads out that hint.
    m_form->StatusPanel->SetCaption("Next record");
    EXPECT_EQ(Of(*m_form->StatusPanel)->text(QAccessible::Name), "Next record");
}

TEST_F(AccessibilityTest, LocateDialogNamesItsSearchTabsAndItsLabelLessEdits)
{
    m_form->TableSearchSpeedButton->Click();
    Pump();
    // Guards the index below, which would be -1 if the click had created nothing.
    ASSERT_GT(m_form->DBLocate1->ComponentCount(), 0);
    // Takes the last component, the one added most recently, as the dialog. The cast gives null if
    // that is not a form.
    auto* dialog = dynamic_cast<TForm*>(m_form->DBLocate1->Components(m_form->DBLocate1->ComponentCount() - 1));
    ASSERT_NE(dialog, nullptr);
    QAccessibleInterface* root = Of(*dialog);
    EXPECT_EQ(root->role(), QAccessible::Dialog);
    EXPECT_EQ(root->text(QAccessible::Name), "Locate Field Value");

    const std::vector<Node> tabs = WithRole(root, QAccessible::PageTab);
    ASSERT_FALSE(tabs.empty());
    for (const Node& tab : tabs) {
        EXPECT_FALSE(tab.name.isEmpty());
        // In a caption the ampersand marks the shortcut letter, and a screen reader should not be
        // given it as part of the name.
        EXPECT_FALSE(tab.name.contains(u'&'));
    }
    // Counted so that a dialog without edits fails instead of passing with nothing checked.
    int edits = 0;
    Walk(root, [&](QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::EditableText) {
            ++edits;
            EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << "an edit without a name";
        }
    });
    EXPECT_GT(edits, 0);
    for (const Node& button : WithRole(root, QAccessible::PushButton)) {
        EXPECT_FALSE(button.name.isEmpty());
    }
    // Clicking the button did not block, so the dialog is still open and is closed here before the
    // fixture goes away.
    dialog->Close();
    Pump();
}

TEST_F(AccessibilityTest, AboutWindowReadsItsThreeDimensionalTitle)
{
    auto about = std::make_unique<TAboutForm>(m_form);
    // Show returns at once, unlike ShowModal, so the window can be inspected while it is open. It
    // is destroyed at the end of the test, before the main form that owns it.
    about->Show();
    Pump();
    EXPECT_EQ(Of(*about)->role(), QAccessible::Dialog);
    EXPECT_EQ(Of(*about->Label3D1)->role(), QAccessible::StaticText);
    // The title is expected to be plain static text to a screen reader, however the label draws
    // it.
    EXPECT_EQ(Of(*about->Label3D1)->text(QAccessible::Name), "Vellumar 1.6a");
}

TEST_F(AccessibilityTest, ExtendedNavigatorNamesEachButton)
{
    auto* navigator = new TDBNavigatorSpec(m_form);
    navigator->SetParent(m_form->Panel1);
    navigator->SetDataSource(m_form->DataSource1);
    // Every button is switched on, since one left hidden might not be checked. The total of 14 at
    // the end catches a button that is missing altogether.
    navigator->SetVisibleButtons(TDBNavigatorSpec::kAllButtons);
    Pump();
    int named = 0;
    for (int i = 0; i < navigator->ComponentCount(); ++i) {
        auto* button = dynamic_cast<TSpeedButton*>(navigator->Components(i));
        // The navigator may own components that are not speed buttons, and these do not count
        // towards the total.
        if (!button) {
            continue;
        }
        QAccessibleInterface* iface = Of(*button);
        EXPECT_EQ(iface->role(), QAccessible::PushButton);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << button->Name().toStdString();
        ++named;
    }
    EXPECT_EQ(named, 14);
    // Deleted while the panel and the data source it is attached to still exist.
    delete navigator;
}

} // namespace

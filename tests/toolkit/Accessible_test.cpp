// Roles and names that assistive technologies get, read back through Qt's accessibility
// interfaces as the desktop's accessibility bridge reads them.
#include "support/Input.h"

#include "toolkit/Application.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/Gauge.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/Strings.h"
#include "toolkit/TabSet.h"
#include "toolkit/TabbedNotebook.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt owns and caches the interface, so callers must not delete it.
QAccessibleInterface* Interface(TControl& control)
{
    return QAccessible::queryAccessibleInterface(control.Widget());
}

// The form goes to the constructor and the parent is set separately, so the two can differ: the
// speed button is constructed with the form but sits in the toolbar.
template <typename T> T* Add(TForm& form, TWinControl* parent, const char* name)
{
    auto* control = new T(&form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

TEST(Accessible, EachKindOfControlHasItsRoleAndAName)
{
    TApplication app;
    TForm form(nullptr);
    // A single ampersand marks the shortcut letter and is dropped from the accessible name, while
    // a doubled one stands for a real ampersand: "&Name && value" is read as "Name & value".
    form.SetCaption("Some &window");
    auto* toolbar = Add<TPanel>(form, &form, "Toolbar");
    toolbar->SetAccessibleRole(arToolBar);
    toolbar->SetAccessibleName("Tools");
    auto* button = Add<TSpeedButton>(form, toolbar, "Button");
    // The hint has two parts: the text before the bar becomes the name, and the text after it the
    // description checked further down.
    button->SetHint("Exit|Leave the program");
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    auto* searchPage = Add<TPanel>(form, &form, "SearchPage");
    searchPage->SetHint("Enter search value");
    auto* edit = Add<TEdit>(form, searchPage, "Edit1");
    // The edit has no accessible name or hint of its own. Its expected name is the hint of the
    // panel around it, and the typed text must not take that place.
    edit->SetText("typed text");
    auto* gauge = Add<TGauge>(form, &form, "Gauge1");
    gauge->SetAccessibleName("Loading");
    auto* label = Add<TLabel>(form, &form, "Label1");
    label->SetCaption("&Name && value");
    auto* status = Add<TPanel>(form, &form, "Status");
    status->SetAccessibleRole(arStatusBar);
    status->SetCaption("42 records");
    form.Show();
    testsupport::Pump();

    // The names come from different sources: an explicit accessible name for the toolbar and
    // gauge, a hint for the button and search page, a caption for the form, label and status
    // panel. All three panels are TPanel; the two given a role report it, and the search page
    // without one is a plain pane.
    const struct
    {
        TControl* control;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {&form, QAccessible::Window, "Some window"},
        {toolbar, QAccessible::ToolBar, "Tools"},
        {button, QAccessible::PushButton, "Exit"},
        {searchPage, QAccessible::Pane, "Enter search value"},
        {edit, QAccessible::EditableText, "Enter search value"},
        {gauge, QAccessible::ProgressBar, "Loading"},
        {label, QAccessible::StaticText, "Name & value"},
        {status, QAccessible::StatusBar, "42 records"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = Interface(*c.control);
        // Fatal, because the checks after it dereference the interface.
        ASSERT_NE(iface, nullptr) << c.control->Name().toStdString();
        EXPECT_EQ(iface->role(), c.role) << c.control->Name().toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), c.name) << c.control->Name().toStdString();
    }
    EXPECT_EQ(Interface(*button)->text(QAccessible::Description), "Leave the program");
    // Names that change once a screen reader holds the interfaces reach them, the edit's too,
    // whose interface is Qt's own and reads the name from the widget.
    searchPage->SetHint("Enter category");
    label->SetCaption("Other");
    EXPECT_EQ(Interface(*edit)->text(QAccessible::Name), "Enter category");
    EXPECT_EQ(Interface(*label)->text(QAccessible::Name), "Other");

    QAccessibleActionInterface* actions = Interface(*button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The press has to arrive at OnClick exactly once, without any mouse event being sent.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1) << "a screen reader can press a speed button";

    // The border style alone turns the role from Window into Dialog, and the role can be read
    // although this form is never shown.
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetCaption("Options");
    EXPECT_EQ(Interface(dialog)->role(), QAccessible::Dialog);
}

// Tabs are painted inside one control; each is offered as a tab of its own, with its place
// on the screen and whether it is the selected one.
TEST(Accessible, TabsOfTabSetsAndNotebooksAreChildrenOfTheirOwn)
{
    TApplication app;
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* tabSet = Add<TTabSet>(form, &form, "TabSet1");
    tabSet->SetBounds(0, 250, 400, 21);
    tabSet->Tabs().Add("&Exact");
    tabSet->Tabs().Add("Range");
    // Selecting the second tab tells a real selection from a fixed first one; the notebook is left
    // on its first page for the other case.
    tabSet->SetTabIndex(1);
    auto* notebook = Add<TTabbedNotebook>(form, &form, "Notebook1");
    notebook->SetBounds(0, 0, 400, 240);
    notebook->Pages().Add("Topics");
    notebook->Pages().Add("Question / Answers");
    form.Show();
    testsupport::Pump();

    const struct
    {
        TControl* control;
        std::vector<const char*> tabs;
        int selected;
    } cases[] = {{tabSet, {"Exact", "Range"}, 1}, {notebook, {"Topics", "Question / Answers"}, 0}};
    for (const auto& c : cases) {
        QAccessibleInterface* list = Interface(*c.control);
        EXPECT_EQ(list->role(), QAccessible::PageTabList);
        std::vector<QAccessibleInterface*> tabs;
        // A control can have accessible children besides its tabs, so they are picked out by role
        // before counting.
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->role() == QAccessible::PageTab) {
                tabs.push_back(list->child(i));
            }
        }
        // Fatal, since the loop below uses the same index for both lists.
        ASSERT_EQ(tabs.size(), c.tabs.size()) << c.control->Name().toStdString();
        for (size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(tabs[i]->text(QAccessible::Name), c.tabs[i]);
            EXPECT_EQ(tabs[i]->state().selected, static_cast<int>(i) == c.selected) << c.tabs[i];
            EXPECT_EQ(tabs[i]->parent(), list);
            // The tabs come after all other children. With 3 children of which 2 are tabs, tab 0
            // is expected at 3 - (2 - 0) = 1 and tab 1 at 3 - (2 - 1) = 2.
            EXPECT_EQ(list->indexOfChild(tabs[i]), list->childCount() - static_cast<int>(tabs.size() - i));
            EXPECT_FALSE(tabs[i]->rect().isEmpty()) << c.tabs[i];
            // Both rectangles are in screen coordinates, so a tab reported relative to its control
            // would fail here unless the control sat near the screen's origin.
            EXPECT_TRUE(list->rect().contains(tabs[i]->rect().center())) << c.tabs[i];
        }
    }
}

} // namespace

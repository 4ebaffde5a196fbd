// Menus: captions, separators, shortcuts, clicks through the guard and hints of highlighted items.
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/Keys.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct MenuFixture : ::testing::Test
{
    TApplication app;
    TDialogScript script;
    TForm* form{app.CreateForm<TForm>()};
    TMainMenu* menu{new TMainMenu(form)};

    TMenuItem* Item(TMenuItem* parent, const char* caption, const char* hint = "")
    {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        item->SetHint(hint);
        parent->Add(item);
        return item;
    }
};

} // namespace

TEST_F(MenuFixture, ItemsBuildTheBarWithSeparatorsShortcutsAndEnabledStates)
{
    TMenuItem* edit = Item(menu->Items(), "&Edit", "Edit: Copy");
    TMenuItem* copy = Item(edit, "&Copy", "Copy selected text to clipboard");
    copy->SetShortCut(ShortCut(VK_INSERT, {ssCtrl}));
    TMenuItem* separator = Item(edit, "-");
    TMenuItem* more = Item(edit, "&More");
    more->SetEnabled(false);
    form->SetMenu(menu);

    QMenuBar* bar = menu->MenuBar();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&Edit");
    QMenu* sub = bar->actions()[0]->menu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->actions().size(), 3);
    EXPECT_TRUE(separator->Action()->isSeparator());
    EXPECT_EQ(copy->Action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(ShortCutToText(copy->ShortCut()), "Ctrl+Ins");
    EXPECT_EQ(TextToShortCut("Ctrl+Ins"), copy->ShortCut());
    EXPECT_FALSE(more->Action()->isEnabled());
    EXPECT_EQ(copy->MenuIndex(), 0);

    delete separator;
    EXPECT_EQ(sub->actions().size(), 2);
    EXPECT_EQ(edit->Count(), 2);
}

TEST_F(MenuFixture, ChoosingAnItemRunsItsHandlerUnderTheGuard)
{
    TMenuItem* file = Item(menu->Items(), "&File");
    TMenuItem* exit = Item(file, "&Exit");
    int clicks = 0;
    exit->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, exit);
        if (++clicks == 2) {
            throw Exception("Table is busy");
        }
    };
    form->SetMenu(menu);
    exit->Action()->trigger();
    exit->Action()->trigger();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, "Table is busy");
}

TEST_F(MenuFixture, HighlightedItemsHintIsTheApplicationsHintUntilTheMenuCloses)
{
    TMenuItem* search = Item(menu->Items(), "&Search", "Search: Topic search, Answer field search");
    TMenuItem* topic = Item(search, "&Topic Search", "Search in fields of the grid");
    form->SetMenu(menu);
    std::vector<String> hints;
    app.OnHint = [&](TObject*) { hints.push_back(app.Hint()); };

    search->Action()->hover();
    topic->Action()->hover();
    QMetaObject::invokeMethod(search->Action()->menu(), "aboutToHide");
    EXPECT_EQ(hints, (std::vector<String>{"Search: Topic search, Answer field search",
                                          "Search in fields of the grid", ""}));
}

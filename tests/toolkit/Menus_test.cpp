// Menus: captions, separators, shortcuts, clicks through the guard and hints of highlighted items;
// what an open menu draws and which hint the status line gets while a heading or an item is
// highlighted, by mouse or by keyboard.
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/Keys.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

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

// The bar is made without Qt's plugin folders (so that its overflow icon is read without
// loading every image-format plugin): the icon is the style's own all the same, and the folders
// are back afterwards.
TEST_F(MenuFixture, OverflowButtonShowsTheStylesIconAndPluginFoldersStay)
{
    const QStringList folders = QCoreApplication::libraryPaths();
    Item(menu->Items(), "&File");
    form->SetMenu(menu);
    QMenuBar* bar = menu->MenuBar();
    EXPECT_EQ(QCoreApplication::libraryPaths(), folders);
    const auto* overflow = bar->findChild<QToolButton*>();
    ASSERT_NE(overflow, nullptr);
    const QIcon expected = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(expected.availableSizes().isEmpty());
    EXPECT_EQ(overflow->icon().availableSizes(), expected.availableSizes());
    for (const QSize& size : expected.availableSizes()) {
        EXPECT_EQ(overflow->icon().pixmap(size).toImage(), expected.pixmap(size).toImage()) << size.width();
    }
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

namespace {

// The same menu on a form that is shown, so that menus open as the user opens them.
struct OpenMenuFixture : MenuFixture
{
    void ShowForm()
    {
        form->SetMenu(menu);
        form->Show();
        Pump();
    }

    QMenuBar* Bar() { return menu->MenuBar(); }
};

} // namespace

TEST_F(OpenMenuFixture, SeparatorIsALineWithoutItsCaption)
{
    TMenuItem* record = Item(menu->Items(), "&Record");
    Item(record, "&Next Record");
    TMenuItem* separator = Item(record, "-");
    Item(record, "&First Record");
    ShowForm();
    EXPECT_EQ(separator->Caption(), "-");

    QMenu* popup = record->Action()->menu();
    popup->popup(form->Widget()->mapToGlobal(QPoint(0, 20)));
    Pump();
    const QImage image = popup->grab().toImage();
    const QRect area = popup->actionGeometry(separator->Action());
    popup->hide();
    ASSERT_FALSE(area.isEmpty());
    // Each row of the separator holds the menu's background and at most the colour its line
    // has in the middle; a caption would add the text colour near the left edge.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int inside = area.left() + 1; // the menu's frame may run down the first column
        const std::set<QRgb> allowed{image.pixel(inside, y), image.pixel(area.center().x(), y)};
        for (int x = inside; x <= area.center().x(); ++x) {
            EXPECT_TRUE(allowed.contains(image.pixel(x, y)))
                << "pixel " << x - area.left() << "," << y - area.top() << " of the separator";
        }
    }
}

TEST_F(OpenMenuFixture, StatusHintFollowsTheHighlightByKeyboardAndMouseAndClearsWhenTheMenuCloses)
{
    TMenuItem* file = Item(menu->Items(), "&File", "File: Exit");
    Item(file, "&Exit", "Exit");
    TMenuItem* record = Item(menu->Items(), "&Record", "Record: Next, Prior, First, Last");
    Item(record, "&Next Record", "Next record");
    TMenuItem* prior = Item(record, "&Prior Record", "Prior record");
    prior->SetEnabled(false);
    Item(record, "-");
    Item(record, "&First Record", "First record");
    ShowForm();
    QWidget* window = form->Widget();
    auto hint = [&] {
        Pump();
        return app.Hint();
    };

    // Opened by keyboard: the first item is highlighted, and so is its hint.
    QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(hint(), "Next record");
    // A disabled item is highlighted too, with its own hint.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    EXPECT_EQ(record->Action()->menu()->activeAction(), prior->Action());
    EXPECT_EQ(hint(), "Prior record");
    // Back on the bar the heading is highlighted; leaving the bar clears the hint.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(hint(), "Record: Next, Prior, First, Last");
    QTest::keyClick(Bar(), Qt::Key_Escape);
    EXPECT_EQ(hint(), "");

    // A click on a heading opens its menu with nothing in it highlighted: the heading's hint.
    const QPoint heading = Bar()->actionGeometry(file->Action()).center();
    QTest::mouseMove(Bar(), heading);
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, heading);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(hint(), "File: Exit");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(Bar(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(hint(), "");
}

TEST_F(OpenMenuFixture, HighlightedItemHasTheSystemHighlightColour)
{
    TMenuItem* record = Item(menu->Items(), "&Record");
    TMenuItem* next = Item(record, "&Next Record");
    ShowForm();
    QMenu* popup = record->Action()->menu();
    popup->popup(form->Widget()->mapToGlobal(QPoint(0, 20)));
    popup->setActiveAction(next->Action());
    Pump();
    const QImage image = popup->grab().toImage();
    const QRect area = popup->actionGeometry(next->Action());
    popup->hide();
    // Navy, as the combo box's and the grid's highlight: one scheme for all of them.
    EXPECT_EQ(image.pixelColor(area.left() + 3, area.center().y()), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(QApplication::palette().color(QPalette::Inactive, QPalette::Highlight),
              QColor(0x00, 0x00, 0x80));
}

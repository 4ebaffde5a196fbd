// Menus as the user sees them open: what a separator draws, and which hint the status line
// gets while a heading or an item is highlighted, by mouse or by keyboard.
#include "ToolkitTestSupport.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <set>

using namespace toolkittest;

namespace {

struct OpenMenuFixture : ::testing::Test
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

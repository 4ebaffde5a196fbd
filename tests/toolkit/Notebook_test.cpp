// A notebook on a real offscreen form: pages shown by name, and their controls freed with them.
#include "ControlsFixture.h"

#include "toolkit/Label.h"
#include "toolkit/Notebook.h"

#include <QPointer>

namespace {

using NotebookTest = ControlsFixture;

} // namespace

// Fills a notebook through its string list, switches pages by name while counting notifications,
// then removes one page through the list and another by deleting the object. Both ways of removal
// must leave list, pages and shown page in agreement.
TEST_F(NotebookTest, ShowsPagesByNameAndFreesTheirControls)
{
    auto* notebook = Add<TNotebook>(form, 0, 0, 300, 120);
    EXPECT_EQ(notebook->PageIndex(), -1);
    for (const char* name : {"Exact Match", "Wildcard Match", "Range Match"}) {
        notebook->Pages().Add(name);
    }
    EXPECT_EQ(notebook->ActivePage(), "Exact Match") << "the first page added is shown";
    // A QPointer turns null when its widget is destroyed, so the check after the page is deleted
    // never touches freed memory.
    QPointer<QWidget> label = Add<TLabel>(notebook->FindPage("Range Match"), 4, 4, 50, 13)->Widget();
    int changes = 0;
    // Set after the pages are added, so showing the first one is not counted.
    notebook->OnPageChanged = [&](TObject*) { ++changes; };

    struct Case
    {
        const char* name;
        const char* shown;
    };
    // The cases build on each other: the first switches despite its lower case, the unknown name
    // leaves the page alone, and the third switches again, which makes two changes.
    const Case cases[] = {
        {"range match", "Range Match"}, {"Missing", "Range Match"}, {"Wildcard Match", "Wildcard Match"}};
    for (const Case& c : cases) {
        notebook->SetActivePage(c.name);
        EXPECT_EQ(notebook->ActivePage(), c.shown);
        for (int i = 0; i < notebook->PageCount(); ++i) {
            EXPECT_EQ(notebook->Page(i)->Visible(), notebook->Page(i)->Caption() == c.shown);
        }
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(notebook->Pages().Objects(2), notebook->Page(2));
    EXPECT_EQ(notebook->Page(2)->BoundsRect(), notebook->ClientRect()) << "a page fills the notebook";

    notebook->Pages().Delete(2);
    EXPECT_TRUE(label.isNull()) << "the page's controls go with it";
    delete notebook->Page(0);
    EXPECT_EQ(notebook->PageCount(), 1) << "a page freed from outside leaves the list";
    EXPECT_EQ(notebook->ActivePage(), "Wildcard Match");
}

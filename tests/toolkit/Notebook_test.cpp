// Notebooks, tabbed notebooks and tab sets on a real offscreen form: pages by name and the
// order in which page switches are reported.
#include "ControlsFixture.h"

#include "toolkit/Edit.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/TabSet.h"
#include "toolkit/TabbedNotebook.h"

#include <QPointer>

#include <vector>

using namespace testsupport;

namespace {

struct NotebookTest : ControlsFixture
{
    TTabbedNotebook* book{Add<TTabbedNotebook>(form, 0, 0, 400, 250)};
    TEdit* outside{Add<TEdit>(form, 10, 270, 100, 22)};
    TEdit* onFirst{nullptr};
    TEdit* onSecond{nullptr};
    std::vector<String> log;

    NotebookTest()
    {
        book->Pages().Add("&Topics");
        book->Pages().Add("&Question / Answers");
        onFirst = Add<TEdit>(book->Page(0), 10, 10, 100, 22);
        onSecond = Add<TEdit>(book->Page(1), 10, 10, 100, 22);
        book->OnChange = [this](TObject*, int newTab, bool&) {
            log.push_back(QStringLiteral("change %1 -> %2").arg(book->ActivePage()).arg(newTab));
        };
        book->OnClick = [this](TObject*) { log.push_back("click " + book->ActivePage()); };
        book->OnEnter = [this](TObject*) { log.push_back("enter"); };
        book->OnExit = [this](TObject*) { log.push_back("exit"); };
    }

    QPoint TabCentre(int index) const
    {
        const TRect r = book->TabRect(index);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

} // namespace

TEST_F(NotebookTest, ChangeComesBeforeTheSwitchAndClickAfterIt)
{
    struct Case
    {
        const char* how;
        std::function<void()> act;
    };
    outside->SetFocus();
    Pump();
    const Case cases[] = {
        {"mouse",
         [&] {
             SendMouse(book->Widget(), QEvent::MouseButtonPress, TabCentre(1));
             SendMouse(book->Widget(), QEvent::MouseButtonRelease, TabCentre(1));
         }},
        {"arrow key", [&] { SendKey(book->Widget(), Qt::Key_Left); }},
        {"Ctrl+Tab", [&] { SendKey(onFirst->Widget(), Qt::Key_Tab, QString(), Qt::ControlModifier); }},
        {"accelerator", [&] { SendKey(onSecond->Widget(), Qt::Key_T, QString(), Qt::AltModifier); }},
    };
    const std::vector<std::vector<String>> expected = {
        {"enter", "change &Topics -> 1", "click &Question / Answers"},
        {"change &Question / Answers -> 0", "click &Topics"},
        {"change &Topics -> 1", "click &Question / Answers"},
        {"change &Question / Answers -> 0", "click &Topics"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (i == 2) {
            onFirst->SetFocus();
            Pump();
            log.clear();
        }
        cases[i].act();
        Pump();
        if (i == 2) {
            // Focus moved into the notebook before this case; only the switch counts here.
            log.erase(std::remove(log.begin(), log.end(), "enter"), log.end());
        }
        EXPECT_EQ(log, expected[i]) << cases[i].how;
        log.clear();
        if (i == 2) {
            onSecond->SetFocus();
            Pump();
            log.clear();
        }
    }
}

TEST_F(NotebookTest, ARefusedChangeKeepsThePageAndTheProgramsSwitchIsNoClick)
{
    book->OnChange = [this](TObject*, int newTab, bool& allow) {
        log.push_back(QStringLiteral("change -> %1").arg(newTab));
        allow = false;
    };
    SendMouse(book->Widget(), QEvent::MouseButtonPress, TabCentre(1));
    EXPECT_EQ(book->PageIndex(), 0);
    EXPECT_TRUE(book->Page(0)->Visible());

    book->OnChange = [this](TObject*, int newTab, bool&) {
        log.push_back(QStringLiteral("change -> %1").arg(newTab));
    };
    book->SetActivePage("&question / answers");
    EXPECT_EQ(book->ActivePage(), "&Question / Answers");
    EXPECT_TRUE(book->Page(1)->Visible());
    EXPECT_FALSE(book->Page(0)->Visible());
    book->SetActivePage("no such page");
    book->SetPageIndex(7);
    EXPECT_EQ(book->PageIndex(), 1);
    const std::vector<String> expected = {"enter", "change -> 1", "change -> 1"};
    EXPECT_EQ(log, expected);
}

TEST_F(NotebookTest, EnterAndExitFollowTheFocusInAndOut)
{
    outside->SetFocus();
    Pump();
    onFirst->SetFocus();
    Pump();
    book->SetPageIndex(1);
    onSecond->SetFocus();
    Pump();
    outside->SetFocus();
    Pump();
    const std::vector<String> expected = {"enter", "change &Topics -> 1", "exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(NotebookTest, NotebookShowsPagesByNameAndFreesTheirControls)
{
    auto* notebook = Add<TNotebook>(form, 0, 0, 300, 120);
    EXPECT_EQ(notebook->PageIndex(), -1);
    for (const char* name : {"Exact Match", "Wildcard Match", "Range Match"}) {
        notebook->Pages().Add(name);
    }
    EXPECT_EQ(notebook->ActivePage(), "Exact Match") << "the first page added is shown";
    QPointer<QWidget> label = Add<TLabel>(notebook->FindPage("Range Match"), 4, 4, 50, 13)->Widget();
    int changes = 0;
    notebook->OnPageChanged = [&](TObject*) { ++changes; };

    struct Case
    {
        const char* name;
        const char* shown;
    };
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

TEST_F(NotebookTest, TabSetClicksOnEverySelectionAndKeepsItsIndexInRange)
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

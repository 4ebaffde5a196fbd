// A tabbed notebook on a real offscreen form: the order in which page switches, clicks and
// focus changes are reported.
#include "ControlsFixture.h"

#include "toolkit/Edit.h"
#include "toolkit/TabbedNotebook.h"

#include <vector>

using namespace testsupport;

namespace {

// Sets up a tabbed notebook with an edit on each of its two pages and one edit outside, and writes
// its events to a shared log. The tests then switch pages by mouse, key or call, or move the
// focus, and compare the log with the expected order. Handlers are attached after the pages are
// added, so filling the notebook logs nothing. The change entry names the page still active when
// the handler runs, which shows whether it came before the switch.
struct TabbedNotebookTest : ControlsFixture
{
    TTabbedNotebook* book{Add<TTabbedNotebook>(form, 0, 0, 400, 250)};
    TEdit* outside{Add<TEdit>(form, 10, 270, 100, 22)};
    TEdit* onFirst{nullptr};
    TEdit* onSecond{nullptr};
    std::vector<String> log;

    TabbedNotebookTest()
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

TEST_F(TabbedNotebookTest, ChangeComesBeforeTheSwitchAndClickAfterIt)
{
    struct Case
    {
        const char* how;
        std::function<void()> act;
    };
    // Focus starts outside the notebook, so the mouse press in the first case also logs an enter.
    outside->SetFocus();
    Pump();
    // Each case starts on the page the one before it left: 0 to 1, back to 0, to 1, and back to 0.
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
        // Ctrl+Tab is sent to an edit on the page, which must hold the focus first; clearing the
        // log drops what that move recorded.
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
        // The accelerator case sends Alt+T, the marked letter of "&Topics", to the edit on the
        // second page, so the focus moves there beforehand.
        if (i == 2) {
            onSecond->SetFocus();
            Pump();
            log.clear();
        }
    }
}

TEST_F(TabbedNotebookTest, ARefusedChangeKeepsThePageAndTheProgramsSwitchIsNoClick)
{
    book->OnChange = [this](TObject*, int newTab, bool& allow) {
        log.push_back(QStringLiteral("change -> %1").arg(newTab));
        allow = false;
    };
    // The press gives the notebook the focus, which logs the enter, and asks for page 1, which the
    // handler refuses.
    SendMouse(book->Widget(), QEvent::MouseButtonPress, TabCentre(1));
    EXPECT_EQ(book->PageIndex(), 0);
    EXPECT_TRUE(book->Page(0)->Visible());

    book->OnChange = [this](TObject*, int newTab, bool&) {
        log.push_back(QStringLiteral("change -> %1").arg(newTab));
    };
    // The name is matched without regard to case, and the switch logs a change but no click
    // because the program made it.
    book->SetActivePage("&question / answers");
    EXPECT_EQ(book->ActivePage(), "&Question / Answers");
    EXPECT_TRUE(book->Page(1)->Visible());
    EXPECT_FALSE(book->Page(0)->Visible());
    // An unknown name and an index past the last page are both ignored, without raising or
    // logging.
    book->SetActivePage("no such page");
    book->SetPageIndex(7);
    EXPECT_EQ(book->PageIndex(), 1);
    const std::vector<String> expected = {"enter", "change -> 1", "change -> 1"};
    EXPECT_EQ(log, expected);
}

TEST_F(TabbedNotebookTest, EnterAndExitFollowTheFocusInAndOut)
{
    outside->SetFocus();
    Pump();
    onFirst->SetFocus();
    Pump();
    // This hides the page whose edit has the focus. The focus must not count as leaving the
    // notebook, so neither exit nor a second enter appears in the log.
    book->SetPageIndex(1);
    onSecond->SetFocus();
    Pump();
    outside->SetFocus();
    Pump();
    const std::vector<String> expected = {"enter", "change &Topics -> 1", "exit"};
    EXPECT_EQ(log, expected);
}

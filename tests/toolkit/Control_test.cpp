// Controls on real offscreen windows: alignment, hints, mouse and key events, focus,
// window timers and painting.
#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/CustomControl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicControl.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/WinControl.h"

#include <QApplication>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

// A windowed control that keeps a border, as a panel does, and records its events.
class Box : public TCustomControl
{
public:
    explicit Box(TComponent* owner, int border = 0) : TCustomControl(owner), m_border(border) {}
    // Shrinks the area handed to aligned children by the border on all four sides: with a border
    // of 5, a 100 by 50 box leaves them 90 by 40 at (5, 5).
    void AdjustClientRect(TRect& rect) const override { InflateRect(rect, -m_border, -m_border); }
    std::vector<String> log;
    int created{0};
    int destroyed{0};
    int ticks{0};
    using TWinControl::StartTimer;
    using TWinControl::StopTimer;

protected:
    void CreateWnd() override
    {
        // The base class makes the window first, so the count goes up only once there is one.
        // DestroyWnd works the other way round and counts before the window goes.
        TCustomControl::CreateWnd();
        ++created;
    }
    void DestroyWnd() override
    {
        ++destroyed;
        TCustomControl::DestroyWnd();
    }
    void WindowTimer(int id) override
    {
        ++ticks;
        log.push_back(QStringLiteral("timer %1").arg(id));
    }
    void Paint() override
    {
        TCustomControl::Paint();
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(Rect(0, 0, 4, 4));
    }

private:
    int m_border;
};

// Paints straight onto its canvas from outside a paint event, as a clock does from its timer.
class DirectPainter : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    TColor colour{clBlue};
    // Opens the protected Paint to the tests, so they can call it without a paint event.
    void PaintNow() { Paint(); }

protected:
    void Paint() override
    {
        TCustomControl::Paint();
        Canvas().Brush().SetColor(colour);
        // Fills the whole client area, so the latest colour can be read at any point not covered
        // by a child.
        Canvas().FillRect(ClientRect());
    }
};

class Dot : public TGraphicControl
{
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clLime);
        // Paints only pixels 2 to 5 each way. The rest of the control is left alone, and the
        // parent must show through there.
        Canvas().FillRect(Rect(2, 2, 6, 6));
    }
};

struct ControlFixture : testsupport::FormTest
{
    ControlFixture()
    {
        // Without a border the client area is the full 300 by 200, and the positions the tests
        // expect are worked out from that.
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
    }

    // The form owns the new control whatever its parent is. Further arguments go to the
    // constructor after the owner, such as the border of a Box.
    template <typename T, typename... Args> T* Add(TWinControl* parent, Args... args)
    {
        auto* c = new T(form, args...);
        c->SetParent(parent);
        return c;
    }
};

QColor PixelOf(TControl& control, int x, int y)
{
    // Renders the widget into an image, so x and y count from the control's own corner and no real
    // screen is needed.
    return control.Widget()->grab().toImage().pixelColor(x, y);
}

} // namespace

// Top and bottom controls take the full width first, left and right share the height between them,
// and the client control gets what remains. In numbers: 41 + 30 = 71 is used at the top, the
// bottom starts at 200 - 24 = 176, so the middle is 105 high and the client 300 - 60 - 20 = 220
// wide.
TEST_F(ControlFixture, AlignmentHandsOutTheClientAreaTopBottomLeftRightThenClient)
{
    // As while a form description loads: the designed positions decide the order.
    form->DisableAlign();
    // Created first and still given only what is left, so the order of creation does not decide
    // the layout.
    auto* client = Add<Box>(form);
    client->SetAlign(alClient);
    auto* bottom = Add<Box>(form);
    bottom->SetHeight(24);
    bottom->SetAlign(alBottom);
    auto* top2 = Add<Box>(form);
    // Created before the other top control but placed lower, at 50 against 10, so it must end up
    // second.
    top2->SetBounds(0, 50, 10, 30);
    top2->SetAlign(alTop);
    auto* top1 = Add<Box>(form);
    top1->SetBounds(0, 10, 10, 41);
    top1->SetAlign(alTop);
    auto* left = Add<Box>(form);
    left->SetWidth(60);
    left->SetAlign(alLeft);
    auto* right = Add<Box>(form);
    right->SetWidth(20);
    right->SetAlign(alRight);
    auto* hidden = Add<Box>(form);
    // A hidden control takes no space, so its height of 15 is missing from the first layout.
    hidden->SetVisible(false);
    hidden->SetHeight(15);
    hidden->SetAlign(alTop);
    form->EnableAlign();

    struct Case
    {
        TControl* control;
        TRect bounds;
    };
    const Case cases[] = {
        {top1, Bounds(0, 0, 300, 41)},  {top2, Bounds(0, 41, 300, 30)},    {bottom, Bounds(0, 176, 300, 24)},
        {left, Bounds(0, 71, 60, 105)}, {right, Bounds(280, 71, 20, 105)}, {client, Bounds(60, 71, 220, 105)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->BoundsRect(), c.bounds) << c.control->ClassName().toStdString();
    }

    // Growing the form, showing a hidden aligned control and a parent's border all re-lay out.
    form->SetBounds(0, 0, 400, 300);
    // The fixed sizes stay and the client takes the growth: 400 - 60 - 20 = 320 wide, 300 - 71 -
    // 24 = 205 high.
    EXPECT_EQ(client->BoundsRect(), Bounds(60, 71, 320, 205));
    hidden->SetVisible(true);
    // The shown control adds its 15 to the 71 already used at the top.
    EXPECT_EQ(client->Top(), 86);

    auto* framed = Add<Box>(client, 5);
    auto* inner = new Box(form);
    // The alignment is set before there is a parent, and the parent is sized after that. The
    // control must still follow, inside the border of 5.
    inner->SetAlign(alClient);
    inner->SetParent(framed);
    framed->SetBounds(0, 0, 100, 50);
    EXPECT_EQ(inner->BoundsRect(), Bounds(5, 5, 90, 40));
}

TEST_F(ControlFixture, PointerMovesOverTheWindowSetTheHintAlsoOverDisabledControls)
{
    auto* toolbar = Add<Box>(form);
    toolbar->SetBounds(0, 0, 300, 41);
    toolbar->SetHint("Toolbar");
    auto* copy = Add<Box>(toolbar);
    copy->SetBounds(80, 8, 25, 25);
    copy->SetHint("Copy");
    // A disabled control normally gets no mouse events, so its hint has to be found from the
    // pointer's place in the window.
    copy->SetEnabled(false);
    auto* dot = Add<Dot>(toolbar);
    dot->SetBounds(120, 8, 25, 25);
    dot->SetHint("Topic Search");
    // Has no hint of its own, so the toolbar's is expected over it.
    auto* plain = Add<Box>(toolbar);
    plain->SetBounds(200, 8, 25, 25);
    auto* status = Add<Box>(form);
    status->SetBounds(0, 176, 300, 24);
    std::vector<String> changes;
    app.OnHint = [&](TObject*) { changes.push_back(app.Hint()); };
    QCursor::setPos(700, 500); // away from the window while it appears
    form->Show();
    Pump();

    struct Case
    {
        QPoint pos;
        const char* hint;
    };
    // The points visit Copy, bare toolbar, the graphic control, the box without a hint, the form,
    // the status box and Copy again. The form and the status box both give an empty hint, so seven
    // moves make six changes.
    for (const Case& c :
         {Case{{90, 20}, "Copy"}, Case{{60, 20}, "Toolbar"}, Case{{130, 20}, "Topic Search"},
          Case{{210, 20}, "Toolbar"}, Case{{150, 100}, ""}, Case{{10, 180}, ""}, Case{{85, 10}, "Copy"}}) {
        MovePointer(form->Widget(), c.pos);
        Pump();
        EXPECT_EQ(app.Hint(), c.hint) << c.pos.x() << "," << c.pos.y();
    }
    // OnHint runs on changes only.
    EXPECT_EQ(changes, (std::vector<String>{"Copy", "Toolbar", "Topic Search", "Toolbar", "", "Copy"}));
}

TEST_F(ControlFixture, TooltipsShowWhereShowHintIsInEffect)
{
    auto* toolbar = Add<Box>(form);
    auto* button = Add<Box>(toolbar);
    // Only the part before the bar is the tooltip.
    button->SetHint("Exit|Leave the program");
    auto* other = Add<Box>(form);
    other->SetHint("Other");

    struct Case
    {
        bool formShows;
        bool toolbarShows;
        bool appShows;
        const char* buttonTip;
        const char* otherTip;
    };
    // The button sets nothing itself and follows the toolbar, which has its own value and so no
    // longer follows the form: the third case shows "Exit" although the form shows no hints. The
    // application's setting overrules them all, as the last case shows.
    for (const Case& c : {Case{true, true, true, "Exit", "Other"}, Case{true, false, true, "", "Other"},
                          Case{false, true, true, "Exit", ""}, Case{true, true, false, "", ""}}) {
        form->SetShowHint(c.formShows);
        toolbar->SetShowHint(c.toolbarShows);
        app.SetShowHint(c.appShows);
        EXPECT_EQ(app.TooltipFor(button), c.buttonTip);
        EXPECT_EQ(app.TooltipFor(other), c.otherTip);
    }
    // Following the parent again takes the parent's value.
    form->SetShowHint(true);
    app.SetShowHint(true);
    toolbar->SetParentShowHint(true);
    EXPECT_TRUE(toolbar->ShowHint());
}

TEST_F(ControlFixture, ClickComesOnReleaseInsideBeforeTheReleaseNotice)
{
    auto* box = Add<Box>(form);
    box->SetBounds(10, 10, 50, 30);
    box->OnClick = [&](TObject*) { box->log.push_back("click"); };
    box->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        box->log.push_back(
            QStringLiteral("down %1 %2,%3 shift=%4").arg(b).arg(x).arg(y).arg(s.Contains(ssShift)));
    };
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        box->log.push_back(QStringLiteral("up %1,%2").arg(x).arg(y));
    };
    form->Show();
    Pump();

    SendMouse(box->Widget(), QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton, Qt::ShiftModifier);
    // The press captures the mouse, so the release reaches the box even when the pointer has left
    // it. The release gives the capture back.
    EXPECT_TRUE(box->MouseCapture());
    SendMouse(box->Widget(), QEvent::MouseButtonRelease, QPoint(7, 8));
    EXPECT_FALSE(box->MouseCapture());
    // Released outside: no click.
    SendMouse(box->Widget(), QEvent::MouseButtonPress, QPoint(5, 6));
    // The box is 50 wide, so x = 70 is outside. OnMouseUp still runs, with the position as it is,
    // but no click is reported.
    SendMouse(box->Widget(), QEvent::MouseButtonRelease, QPoint(70, 8));
    EXPECT_EQ(box->log, (std::vector<String>{"down 0 5,6 shift=1", "click", "up 7,8", "down 0 5,6 shift=0",
                                             "up 70,8"}));
}

TEST_F(ControlFixture, ExceptionInAClickHandlerIsShownOnceAndTheLoopGoesOn)
{
    auto* box = Add<Box>(form);
    box->SetBounds(0, 0, 50, 50);
    box->OnClick = [](TObject*) { throw EConvertError("'abc' is not a valid integer value"); };
    app.SetTitle("Vellumar");
    bool ranAfterwards = false;
    // The timers are started from OnShow so that the click happens inside the running loop, where
    // an exception has to be caught. The second timer ends the loop, and that it fires at all
    // shows that the loop survived the first.
    form->OnShow = [&](TObject*) {
        QTimer::singleShot(0, [&] { ClickAt(*box, 5, 5); });
        QTimer::singleShot(20, [&] {
            ranAfterwards = true;
            app.Terminate();
        });
    };
    app.Run();
    EXPECT_TRUE(ranAfterwards);
    // ASSERT is needed because the next line reads the first box.
    ASSERT_EQ(script.Boxes().size(), 1u);
    const TMessageRequest& box1 = script.Boxes()[0].Request;
    EXPECT_EQ(box1.Text, "'abc' is not a valid integer value");
    EXPECT_EQ(box1.Title, "Vellumar");
    EXPECT_EQ(box1.Icon, miError);
    EXPECT_EQ(box1.Buttons, std::vector<int>{IDOK});
}

TEST_F(ControlFixture, FocusMovesWithEnterAndExitAndRefusesHiddenControls)
{
    auto* page = Add<Box>(form);
    auto* first = Add<Box>(page);
    first->SetTabStop(true);
    auto* second = Add<Box>(page);
    second->SetTabStop(true);
    auto* other = Add<Box>(form);
    other->SetTabStop(true);
    std::vector<String> log;
    // Each handler keeps its own copy of the name, since the loop variables are gone when the
    // handlers run. OnExit also notes whether the control still claims the focus; as no such mark
    // is expected in the log, the focus must be gone by then.
    for (auto [control, name] : {std::pair<TWinControl*, const char*>{page, "page"},
                                 {first, "first"},
                                 {second, "second"},
                                 {other, "other"}}) {
        const String n = name;
        control->OnEnter = [&log, n](TObject*) { log.push_back("enter " + n); };
        control->OnExit = [&log, n, control](TObject*) {
            log.push_back("exit " + n + (control->Focused() ? " (still focused)" : ""));
        };
    }
    form->Show();
    Pump();
    // Activation focuses the first tab stop in tab order.
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(log, (std::vector<String>{"enter page", "enter first"}));
    log.clear();

    // Moving within the page runs no handler of the page itself. Leaving it runs the inner
    // control's exit before the page's, and coming back enters the page before the control.
    second->SetFocus();
    other->SetFocus();
    EXPECT_EQ(form->ActiveControl(), other);
    first->SetFocus();
    EXPECT_EQ(log, (std::vector<String>{"exit first", "enter second", "exit second", "exit page",
                                        "enter other", "exit other", "enter page", "enter first"}));

    // The control is still visible in itself, but a hidden parent is enough to refuse the focus.
    page->Hide();
    try {
        first->SetFocus();
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
    }
    page->Show();
    // The page is shown again, so this time the control's own disabled state is the only reason
    // for the refusal.
    first->SetEnabled(false);
    EXPECT_FALSE(first->CanFocus());
    EXPECT_THROW(first->SetFocus(), EInvalidOperation);

    // The second control is enabled and its page is shown, but the form's window is not.
    form->Hide();
    EXPECT_THROW(second->SetFocus(), EInvalidOperation);
}

TEST_F(ControlFixture, TabMovesThroughTheTabStopsInTabOrder)
{
    auto* a = Add<Box>(form);
    auto* b = Add<Box>(form);
    auto* skipped = Add<Box>(form);
    auto* c = Add<Box>(form);
    for (Box* box : {a, b, c}) {
        box->SetTabStop(true);
    }
    // New controls go to the end of the order: a 0, b 1, skipped 2, c 3. Moving c to 0 pushes the
    // others up by one, so a becomes 1 and skipped 3.
    c->SetTabOrder(0);
    EXPECT_EQ(a->TabOrder(), 1);
    EXPECT_EQ(skipped->TabOrder(), 3);
    form->Show();
    Pump();
    EXPECT_TRUE(c->Focused());
    std::vector<TWinControl*> visited;
    for (int i = 0; i < 3; ++i) {
        // Each Tab goes to whichever widget has the focus now. From c the path is a, then b, then
        // past the control that is no tab stop and round to c.
        SendKey(QApplication::focusWidget(), Qt::Key_Tab, "\t");
        visited.push_back(dynamic_cast<TWinControl*>(TControl::FromWidget(QApplication::focusWidget())));
    }
    EXPECT_EQ(visited, (std::vector<TWinControl*>{a, b, c}));
}

TEST_F(ControlFixture, KeysGoToTheFormFirstWithKeyPreviewAndAZeroKeyStops)
{
    auto* edit = Add<Box>(form);
    edit->SetTabStop(true);
    std::vector<String> log;
    form->OnKeyDown = [&](TObject*, Word& key, TShiftState shift) {
        log.push_back(QStringLiteral("form down %1 ctrl=%2").arg(key).arg(shift.Contains(ssCtrl)));
        if (key == VK_ESCAPE) {
            // A key set to zero goes no further: the edit sees neither the key nor a key press.
            // The release is a separate event, so the form still logs "up 27".
            key = 0;
        }
    };
    form->OnKeyPress = [&](TObject*, QChar& key) { log.push_back(QStringLiteral("form press ") + key); };
    form->OnKeyUp = [&](TObject*, Word& key, TShiftState) {
        log.push_back(QStringLiteral("form up %1").arg(key));
    };
    edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        log.push_back(QStringLiteral("edit down %1").arg(key));
    };
    edit->OnKeyPress = [&](TObject*, QChar& key) { log.push_back(QStringLiteral("edit press ") + key); };
    // Lets the form's handlers see each key before the focused control does.
    form->SetKeyPreview(true);
    form->Show();
    Pump();
    edit->SetFocus();

    SendKey(edit->Widget(), Qt::Key_A, "a");
    // Ctrl+Insert carries no text, so only down and up are expected and no key press.
    SendKey(edit->Widget(), Qt::Key_Insert, QString(), Qt::ControlModifier);
    SendKey(edit->Widget(), Qt::Key_Escape, "\x1b");
    EXPECT_EQ(log, (std::vector<String>{"form down 65 ctrl=0", "edit down 65", "form press a", "edit press a",
                                        "form up 65", "form down 45 ctrl=1", "edit down 45", "form up 45",
                                        "form down 27 ctrl=0", "form up 27"}));
}

TEST_F(ControlFixture, WindowTimersTickUntilStoppedAndTheWindowComesWithTheFirstShow)
{
    auto* box = Add<Box>(form);
    // Giving a control a parent does not make its window yet; showing the form does.
    EXPECT_FALSE(box->HandleAllocated());
    form->Show();
    Pump();
    EXPECT_TRUE(box->HandleAllocated());
    EXPECT_EQ(box->created, 1);

    box->StartTimer(1, 10);
    box->StartTimer(2, 15);
    EXPECT_TRUE(box->TimerActive(1));
    // Waits for four ticks and no longer than needed, but gives up after 100 rounds of 5 ms so
    // that a dead timer fails the test and does not hang it.
    for (int i = 0; i < 100 && box->ticks < 4; ++i) {
        QThread::msleep(5);
        Pump();
    }
    EXPECT_GE(box->ticks, 4);
    box->StopTimer(1);
    box->StopTimer(2);
    const int ticks = box->ticks;
    // Longer than both intervals, 10 and 15 ms, so a timer that still ran would tick in this time.
    QThread::msleep(40);
    Pump();
    EXPECT_EQ(box->ticks, ticks);
    EXPECT_FALSE(box->TimerActive(1));

    // Taking the window away stops its timers; the next need creates it again.
    box->StartTimer(1, 10);
    // The timer is started again first, so the check below shows that it ended with the window and
    // not by StopTimer.
    box->DestroyHandle();
    EXPECT_EQ(box->destroyed, 1);
    EXPECT_FALSE(box->TimerActive(1));
    box->HandleNeeded();
    EXPECT_EQ(box->created, 2);
}

TEST_F(ControlFixture, PaintingOutsideAPaintEventReachesTheScreen)
{
    auto* painter = Add<DirectPainter>(form);
    painter->SetBounds(0, 0, 40, 20);
    auto* dot = Add<Dot>(painter);
    dot->SetBounds(10, 5, 10, 10);
    form->Show();
    Pump();
    EXPECT_EQ(PixelOf(*painter, 30, 10), QColor(Qt::blue));
    // The point (3, 3) lies in the square the dot paints. Its parent must be painted first, or the
    // blue would cover it.
    EXPECT_EQ(PixelOf(*dot, 3, 3), QColor(Qt::green));
    // The graphic control leaves the parent visible where it does not paint.
    EXPECT_EQ(painter->Widget()->grab().toImage().pixelColor(10, 5), QColor(Qt::blue));

    painter->colour = clRed;
    // No repaint is requested here: what Paint draws directly must still be on the window after
    // the events are handled.
    painter->PaintNow();
    Pump();
    EXPECT_EQ(PixelOf(*painter, 30, 10), QColor(Qt::red));
}

TEST_F(ControlFixture, AFailingPaintIsReportedOnceAfterThePaintAndTheWindowStaysUsable)
{
    auto* broken = Add<DirectPainter>(form);
    broken->SetBounds(0, 0, 40, 20);
    broken->colour = 0x7F000000; // outside the colour range: the brush refuses it
    form->Show();
    Pump();
    // The paint on showing has failed already, and these two fail the same way. Just one message
    // may appear, or a broken control would bury the user in boxes.
    broken->Repaint();
    broken->Repaint();
    Pump();
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, "Range check error");
    // With a valid colour the same control must paint again, so the failed paints may leave
    // nothing half open.
    broken->colour = clBlue;
    broken->Repaint();
    Pump();
    EXPECT_EQ(PixelOf(*broken, 30, 10), QColor(Qt::blue));
}

TEST_F(ControlFixture, ColourAndFontFollowTheParentUntilSetOwn)
{
    auto* panel = Add<Box>(form);
    auto* child = Add<Box>(panel);
    child->SetParentColor(true);
    panel->SetColor(clYellow);
    EXPECT_EQ(child->Color(), clYellow);
    // Setting a colour of its own ends the following, so the panel's later lime does not reach the
    // child.
    child->SetColor(clAqua);
    EXPECT_FALSE(child->ParentColor());
    panel->SetColor(clLime);
    EXPECT_EQ(child->Color(), clAqua);
    EXPECT_THROW(panel->SetColor(0x03000000), ERangeError);

    panel->Font().SetName("Arial");
    EXPECT_EQ(child->Font().Name(), "Arial");
    EXPECT_TRUE(child->ParentFont());
    // Changing one property makes the whole font the child's own. It therefore keeps the name
    // Arial, taken from the panel earlier, when the panel changes to Courier New.
    child->Font().SetHeight(-20);
    EXPECT_FALSE(child->ParentFont());
    panel->Font().SetName("Courier New");
    EXPECT_EQ(child->Font().Name(), "Arial");
}

TEST_F(ControlFixture, FreeingAParentFreesItsChildrenAndTellsTheOwner)
{
    // The form owns both controls, but the child sits in the panel. Deleting the panel must free
    // the child through its parent and also take it off the form's list, or the form would free it
    // a second time.
    auto* panel = Add<Box>(form);
    auto* child = Add<Box>(panel);
    child->SetName("Child");
    form->Show();
    Pump();
    child->SetTabStop(true);
    // The child has the focus when it is freed, so the form must also let go of its active
    // control.
    child->SetFocus();
    delete panel;
    EXPECT_EQ(form->FindComponent("Child"), nullptr);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->ControlCount(), 0);
}

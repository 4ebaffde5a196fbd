/*
 * Checks a status-bar panel that shows either the time with three lock-key sections or three
 * free-resource figures, and that polls its sources on a window timer. The sources are replaced by
 * functions reading a fake system, so a test changes a field, runs one poll and looks at the
 * pixels the panel painted. Sections are found by their expected column ranges, and text is
 * recognised as ink that differs from the panel's colour. A poll paints only when something shown
 * has changed, so tests that need a fresh picture regardless force a repaint.
 */
#include "components/PanClock.h"

#include "StatusBarFixture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

using namespace statusbartest;

namespace {

// Exposes the timer's tick and counts paints, direct ones from the poll included.
class TTestPanelClock : public TPanelClock
{
public:
    using TPanelClock::TPanelClock;
    using TPanelClock::WindowTimer;
    int Paints{0};

protected:
    // Counts before handing on to the panel's own painting. The poll may paint without waiting for
    // the message loop, and such calls come through here too.
    void Paint() override
    {
        ++Paints;
        TPanelClock::Paint();
    }
};

// What the panel reads, under the test's control.
struct FakeSystem
{
    // Bit mask of TLockKey values, so several locks are combined by adding them.
    int locks{0};
    std::map<TFreeResource, int> free{
        {gfsrGDIResources, 80}, {gfsrSystemResources, 70}, {gfsrUserResources, 60}};
    String time{"12:34:56"};

    // The functions hold a pointer to this object and read its fields at each call, so assigning a
    // field is enough to change what the next poll sees. The lookup in free throws for a missing
    // pool, so a test that replaces the map must supply all three.
    void Install(TPanelClock& panel)
    {
        panel.Sources().LockKeyOn = [this](TLockKey key) { return (locks & key) != 0; };
        panel.Sources().FreeResources = [this](TFreeResource pool) { return free.at(pool); };
        panel.Sources().TimeText = [this] { return time; };
    }
};

// A half-open range of columns: {0, 60} covers 0 to 59, and column 60 is the gap after it.
struct Span
{
    int Left;
    int Right; // exclusive
};

struct PanClockTest : FormFixture
{
    FakeSystem system;
    TTestPanelClock* panel{nullptr};

    PanClockTest()
    {
        // The main window's status-bar panel.
        panel = new TTestPanelClock(form);
        system.Install(*panel);
        panel->SetParent(form);
        panel->SetColor(clBtnFace);
        panel->SetClockWidth(60);
        panel->Font().SetColor(clBlack);
        panel->SetBounds(0, 0, 219, 22);
        testsupport::Pump();
    }

    // Runs one poll directly instead of waiting for the timer, then delivers the painting it
    // caused. If the poll finds nothing new, the picture stays as it was; Paint below redraws
    // regardless.
    void Tick()
    {
        panel->WindowTimer(1);
        testsupport::Pump();
    }
    void Paint()
    {
        panel->Repaint();
        testsupport::Pump();
    }
    TColor At(int x, int y) { return panel->Canvas().Pixel(x, y); }

    // Columns of the section's inside (within its one-pixel bevel) that hold anything but the
    // panel's colour; {Width, -1} for none.
    Span Ink(const Span& s, const std::function<bool(TColor)>& counts = {})
    {
        // Starting with the left edge at the panel's width and the right at -1 lets min and max
        // take the first inked column unconditionally. It also leaves a negative right edge as the
        // sign of an empty section.
        Span ink{panel->Width(), -1};
        for (int y = 1; y < panel->Height() - 1; ++y) {
            for (int x = s.Left + 1; x < s.Right - 1; ++x) {
                const TColor p = At(x, y);
                // An empty filter counts anything that is not background; with a filter, a pixel
                // must pass both tests.
                if (p != Rgb(clBtnFace) && (!counts || counts(p))) {
                    ink.Left = std::min(ink.Left, x);
                    ink.Right = std::max(ink.Right, x + 1);
                }
            }
        }
        return ink;
    }
    bool HasInk(const Span& s, const std::function<bool(TColor)>& counts = {})
    {
        return Ink(s, counts).Right > 0;
    }
};

// Red has to exceed both other channels by more than 100. Black text and grey bevels have nearly
// equal channels and fail, while pure red passes with a lead of 255.
bool Reddish(TColor rgb)
{
    return GetRValue(rgb) - GetGValue(rgb) > 100 && GetRValue(rgb) - GetBValue(rgb) > 100;
}

// With a clock width of 60 the time takes columns 0 to 59 plus a gap. That leaves 219 - 61 - 3 =
// 155 for three lock sections, 51 each, and the 2 spare pixels widen the last to 53.
const std::vector<Span> kClockSections = {{0, 60}, {61, 112}, {113, 164}, {165, 218}};
// Three sections and three gaps share 219 pixels: (219 - 3) / 3 = 72 for each section.
const std::vector<Span> kResourceSections = {{0, 72}, {73, 145}, {146, 218}};

TEST_F(PanClockTest, SectionsOfTheMainWindowsPanelInBothModes)
{
    struct Case
    {
        TPanelMode mode;
        std::vector<Span> sections;
    };
    const Case cases[] = {{pmClock, kClockSections}, {pmResources, kResourceSections}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == pmClock ? "clock" : "resources");
        panel->SetPanelMode(c.mode);
        Paint();
        // Halfway down, the side edges are clear of the corners, where the shadow and highlight
        // lines meet.
        const int mid = panel->Height() / 2;
        for (const Span& s : c.sections) {
            // A lowered bevel: shadow on the top and left edges, highlight on the bottom and right.
            EXPECT_EQ(At(s.Left, mid), Rgb(clBtnShadow)) << s.Left;
            EXPECT_EQ(At(s.Left + 2, 0), Rgb(clBtnShadow)) << s.Left;
            EXPECT_EQ(At(s.Right - 1, mid), Rgb(clBtnHighlight)) << s.Right;
            EXPECT_EQ(At(s.Left + 2, panel->Height() - 1), Rgb(clBtnHighlight)) << s.Left;
            // The one-pixel gap after each section, the last one included, is the panel's colour.
            EXPECT_EQ(At(s.Right, mid), Rgb(clBtnFace)) << s.Right;
        }
    }
}

TEST_F(PanClockTest, LockSectionsShowTheLocksThatAreOn)
{
    struct Case
    {
        int locks;
        std::vector<const char*> shown; // per lock section, nullptr for an empty one
    };
    const Case cases[] = {
        {0, {nullptr, nullptr, nullptr}},
        {lkNumLock, {"NUM", nullptr, nullptr}},
        {lkCapsLock, {nullptr, "CAPS", nullptr}},
        {lkScrollLock, {nullptr, nullptr, "SCRL"}},
        {lkNumLock + lkCapsLock + lkScrollLock, {"NUM", "CAPS", "SCRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locks);
        system.locks = c.locks;
        Tick();
        EXPECT_TRUE(HasInk(kClockSections[0])) << "the time";
        TCanvas measure;
        measure.SetFont(panel->Font());
        for (int i = 0; i < 3; ++i) {
            // Index 0 is the time, so the lock sections begin one place further on.
            const Span section = kClockSections[i + 1];
            const Span ink = Ink(section);
            if (!c.shown[i]) {
                EXPECT_LT(ink.Right, 0) << "section " << i + 1 << " is empty";
                continue;
            }
            // Centred inside the bevel, so the label's width decides where its ink lies.
            const int width = measure.TextWidth(c.shown[i]);
            // A section of 51 has 49 pixels inside its bevel. A label 25 wide would get a margin
            // of (49 - 25) / 2 = 12 and start at 61 + 1 + 12 = 74. The margin is at least 1, even
            // for a label that hardly fits.
            const int x = section.Left + 1 + std::max((section.Right - section.Left - 2 - width) / 2, 1);
            EXPECT_GE(ink.Left, x) << c.shown[i];
            EXPECT_LE(ink.Right, x + width) << c.shown[i];
            // Glyphs rarely fill their full advance width, so just more than half is required.
            // That still rules out a label of which only a fragment was drawn.
            EXPECT_GT(ink.Right - ink.Left, width / 2) << c.shown[i];
        }
    }
}

// Each step makes a change, polls once and checks whether a paint followed. The steps build on one
// another, so what counts as unchanged is whatever the previous step showed. Setting the mode
// causes a paint even if the mode stays the same.
TEST_F(PanClockTest, PollPaintsOnlyWhatChangedAndTheModeSettingForgetsWhatWasShown)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool paints;
    };
    const std::vector<Step> steps = {
        {"nothing changed since the last paint", [] {}, false},
        {"Caps Lock on", [&] { system.locks = lkCapsLock; }, true},
        {"the clock moved on", [&] { system.time = "12:34:57"; }, true},
        {"still the same", [] {}, false},
        {"the same mode again", [&] { panel->SetPanelMode(pmClock); }, true},
        {"resources", [&] { panel->SetPanelMode(pmResources); }, true},
        {"the same figures", [] {}, false},
        {"the user figure changed", [&] { system.free[gfsrUserResources] = 59; }, true},
        {"the GDI figure changed", [&] { system.free[gfsrGDIResources] = 79; }, true},
        {"unchanged", [] {}, false},
        {"a clock change is not watched in resources mode", [&] { system.time = "12:35:00"; }, false},
    };
    Paint();
    for (const Step& s : steps) {
        // Paints still queued from the previous step are delivered before counting. There is no
        // pump after the poll, so a queued repaint can't pass for one the step made directly.
        testsupport::Pump();
        const int before = panel->Paints;
        s.act();
        panel->WindowTimer(1);
        EXPECT_EQ(panel->Paints > before, s.paints) << s.what;
    }
    // A second swap would have brought back the starting hint, so this text shows that setting the
    // same mode again did not swap them.
    EXPECT_EQ(panel->Hint(), "Click to see clock") << "only the real switch swapped the hints";
}

// The comparison is strict: at level 20 a figure of 19 is red and 20 is not. At level 0 no figure
// can be below it, so even 0 stays in the normal font.
TEST_F(PanClockTest, FiguresBelowTheAlertLevelUseTheAlertFont)
{
    struct Case
    {
        int level;
        int gdi;
        int system;
        int user;
        std::vector<bool> alert;
    };
    const Case cases[] = {
        {20, 19, 20, 50, {true, false, false}},    {20, 50, 19, 50, {false, true, false}},
        {20, 50, 50, 0, {false, false, true}},     {0, 0, 0, 0, {false, false, false}},
        {100, 99, 100, 100, {true, false, false}},
    };
    panel->SetPanelMode(pmResources);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << ": " << c.gdi << " " << c.system << " " << c.user);
        panel->SetAlertLevel(c.level);
        system.free = {
            {gfsrGDIResources, c.gdi}, {gfsrSystemResources, c.system}, {gfsrUserResources, c.user}};
        Tick();
        // Forces a redraw in case the poll saw no reason to paint, as a new alert level alone
        // doesn't change a figure.
        Paint();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(HasInk(kResourceSections[i]));
            EXPECT_EQ(HasInk(kResourceSections[i], Reddish), c.alert[i]) << "section " << i + 1;
        }
    }

    // An assigned alert font is used as it is, not the panel's font in red.
    TFont blue;
    blue.SetColor(clBlue);
    panel->SetAlertFont(blue);
    // Assigning a font switches the matching off by itself. Switching it back on below replaces
    // the blue font with the panel's own font in red.
    EXPECT_FALSE(panel->AlertMatchFont());
    panel->SetAlertLevel(20);
    system.free = {{gfsrGDIResources, 5}, {gfsrSystemResources, 50}, {gfsrUserResources, 50}};
    Tick();
    Paint();
    const auto bluish = [](TColor rgb) { return GetBValue(rgb) - GetRValue(rgb) > 100; };
    EXPECT_TRUE(HasInk(kResourceSections[0], bluish));
    EXPECT_FALSE(HasInk(kResourceSections[0], Reddish));
    EXPECT_FALSE(HasInk(kResourceSections[1], bluish));

    panel->SetAlertMatchFont(true);
    EXPECT_EQ(panel->AlertFont().Color(), clRed);
    EXPECT_EQ(panel->AlertFont().Name(), panel->Font().Name());
}

// Values outside 0 to 100 are moved to the nearer end, so 150 and 101 become 100 and -5 becomes 0.
// Both ends are themselves valid.
TEST_F(PanClockTest, AlertLevelIsHeldWithinPercent)
{
    const struct
    {
        int set;
        int held;
    } cases[] = {{150, 100}, {-5, 0}, {100, 100}, {0, 0}, {45, 45}, {101, 100}};
    for (const auto& c : cases) {
        panel->SetAlertLevel(c.set);
        EXPECT_EQ(panel->AlertLevel(), c.held) << c.set;
    }
}

// The rows run in order from clock mode: the first click goes to resources, the second back to the
// clock, and the third finds clicks switched off. A switch exchanges the two hints, so Hint names
// the mode a click would lead to.
TEST_F(PanClockTest, AClickSwitchesTheModeAndHintsUnlessClicksAreOff)
{
    struct Case
    {
        bool allow;
        TPanelMode after;
        const char* hint;
        const char* hint2;
    };
    const Case cases[] = {
        {true, pmResources, "Click to see clock", "Click to see system resources"},
        {true, pmClock, "Click to see system resources", "Click to see clock"},
        {false, pmClock, "Click to see system resources", "Click to see clock"},
    };
    int clicks = 0;
    panel->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        ++clicks;
    };
    ASSERT_EQ(panel->Hint(), "Click to see system resources");
    for (const Case& c : cases) {
        panel->SetAllowClick(c.allow);
        const int before = clicks;
        panel->Click();
        EXPECT_EQ(clicks, before + 1) << "the click event fires either way";
        EXPECT_EQ(panel->PanelMode(), c.after);
        EXPECT_EQ(panel->Hint(), c.hint);
        EXPECT_EQ(panel->Hint2(), c.hint2);
    }
}

// The minimum is applied when the width is set: 95 is raised to 96 for a clock width of 96, and 96
// itself is kept.
TEST_F(PanClockTest, WidthIsRaisedToTheClockWidth)
{
    struct Case
    {
        int clockWidth;
        int width;
        int result;
    };
    const Case cases[] = {{60, 30, 60}, {60, 219, 219}, {96, 95, 96}, {96, 96, 96}, {0, 10, 10}};
    for (const Case& c : cases) {
        panel->SetClockWidth(c.clockWidth);
        panel->SetWidth(c.width);
        EXPECT_EQ(panel->Width(), c.result) << c.clockWidth << " " << c.width;
    }
    // The last case left the clock width at 0, so 50 is accepted as it stands before the clock
    // width grows past it.
    panel->SetWidth(50);
    panel->SetClockWidth(200);
    EXPECT_EQ(panel->Width(), 50) << "a later clock width does not resize the panel";

    TPanelClock fresh(nullptr);
    EXPECT_EQ(fresh.BoundsRect(), Rect(0, 0, 219, 16));
    EXPECT_EQ(fresh.ClockWidth(), 96);
    EXPECT_EQ(fresh.Hint(), "Click to see system resources");
    EXPECT_EQ(fresh.Hint2(), "Click to see clock");
    EXPECT_TRUE(fresh.ParentColor());
}

TEST_F(PanClockTest, NarrowLockSectionsAreNotDrawn)
{
    // 219 - 61 - 3 leaves 51 per lock section; a bevel of 26 makes that no more than twice it.
    system.locks = lkNumLock + lkCapsLock + lkScrollLock;
    panel->SetBevelWidth(26);
    Paint();
    // Columns 61 and 113 are the left edges of the first two lock sections, which would show the
    // bevel's shadow if they were drawn. At 26 a section needs more than 52 pixels; at 25 it needs
    // more than 50, and 51 is enough.
    EXPECT_EQ(At(61, 11), Rgb(clBtnFace));
    EXPECT_EQ(At(113, 11), Rgb(clBtnFace));
    EXPECT_EQ(At(0, 11), Rgb(clBtnShadow)) << "the time section is drawn regardless";
    panel->SetBevelWidth(25);
    Paint();
    EXPECT_EQ(At(61, 11), Rgb(clBtnShadow));
}

// This test lets the window system deliver the tick, which shows that the timer is really started
// and reaches the poll.
TEST_F(PanClockTest, TheTimerRunsWhileThePanelHasAWindow)
{
    ASSERT_TRUE(panel->HandleAllocated());
    EXPECT_TRUE(panel->TimerActive(1));

    // A real tick shows a lock that came on.
    system.locks = 0;
    Tick();
    ASSERT_FALSE(HasInk(kClockSections[2]));
    system.locks = lkCapsLock;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends as soon as the label appears; the five-second limit keeps a timer that doesn't run from
    // hanging the test. The short sleep avoids spinning between messages.
    while (!HasInk(kClockSections[2]) && std::chrono::steady_clock::now() < deadline) {
        app.ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(HasInk(kClockSections[2]));

    // The timer belongs to the window, so it has to stop when the window goes, even though the
    // panel object lives on.
    panel->DestroyHandle();
    EXPECT_FALSE(panel->TimerActive(1));
}

} // namespace

/*
 * Draws a row of framed sections and keeps it current by polling: CreateWnd starts a window timer,
 * WindowTimer hands its ticks to PollStep, and PollStep compares fresh readings with the stored
 * ones and paints directly on a difference. In clock mode Paint reads the time again and stores
 * the text it draws, while the lock state comes from the last poll. In resource mode Paint draws
 * only the figures PollStep stored. SetPanelMode clears the stored readings before it polls, so
 * the comparison starts afresh.
 */
#include "components/PanClock.h"

#include "system/DateTime.h"
#include "toolkit/Canvas.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPollTimer = 1;
constexpr int kPollIntervalMs = 200;
constexpr int kClockTextMax = 20;

// Indexed like the bits of m_lockState in Paint, so the order has to follow those bits.
const char* const kLockLabels[3] = {"NUM", "CAPS", "SCRL"};
// A label, its pool and its figure in m_resources share one index; a reordering has to touch all
// three.
const char* const kResourceLabels[3] = {"GDI:", "SYS:", "USR:"};
// Read in the order shown: GDI, system, user.
constexpr TFreeResource kResourcePools[3] = {gfsrGDIResources, gfsrSystemResources, gfsrUserResources};

} // namespace

TPanelClockSources::TPanelClockSources() : TimeText([] { return TimeToStr(Time()); })
{
}

TPanelClock::TPanelClock(TComponent* owner)
    : TCustomControl(owner), m_alertFont(std::make_unique<TFont>()), m_hint2("Click to see clock")
{
    SetParentColor(true);
    // The minimum width already applies here, since m_clockWidth holds its 96 before the
    // constructor body runs.
    SetBounds(0, 0, 219, 16);
    SetHint("Click to see system resources");
}

TPanelClock::~TPanelClock() = default;

void TPanelClock::SetAlertFont(const TFont& value)
{
    m_alertFont->Assign(value);
    // Otherwise the next paint in resource mode would overwrite the assigned font.
    m_alertMatchFont = false;
    Invalidate();
}

void TPanelClock::SetAlertLevel(int value)
{
    if (value != m_alertLevel) {
        m_alertLevel = std::clamp(value, 0, 100);
        Invalidate();
    }
}

void TPanelClock::SetAlertMatchFont(bool value)
{
    m_alertMatchFont = value;
    // Turning it off leaves the alert font as last copied, so nothing needs repainting.
    if (value) {
        m_alertFont->Assign(Font());
        m_alertFont->SetColor(clRed);
        Invalidate();
    }
}

void TPanelClock::SetBevel(TPanelBevel value)
{
    m_bevel = value;
    Invalidate();
}

void TPanelClock::SetBevelWidth(int value)
{
    m_bevelWidth = value;
    Invalidate();
}

void TPanelClock::SetClockWidth(int value)
{
    m_clockWidth = value;
    Invalidate();
}

void TPanelClock::SetSpace(int value)
{
    m_space = value;
    Invalidate();
}

void TPanelClock::SetPanelMode(TPanelMode value)
{
    m_resources = {0, 0, 0};
    m_clockText.clear();
    if (value == m_panelMode) {
        return;
    }
    // PollStep and Paint branch on the mode, so it has to change before the poll.
    m_panelMode = value;
    PollStep();
    // The poll paints only what changed; figures that happen to read as the cleared ones would
    // otherwise leave the other mode's sections on screen.
    Invalidate();
    // Reached only on a real switch; setting the current mode again has returned above and leaves
    // both hints in place.
    String hint = Hint();
    SetHint(m_hint2);
    m_hint2 = std::move(hint);
}

void TPanelClock::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, std::max(width, m_clockWidth), height);
}

void TPanelClock::Click()
{
    if (m_allowClick) {
        SetPanelMode(m_panelMode == pmClock ? pmResources : pmClock);
    }
    // Runs last, and also when AllowClick is off, so the base handling finds the mode already
    // switched.
    TCustomControl::Click();
}

void TPanelClock::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The timer belongs to the window, so it starts after the window exists and anew whenever the
    // window is recreated.
    StartTimer(kPollTimer, kPollIntervalMs);
}

void TPanelClock::DestroyWnd()
{
    StopTimer(kPollTimer);
    TCustomControl::DestroyWnd();
}

void TPanelClock::WindowTimer(int id)
{
    if (id == kPollTimer) {
        PollStep();
    }
    TCustomControl::WindowTimer(id);
}

void TPanelClock::PollStep()
{
    if (m_panelMode == pmClock) {
        int lock = 0;
        for (TLockKey key : {lkNumLock, lkCapsLock, lkScrollLock}) {
            if (m_sources.LockKeyOn(key)) {
                // The sum serves as a bit mask: Paint tests bits 0, 1 and 2 for NUM, CAPS and
                // SCRL. This needs key values that are distinct single bits in that order.
                lock += key;
            }
        }
        // Compared as the paint keeps it, so an unusually long time format cannot make every
        // poll look like a change.
        const String now = m_sources.TimeText().left(kClockTextMax);
        if (now != m_clockText || lock != m_lockState) {
            // Only the lock state is handed over; Paint stores the clock text itself.
            m_lockState = lock;
            Paint();
        }
        return;
    }
    std::array<int, 3> figures{};
    for (int i = 0; i < 3; ++i) {
        figures[i] = m_sources.FreeResources(kResourcePools[i]);
    }
    if (figures != m_resources) {
        m_resources = figures;
        Paint();
    }
}

void TPanelClock::Paint()
{
    TCustomControl::Paint();
    const TRect client = ClientRect();
    const FrameColors colors = m_bevel == bvLowered ? FrameColors{clBtnShadow, clBtnHighlight}
                                                    : FrameColors{clBtnHighlight, clBtnShadow};
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    m_clockText = m_sources.TimeText().left(kClockTextMax);
    const TColor previousBackground = canvas.SetTextBackground(Color());

    TRect section = client;
    if (m_panelMode == pmClock) {
        // A time that a ClockWidth section with a plain one-pixel frame cannot hold (a twelve-hour
        // format's AM/PM) widens its section, at the lock sections' expense, rather than losing
        // its end.
        const int textWidth = canvas.TextWidth(m_clockText);
        // With a width of 96 and a bevel of 1, a text of 92 pixels still fits, while one of 100
        // gives 100 + 2 + 2 = 104.
        const int clockWidth = textWidth + 4 > m_clockWidth ? textWidth + 2 * m_bevelWidth + 2 : m_clockWidth;
        section.Right = std::min(client.Right, clockWidth);
        DrawSection(section, m_clockText, client, colors);
        section.Left = section.Left + clockWidth + m_space;
        // At a client width of 219, a clock of 96 and a space of 1, the first lock section starts
        // at 97 and w is 119 / 3 = 39. The sections run 97 to 136, 137 to 176 and 177 to 218.
        int w = (client.Right - section.Left - 3 * m_space) / 3;
        for (int i = 0; i < 3; ++i) {
            // The last section takes whatever the division left over.
            if (i == 2) {
                w = client.Right;
            }
            section.Right = std::min(section.Left + w, client.Right - m_space);
            // A section no wider than its two bevels has no room for text and is skipped.
            if (section.Right - section.Left > 2 * m_bevelWidth) {
                const bool on = (m_lockState & (1 << i)) != 0;
                DrawSection(section, on ? String(kLockLabels[i]) : String(), client, colors);
            }
            section.Left = section.Right + m_space;
        }
    } else {
        if (m_alertMatchFont) {
            // Copied again at each paint, so a later change of the panel's Font carries over to
            // the alerts.
            m_alertFont->Assign(Font());
            m_alertFont->SetColor(clRed);
        }
        int w = (client.Right - client.Left - 3 * m_space) / 3;
        for (int i = 0; i < 3; ++i) {
            if (i == 2) {
                w = client.Right;
            }
            section.Right = std::min(section.Left + w, client.Right - m_space);
            // Strictly below: at a level of 20 a figure of 19 alerts and one of 20 does not.
            const bool alert = m_resources[i] < m_alertLevel && m_alertFont;
            canvas.SetFont(alert ? *m_alertFont : Font());
            DrawSection(section, String(kResourceLabels[i]) + String::number(m_resources[i]) + String("%"),
                        client, colors);
            section.Left = section.Right + m_space;
        }
    }
    canvas.SetTextBackground(previousBackground);
}

void TPanelClock::DrawSection(TRect section, const String& text, const TRect& client,
                              const FrameColors& colors)
{
    TCanvas& canvas = Canvas();
    // Keeps the full bounds for the gap below, because Frame3D shrinks the rectangle it is given.
    const TRect outer = section;
    if (m_bevel != bvNone) {
        canvas.Frame3D(section, colors.TopLeft, colors.BottomRight, m_bevelWidth);
    }
    const int textWidth = canvas.TextWidth(text);
    const int textHeight = canvas.TextMetrics().Height;
    // Centres the text, but starts it at least one pixel in when it is wider than the section.
    const int x = section.Left + std::max((section.Right - section.Left - textWidth) / 2, 1);
    const int y = section.Top + std::max((section.Bottom - section.Top - textHeight) / 2, 1);
    canvas.TextRect(section, x, y, text);
    // Fills the gap to the right in the panel's colour, unless it would reach past the client
    // area.
    if (m_space > 0 && outer.Right + m_space <= client.Right) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(Rect(outer.Right, outer.Top, outer.Right + m_space, outer.Bottom));
    }
}

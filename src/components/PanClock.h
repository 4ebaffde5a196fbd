#pragma once

#include "system/FreeResources.h"
#include "system/LockKeys.h"
#include "toolkit/CustomControl.h"
#include "toolkit/Panel.h"

#include <array>
#include <functional>
#include <memory>

enum TPanelMode
{
    pmClock,
    pmResources
};

// Where the panel reads what it shows: the system's lock keys, free resources and time of day
// by default. Tests put their own readers here to drive the panel deterministically.
struct TPanelClockSources
{
    std::function<bool(TLockKey)> LockKeyOn{::LockKeyOn};
    std::function<int(TFreeResource)> FreeResources{::GetFreeSystemResources};
    // The current time of day in the system's long time format.
    std::function<String()> TimeText;

    TPanelClockSources();
};

// A status-bar panel with two modes: the time followed by the lock keys that are on ("NUM",
// "CAPS", "SCRL"), or the free system resources in percent ("GDI:", "SYS:", "USR:"), a figure
// below AlertLevel written in the alert font. A 200 ms window timer polls while the panel has a
// window and paints directly only when something shown has changed. A click switches the mode
// and swaps Hint with Hint2, so Hint always tells what the next click does.
class TPanelClock : public TCustomControl
{
public:
    explicit TPanelClock(TComponent* owner);
    ~TPanelClock() override;

    // Assigning a font also turns AlertMatchFont off.
    TFont& AlertFont() { return *m_alertFont; }
    const TFont& AlertFont() const { return *m_alertFont; }
    void SetAlertFont(const TFont& value);
    // Held within 0..100.
    int AlertLevel() const { return m_alertLevel; }
    void SetAlertLevel(int value);
    // While on, the alert font is the panel's Font in red.
    bool AlertMatchFont() const { return m_alertMatchFont; }
    void SetAlertMatchFont(bool value);
    bool AllowClick() const { return m_allowClick; }
    void SetAllowClick(bool value) { m_allowClick = value; }
    TPanelBevel Bevel() const { return m_bevel; }
    void SetBevel(TPanelBevel value);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int value);
    // Also the least width the panel takes; a later change does not resize it.
    int ClockWidth() const { return m_clockWidth; }
    void SetClockWidth(int value);
    // The hint that becomes Hint after the next mode switch.
    const String& Hint2() const { return m_hint2; }
    void SetHint2(const String& value) { m_hint2 = ShortString(value); }
    TPanelMode PanelMode() const { return m_panelMode; }
    // Also for the current mode it forgets what was last shown, so the next poll repaints.
    void SetPanelMode(TPanelMode value);
    int Space() const { return m_space; }
    void SetSpace(int value);

    // Width raised to at least ClockWidth.
    void SetBounds(int left, int top, int width, int height) override;

    void Click() override;

    TPanelClockSources& Sources() { return m_sources; }

protected:
    void Paint() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WindowTimer(int id) override;

    // Reads what the current mode shows and paints at once when it differs from what was shown.
    void PollStep();

private:
    struct FrameColors
    {
        TColor TopLeft;
        TColor BottomRight;
    };
    void DrawSection(TRect section, const String& text, const TRect& client, const FrameColors& colors);

    TPanelClockSources m_sources;
    std::unique_ptr<TFont> m_alertFont;
    int m_alertLevel{20};
    bool m_alertMatchFont{true};
    bool m_allowClick{true};
    TPanelBevel m_bevel{bvLowered};
    int m_bevelWidth{1};
    int m_clockWidth{96};
    String m_hint2;
    int m_lockState{0};
    String m_clockText;
    TPanelMode m_panelMode{pmClock};
    int m_space{1};
    // Free GDI, system and user resources in percent, in the order they are shown.
    std::array<int, 3> m_resources{0, 0, 0};
};

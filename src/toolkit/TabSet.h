#pragma once

#include "toolkit/CustomControl.h"
#include "toolkit/Strings.h"

#include <functional>
#include <memory>

class TabSetTabs;
class TBitmap;

using TTabChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;

// A strip of tabs hanging from its top edge, meant to sit below the pages it switches. Every
// change of TabIndex, by a click or by the program, first asks OnChange (which may refuse it)
// and then runs Click (OnClick), as on the platform; when the tabs are replaced the index is
// kept within them without a click.
class TTabSet : public TCustomControl
{
public:
    explicit TTabSet(TComponent* owner);
    ~TTabSet() override;

    TStrings& Tabs();
    const TStrings& Tabs() const;
    void SetTabs(const TStrings& tabs) { Tabs().Assign(tabs); }
    // -1 when no tab is selected.
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index);

    TColor SelectedColor() const { return m_selectedColor; }
    void SetSelectedColor(TColor value);
    TColor UnselectedColor() const { return m_unselectedColor; }
    void SetUnselectedColor(TColor value);
    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor value);
    // The background as a checkerboard of BackgroundColor and white.
    bool DitherBackground() const { return m_dither; }
    void SetDitherBackground(bool value);
    // Pixels before the first tab and, at least, after the last.
    int StartMargin() const { return m_startMargin; }
    void SetStartMargin(int value);
    int EndMargin() const { return m_endMargin; }
    void SetEndMargin(int value);
    // The first tab shown; earlier ones are scrolled off to the left.
    int FirstIndex() const { return m_firstIndex; }
    void SetFirstIndex(int value);

    // The tab's rectangle, or an empty one for a tab not shown.
    TRect TabRect(int index) const;
    // The tab at a point, -1 when there is none.
    int ItemAtPos(int x, int y) const;

    TTabChangeEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void FontChanged() override;

private:
    friend class TabSetTabs;
    void TabsChanged();
    int TabWidth(int index) const;

    std::unique_ptr<TabSetTabs> m_tabs;
    std::unique_ptr<TBitmap> m_ditherPattern;
    int m_tabIndex{-1};
    TColor m_selectedColor{clBtnFace};
    TColor m_unselectedColor{clWindow};
    TColor m_backgroundColor{clBtnFace};
    bool m_dither{true};
    int m_startMargin{5};
    int m_endMargin{15};
    int m_firstIndex{0};
};

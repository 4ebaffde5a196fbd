#pragma once

#include "toolkit/PagedControl.h"

#include <functional>
#include <memory>
#include <vector>

class QShortcut;

// One page of a tabbed notebook, named by its caption (which is also its tab's text).
class TTabPage : public TCustomControl
{
public:
    explicit TTabPage(TComponent* owner);
    ~TTabPage() override;
};

using TPageChangeEvent = std::function<void(TObject* Sender, int NewTab, bool& AllowChange)>;

// Pages with a row of tabs above them (more rows when there are more than TabsPerRow pages).
// Every page switch first runs OnChange while the page being left is still the active one;
// the handler may refuse it. A switch by the user (a click on a tab, an arrow key while the
// notebook has the focus, Ctrl+Tab / Ctrl+Shift+Tab, or Alt with a tab's '&' letter) runs
// OnClick after the new page is shown. OnEnter / OnExit come as the focus moves into and out
// of the notebook and its pages.
class TTabbedNotebook : public TPagedControl
{
public:
    explicit TTabbedNotebook(TComponent* owner);
    ~TTabbedNotebook() override;

    TTabPage* Page(int index) const;
    // Case-insensitive; nullptr when no page has that name.
    TTabPage* FindPage(const String& name) const;

    TFont& TabFont() { return *m_tabFont; }
    const TFont& TabFont() const { return *m_tabFont; }
    void SetTabFont(const TFont& font);
    int TabsPerRow() const { return m_tabsPerRow; }
    void SetTabsPerRow(int value);

    // The tab's rectangle in the notebook, or an empty one for an index outside the pages.
    TRect TabRect(int index) const;
    // The tab at a point of the notebook, -1 when there is none.
    int TabAt(int x, int y) const;

    void AdjustClientRect(TRect& rect) const override;

    TPageChangeEvent OnChange;

protected:
    TCustomControl* NewPage() override;
    // OnChange decides, except while the notebook loads.
    bool CanChangePage(int index) override;
    void PageChanged() override;
    void PageListChanged() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void Resize() override;
    void DoEnter() override;
    void DoExit() override;

private:
    struct TabPlace
    {
        int row;
        int column;
    };

    // A switch asked for by the user: OnChange, the switch, then OnClick.
    void UserSelect(int index);
    void UpdateShortcuts();
    int TabHeight() const;
    int RowCount() const;
    int StripHeight() const;
    TabPlace Place(int index) const;

    std::unique_ptr<TFont> m_tabFont;
    std::vector<QShortcut*> m_accelerators; // owned by the widget
    QShortcut* m_nextPage{nullptr};
    QShortcut* m_priorPage{nullptr};
    int m_tabsPerRow{3};
};

#pragma once

#include "toolkit/CustomControl.h"
#include "toolkit/Strings.h"

#include <memory>

class PageStrings;

// What the notebooks share: pages named by their captions, one shown at a time, found by
// position or by name. A new control has no pages; the first page added becomes the active
// one. Pages fill the control's client area.
class TPagedControl : public TCustomControl
{
public:
    ~TPagedControl() override;

    // The pages' names; Objects(i) is the page itself. Adding a name adds a page, deleting one
    // frees the page with the controls on it.
    TStrings& Pages();
    const TStrings& Pages() const;
    int PageCount() const;

    // -1 only while there are no pages. An index outside the pages changes nothing.
    int PageIndex() const { return m_pageIndex; }
    void SetPageIndex(int index) { ChangePage(index); }
    // The active page's name. Setting a name no page has (compared case-insensitively)
    // changes nothing.
    String ActivePage() const;
    void SetActivePage(const String& name);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    explicit TPagedControl(TComponent* owner);

    TCustomControl* PageControl(int index) const;
    // -1 when no page has that name.
    int PageIndexOf(const String& name) const;
    int PageIndexOf(const TComponent* page) const;
    // Switches to a page; false when the index is outside the pages, already active, or
    // refused by CanChangePage.
    bool ChangePage(int index);

    // A new, empty page object of the control's own page class.
    virtual TCustomControl* NewPage() = 0;
    virtual bool CanChangePage(int index);
    virtual void PageChanged();
    // Pages were added, removed, renamed or reordered.
    virtual void PageListChanged();

private:
    TCustomControl* CreatePage(const String& name);
    void PagesEdited();
    void ShowActivePage();

    std::unique_ptr<PageStrings> m_pages;
    int m_pageIndex{-1};
};

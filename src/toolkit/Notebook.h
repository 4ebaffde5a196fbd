#pragma once

#include "toolkit/CustomControl.h"
#include "toolkit/Strings.h"

#include <memory>

class PageStrings;

// One page of a notebook: a container named by its caption. Controls are placed on a page by
// making the page their parent.
class TPage : public TCustomControl
{
public:
    explicit TPage(TComponent* owner);
    ~TPage() override;
};

// A stack of pages of which one shows at a time, found by position or by name. A new notebook
// has no pages; the first page added becomes the active one.
class TNotebook : public TCustomControl
{
public:
    explicit TNotebook(TComponent* owner);
    ~TNotebook() override;

    // The pages' names; Objects(i) is the page itself. Adding a name adds a page, deleting one
    // frees the page with the controls on it.
    TStrings& Pages();
    const TStrings& Pages() const;
    int PageCount() const;
    TPage* Page(int index) const;
    // Case-insensitive; nullptr when no page has that name.
    TPage* FindPage(const String& name) const;

    // -1 only while there are no pages. An index outside the pages changes nothing.
    int PageIndex() const { return m_pageIndex; }
    void SetPageIndex(int index);
    // The active page's name. Setting a name no page has changes nothing.
    String ActivePage() const;
    void SetActivePage(const String& name);

    void Notification(TComponent* component, TOperation operation) override;

    TNotifyEvent OnPageChanged;

private:
    TCustomControl* CreatePage(const String& name);
    void PagesChanged();
    void ShowActivePage();

    std::unique_ptr<PageStrings> m_pages;
    int m_pageIndex{-1};
};

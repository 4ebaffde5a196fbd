/*
 * Manages a list of page controls filling the same area, of which the one at m_pageIndex is shown.
 * The list calls back to create pages and to report edits, and both ways of moving the index,
 * ChangePage and PagesEdited, apply it through ShowActivePage. Derived classes provide the page
 * type and can veto or follow a change.
 */
#include "toolkit/PagedControl.h"

#include "toolkit/PagesImpl.h"

#include <algorithm>

TPagedControl::TPagedControl(TComponent* owner)
    : TCustomControl(owner),
      m_pages(std::make_unique<PageStrings>([this](const String& name) { return CreatePage(name); },
                                            [this] { PagesEdited(); }))
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
}

TPagedControl::~TPagedControl()
{
    m_pages->FreeAll();
}

TCustomControl* TPagedControl::CreatePage(const String& name)
{
    TCustomControl* page = NewPage();
    page->SetCaption(name);
    // Hidden before it gets its parent, so a new page does not show until ShowActivePage picks it.
    page->SetVisible(false);
    page->SetParent(this);
    page->SetAlign(alClient);
    return page;
}

TStrings& TPagedControl::Pages()
{
    return *m_pages;
}

const TStrings& TPagedControl::Pages() const
{
    return *m_pages;
}

int TPagedControl::PageCount() const
{
    return m_pages->Count();
}

TCustomControl* TPagedControl::PageControl(int index) const
{
    return m_pages->Page(index);
}

int TPagedControl::PageIndexOf(const String& name) const
{
    return m_pages->IndexOf(name);
}

int TPagedControl::PageIndexOf(const TComponent* page) const
{
    return m_pages->IndexOfPage(page);
}

String TPagedControl::ActivePage() const
{
    return m_pageIndex < 0 ? String() : PageControl(m_pageIndex)->Caption();
}

void TPagedControl::SetActivePage(const String& name)
{
    const int index = PageIndexOf(name);
    if (index >= 0) {
        ChangePage(index);
    }
}

bool TPagedControl::ChangePage(int index)
{
    // The veto is asked last, so CanChangePage sees only valid indexes that differ from the
    // current one.
    if (index == m_pageIndex || index < 0 || index >= PageCount() || !CanChangePage(index)) {
        return false;
    }
    // ShowActivePage reads the index, so it is set first; PageChanged comes last and finds the new
    // page already showing.
    m_pageIndex = index;
    ShowActivePage();
    PageChanged();
    return true;
}

bool TPagedControl::CanChangePage(int)
{
    return true;
}

void TPagedControl::PageChanged()
{
}

void TPagedControl::PageListChanged()
{
}

void TPagedControl::ShowActivePage()
{
    // The focus on a page about to be hidden moves to the control itself when it takes the
    // focus (the tabs of a tabbed notebook), so it stays inside instead of wandering off to
    // the next control of the form.
    if (TWinControl* focused = FocusedChild(); focused && focused != this && TabStop() && CanFocus()) {
        for (int i = 0; i < PageCount(); ++i) {
            if (i != m_pageIndex && PageControl(i)->ContainsControl(focused)) {
                SetFocus();
                break;
            }
        }
    }
    // The new page shows before the old ones hide, so there is never a moment without one.
    if (m_pageIndex >= 0) {
        PageControl(m_pageIndex)->SetVisible(true);
        PageControl(m_pageIndex)->BringToFront();
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (i != m_pageIndex) {
            PageControl(i)->SetVisible(false);
        }
    }
}

void TPagedControl::PagesEdited()
{
    const int count = PageCount();
    // Keeps the position, not the page: index 4 with 3 pages left becomes 2, and -1 becomes 0 with
    // the first page. The empty list is handled apart because std::clamp needs an upper bound no
    // lower than the lower one.
    m_pageIndex = count == 0 ? -1 : std::clamp(m_pageIndex, 0, count - 1);
    if (count > 0) {
        ShowActivePage();
    }
    PageListChanged();
}

void TPagedControl::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && m_pages) {
        // A page destroyed from elsewhere must leave the list, or its pointer would dangle there.
        m_pages->Forget(component);
    }
}

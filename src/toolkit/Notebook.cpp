#include "toolkit/Notebook.h"

#include "toolkit/PagesImpl.h"

TPage::TPage(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetParentFont(true);
}

TPage::~TPage() = default;

TNotebook::TNotebook(TComponent* owner)
    : TCustomControl(owner),
      m_pages(std::make_unique<PageStrings>([this](const String& name) { return CreatePage(name); },
                                            [this] { PagesChanged(); }))
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetBounds(0, 0, 150, 150);
}

TNotebook::~TNotebook()
{
    m_pages->FreeAll();
}

TCustomControl* TNotebook::CreatePage(const String& name)
{
    auto* page = new TPage(this);
    page->SetCaption(name);
    page->SetVisible(false);
    page->SetParent(this);
    page->SetAlign(alClient);
    return page;
}

TStrings& TNotebook::Pages()
{
    return *m_pages;
}

const TStrings& TNotebook::Pages() const
{
    return *m_pages;
}

int TNotebook::PageCount() const
{
    return m_pages->Count();
}

TPage* TNotebook::Page(int index) const
{
    return static_cast<TPage*>(m_pages->Page(index));
}

TPage* TNotebook::FindPage(const String& name) const
{
    const int index = m_pages->IndexOf(name);
    return index < 0 ? nullptr : Page(index);
}

void TNotebook::SetPageIndex(int index)
{
    if (index == m_pageIndex || index < 0 || index >= PageCount()) {
        return;
    }
    m_pageIndex = index;
    ShowActivePage();
    if (OnPageChanged) {
        OnPageChanged(this);
    }
}

String TNotebook::ActivePage() const
{
    return m_pageIndex < 0 ? String() : Page(m_pageIndex)->Caption();
}

void TNotebook::SetActivePage(const String& name)
{
    const int index = m_pages->IndexOf(name);
    if (index >= 0) {
        SetPageIndex(index);
    }
}

void TNotebook::ShowActivePage()
{
    // Show the new page before hiding the old, so the focus has somewhere to stay.
    for (int i = 0; i < PageCount(); ++i) {
        if (i == m_pageIndex) {
            Page(i)->SetVisible(true);
            Page(i)->BringToFront();
        }
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (i != m_pageIndex) {
            Page(i)->SetVisible(false);
        }
    }
}

void TNotebook::PagesChanged()
{
    const int count = PageCount();
    if (count == 0) {
        m_pageIndex = -1;
        return;
    }
    if (m_pageIndex < 0) {
        m_pageIndex = 0;
    } else if (m_pageIndex >= count) {
        m_pageIndex = count - 1;
    }
    ShowActivePage();
}

void TNotebook::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && m_pages) {
        m_pages->Forget(component);
    }
}

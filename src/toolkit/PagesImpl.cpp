/*
 * Keeps the pages in one ordered vector and presents them as a string list whose names are read
 * from and written to the pages' captions, so there is no second copy to keep in step. Edits alter
 * the vector first and then go through Changed, which calls the host back unless an update is in
 * progress.
 */
#include "toolkit/PagesImpl.h"

#include <algorithm>
#include <utility>

PageStrings::PageStrings(CreatePage create, std::function<void()> changed)
    : m_create(std::move(create)), m_changed(std::move(changed))
{
}

PageStrings::~PageStrings() = default;

void PageStrings::Insert(int index, const String& s)
{
    // An index equal to the count is let through and appends: with 3 pages, 3 adds a fourth.
    if (index != Count()) {
        CheckIndex(index, Count());
    }
    TCustomControl* page = m_create(s);
    m_pages.insert(m_pages.begin() + index, page);
    Changed();
}

void PageStrings::Delete(int index)
{
    CheckIndex(index, Count());
    TCustomControl* page = m_pages[static_cast<std::size_t>(index)];
    // Out of the list before it is freed, so a Forget arriving during the destructor finds nothing
    // and the host hears of the deletion once, after the page is gone.
    m_pages.erase(m_pages.begin() + index);
    delete page;
    Changed();
}

void PageStrings::Clear()
{
    if (m_pages.empty()) {
        return;
    }
    FreeAll();
    Changed();
}

void PageStrings::Move(int currentIndex, int newIndex)
{
    CheckIndex(currentIndex, Count());
    CheckIndex(newIndex, Count());
    TCustomControl* page = m_pages[static_cast<std::size_t>(currentIndex)];
    m_pages.erase(m_pages.begin() + currentIndex);
    // newIndex counts in the list without the page: moving 0 to 2 in A B C gives B C A.
    m_pages.insert(m_pages.begin() + newIndex, page);
    Changed();
}

void PageStrings::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    std::swap(m_pages[static_cast<std::size_t>(index1)], m_pages[static_cast<std::size_t>(index2)]);
    Changed();
}

TCustomControl* PageStrings::Page(int index) const
{
    CheckIndex(index, Count());
    return m_pages[static_cast<std::size_t>(index)];
}

int PageStrings::IndexOfPage(const TComponent* page) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

void PageStrings::Forget(const TComponent* page)
{
    const int index = IndexOfPage(page);
    // Controls that are not pages are ignored, without a notification.
    if (index >= 0) {
        m_pages.erase(m_pages.begin() + index);
        Changed();
    }
}

void PageStrings::FreeAll()
{
    // Freeing a page tells its owner, which would come back to Forget; the list is empty by
    // then, so nothing is freed twice.
    std::vector<TCustomControl*> pages;
    pages.swap(m_pages);
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        delete *it;
    }
}

String PageStrings::Get(int index) const
{
    return Page(index)->Caption();
}

void PageStrings::Put(int index, const String& s)
{
    Page(index)->SetCaption(s);
    Changed();
}

TObject* PageStrings::GetObject(int index) const
{
    return Page(index);
}

void PageStrings::PutObject(int index, TObject*)
{
    // The object beside a page's name is the page itself and stays so.
    CheckIndex(index, Count());
}

void PageStrings::SetUpdateState(bool updating)
{
    m_updating = updating;
    // The flag is already down here, so a whole batch of edits ends in one notification, sent even
    // if nothing was edited.
    if (!updating) {
        Changed();
    }
}

void PageStrings::Changed()
{
    if (!m_updating && m_changed) {
        m_changed();
    }
}

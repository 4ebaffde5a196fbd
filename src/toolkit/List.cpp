/*
 * Keeps untyped pointers in a vector and checks positions before using them, since the vector's
 * own access is unchecked. Removing or overwriting an entry never frees what it points to, and
 * null or duplicate entries are accepted.
 */
#include "toolkit/List.h"

#include "toolkit/Exceptions.h"

#include <algorithm>

void TList::CheckIndex(int index) const
{
    CheckListIndex(index, Count());
}

void* TList::Items(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<size_t>(index)];
}

void TList::SetItems(int index, void* item)
{
    CheckIndex(index);
    m_items[static_cast<size_t>(index)] = item;
}

int TList::Add(void* item)
{
    m_items.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    // One more than the count is allowed, so inserting at Count() appends.
    CheckListIndex(index, Count() + 1);
    m_items.insert(m_items.begin() + index, item);
}

void TList::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0) {
        Delete(index);
    }
    return index;
}

int TList::IndexOf(const void* item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void TList::Clear()
{
    m_items.clear();
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(m_items[static_cast<size_t>(index1)], m_items[static_cast<size_t>(index2)]);
}

void TList::Move(int currentIndex, int newIndex)
{
    // Equal indexes return before the checks, so they raise nothing even when out of range.
    if (currentIndex == newIndex) {
        return;
    }
    CheckIndex(currentIndex);
    CheckIndex(newIndex);
    void* item = m_items[static_cast<size_t>(currentIndex)];
    m_items.erase(m_items.begin() + currentIndex);
    // The new index counts after the removal: moving 0 to 2 in A B C D gives B C A D.
    m_items.insert(m_items.begin() + newIndex, item);
}

void* TList::First() const
{
    return Items(0);
}

void* TList::Last() const
{
    // On an empty list this asks for index -1, which raises.
    return Items(Count() - 1);
}

void TList::Pack()
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), nullptr), m_items.end());
}

void TList::Sort(const std::function<int(void*, void*)>& compare)
{
    // Entries that compare equal keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

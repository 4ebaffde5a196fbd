#pragma once

#include <functional>
#include <vector>

// The platform's list of untyped pointers. It owns nothing: whoever puts pointers in frees
// what they point to. Index errors raise EListError.
class TList
{
public:
    TList() = default;
    virtual ~TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    void* Items(int index) const;
    void SetItems(int index, void* item);
    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; answers its former index or -1.
    int Remove(void* item);
    int IndexOf(const void* item) const;
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int currentIndex, int newIndex);
    void* First() const;
    void* Last() const;
    // Drops the nullptr entries.
    void Pack();
    // compare answers <0, 0 or >0 like the platform's sort functions.
    void Sort(const std::function<int(void*, void*)>& compare);

private:
    void CheckIndex(int index) const;
    std::vector<void*> m_items;
};

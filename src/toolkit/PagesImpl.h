#pragma once

// Toolkit-private: the page list of the notebooks. Each string is a page's name (its caption)
// and each object the page control itself; inserting creates a page, deleting frees it.
#include "toolkit/CustomControl.h"
#include "toolkit/Strings.h"

#include <functional>
#include <vector>

class PageStrings : public TStrings
{
public:
    using CreatePage = std::function<TCustomControl*(const String& name)>;

    PageStrings(CreatePage create, std::function<void()> changed);
    ~PageStrings() override;

    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;
    void Move(int currentIndex, int newIndex) override;
    void Exchange(int index1, int index2) override;

    TCustomControl* Page(int index) const;
    int IndexOfPage(const TComponent* page) const;
    // A page freed from outside the list: drop it without freeing it again.
    void Forget(const TComponent* page);
    // Frees every page (the host's destructor), without notifications.
    void FreeAll();

protected:
    String Get(int index) const override;
    int GetCount() const override { return static_cast<int>(m_pages.size()); }
    void Put(int index, const String& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void SetUpdateState(bool updating) override;

private:
    void Changed();

    CreatePage m_create;
    std::function<void()> m_changed;
    std::vector<TCustomControl*> m_pages;
    bool m_updating{false};
};

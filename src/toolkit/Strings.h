#pragma once

#include "system/String.h"
#include "toolkit/Object.h"

#include <vector>

// An abstract list of strings with an object beside each. Lists that live in controls (a
// combo box's items, a memo's lines) derive from it; TStringList keeps its strings itself.
// Index errors raise EStringListError ("List index out of bounds (n)").
class TStrings : public TObject
{
public:
    TStrings() = default;
    ~TStrings() override = default;

    int Count() const { return GetCount(); }
    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& value) { Put(index, value); }
    String operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }

    virtual int Add(const String& s);
    virtual int AddObject(const String& s, TObject* object);
    virtual void Insert(int index, const String& s) = 0;
    void InsertObject(int index, const String& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int currentIndex, int newIndex);
    // Case-insensitive, like the platform's; -1 when absent.
    virtual int IndexOf(const String& s) const;
    int IndexOfObject(const TObject* object) const;
    // Replaces the contents with a copy of source's strings and objects.
    virtual void Assign(const TStrings& source);
    void AddStrings(const TStrings& strings);
    bool Equals(const TStrings& other) const;

    // Every line followed by a line break (CR LF); SetText splits at CR LF, LF or CR.
    String Text() const;
    void SetText(const String& text);
    // The lines joined with commas; lines with blanks, commas or quotes are double-quoted.
    String CommaText() const;
    void SetCommaText(const String& text);

    // Changes between BeginUpdate and the matching EndUpdate notify once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

protected:
    virtual String Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Put(int index, const String& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    // Told when the first BeginUpdate starts (true) and the last EndUpdate ends (false).
    virtual void SetUpdateState(bool updating);
    // Raises EStringListError for an index outside 0..count-1.
    void CheckIndex(int index, int count) const;

private:
    int m_updateCount{0};
};

enum TDuplicates
{
    dupIgnore,
    dupAccept,
    dupError
};

// Strings kept in the list itself, optionally sorted (case-insensitively). OnChanging and
// OnChange run around every change, except inside BeginUpdate / EndUpdate, which reports
// once at the end.
class TStringList : public TStrings
{
public:
    TStringList() = default;
    ~TStringList() override;

    int Add(const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const String& s) const override;
    // Sorts case-insensitively; equal strings keep their order.
    virtual void Sort();
    // Binary search in a sorted list: true when found; index is the match or the insert place.
    virtual bool Find(const String& s, int& index) const;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates value) { m_duplicates = value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    String Get(int index) const override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void Put(int index, const String& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    struct Item
    {
        String text;
        TObject* object{nullptr};
    };
    void InsertItem(int index, const String& s);

    std::vector<Item> m_items;
    bool m_sorted{false};
    TDuplicates m_duplicates{dupIgnore};
};

// The platform's case-insensitive comparison of texts (<0, 0, >0).
int AnsiCompareText(const String& a, const String& b);

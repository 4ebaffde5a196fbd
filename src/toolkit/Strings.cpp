/*
 * Implements a general string list on top of a few primitives, and a concrete list that stores
 * text and object pairs and can keep them sorted. The general operations go through Get, Put,
 * Insert, Delete and their object counterparts. Changes of several steps are bracketed by
 * BeginUpdate and EndUpdate, which nest, and the brackets are closed on exceptions too. In the
 * concrete list, Changing and Changed surround each modification and stay silent inside a bracket,
 * so a batch is reported as one change.
 */
#include "toolkit/Strings.h"

#include "toolkit/Exceptions.h"

#include <algorithm>

int AnsiCompareText(const String& a, const String& b)
{
    // Compares character by character without regard to case, not by the rules of a locale.
    return a.compare(b, Qt::CaseInsensitive);
}

// --- TStrings ----------------------------------------------------------------------------

void TStrings::CheckIndex(int index, int count) const
{
    CheckListIndex<EStringListError>(index, count);
}

int TStrings::Add(const String& s)
{
    const int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const String& s, TObject* object)
{
    // Uses the index Add reports instead of assuming the end of the list.
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const String& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    BeginUpdate();
    try {
        const String s1 = Get(index1);
        TObject* o1 = GetObject(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s1);
        PutObject(index2, o1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// newIndex is the position in the finished list, after the removal: moving 0 to 2 in a, b, c, d
// gives b, c, a, d.
void TStrings::Move(int currentIndex, int newIndex)
{
    if (currentIndex == newIndex) {
        return;
    }
    CheckIndex(currentIndex, Count());
    CheckIndex(newIndex, Count());
    BeginUpdate();
    try {
        const String s = Get(currentIndex);
        TObject* o = GetObject(currentIndex);
        Delete(currentIndex);
        InsertObject(newIndex, s, o);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Ignores case and returns the first match, whereas Equals below compares exactly.
int TStrings::IndexOf(const String& s) const
{
    for (int i = 0; i < Count(); ++i) {
        if (AnsiCompareText(Get(i), s) == 0) {
            return i;
        }
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (GetObject(i) == object) {
            return i;
        }
    }
    return -1;
}

void TStrings::Assign(const TStrings& source)
{
    // Clearing first would empty the source if it were this same list.
    if (&source == this) {
        return;
    }
    BeginUpdate();
    try {
        Clear();
        AddStrings(source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    try {
        const int count = strings.Count(); // fixed first: a list may add itself
        for (int i = 0; i < count; ++i) {
            AddObject(strings.Get(i), strings.GetObject(i));
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Compares texts and their order; the attached objects play no part.
bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count()) {
        return false;
    }
    for (int i = 0; i < Count(); ++i) {
        if (Get(i) != other.Get(i)) {
            return false;
        }
    }
    return true;
}

// The last string gets a line end as well, so a list holding one empty string differs from an
// empty list.
String TStrings::Text() const
{
    String text;
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += QLatin1String("\r\n");
    }
    return text;
}

// Accepts CR LF, a lone CR or a lone LF as one line end. A line end closes a string and does not
// open another, so "a\r\n\nb" gives a, an empty string and b, while "a\r\n" gives just a.
void TStrings::SetText(const String& text)
{
    BeginUpdate();
    try {
        Clear();
        qsizetype start = 0;
        const qsizetype n = text.size();
        while (start < n) {
            qsizetype end = start;
            while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n')) {
                ++end;
            }
            Add(text.mid(start, end - start));
            if (end < n && text.at(end) == QLatin1Char('\r')) {
                ++end;
            }
            if (end < n && text.at(end) == QLatin1Char('\n')) {
                ++end;
            }
            start = end;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TStrings::CommaText() const
{
    String text;
    for (int i = 0; i < Count(); ++i) {
        String s = Get(i);
        // An empty string is quoted so that it still shows up as an item. Quotes inside an item
        // are doubled: say "hi" becomes "say ""hi""".
        const bool quote = s.isEmpty() || s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char(',')) ||
                           s.contains(QLatin1Char('"'));
        if (quote) {
            s.replace(QLatin1String("\""), QLatin1String("\"\""));
            s = QLatin1Char('"') + s + QLatin1Char('"');
        }
        if (i > 0) {
            text += QLatin1Char(',');
        }
        text += s;
    }
    return text;
}

// Blanks separate items just as commas do, so a b,c gives three items, and a,,b has an empty one
// in the middle. Characters up to the space count as blanks. Inside quotes both are plain text, a
// doubled quote stands for one quote, and a missing closing quote lets the item run to the end.
void TStrings::SetCommaText(const String& text)
{
    BeginUpdate();
    try {
        Clear();
        const qsizetype n = text.size();
        qsizetype p = 0;
        auto skipBlanks = [&] {
            while (p < n && text.at(p).unicode() <= ' ') {
                ++p;
            }
        };
        skipBlanks();
        while (p < n) {
            String item;
            if (text.at(p) == QLatin1Char('"')) {
                ++p;
                while (p < n) {
                    if (text.at(p) == QLatin1Char('"')) {
                        if (p + 1 < n && text.at(p + 1) == QLatin1Char('"')) {
                            item += QLatin1Char('"');
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    item += text.at(p++);
                }
            } else {
                // May take no character when p is at a comma; the comma is consumed below, so the
                // loop still advances.
                while (p < n && text.at(p).unicode() > ' ' && text.at(p) != QLatin1Char(',')) {
                    item += text.at(p++);
                }
            }
            Add(item);
            skipBlanks();
            if (p < n && text.at(p) == QLatin1Char(',')) {
                ++p;
                skipBlanks();
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::BeginUpdate()
{
    // Called before the count rises, because the concrete list's Changing fires only at count 0.
    // EndUpdate mirrors this by lowering the count first.
    if (m_updateCount == 0) {
        SetUpdateState(true);
    }
    ++m_updateCount;
}

void TStrings::EndUpdate()
{
    // A surplus EndUpdate is ignored, so the count never turns negative.
    if (m_updateCount <= 0) {
        return;
    }
    --m_updateCount;
    if (m_updateCount == 0) {
        SetUpdateState(false);
    }
}

// Replaces by deleting and inserting anew, so the object has to be fetched before the deletion
// loses it.
void TStrings::Put(int index, const String& s)
{
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

// Lists that keep no objects can leave this and PutObject as they are: reads give null and writes
// are dropped.
TObject* TStrings::GetObject(int) const
{
    return nullptr;
}

void TStrings::PutObject(int, TObject*)
{
}

void TStrings::SetUpdateState(bool)
{
}

// --- TStringList -------------------------------------------------------------------------

TStringList::~TStringList()
{
    OnChange = nullptr;
    OnChanging = nullptr;
}

String TStringList::Get(int index) const
{
    CheckIndex(index, Count());
    return m_items[static_cast<size_t>(index)].text;
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index, Count());
    return m_items[static_cast<size_t>(index)].object;
}

int TStringList::Add(const String& s)
{
    int index = Count();
    // Find sets index to the insertion point even when it finds nothing. An unsorted list skips
    // the search, appends, and does not check for duplicates. Equality ignores case, so Abc counts
    // as a duplicate of abc.
    if (m_sorted && Find(s, index)) {
        switch (m_duplicates) {
        case dupIgnore:
            return index;
        case dupError:
            throw EStringListError(MessageText(toolkitmessages::kDuplicateString));
        case dupAccept:
            break;
        }
    }
    InsertItem(index, s);
    return index;
}

// A sorted list picks positions itself and refuses this call; Add goes straight to InsertItem.
void TStringList::Insert(int index, const String& s)
{
    if (m_sorted) {
        throw EStringListError(MessageText(toolkitmessages::kSortedListError));
    }
    // Count() itself is a valid position and appends, hence the + 1.
    CheckListIndex<EStringListError>(index, Count() + 1);
    InsertItem(index, s);
}

void TStringList::InsertItem(int index, const String& s)
{
    Changing();
    m_items.insert(m_items.begin() + index, Item{s, nullptr});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    Changing();
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (m_items.empty()) {
        return;
    }
    Changing();
    m_items.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    // Both indexes are checked before Changing, so a bad one raises no event.
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    Changing();
    std::swap(m_items[static_cast<size_t>(index1)], m_items[static_cast<size_t>(index2)]);
    Changed();
}

int TStringList::IndexOf(const String& s) const
{
    if (!m_sorted) {
        return TStrings::IndexOf(s);
    }
    // The binary search relies on the order that the sorted flag stands for.
    int index = -1;
    return Find(s, index) ? index : -1;
}

void TStringList::Put(int index, const String& s)
{
    if (m_sorted) {
        throw EStringListError(MessageText(toolkitmessages::kSortedListError));
    }
    CheckIndex(index, Count());
    Changing();
    m_items[static_cast<size_t>(index)].text = s;
    Changed();
}

// Allowed on a sorted list, since objects do not affect the order.
void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index, Count());
    Changing();
    m_items[static_cast<size_t>(index)].object = object;
    Changed();
}

void TStringList::Sort()
{
    if (m_sorted || m_items.size() < 2) {
        return;
    }
    Changing();
    // Stable, so strings that differ only in case keep their relative order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return AnsiCompareText(a.text, b.text) < 0; });
    Changed();
}

// Binary search over items already in AnsiCompareText order. In a, c, e, looking for d moves low
// to 2, then high to 1, so index is 2, the place to insert. On a match, high drops below mid;
// unless duplicates are accepted, low = mid ends the loop at that item. With dupAccept the search
// goes on to the left and index ends at the first equal string.
bool TStringList::Find(const String& s, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = AnsiCompareText(m_items[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // The first of equal strings, so duplicates accepted later go after it.
                if (m_duplicates != dupAccept) {
                    low = mid;
                }
            }
        }
    }
    index = low;
    return found;
}

void TStringList::SetSorted(bool value)
{
    if (value == m_sorted) {
        return;
    }
    // Sort does nothing once m_sorted is set, so it has to run before the flag changes. Duplicates
    // already in the list are kept, and switching off leaves the order as it is.
    if (value) {
        Sort();
    }
    m_sorted = value;
}

void TStringList::SetUpdateState(bool updating)
{
    if (updating) {
        Changing();
    } else {
        Changed();
    }
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging) {
        OnChanging(this);
    }
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange) {
        OnChange(this);
    }
}

/*
 * Keeps a list of names in step with the base string list by changing both inside one update. Add,
 * Insert and SetValue with a new name end in InsertNamed, which puts value and name at the same
 * index. InStep brackets a change with BeginUpdate and EndUpdate, and the brackets nest when one
 * operation calls another, as Assign does with Clear. Lookups search the names alone and use the
 * index found to read the base list.
 */
#include "components/PropStr.h"

#include "toolkit/Exceptions.h"

#include <utility>

namespace {

char16_t FoldAsciiLetter(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool NamesMatch(const String& a, const String& b)
{
    // Folding keeps the length, so names of different lengths cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldAsciiLetter(a[i].unicode()) != FoldAsciiLetter(b[i].unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace

int TPropStringList::Add(const String& S)
{
    // Never sorted, so an added item always goes last.
    return InsertNamed(Count(), String(), S);
}

void TPropStringList::Insert(int Index, const String& S)
{
    InsertNamed(Index, String(), S);
}

void TPropStringList::Delete(int Index)
{
    // Checked before the step, so a bad index raises before either list is touched.
    CheckIndex(Index, Count());
    InStep([&] {
        TStringList::Delete(Index);
        m_names.erase(m_names.begin() + Index);
    });
}

void TPropStringList::Clear()
{
    if (Count() == 0) {
        return;
    }
    InStep([&] {
        TStringList::Clear();
        m_names.clear();
    });
}

void TPropStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    InStep([&] {
        TStringList::Exchange(Index1, Index2);
        std::swap(m_names[Index1], m_names[Index2]);
    });
}

void TPropStringList::Move(int CurrentIndex, int NewIndex)
{
    if (CurrentIndex == NewIndex) {
        return;
    }
    CheckIndex(CurrentIndex, Count());
    CheckIndex(NewIndex, Count());
    // Copied beforehand, because the Delete inside the move erases it. With names a, b, c, moving
    // 0 to 2 leaves b, c and an empty name, and a then goes into slot 2.
    const String name = m_names[CurrentIndex];
    InStep([&] {
        // Through Delete and Insert, which leave the moved item unnamed.
        TStringList::Move(CurrentIndex, NewIndex);
        m_names[NewIndex] = name;
    });
}

void TPropStringList::Sort()
{
    throw EStringListError("Cannot sort a TPropStringList");
}

void TPropStringList::Assign(const TStrings& Source)
{
    if (&Source == this) {
        return; // clearing first would lose everything
    }
    const auto* source = dynamic_cast<const TPropStringList*>(&Source);
    if (!source) {
        TStringList::Assign(Source);
        return;
    }
    InStep([&] {
        Clear();
        // Item by item rather than through SetValue, so that the copy matches its source item
        // for item, objects included, even if the source held one name twice.
        for (int i = 0; i < source->Count(); ++i) {
            const int index = InsertNamed(Count(), source->GetName(i), source->Strings(i));
            SetObjects(index, source->Objects(i));
        }
    });
}

String TPropStringList::GetName(int Index) const
{
    CheckIndex(Index, Count());
    return m_names[Index];
}

int TPropStringList::IndexOfName(const String& Name) const
{
    if (Name.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (!m_names[i].isEmpty() && NamesMatch(m_names[i], Name)) {
            return i;
        }
    }
    return -1;
}

String TPropStringList::GetValue(const String& Name) const
{
    const int index = IndexOfName(Name);
    // A missing name and an empty value both give an empty string; IndexOfName tells them apart.
    return index < 0 ? String() : Strings(index);
}

void TPropStringList::SetValue(const String& Name, const String& Value)
{
    const int index = IndexOfName(Name);
    if (index >= 0) {
        SetStrings(index, ShortString(Value));
        return;
    }
    // An empty Name is never found, so each such call appends another unnamed item.
    InsertNamed(Count(), Name, Value);
}

int TPropStringList::InsertNamed(int Index, const String& Name, const String& Value)
{
    // One more than the count, because inserting at the end is allowed: three items accept 0 to 3.
    CheckIndex(Index, Count() + 1);
    InStep([&] {
        TStringList::Insert(Index, ShortString(Value));
        m_names.insert(m_names.begin() + Index, ShortString(Name));
    });
    return Index;
}

void TPropStringList::InStep(const std::function<void()>& change)
{
    BeginUpdate();
    try {
        change();
    } catch (...) {
        // The update has to end on this way out too, or notifications would stay held back.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

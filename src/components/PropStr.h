#pragma once

#include "toolkit/Strings.h"

#include <functional>
#include <vector>

// A string list whose items carry a name beside their text: the text is the item's value and
// the name lives in a parallel list, so strings, objects and count are exactly the base
// list's. Names are looked up with the letters a to z folded to A to Z and nothing else; the
// empty name matches nothing. Names and values are short strings.
//
// The list cannot be sorted: that would part values from their names. Exchange and Move take
// the names along.
class TPropStringList : public TStringList
{
public:
    TPropStringList() = default;

    // New items have no name.
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurrentIndex, int NewIndex) override;
    // Always raises EStringListError; the list stays as it is.
    void Sort() override;
    // From another TPropStringList: an item-by-item copy with names, values and objects. From
    // any other list: its strings and objects as unnamed items.
    void Assign(const TStrings& Source) override;

    // Empty for an item without a name; an index outside the list raises EStringListError.
    String GetName(int Index) const;
    int IndexOfName(const String& Name) const;
    String GetValue(const String& Name) const;
    // Replaces the value of the first item of that name, keeping the name as first stored;
    // otherwise appends a named item (an unnamed one for an empty Name).
    void SetValue(const String& Name, const String& Value);

private:
    int InsertNamed(int Index, const String& Name, const String& Value);
    // Runs a change of values and names as one update, so that change notifications only
    // ever see the two lists in step.
    void InStep(const std::function<void()>& change);

    // m_names[i] is item i's name, always as long as the base list.
    std::vector<String> m_names;
};

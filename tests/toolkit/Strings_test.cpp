// String lists and pointer lists: editing, sorting, duplicates, objects, notifications, text.
#include "toolkit/Exceptions.h"
#include "toolkit/List.h"
#include "toolkit/Strings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises string lists and pointer lists by editing them and comparing the whole contents, the
// raised errors or the logged notifications with what is expected. Lines copies a list into a
// vector, so one comparison covers order, count and text, and Filled adds literals through Add,
// which lets a sorted list place each one itself.
std::vector<String> Lines(const TStrings& list)
{
    std::vector<String> lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list.Strings(i));
    }
    return lines;
}

TStringList* Filled(TStringList& list, std::initializer_list<const char*> items)
{
    for (const char* s : items) {
        list.Add(String::fromUtf8(s));
    }
    return &list;
}

} // namespace

TEST(Strings, SortedListKeepsCaseInsensitiveOrderAndHandlesDuplicatesAsTold)
{
    TStringList list;
    list.SetSorted(true);
    Filled(list, {"VCL", "all", "DLL", "Debugger", "DDE / OLE", "BDE", "Database", "sql"});
    // Case is ignored, so the second letters decide among the D words: a, D, e, L.
    EXPECT_EQ(Lines(list),
              (std::vector<String>{"all", "BDE", "Database", "DDE / OLE", "Debugger", "DLL", "sql", "VCL"}));
    EXPECT_EQ(list.IndexOf("SQL"), 6);
    EXPECT_EQ(list.IndexOf("Pascal"), -1);

    struct Case
    {
        TDuplicates duplicates;
        int countAfter;
        bool raises;
    };
    // "dll" equals the stored "DLL" apart from case, so it counts as a duplicate: ignored it
    // leaves 8 items, accepted it makes 9, and as an error it raises and leaves 8.
    for (const Case& c : {Case{dupIgnore, 8, false}, Case{dupAccept, 9, false}, Case{dupError, 8, true}}) {
        TStringList l;
        l.SetSorted(true);
        Filled(l, {"VCL", "all", "DLL", "Debugger", "DDE / OLE", "BDE", "Database", "sql"});
        l.SetDuplicates(c.duplicates);
        if (c.raises) {
            EXPECT_THROW(l.Add("dll"), EStringListError);
        } else {
            l.Add("dll");
        }
        EXPECT_EQ(l.Count(), c.countAfter);
    }
    // A sorted list chooses positions itself, so writing at a given index is refused.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);
}

TEST(Strings, IndexErrorsRaiseStringListErrorWithTheIndex)
{
    TStringList list;
    Filled(list, {"a", "b"});
    try {
        // With two items, 2 is the first invalid index for Delete, though Insert accepts it as the
        // end.
        list.Delete(2);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(list.Strings(-1), EStringListError);
    EXPECT_THROW(list.Objects(5), EStringListError);
    EXPECT_THROW(list.Insert(3, "c"), EStringListError);
    list.Insert(2, "c"); // at the end is allowed
    EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c"}));
}

// The objects are locals whose plain addresses go into the lists, so this works only as long as
// the lists don't free them.
TEST(Strings, ObjectsTravelWithTheirStrings)
{
    TObject one;
    TObject two;
    TStringList list;
    list.AddObject("b", &two);
    list.AddObject("a", &one);
    list.Sort();
    EXPECT_EQ(list.Objects(0), &one);
    list.Exchange(0, 1);
    EXPECT_EQ(list.Strings(0), "b");
    EXPECT_EQ(list.Objects(0), &two);
    // After sorting the order is a, b; the exchange makes it b, a, and this move puts "b" and its
    // object back at index 1.
    list.Move(0, 1);
    EXPECT_EQ(list.Objects(1), &two);
    EXPECT_EQ(list.IndexOfObject(&two), 1);

    TStringList copy;
    copy.Add("old");
    // Assign replaces the contents, so "old" must be gone.
    copy.Assign(list);
    EXPECT_EQ(Lines(copy), Lines(list));
    EXPECT_EQ(copy.Objects(1), &two);
}

TEST(Strings, ChangeNotificationsComeOncePerChangeOrOncePerUpdate)
{
    TStringList list;
    std::vector<String> log;
    list.OnChanging = [&](TObject*) { log.push_back("changing"); };
    list.OnChange = [&](TObject*) { log.push_back("change"); };
    list.Add("a");
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    // Updates nest: only the outermost EndUpdate reports, so two additions and a deletion make one
    // pair of notifications.
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    list.EndUpdate();
    list.Clear();
    list.Clear(); // already empty: nothing changes
    EXPECT_EQ(log, (std::vector<String>{"changing", "change", "changing", "change", "changing", "change"}));
}

TEST(Strings, TextSplitsAtAnyLineBreakAndJoinsWithCrLf)
{
    struct Case
    {
        const char* text;
        std::vector<String> lines;
    };
    // A break ends a line and does not open another, so a trailing one adds no empty item, and CR
    // LF counts as one break.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\rthree", {"one", "two", "three"}},
        {"\r\n\r\n", {"", ""}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
    TStringList list;
    list.SetText("SELECT * FROM QA\nWHERE CATEGORY = 'SQL'");
    // Every line gets a CR LF, the last one too, although the source had none there.
    EXPECT_EQ(list.Text(), "SELECT * FROM QA\r\nWHERE CATEGORY = 'SQL'\r\n");

    list.SetCommaText("Exact,\"Wildcard Match\",\"say \"\"hi\"\"\",,Range");
    EXPECT_EQ(Lines(list), (std::vector<String>{"Exact", "Wildcard Match", "say \"hi\"", "", "Range"}));
    // The empty item comes back as a quoted pair, so the text differs from the input but reads as
    // the same five items.
    EXPECT_EQ(list.CommaText(), "Exact,\"Wildcard Match\",\"say \"\"hi\"\"\",\"\",Range");
}

TEST(Strings, PointerListEditsAndReportsBadIndexes)
{
    int a = 1;
    int b = 2;
    int c = 3;
    TList list;
    list.Add(&a);
    list.Add(nullptr);
    list.Add(&b);
    list.Insert(0, &c);
    EXPECT_EQ(list.IndexOf(&b), 3);
    // Drops the null entry, which must happen before sorting because the comparison dereferences
    // both pointers.
    list.Pack();
    EXPECT_EQ(list.Count(), 3);
    list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ(list.First(), &a);
    EXPECT_EQ(list.Last(), &c);
    // Remove returns the index the pointer had, or -1 when it is not in the list.
    EXPECT_EQ(list.Remove(&b), 1);
    EXPECT_EQ(list.Remove(&b), -1);
    EXPECT_THROW(list.Items(2), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    list.Clear();
    EXPECT_THROW(list.First(), EListError);
}

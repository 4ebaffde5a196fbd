/*
 * Pins down a string list whose items carry an optional name beside the value. The tests build a
 * list through SetValue, Add, Insert or Assign, change it, then flatten it with Items into name
 * and value pairs and compare the whole sequence, so a name that slips away from its value shows
 * at once. Objects attached to items are checked apart, because the pairs leave them out.
 */
#include "components/PropStr.h"
#include "toolkit/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

struct Item
{
    String name;
    String value;
    bool operator==(const Item&) const = default;
};

std::vector<Item> Items(const TPropStringList& list)
{
    std::vector<Item> items;
    for (int i = 0; i < list.Count(); ++i) {
        items.push_back({list.GetName(i), list.Strings(i)});
    }
    return items;
}

TEST(PropStringList, LooksUpNamesFoldingOnlyAsciiLetters)
{
    struct Case
    {
        String stored;
        String asked;
        int expected;
    };
    // Folding stops at A to Z: "Ä" matches only itself, and "ß" is not widened to "SS". A trailing
    // space counts as part of the name.
    const std::vector<Case> cases = {
        {"TYPE", "type", 0},   {"TYPE", "Type", 0},    {"Default Driver", "DEFAULT DRIVER", 0},
        {"Äpfel", "Äpfel", 0}, {"Äpfel", "äpfel", -1}, {"Straße", "STRASSE", -1},
        {"TYPE", "TYPE ", -1}, {"TYPE", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + " / " + c.asked).toStdString());
        TPropStringList list;
        list.SetValue(c.stored, "value");
        EXPECT_EQ(list.IndexOfName(c.asked), c.expected);
        // A miss reads as an empty string, so GetValue alone cannot tell an absent name from an
        // empty value; IndexOfName can.
        EXPECT_EQ(list.GetValue(c.asked), c.expected == 0 ? String("value") : String());
    }
}

TEST(PropStringList, SetValueReplacesInPlaceAndKeepsTheNameAsFirstStored)
{
    TPropStringList list;
    TObject marker;
    list.SetValue("TYPE", "STANDARD");
    EXPECT_EQ(list.GetValue("type"), "STANDARD");
    list.SetValue("PATH", "/old");
    // The object sits on item 1 before its value is replaced. Deleting and adding the item again
    // would lose it.
    list.SetObjects(1, &marker);
    list.SetValue("Path", "/new");
    EXPECT_EQ(Items(list), (std::vector<Item>{{"TYPE", "STANDARD"}, {"PATH", "/new"}}));
    EXPECT_EQ(list.Objects(1), &marker);
}

TEST(PropStringList, ItemsWithoutNameAreNeverFound)
{
    TPropStringList list;
    list.Add("added");
    list.Insert(0, "inserted");
    list.SetValue("", "appended");
    // An empty name matches no item, not even the unnamed one just appended, so the second call
    // appends again instead of replacing.
    list.SetValue("", "again");
    EXPECT_EQ(Items(list),
              (std::vector<Item>{{"", "inserted"}, {"", "added"}, {"", "appended"}, {"", "again"}}));
    EXPECT_EQ(list.IndexOfName(""), -1);
    EXPECT_EQ(list.GetValue(""), "");
    EXPECT_EQ(list.IndexOf("ADDED"), 1); // the base list's own search goes by value
}

TEST(PropStringList, NamesFollowTheirItemsThroughEveryChange)
{
    TPropStringList list;
    list.SetValue("A", "1");
    list.SetValue("B", "2");
    list.SetValue("C", "3");
    // The list is now A, unnamed, B, C, so the insert has already had to shift the names of B and
    // C.
    list.Insert(1, "unnamed");

    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::vector<Item> expected;
    };
    // The steps share one list and build on each other, so their order matters: each expected
    // state is the starting point of the next step.
    const std::vector<Step> steps = {
        {"delete the first", [&] { list.Delete(0); }, {{"", "unnamed"}, {"B", "2"}, {"C", "3"}}},
        {"exchange", [&] { list.Exchange(0, 2); }, {{"C", "3"}, {"B", "2"}, {"", "unnamed"}}},
        {"move to the end", [&] { list.Move(0, 2); }, {{"B", "2"}, {"", "unnamed"}, {"C", "3"}}},
        {"clear", [&] { list.Clear(); }, {}},
        {"set after clear", [&] { list.SetValue("D", "4"); }, {{"D", "4"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Items(list), step.expected);
    }
}

TEST(PropStringList, ChangeNotificationsSeeNamesInStep)
{
    TPropStringList list;
    std::vector<std::vector<Item>> seen;
    // The handler reads the list from inside the notification, so names and values must both be
    // updated before OnChange fires. Three changes must give exactly three snapshots.
    list.OnChange = [&](TObject*) { seen.push_back(Items(list)); };
    list.SetValue("A", "1");
    list.Insert(0, "x");
    list.Delete(1);
    EXPECT_EQ(seen, (std::vector<std::vector<Item>>{{{"A", "1"}}, {{"", "x"}, {"A", "1"}}, {{"", "x"}}}));
}

TEST(PropStringList, RejectsIndexesOutsideTheList)
{
    TPropStringList list;
    list.SetValue("A", "1");
    // With one item, index 0 is the only valid one. Insert also accepts 1, the end, so 2 is the
    // first position it refuses.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"name below", [&] { list.GetName(-1); }},
        {"name above", [&] { list.GetName(1); }},
        {"delete above", [&] { list.Delete(1); }},
        {"insert beyond the end", [&] { list.Insert(2, "x"); }},
        {"insert below", [&] { list.Insert(-1, "x"); }},
        {"exchange above", [&] { list.Exchange(0, 1); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_THROW(call(), EStringListError);
        // A refused call must leave both the name and the value untouched, so the check has to
        // come before any change.
        EXPECT_EQ(Items(list), (std::vector<Item>{{"A", "1"}}));
    }
}

TEST(PropStringList, RejectsSortWithItsMessage)
{
    TPropStringList list;
    list.SetValue("B", "2");
    list.SetValue("A", "1");
    try {
        list.Sort();
        FAIL() << "sorted";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Cannot sort a TPropStringList");
    }
    // The refusal must come before the flag is stored, or Sorted would report an order the items
    // do not have.
    EXPECT_THROW(list.SetSorted(true), EStringListError);
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(Items(list), (std::vector<Item>{{"B", "2"}, {"A", "1"}}));
}

TEST(PropStringList, CutsNamesAndValuesToShortStrings)
{
    TPropStringList list;
    // Name and value are each cut on their own, from 300 to 255 characters; the 256 below is the
    // shortest length that loses one.
    list.SetValue(String(300, u'N'), String(300, u'v'));
    list.Add(String(256, u'w'));
    EXPECT_EQ(list.GetName(0), String(255, u'N'));
    EXPECT_EQ(list.Strings(0), String(255, u'v'));
    EXPECT_EQ(list.Strings(1), String(255, u'w'));
}

TEST(PropStringList, AssignsFromAPlainListAsUnnamedItems)
{
    TStringList plain;
    TObject marker;
    plain.Add("one");
    plain.AddObject("two", &marker);
    plain.Add("three");
    TPropStringList list;
    list.SetValue("OLD", "gone");
    list.Assign(plain);
    EXPECT_EQ(Items(list), (std::vector<Item>{{"", "one"}, {"", "two"}, {"", "three"}}));
    EXPECT_EQ(list.Objects(1), &marker);
}

TEST(PropStringList, AssignsFromAPropertyListItemByItem)
{
    TObject first;
    TObject second;
    TObject third;
    TPropStringList source;
    source.SetValue("TYPE", "STANDARD");
    source.Add("unnamed");
    source.SetObjects(1, &second);
    source.SetValue("PATH", "/kb");
    // Position 3 equals the count, so this appends. The source is now TYPE, unnamed, PATH, last,
    // with objects on the first three.
    source.Insert(3, "last");
    source.SetObjects(0, &first);
    source.SetObjects(2, &third);

    TPropStringList copy;
    int notifications = 0;
    copy.OnChange = [&](TObject*) { ++notifications; };
    copy.SetValue("OLD", "gone");
    // Storing OLD has already notified, so the counter restarts to count the Assign alone.
    notifications = 0;
    copy.Assign(source);

    EXPECT_EQ(Items(copy), Items(source));
    for (int i = 0; i < source.Count(); ++i) {
        EXPECT_EQ(copy.Objects(i), source.Objects(i)) << i;
    }
    EXPECT_EQ(copy.GetValue("path"), source.GetValue("path"));
    EXPECT_EQ(notifications, 1); // the whole copy is one change

    // Assigning a list to itself must not clear the items before they are read.
    copy.Assign(copy);
    EXPECT_EQ(Items(copy), Items(source));
}

} // namespace

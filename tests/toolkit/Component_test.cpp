// Ownership, naming, removal notifications and form descriptions.
#include "toolkit/Component.h"
#include "toolkit/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps a reference to another component and drops it when told that it goes.
class Watcher : public TComponent
{
public:
    using TComponent::TComponent;
    TComponent* watched{nullptr};
    std::vector<TComponent*> removals;
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove) {
            removals.push_back(component);
            // Without this the pointer would outlive the component, and the tests could not see
            // that the notice arrived.
            if (component == watched) {
                watched = nullptr;
            }
        }
    }
};

// Records whether csLoading was already set while its constructor ran and again when Loaded was
// called. The log belongs to the test and is held by reference, so it must outlive the component.
class LoadRecorder : public TComponent
{
public:
    LoadRecorder(TComponent* owner, std::vector<String>& log) : TComponent(owner), m_log(log)
    {
        wasLoadingInConstructor = ComponentState().Contains(csLoading);
    }
    void Loaded() override
    {
        // The state is noted before the base class is called, so that nothing the base does at the
        // end of loading can change the entry.
        m_log.push_back(Name() + (ComponentState().Contains(csLoading) ? ":loading" : ":done"));
        TComponent::Loaded();
    }
    bool wasLoadingInConstructor{false};

private:
    std::vector<String>& m_log;
};

class DescribedRoot : public TComponent
{
public:
    DescribedRoot(std::vector<String>& log) : TComponent(nullptr)
    {
        // The description runs inside the root's constructor, so the components are created and
        // their Loaded has run by the time the constructor returns.
        ApplyDescription([&] {
            first = new LoadRecorder(this, log);
            first->SetName("First");
            second = new LoadRecorder(this, log);
            second->SetName("Second");
            // Its owner is Second and not the root, so it is not marked as loading and gets no
            // Loaded call: "Inner" never shows up in the log.
            inner = new LoadRecorder(second, log); // a part the component owns itself
            inner->SetName("Inner");
        });
    }
    LoadRecorder* first{};
    LoadRecorder* second{};
    LoadRecorder* inner{};
};

} // namespace

TEST(Component, OwnerFreesItsComponentsAndTellsTheSiblingsThatRemain)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* watcher = new Watcher(owner.get());
    auto* target = new TComponent(owner.get());
    watcher->watched = target;
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(target->Owner(), owner.get());

    // Both components have the same owner, so the watcher hears of the removal without having
    // asked for it. The owner drops the target from its list, which leaves one.
    delete target;
    EXPECT_EQ(watcher->watched, nullptr);
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner.reset(); // frees the watcher without touching freed memory (checked under ASan)
}

TEST(Component, FreeNotificationReachesComponentsOfAnotherOwner)
{
    TComponent formA(nullptr);
    TComponent formB(nullptr);
    auto* watcher = new Watcher(&formA);
    auto* target = new TComponent(&formB);
    watcher->watched = target;
    // The owners differ, so the watcher is told only because it asked for it here.
    watcher->FreeNotification(target);
    delete target;
    EXPECT_EQ(watcher->watched, nullptr);

    // A partner that goes first is forgotten, so the survivor's end tells nobody.
    auto* other = new TComponent(&formB);
    // The request ties both sides. Were the watcher not forgotten when it goes first, deleting the
    // other would call into freed memory.
    watcher->FreeNotification(other);
    delete watcher;
    delete other;
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwnerIgnoringCase)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Table1");
    auto* b = new TComponent(&owner);
    // Case is ignored, so TABLE1 clashes with Table1. The name is refused and nothing is renamed.
    EXPECT_THROW(b->SetName("TABLE1"), EComponentError);
    EXPECT_EQ(owner.FindComponent("table1"), a);
    EXPECT_EQ(owner.FindComponent("Missing"), nullptr);

    struct Case
    {
        const char* name;
        bool valid;
    };
    // A digit may not come first, a blank may not occur, and a letter outside ASCII is refused as
    // well.
    for (const Case& c : {Case{"Label3", true}, Case{"_x", true}, Case{"3Label", false},
                          Case{"Big Label", false}, Case{"Caf\u00e9", false}}) {
        EXPECT_EQ(IsValidIdent(String::fromUtf8(c.name)), c.valid) << c.name;
    }
    EXPECT_THROW(b->SetName("3Label"), EComponentError);
    try {
        b->SetName("Table1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named Table1 already exists");
    }
}

TEST(Component, ComponentsIndexOutsideTheListRaisesListError)
{
    TComponent owner(nullptr);
    // The owner frees it, so no pointer is kept. Index 0 is the only valid one, and the two checks
    // fall just past either end.
    new TComponent(&owner);
    EXPECT_THROW(owner.Components(1), EListError);
    EXPECT_THROW(owner.Components(-1), EListError);
}

TEST(Component, DescriptionLoadsWhatItCreatesForTheRootThenRunsLoadedRootFirst)
{
    // Declared before the root, so it is still there when the recorders that refer to it are
    // destroyed.
    std::vector<String> log;
    DescribedRoot root(log);
    EXPECT_TRUE(root.first->wasLoadingInConstructor);
    EXPECT_FALSE(root.inner->wasLoadingInConstructor);
    // Both entries say "loading": the mark is still set while Loaded runs and is gone only
    // afterwards, as the next checks show.
    EXPECT_EQ(log, (std::vector<String>{"First:loading", "Second:loading"}));
    EXPECT_FALSE(root.ComponentState().Contains(csLoading));
    EXPECT_FALSE(root.second->ComponentState().Contains(csLoading));
}

TEST(Component, ClassNameIsThePlatformSpelling)
{
    Watcher w(nullptr);
    // Watcher sits in an unnamed namespace, and the name must come without any trace of it.
    EXPECT_EQ(w.ClassName(), "Watcher");
    TComponent c(nullptr);
    EXPECT_EQ(c.ClassName(), "TComponent");
}

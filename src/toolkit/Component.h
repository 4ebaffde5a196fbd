#pragma once

#include "system/String.h"
#include "toolkit/Object.h"
#include "toolkit/Set.h"

#include <functional>
#include <vector>

enum TOperation
{
    opInsert,
    opRemove
};

enum TComponentStateFlag
{
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning
};
using TComponentState = TSet<TComponentStateFlag>;

// A component is created with an owner and freed by it. Freeing a component tells its owner's
// other components and everyone that asked through FreeNotification (Notification with
// opRemove), so nobody is left holding a dangling reference.
//
// Form descriptions are applied in code through ApplyDescription: every component created
// for the described root while it runs carries csLoading, and Loaded then runs on each of
// them, the root first, in creation order.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    // Raises EListError for an index outside 0..ComponentCount()-1.
    TComponent* Components(int index) const;
    // Position in the owner's list; -1 without an owner.
    int ComponentIndex() const;
    // Case-insensitive, among the directly owned components; nullptr when there is none.
    TComponent* FindComponent(const String& name) const;

    const String& Name() const { return m_name; }
    // Raises EComponentError for a name that is not an identifier or is taken in the owner.
    virtual void SetName(const String& name);

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    TComponentState ComponentState() const { return m_state; }
    // Form designers and tests mark components as being designed; the program never does.
    void SetDesigning(bool designing);

    // Asks to be told (Notification with opRemove) when `component` is freed, also when it
    // has another owner. The request is mutual, so either side may go first.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first.
    void DestroyComponents();

    // Called on the owner (which passes it on to all its components) when a component is
    // inserted into or removed from it, and on free-notification partners when one is freed.
    // Overrides call the inherited version first.
    virtual void Notification(TComponent* component, TOperation operation);

    // After a form description has been applied; overrides call the inherited version first.
    virtual void Loaded();

    // Runs just before an owner (or a parent control, or a released form) frees the
    // component, while it is still whole: the place for handlers like OnDestroy that a
    // destructor is too late for. Freeing with a plain delete skips it.
    virtual void BeforeDestruction() {}

protected:
    // Applies a form description: `describe` builds the components of this root; afterwards
    // Loaded runs on the root and each component created for it. Nested descriptions (a form
    // built while another is described) keep their own lists.
    void ApplyDescription(const std::function<void()>& describe);

    void SetComponentStateFlag(TComponentStateFlag flag, bool on) { m_state.Set(flag, on); }

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);

    TComponent* m_owner{nullptr};
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_freeNotifies;
    String m_name;
    int m_tag{0};
    TComponentState m_state;
};

// True for a name the platform accepts as a component name: a letter or underscore, then
// letters, digits and underscores (ASCII only).
bool IsValidIdent(const String& name);

/*
 * Keeps the ownership tree of components, the notices sent when one comes or goes, and the loading
 * phase of form descriptions. A component enters its owner's list in its constructor and leaves it
 * in its destructor, and both steps pass a Notification down through the owner's components. Links
 * between different owners are kept as pairs in the m_freeNotifies lists of both sides.
 * ApplyDescription pushes a frame on a global stack, the constructors add themselves to the
 * innermost frame, and Loaded then runs over what the frame collected.
 */
#include "toolkit/Component.h"

#include "toolkit/Exceptions.h"

#include <algorithm>

namespace {

// The description being applied and the components created for it, innermost last.
struct DescriptionFrame
{
    TComponent* root;
    std::vector<TComponent*> created;
    // True while the description runs; cleared before the Loaded calls, so components created by a
    // Loaded handler are not counted as described.
    bool building{true};
};
std::vector<DescriptionFrame> g_descriptions;

void Erase(std::vector<TComponent*>& list, TComponent* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// "Edit1" and "_1" pass; "1Edit" fails at its first character, as a digit counts only from the
// second on.
bool IsValidIdent(const String& name)
{
    if (name.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (i > 0 && digit))) {
            return false;
        }
    }
    return true;
}

TComponent::TComponent(TComponent* owner)
{
    if (!g_descriptions.empty()) {
        DescriptionFrame& frame = g_descriptions.back();
        // Only what the description creates for its root loads; components that build their
        // own parts in their constructors own those parts and are not described.
        if (frame.building && owner == frame.root) {
            m_state.Include(csLoading);
            frame.created.push_back(this);
        }
    }
    // Only the TComponent part exists at this point and the name is still empty, so a Notification
    // override sees an unfinished component and the duplicate name check cannot raise.
    if (owner) {
        owner->InsertComponent(this);
    }
}

// By the time this runs the derived parts are gone, so notices from the owned components freed
// below reach only TComponent's own Notification here, not an override.
TComponent::~TComponent()
{
    m_state.Include(csDestroying);
    for (auto& frame : g_descriptions) {
        Erase(frame.created, this);
    }
    // Partners are told first, while this component is still in its owner's list.
    while (!m_freeNotifies.empty()) {
        TComponent* partner = m_freeNotifies.back();
        m_freeNotifies.pop_back();
        Erase(partner->m_freeNotifies, this);
        partner->Notification(this, opRemove);
    }
    DestroyComponents();
    if (m_owner) {
        m_owner->RemoveComponent(this);
    }
}

TComponent* TComponent::Components(int index) const
{
    CheckListIndex(index, ComponentCount());
    return m_components[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!m_owner) {
        return -1;
    }
    const auto& list = m_owner->m_components;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const String& name) const
{
    if (name.isEmpty()) {
        return nullptr;
    }
    for (TComponent* c : m_components) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return nullptr;
}

// An empty name is allowed, and several components may share it. Since the lookup ignores case,
// changing "button1" to "Button1" finds the component itself, which is not a clash.
void TComponent::SetName(const String& name)
{
    if (name == m_name) {
        return;
    }
    if (!name.isEmpty() && !IsValidIdent(name)) {
        throw EComponentError(MessageText(toolkitmessages::kInvalidName).arg(name));
    }
    if (m_owner && !name.isEmpty()) {
        TComponent* other = m_owner->FindComponent(name);
        if (other && other != this) {
            throw EComponentError(MessageText(toolkitmessages::kDuplicateName).arg(name));
        }
    }
    m_name = name;
}

// Goes down the whole tree of owned components; one inserted later does not take the flag over.
void TComponent::SetDesigning(bool designing)
{
    m_state.Set(csDesigning, designing);
    for (TComponent* c : m_components) {
        c->SetDesigning(designing);
    }
}

// Each side lists the other at most once, so asking twice still gives one notice. The destructor
// relies on both entries being there to unlink the pair.
void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this) {
        return;
    }
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component) == m_freeNotifies.end()) {
        m_freeNotifies.push_back(component);
    }
    if (std::find(component->m_freeNotifies.begin(), component->m_freeNotifies.end(), this) ==
        component->m_freeNotifies.end()) {
        component->m_freeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component) {
        return;
    }
    Erase(m_freeNotifies, component);
    Erase(component->m_freeNotifies, this);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component) {
        return;
    }
    if (component->m_owner) {
        component->m_owner->RemoveComponent(component);
    }
    if (!component->m_name.isEmpty()) {
        TComponent* other = FindComponent(component->m_name);
        if (other) {
            throw EComponentError(MessageText(toolkitmessages::kDuplicateName).arg(component->m_name));
        }
    }
    Insert(component);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->m_owner != this) {
        return;
    }
    // The notice goes out while the component is still in the list and has its owner; Insert does
    // the opposite and links first, then tells.
    Notification(component, opRemove);
    Remove(component);
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        last->BeforeDestruction();
        // Its destructor takes it out of the list and tells the components that remain.
        if (!m_components.empty() && m_components.back() == last) {
            delete last;
        }
    }
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // Ends the free-notification pair for any removal, also when the component only leaves its
    // owner and lives on.
    if (operation == opRemove && component) {
        RemoveFreeNotification(component);
    }
    // A copy: a handler may free components while the notice goes round.
    const std::vector<TComponent*> owned = m_components;
    for (TComponent* c : owned) {
        if (c != component && std::find(m_components.begin(), m_components.end(), c) != m_components.end()) {
            c->Notification(component, operation);
        }
    }
}

// Overrides call this first, so the rest of their work already runs without csLoading.
void TComponent::Loaded()
{
    m_state.Exclude(csLoading);
}

void TComponent::ApplyDescription(const std::function<void()>& describe)
{
    g_descriptions.push_back({this, {}, true});
    // The frame is reached by its place and not by reference, as a nested description may make the
    // vector reallocate.
    const size_t depth = g_descriptions.size();
    m_state.Include(csLoading);
    try {
        describe();
    } catch (...) {
        // After a failure the components stay with their owner but no longer count as loading;
        // without this they would carry csLoading for good.
        for (TComponent* c : g_descriptions.back().created) {
            c->m_state.Exclude(csLoading);
        }
        m_state.Exclude(csLoading);
        g_descriptions.pop_back();
        throw;
    }
    // The frame stays on the stack while Loaded runs, so a component freed by a Loaded
    // handler leaves the list instead of dangling in it.
    g_descriptions[depth - 1].building = false;
    try {
        Loaded();
        // The size is read on every turn, because a Loaded handler may free components and so
        // shorten the list.
        for (size_t i = 0; i < g_descriptions[depth - 1].created.size(); ++i) {
            g_descriptions[depth - 1].created[i]->Loaded();
        }
    } catch (...) {
        for (TComponent* c : g_descriptions[depth - 1].created) {
            c->m_state.Exclude(csLoading);
        }
        g_descriptions.pop_back();
        throw;
    }
    g_descriptions.pop_back();
}

// Insert and Remove only change the links on both sides; names and notices are the callers'
// business.
void TComponent::Insert(TComponent* component)
{
    m_components.push_back(component);
    component->m_owner = this;
}

void TComponent::Remove(TComponent* component)
{
    Erase(m_components, component);
    component->m_owner = nullptr;
}

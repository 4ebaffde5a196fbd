#pragma once

#include "system/String.h"

#include <functional>

// Root of the toolkit's class tree. Objects are identities, never copied.
class TObject
{
public:
    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // The object's class name as the platform spells it ("TDBGrid"), from its dynamic type.
    String ClassName() const;

    // True when the object is a T or derives from it (the platform's "is").
    template <typename T> bool InheritsFrom() const { return dynamic_cast<const T*>(this) != nullptr; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Runs a notification handler when one is assigned.
inline void Notify(const TNotifyEvent& handler, TObject* sender)
{
    if (handler) {
        handler(sender);
    }
}

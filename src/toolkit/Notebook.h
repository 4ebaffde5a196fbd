#pragma once

#include "toolkit/PagedControl.h"

// One page of a notebook: a container named by its caption. Controls are placed on a page by
// making the page their parent.
class TPage : public TCustomControl
{
public:
    explicit TPage(TComponent* owner);
    ~TPage() override;
};

// A stack of pages of which one shows at a time, switched by the program (typically from a
// tab set beside it); OnPageChanged follows every switch.
class TNotebook : public TPagedControl
{
public:
    explicit TNotebook(TComponent* owner);
    ~TNotebook() override;

    TPage* Page(int index) const;
    // Case-insensitive; nullptr when no page has that name.
    TPage* FindPage(const String& name) const;

    TNotifyEvent OnPageChanged;

protected:
    TCustomControl* NewPage() override;
    void PageChanged() override;
};

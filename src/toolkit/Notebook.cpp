/*
 * Supplies the paged control with plain TPage containers and passes each page change on to
 * OnPageChanged once the inherited handling is done.
 */
#include "toolkit/Notebook.h"

TPage::TPage(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetParentFont(true);
}

TPage::~TPage() = default;

TNotebook::TNotebook(TComponent* owner) : TPagedControl(owner)
{
    SetParentColor(true);
    SetBounds(0, 0, 150, 150);
}

TNotebook::~TNotebook() = default;

TCustomControl* TNotebook::NewPage()
{
    return new TPage(this);
}

TPage* TNotebook::Page(int index) const
{
    // The cast is valid because CreatePage gets its pages from NewPage, which makes a TPage here.
    return static_cast<TPage*>(PageControl(index));
}

TPage* TNotebook::FindPage(const String& name) const
{
    const int index = PageIndexOf(name);
    return index < 0 ? nullptr : Page(index);
}

void TNotebook::PageChanged()
{
    TPagedControl::PageChanged();
    if (OnPageChanged) {
        OnPageChanged(this);
    }
}

/*
 * Keeps a strip of tabs whose captions live in a string list that reports back to its owner, so
 * editing the list repairs the selected and first-shown indexes and repaints. Nothing about the
 * layout is stored: widths are measured from the current font whenever a rectangle is needed, and
 * painting and hit testing both take their rectangles from TabRect. A click passes from MouseDown
 * through ItemAtPos to SetTabIndex, the same entry the program uses, so both meet the same veto
 * and raise the same click.
 */
#include "toolkit/TabSet.h"

#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"

#include <algorithm>
#include <vector>

namespace {

// The slant of a tab's sides, in pixels across its height.
constexpr int kSlant = 6;

} // namespace

// The caption list of one tab set. It holds a plain pointer to its owner, which is valid because
// the owner also owns the list.
class TabSetTabs : public TStringList
{
public:
    explicit TabSetTabs(TTabSet* owner) : m_owner(owner) {}

protected:
    void Changed() override
    {
        TStringList::Changed();
        // While an update bracket is open the owner is not told, so it never adjusts its indexes
        // to a half-filled list.
        if (UpdateCount() == 0) {
            m_owner->TabsChanged();
        }
    }

private:
    TTabSet* m_owner;
};

TTabSet::TTabSet(TComponent* owner)
    : TCustomControl(owner), m_tabs(std::make_unique<TabSetTabs>(this)),
      m_ditherPattern(std::make_unique<TBitmap>())
{
    // A press on a tab selects it at once; the release is no second click.
    SetControlStyle((ControlStyle() - TControlStyle{csClickEvents}) + TControlStyle{csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 21);
}

// Defined here because destroying the two unique_ptr members needs the complete types, which the
// header only declares.
TTabSet::~TTabSet() = default;

TStrings& TTabSet::Tabs()
{
    return *m_tabs;
}

const TStrings& TTabSet::Tabs() const
{
    return *m_tabs;
}

void TTabSet::SetTabIndex(int index)
{
    // An unchanged or out-of-range index is dropped silently, with no event. -1 is accepted and
    // clears the selection; it skips OnChange below but still runs Click.
    if (index == m_tabIndex || index < -1 || index >= m_tabs->Count()) {
        return;
    }
    if (OnChange && index >= 0) {
        // Starts as true, so a handler that leaves it alone accepts the change. TabIndex still
        // returns the old tab while the handler runs.
        bool allow = true;
        OnChange(this, index, allow);
        if (!allow) {
            return;
        }
    }
    m_tabIndex = index;
    Invalidate();
    Click();
}

void TTabSet::TabsChanged()
{
    // If the selected tab fell off the end, the last one takes over: index 4 with 3 tabs left
    // becomes 2, and an emptied list gives -1.
    if (m_tabIndex >= m_tabs->Count()) {
        m_tabIndex = m_tabs->Count() - 1;
    }
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp requires that it is
    // not below the lower one.
    m_firstIndex = std::clamp(m_firstIndex, 0, std::max(0, m_tabs->Count() - 1));
    Invalidate();
}

void TTabSet::SetSelectedColor(TColor value)
{
    CheckColor(value);
    if (value != m_selectedColor) {
        m_selectedColor = value;
        Invalidate();
    }
}

void TTabSet::SetUnselectedColor(TColor value)
{
    CheckColor(value);
    if (value != m_unselectedColor) {
        m_unselectedColor = value;
        Invalidate();
    }
}

void TTabSet::SetBackgroundColor(TColor value)
{
    CheckColor(value);
    if (value != m_backgroundColor) {
        m_backgroundColor = value;
        // Emptying the pattern makes the next dithered Paint build it again with the new colour.
        m_ditherPattern->SetSize(0, 0);
        Invalidate();
    }
}

void TTabSet::SetDitherBackground(bool value)
{
    if (value != m_dither) {
        m_dither = value;
        Invalidate();
    }
}

void TTabSet::SetStartMargin(int value)
{
    value = std::max(value, 0);
    if (value != m_startMargin) {
        m_startMargin = value;
        Invalidate();
    }
}

void TTabSet::SetEndMargin(int value)
{
    value = std::max(value, 0);
    if (value != m_endMargin) {
        m_endMargin = value;
        Invalidate();
    }
}

void TTabSet::SetFirstIndex(int value)
{
    value = std::clamp(value, 0, std::max(0, m_tabs->Count() - 1));
    if (value != m_firstIndex) {
        m_firstIndex = value;
        Invalidate();
    }
}

void TTabSet::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

int TTabSet::TabWidth(int index) const
{
    // dtCalcRect only measures, so a scratch canvas with the control's font will do. A caption 40
    // pixels wide gives 40 + 12 + 6 = 58: two slants plus 3 pixels of air on either side of the
    // text.
    TCanvas measure;
    measure.SetFont(Font());
    TRect rect = Rect(0, 0, 32767, 0);
    measure.DrawText(m_tabs->Strings(index), rect, dtSingleLine | dtCalcRect);
    return rect.Width() + 2 * kSlant + 6;
}

TRect TTabSet::TabRect(int index) const
{
    if (index < m_firstIndex || index >= m_tabs->Count()) {
        return {};
    }
    // Neighbouring tabs overlap by their slanted sides.
    int x = m_startMargin;
    // With widths of 58 and a start margin of 5, the first shown tab starts at 5 and the next at 5
    // + 58 - 6 = 57.
    for (int i = m_firstIndex; i < index; ++i) {
        x += TabWidth(i) - kSlant;
    }
    const TRect rect = Bounds(x, 0, TabWidth(index), Height() - 1);
    // A tab that starts at or past the right edge counts as not shown; one that is cut off by the
    // edge keeps its full rectangle.
    return rect.Left >= Width() ? TRect{} : rect;
}

int TTabSet::ItemAtPos(int x, int y) const
{
    // The selected tab is painted over its neighbours, so it wins where rectangles overlap. Among
    // the others the lower index wins, which agrees with the right-to-left drawing in Paint.
    if (m_tabIndex >= 0 && TabRect(m_tabIndex).Contains(Point(x, y))) {
        return m_tabIndex;
    }
    for (int i = m_firstIndex; i < m_tabs->Count(); ++i) {
        if (TabRect(i).Contains(Point(x, y))) {
            return i;
        }
    }
    return -1;
}

void TTabSet::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == mbLeft) {
        const int index = ItemAtPos(x, y);
        // The check matters: passing -1 on would clear the selection when the user clicks beside
        // the tabs.
        if (index >= 0) {
            SetTabIndex(index);
        }
    }
}

void TTabSet::Paint()
{
    TCustomControl::Paint();
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    canvas.Brush().SetStyle(bsSolid);
    if (m_dither) {
        // Built on first use and kept until the background colour changes. Pixels with an even x +
        // y take the background colour and the odd ones white.
        if (m_ditherPattern->Empty()) {
            m_ditherPattern->SetSize(8, 8);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    m_ditherPattern->Canvas().SetPixel(x, y, ((x + y) & 1) ? clWhite : m_backgroundColor);
                }
            }
        }
        for (int y = 0; y < client.Bottom; y += 8) {
            for (int x = 0; x < client.Right; x += 8) {
                canvas.Draw(x, y, *m_ditherPattern);
            }
        }
    } else {
        canvas.Brush().SetColor(m_backgroundColor);
        canvas.FillRect(client);
    }
    // The line the tabs hang from, interrupted only by the selected tab.
    canvas.Brush().SetColor(clWindowFrame);
    canvas.FillRect(Rect(0, 0, client.Right, 1));

    canvas.SetFont(Font());
    const auto drawTab = [&](int index) {
        const TRect rect = TabRect(index);
        if (rect.IsEmpty()) {
            return;
        }
        const bool selected = index == m_tabIndex;
        // The selected tab starts at row 0, over the frame line; the others start just below it.
        const int top = selected ? 0 : 1;
        std::vector<TPoint> outline = {{rect.Left, top},
                                       {rect.Left + kSlant, rect.Bottom},
                                       {rect.Right - kSlant, rect.Bottom},
                                       {rect.Right, top}};
        // Must be set again for each tab, because the caption of the one before left the brush
        // clear.
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(selected ? m_selectedColor : m_unselectedColor);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetColor(clWindowFrame);
        canvas.Polygon(outline);
        if (selected) {
            // Open to the pages above: no frame line along the top.
            canvas.Pen().SetColor(m_selectedColor);
            canvas.MoveTo(rect.Left + 1, 0);
            canvas.LineTo(rect.Right, 0);
            canvas.Pen().SetColor(clBtnShadow);
            canvas.MoveTo(rect.Right - kSlant - 1, rect.Bottom - 1);
            canvas.LineTo(rect.Right - 1, 1);
        }
        TRect text = Rect(rect.Left + kSlant, rect.Top + 1, rect.Right - kSlant, rect.Bottom);
        canvas.Brush().SetStyle(bsClear);
        canvas.DrawText(m_tabs->Strings(index), text, dtSingleLine | dtCenter | dtVCenter);
    };
    // Drawn from right to left so that each tab covers the slant of its right neighbour, with the
    // selected tab last, on top of both sides.
    for (int i = m_tabs->Count() - 1; i >= m_firstIndex; --i) {
        if (i != m_tabIndex) {
            drawTab(i);
        }
    }
    if (m_tabIndex >= 0) {
        drawTab(m_tabIndex);
    }
}

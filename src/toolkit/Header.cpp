/*
 * Shows a row of text sections and lets the user drag the dividers between them. HeaderSections is
 * a string list that keeps a vector of widths in step with its texts and asks the header to
 * repaint once both agree. Positions are not stored: SectionRect adds up the widths to the left,
 * and painting, hit testing and dragging all rely on it. A drag starts in MouseDown, which notes
 * the section and the grab offset, resizes in MouseMove and ends in MouseUp.
 */
#include "toolkit/Header.h"

#include "toolkit/Canvas.h"
#include "toolkit/Exceptions.h"

#include <algorithm>

namespace {

// How close to a divider the pointer must be to grab it.
constexpr int kGrip = 2;

} // namespace

// The texts, with each section's width kept beside it in the same order.
class HeaderSections : public TStringList
{
public:
    explicit HeaderSections(THeader* header) : m_header(header) {}

    void Insert(int index, const String& s) override
    {
        // The text goes in before the width, so if the base class throws, the widths are still
        // untouched.
        TStringList::Insert(index, s);
        widths.insert(widths.begin() + index, THeader::kDefaultSectionWidth);
        Notify();
    }

    int Add(const String& s) override
    {
        // Going through Insert gives the appended section its default width too.
        Insert(Count(), s);
        return Count() - 1;
    }

    void Delete(int index) override
    {
        TStringList::Delete(index);
        widths.erase(widths.begin() + index);
        Notify();
    }

    void Clear() override
    {
        TStringList::Clear();
        widths.clear();
        Notify();
    }

    void Exchange(int index1, int index2) override
    {
        TStringList::Exchange(index1, index2);
        std::swap(widths[static_cast<std::size_t>(index1)], widths[static_cast<std::size_t>(index2)]);
        Notify();
    }

    std::vector<int> widths;

protected:
    void Changed() override
    {
        TStringList::Changed();
        Notify();
    }

private:
    void Notify()
    {
        // While the base class is changing the texts, the widths may be one step behind. A notice
        // at that moment is dropped, and the one sent after the widths have followed gets through.
        if (UpdateCount() == 0 && static_cast<int>(widths.size()) == Count()) {
            m_header->SectionsChanged();
        }
    }

    THeader* m_header;
};

THeader::THeader(TComponent* owner)
    : TCustomControl(owner), m_sections(std::make_unique<HeaderSections>(this))
{
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 250, 25);
}

THeader::~THeader() = default;

TStrings& THeader::Sections()
{
    return *m_sections;
}

const TStrings& THeader::Sections() const
{
    return *m_sections;
}

int THeader::SectionWidth(int index) const
{
    CheckListIndex(index, m_sections->Count());
    return m_sections->widths[static_cast<std::size_t>(index)];
}

void THeader::SetSectionWidth(int index, int width)
{
    // Called only for its index check, which must come before the unchecked vector access below.
    SectionWidth(index);
    width = std::max(width, 0);
    int& stored = m_sections->widths[static_cast<std::size_t>(index)];
    if (stored != width) {
        stored = width;
        Invalidate();
    }
}

TRect THeader::SectionRect(int index) const
{
    const int count = m_sections->Count();
    // Unlike SectionWidth, a bad index gives an empty rectangle here instead of an exception.
    if (index < 0 || index >= count) {
        return {};
    }
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += m_sections->widths[static_cast<std::size_t>(i)];
    }
    // Three sections of width 50 in a header 250 wide cover 0-50, 50-100 and 100-250. If the
    // earlier sections already pass the right edge, the maximum makes the last one zero wide
    // rather than negative.
    const int right = index == count - 1 ? std::max(Width(), left)
                                         : left + m_sections->widths[static_cast<std::size_t>(index)];
    return Rect(left, 0, right, Height());
}

void THeader::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        Invalidate();
    }
}

void THeader::SectionsChanged()
{
    Invalidate();
}

void THeader::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

int THeader::DividerAt(int x) const
{
    // The last section has no divider of its own: it ends at the edge.
    for (int i = 0; i + 1 < m_sections->Count(); ++i) {
        // A divider at 50 is grabbed from 48 to 52. Where dividers lie closer together than that,
        // the leftmost one wins.
        const int right = SectionRect(i).Right;
        if (x >= right - kGrip && x <= right + kGrip) {
            return i;
        }
    }
    return -1;
}

void THeader::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !m_allowResize) {
        return;
    }
    m_dragSection = DividerAt(x);
    if (m_dragSection >= 0) {
        // Keeps the divider at its distance from the pointer. For a section from 50 to 100 pressed
        // at 98 the offset is 2, so moving to 118 gives a width of 118 + 2 - 50 = 70.
        m_dragOffset = SectionRect(m_dragSection).Right - x;
    }
}

void THeader::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (m_dragSection >= 0) {
        const int width = std::max(0, x + m_dragOffset - SectionRect(m_dragSection).Left);
        SetSectionWidth(m_dragSection, width);
        Repaint();
        if (OnSizing) {
            OnSizing(this, m_dragSection, width);
        }
        // The cursor logic below is skipped during a drag, so the split cursor stays even when the
        // pointer runs ahead of a divider stopped at width 0.
        return;
    }
    // The split cursor tells where a drag would resize.
    const bool overDivider = m_allowResize && DividerAt(x) >= 0;
    if (overDivider && Cursor() != crHSplit) {
        // Saved only when the split cursor is not yet showing; otherwise it would be stored as the
        // cursor to return to.
        m_restCursor = Cursor();
        SetCursor(crHSplit);
    } else if (!overDivider && Cursor() == crHSplit) {
        SetCursor(m_restCursor);
    }
}

void THeader::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || m_dragSection < 0) {
        return;
    }
    const int section = m_dragSection;
    // The drag ends before OnSized runs, so mouse moves processed inside the handler, or an
    // exception from it, cannot leave it active.
    m_dragSection = -1;
    if (OnSized) {
        OnSized(this, section, SectionWidth(section));
    }
}

void THeader::Paint()
{
    TCustomControl::Paint();
    TCanvas& canvas = Canvas();
    TRect client = ClientRect();
    canvas.Brush().SetStyle(bsSolid);
    if (m_borderStyle != bsNone) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(client);
        InflateRect(client, -1, -1);
    }
    canvas.Brush().SetColor(Color());
    canvas.FillRect(client);
    canvas.SetFont(Font());
    for (int i = 0; i < m_sections->Count(); ++i) {
        // Clipping keeps sections off the border and makes those wholly beyond the right edge
        // empty, so they are skipped.
        TRect rect = IntersectRect(SectionRect(i), client);
        if (rect.IsEmpty()) {
            continue;
        }
        canvas.Frame3D(rect, clBtnHighlight, clBtnShadow, 1);
        InflateRect(rect, -2, 0);
        canvas.Brush().SetStyle(bsClear);
        // dtNoPrefix shows an '&' in a section's text as it is instead of underlining the next
        // letter.
        canvas.DrawText(m_sections->Strings(i), rect, dtSingleLine | dtVCenter | dtNoPrefix);
        canvas.Brush().SetStyle(bsSolid);
    }
}

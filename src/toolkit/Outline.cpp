/*
 * Keeps a tree as a flat list of items with levels, where an item's descendants are the deeper
 * items directly behind it. Parents, subtrees and visible rows are worked out by comparing levels,
 * so there are no links to maintain. Structural edits call ItemsChanged, which refits the scroll
 * bar and top row and asks for a repaint. Mouse and keyboard turn rows into item indexes through
 * VisibleItems, then go through SetExpanded and SetSelectedItem. The text-line view reads the same
 * items and writes by handing a full set of lines to SetLinesText.
 */
#include "toolkit/Outline.h"

#include "toolkit/Canvas.h"
#include "toolkit/Exceptions.h"
#include "toolkit/ScrollAreaStyle.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kIndent = 12;
constexpr int kBoxSize = 9;

} // namespace

// The items as tab-indented lines.
class OutlineLines : public TStrings
{
public:
    explicit OutlineLines(TOutline* outline) : m_outline(outline) {}

    // The edit is made on a copy of all lines that is then parsed again, so levels are worked out
    // afresh and every item comes back expanded.
    void Insert(int index, const String& s) override
    {
        std::vector<String> lines = All();
        // An index equal to the count appends; any other index must name an existing line.
        if (index != static_cast<int>(lines.size())) {
            CheckIndex(index, static_cast<int>(lines.size()));
        }
        lines.insert(lines.begin() + index, s);
        m_outline->SetLinesText(lines);
    }

    // Takes out a single line, unlike TOutline::Delete: the children stay and find a new parent
    // when the lines are parsed again.
    void Delete(int index) override
    {
        std::vector<String> lines = All();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines.erase(lines.begin() + index);
        m_outline->SetLinesText(lines);
    }

    void Clear() override { m_outline->Clear(); }

protected:
    String Get(int index) const override
    {
        CheckIndex(index, GetCount());
        const TOutline::Item& item = m_outline->m_items[static_cast<std::size_t>(index)];
        return String(item.level, QLatin1Char('\t')) + item.text;
    }

    int GetCount() const override { return m_outline->ItemCount(); }

    void Put(int index, const String& s) override
    {
        std::vector<String> lines = All();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines[static_cast<std::size_t>(index)] = s;
        m_outline->SetLinesText(lines);
    }

private:
    std::vector<String> All() const
    {
        std::vector<String> lines;
        for (int i = 0; i < GetCount(); ++i) {
            lines.push_back(Get(i));
        }
        return lines;
    }

    // Not owned; the outline owns this view.
    TOutline* m_outline;
};

TOutline::TOutline(TComponent* owner) : TCustomControl(owner), m_lines(std::make_unique<OutlineLines>(this))
{
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetColor(clWindow);
    SetTabStop(true);
    m_scrollBar = new QScrollBar(Qt::Vertical, Widget());
    m_scrollBar->hide();
    PaintInShortBands(m_scrollBar);
    // The bar's value is the top row itself, not a pixel offset. With the widget as context
    // object, Qt drops the connection when the widget is destroyed.
    QObject::connect(m_scrollBar, &QScrollBar::valueChanged, Widget(), [this](int value) {
        m_topRow = value;
        Invalidate();
    });
    // Resize leads to UpdateScrollBar, which uses the bar without a null check, so the bar must
    // exist before the bounds are set.
    SetBounds(0, 0, 121, 97);
}

// Defaulted here because the unique_ptr needs the complete OutlineLines type, which the header
// only declares.
TOutline::~TOutline() = default;

TStrings& TOutline::Lines()
{
    return *m_lines;
}

const TStrings& TOutline::Lines() const
{
    return *m_lines;
}

void TOutline::SetLinesText(const std::vector<String>& lines)
{
    std::vector<Item> items;
    // Starting at -1 holds the first line to level 0. Lines with 2, 1 and 3 leading tabs get
    // levels 0, 1 and 2; surplus tabs stay in the text.
    int previousLevel = -1;
    for (const String& line : lines) {
        int level = 0;
        while (level < line.size() && line.at(level) == QLatin1Char('\t')) {
            ++level;
        }
        // A line cannot be deeper than one below the line before it.
        level = std::min(level, previousLevel + 1);
        items.push_back({line.mid(level), level, true});
        previousLevel = level;
    }
    m_items = std::move(items);
    // The selection is kept by position, not by text. With no items left it becomes -1, the value
    // for none.
    if (m_selected >= ItemCount()) {
        m_selected = ItemCount() - 1;
    }
    ItemsChanged();
}

void TOutline::CheckItem(int index) const
{
    CheckListIndex(index, ItemCount());
}

int TOutline::Add(const String& text)
{
    m_items.push_back({text, 0, true});
    ItemsChanged();
    return ItemCount() - 1;
}

int TOutline::AddChild(int parent, const String& text)
{
    CheckItem(parent);
    // The new child goes behind the parent's whole subtree. With levels 0, 1, 2, 0 and parent 0 it
    // lands at index 3 with level 1, and a selection at 3 or later moves on by one to stay on its
    // item.
    const int at = SubtreeEnd(parent);
    m_items.insert(m_items.begin() + at, {text, m_items[static_cast<std::size_t>(parent)].level + 1, true});
    if (m_selected >= at) {
        ++m_selected;
    }
    ItemsChanged();
    return at;
}

void TOutline::Delete(int index)
{
    CheckItem(index);
    // An item goes with its children.
    const int end = SubtreeEnd(index);
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
    // A selection behind the removed range shifts up with its item: removing 1 and 2 turns 5 into
    // 3. One inside the range passes to the item now at index, else to the last item, or to -1
    // when none is left.
    if (m_selected >= end) {
        m_selected -= end - index;
    } else if (m_selected >= index) {
        m_selected = index < ItemCount() ? index : ItemCount() - 1;
    }
    ItemsChanged();
}

void TOutline::Clear()
{
    if (m_items.empty()) {
        return;
    }
    m_items.clear();
    m_selected = -1;
    m_topRow = 0;
    ItemsChanged();
}

String TOutline::ItemText(int index) const
{
    CheckItem(index);
    return m_items[static_cast<std::size_t>(index)].text;
}

void TOutline::SetItemText(int index, const String& text)
{
    CheckItem(index);
    m_items[static_cast<std::size_t>(index)].text = text;
    Invalidate();
}

int TOutline::Level(int index) const
{
    CheckItem(index);
    return m_items[static_cast<std::size_t>(index)].level;
}

// Finds the nearest earlier item with a smaller level, or -1 for a top-level item. The index is
// not checked here, so callers must pass a valid one.
int TOutline::Parent(int index) const
{
    const int level = m_items[static_cast<std::size_t>(index)].level;
    for (int i = index - 1; i >= 0; --i) {
        if (m_items[static_cast<std::size_t>(i)].level < level) {
            return i;
        }
    }
    return -1;
}

String TOutline::FullPath(int index) const
{
    CheckItem(index);
    String path = m_items[static_cast<std::size_t>(index)].text;
    // Climbs from the item to its top-level ancestor, putting each text in front: c under b under
    // a gives a\b\c with the default separator.
    for (int p = Parent(index); p >= 0; p = Parent(p)) {
        path = m_items[static_cast<std::size_t>(p)].text + m_separator + path;
    }
    return path;
}

// Returns the index just past the last descendant. With levels 0, 1, 2, 1, 0 the subtree of item 0
// ends at 4 and that of item 1 at 3; a childless item gives index + 1.
int TOutline::SubtreeEnd(int index) const
{
    const int level = m_items[static_cast<std::size_t>(index)].level;
    int end = index + 1;
    while (end < ItemCount() && m_items[static_cast<std::size_t>(end)].level > level) {
        ++end;
    }
    return end;
}

bool TOutline::HasChildren(int index) const
{
    CheckItem(index);
    return SubtreeEnd(index) > index + 1;
}

bool TOutline::Expanded(int index) const
{
    CheckItem(index);
    return m_items[static_cast<std::size_t>(index)].expanded;
}

void TOutline::SetExpanded(int index, bool value)
{
    CheckItem(index);
    Item& item = m_items[static_cast<std::size_t>(index)];
    if (item.expanded == value) {
        return;
    }
    item.expanded = value;
    if (!value && m_selected > index && m_selected < SubtreeEnd(index)) {
        // The selection may not hide inside a collapsed item.
        m_selected = index;
    }
    // The rows and scroll bar are brought up to date before the handler runs, so it sees the
    // outline in its new state.
    ItemsChanged();
    const TNotifyEvent& handler = value ? OnExpand : OnCollapse;
    if (handler) {
        handler(this);
    }
}

void TOutline::FullExpand()
{
    for (Item& item : m_items) {
        item.expanded = true;
    }
    ItemsChanged();
}

void TOutline::FullCollapse()
{
    for (Item& item : m_items) {
        item.expanded = false;
    }
    if (m_selected >= 0) {
        // The walk ends because each item above level 0 has a parent: the first item is at level 0
        // and no edit lets an item lie more than one level below the one before it.
        while (m_items[static_cast<std::size_t>(m_selected)].level > 0) {
            m_selected = Parent(m_selected);
        }
    }
    ItemsChanged();
}

std::vector<int> TOutline::VisibleItems() const
{
    std::vector<int> rows;
    int index = 0;
    while (index < ItemCount()) {
        rows.push_back(index);
        // A collapsed item is listed but its subtree is jumped over, so expanded flags further
        // down have no effect until it opens again.
        index = m_items[static_cast<std::size_t>(index)].expanded ? index + 1 : SubtreeEnd(index);
    }
    return rows;
}

// Gives -1 for an item hidden in a collapsed parent, and for -1 itself.
int TOutline::RowOf(int index) const
{
    const std::vector<int> rows = VisibleItems();
    const auto it = std::find(rows.begin(), rows.end(), index);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

void TOutline::SetSelectedItem(int index)
{
    // Unlike the item accessors, this ignores an index out of range instead of raising; -1 clears
    // the selection.
    if (index < -1 || index >= ItemCount()) {
        return;
    }
    // The flags are set directly, so opening the ancestors does not fire OnExpand.
    for (int p = index >= 0 ? Parent(index) : -1; p >= 0; p = Parent(p)) {
        m_items[static_cast<std::size_t>(p)].expanded = true;
    }
    m_selected = index;
    // The scroll range must cover the newly opened rows before scrolling, or the target row could
    // lie beyond it.
    ItemsChanged();
    ScrollToSelection();
}

void TOutline::SetItemHeight(int value)
{
    // Heights are used as divisors, so zero must not get through.
    value = std::max(value, 1);
    if (value != m_itemHeight) {
        m_itemHeight = value;
        ItemsChanged();
    }
}

void TOutline::SetOutlineStyle(TOutlineStyle value)
{
    if (value != m_style) {
        m_style = value;
        Invalidate();
    }
}

void TOutline::SetScrollBars(TScrollStyle value)
{
    if (value != m_scrollBars) {
        m_scrollBars = value;
        UpdateScrollBar();
        Invalidate();
    }
}

void TOutline::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        UpdateScrollBar();
        Invalidate();
    }
}

TRect TOutline::ItemArea() const
{
    TRect area = ClientRect();
    if (m_borderStyle != bsNone) {
        InflateRect(area, -1, -1);
    }
    if (m_scrollBar->isVisible()) {
        area.Right -= m_scrollBar->width();
    }
    return area;
}

int TOutline::VisibleRowCount() const
{
    // Counts whole rows only, but at least one, so paging still moves in a very low control.
    return std::max(1, ItemArea().Height() / m_itemHeight);
}

void TOutline::SetTopRow(int row)
{
    const int rows = static_cast<int>(VisibleItems().size());
    // The last page stays full: with 20 rows and 5 visible the top row can be 15 at most.
    row = std::clamp(row, 0, std::max(0, rows - VisibleRowCount()));
    if (row != m_topRow) {
        m_topRow = row;
        m_scrollBar->setValue(row);
        Invalidate();
    }
}

void TOutline::ScrollToSelection()
{
    const int row = RowOf(m_selected);
    if (row < 0) {
        return;
    }
    if (row < m_topRow) {
        SetTopRow(row);
    } else if (row >= m_topRow + VisibleRowCount()) {
        // Makes the selected row the last one shown: row 7 with 5 visible rows gives top row 3.
        SetTopRow(row - VisibleRowCount() + 1);
    }
}

void TOutline::UpdateScrollBar()
{
    const int rows = static_cast<int>(VisibleItems().size());
    const bool wanted = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    const int border = m_borderStyle != bsNone ? 1 : 0;
    const int barWidth = m_scrollBar->sizeHint().width();
    // A client height of 97 with a border leaves 95 pixels, which fit 5 rows of 16; the bar
    // appears from the sixth row on.
    const int fitting = std::max(1, (ClientHeight() - 2 * border) / m_itemHeight);
    const bool show = wanted && rows > fitting;
    m_scrollBar->setGeometry(Width() - border - barWidth, border, barWidth,
                             std::max(0, Height() - 2 * border));
    m_scrollBar->setVisible(show);
    m_scrollBar->setRange(0, std::max(0, rows - VisibleRowCount()));
    m_scrollBar->setPageStep(VisibleRowCount());
    // The row count may have shrunk, so the top row is limited again before the bar receives it.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, rows - VisibleRowCount()));
    m_scrollBar->setValue(m_topRow);
}

void TOutline::ItemsChanged()
{
    UpdateScrollBar();
    Invalidate();
}

void TOutline::Resize()
{
    TCustomControl::Resize();
    UpdateScrollBar();
}

void TOutline::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

void TOutline::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (CanFocus() && !Focused()) {
        SetFocus();
    }
    const TRect area = ItemArea();
    if (button != mbLeft || y < area.Top || !area.Contains(Point(x, y))) {
        return;
    }
    const std::vector<int> rows = VisibleItems();
    const int row = m_topRow + (y - area.Top) / m_itemHeight;
    if (row >= static_cast<int>(rows.size())) {
        return;
    }
    const int index = rows[static_cast<std::size_t>(row)];
    // Must match the layout in Paint. At level 2 the box covers x offsets 26 to 34 from the left
    // of the area.
    const int boxLeft = area.Left + 2 + Level(index) * kIndent;
    if (m_style == osPlusMinusText && HasChildren(index) && x >= boxLeft && x < boxLeft + kBoxSize) {
        SetExpanded(index, !Expanded(index));
    }
    // Selecting opens only the ancestors, never the item itself, so a collapse just made by its
    // box stays in force.
    SetSelectedItem(index);
}

void TOutline::DblClick()
{
    if (m_selected >= 0 && HasChildren(m_selected)) {
        SetExpanded(m_selected, !Expanded(m_selected));
    }
    TCustomControl::DblClick();
}

void TOutline::KeyDown(Word& key, TShiftState shift)
{
    // The inherited call comes first and can change the key; one it sets to 0 falls into the
    // default case below.
    TCustomControl::KeyDown(key, shift);
    const std::vector<int> rows = VisibleItems();
    if (rows.empty()) {
        return;
    }
    const int last = static_cast<int>(rows.size()) - 1;
    const int row = std::max(0, RowOf(m_selected));
    int target = -1;
    switch (key) {
    case VK_UP:
        target = std::max(row - 1, 0);
        break;
    case VK_DOWN:
        // Without a selection, row is 0 as well, so a plain step down would skip the first item.
        target = m_selected < 0 ? 0 : std::min(row + 1, last);
        break;
    case VK_PRIOR:
        target = std::max(row - VisibleRowCount(), 0);
        break;
    case VK_NEXT:
        target = std::min(row + VisibleRowCount(), last);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = last;
        break;
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_RETURN:
        if (m_selected >= 0 && HasChildren(m_selected)) {
            // Return toggles, while the add key only expands and the subtract key only collapses.
            SetExpanded(m_selected, key == VK_RETURN ? !Expanded(m_selected) : key == VK_ADD);
        }
        key = 0;
        return;
    default:
        return;
    }
    SetSelectedItem(rows[static_cast<std::size_t>(target)]);
    key = 0;
}

void TOutline::Paint()
{
    TCustomControl::Paint();
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    if (m_borderStyle != bsNone) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(ClientRect());
    }
    const TRect area = ItemArea();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(area);
    canvas.SetFont(Font());
    const std::vector<int> rows = VisibleItems();
    for (int row = m_topRow; row < static_cast<int>(rows.size()); ++row) {
        const int top = area.Top + (row - m_topRow) * m_itemHeight;
        // A row cut off by the bottom edge is still drawn, though VisibleRowCount leaves it out.
        if (top >= area.Bottom) {
            break;
        }
        const int index = rows[static_cast<std::size_t>(row)];
        const Item& item = m_items[static_cast<std::size_t>(index)];
        int x = area.Left + 2 + item.level * kIndent;
        if (m_style == osPlusMinusText) {
            if (HasChildren(index)) {
                const TRect box = Bounds(x, top + (m_itemHeight - kBoxSize) / 2, kBoxSize, kBoxSize);
                canvas.Brush().SetColor(clWindow);
                canvas.Pen().SetColor(clBtnShadow);
                canvas.Rectangle(box);
                canvas.Pen().SetColor(clWindowText);
                const int midY = box.Top + kBoxSize / 2;
                const int midX = box.Left + kBoxSize / 2;
                canvas.MoveTo(box.Left + 2, midY);
                canvas.LineTo(box.Right - 2, midY);
                // The horizontal stroke alone is a minus; the vertical one turns it into a plus
                // for a collapsed item.
                if (!item.expanded) {
                    canvas.MoveTo(midX, box.Top + 2);
                    canvas.LineTo(midX, box.Bottom - 2);
                }
            }
            // Applies to childless items too, so texts of one level line up with or without a box.
            x += kBoxSize + 4;
        }
        TRect text = Rect(x, top, area.Right, std::min(top + m_itemHeight, area.Bottom));
        TRect measured = text;
        // Measures without drawing, so the highlight can end just behind the text instead of
        // filling the row.
        canvas.DrawText(item.text, measured, dtSingleLine | dtNoPrefix | dtCalcRect);
        const bool selected = index == m_selected;
        if (selected) {
            const TRect mark = Rect(x - 1, top, std::min(measured.Right + 2, area.Right), text.Bottom);
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(clHighlight);
            canvas.FillRect(mark);
            if (Focused()) {
                canvas.DrawFocusRect(mark);
            }
        }
        // A clear brush keeps the text from painting over the highlight; the next selected row
        // must set it back to solid.
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetColor(selected ? clHighlightText : Font().Color());
        canvas.DrawText(item.text, text, dtSingleLine | dtVCenter | dtNoPrefix);
        canvas.Font().SetColor(Font().Color());
    }
}

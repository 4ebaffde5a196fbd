#pragma once

#include "toolkit/CustomControl.h"
#include "toolkit/Memo.h"
#include "toolkit/Strings.h"

#include <memory>
#include <vector>

class OutlineLines;
class QScrollBar;

enum TOutlineStyle
{
    osText,         // the texts, indented by level
    osPlusMinusText // the same with a [+] / [-] box before items that have children
};

// A text outline: items with a level each, shown one per row of ItemHeight pixels, children
// indented below their parent and hidden while the parent is collapsed. Lines gives the items
// as text lines, each level being one leading tab. Indexes count from 0 in item order.
class TOutline : public TCustomControl
{
public:
    explicit TOutline(TComponent* owner);
    ~TOutline() override;

    // One line per item: Level tabs, then the text. Assigning lines rebuilds the items.
    TStrings& Lines();
    const TStrings& Lines() const;
    void SetLines(const TStrings& lines) { Lines().Assign(lines); }

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    // The index of the new item; it becomes the last top-level item, or the last child of
    // parent. A parent outside the items raises EListError.
    int Add(const String& text);
    int AddChild(int parent, const String& text);
    void Delete(int index);
    void Clear();
    String ItemText(int index) const;
    void SetItemText(int index, const String& text);
    // 0 for a top-level item.
    int Level(int index) const;
    // The texts from the top-level ancestor down to the item, joined by ItemSeparator.
    String FullPath(int index) const;
    bool HasChildren(int index) const;
    bool Expanded(int index) const;
    void SetExpanded(int index, bool value);
    void FullExpand();
    void FullCollapse();

    // -1 when none. Selecting an item inside a collapsed parent expands the parents.
    int SelectedItem() const { return m_selected; }
    void SetSelectedItem(int index);

    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    const String& ItemSeparator() const { return m_separator; }
    void SetItemSeparator(const String& value) { m_separator = value; }
    TOutlineStyle OutlineStyle() const { return m_style; }
    void SetOutlineStyle(TOutlineStyle value);
    // Only the vertical bar is offered; it shows while the rows do not fit.
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // The first row shown.
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    // The items of the rows shown, in row order.
    std::vector<int> VisibleItems() const;

    TNotifyEvent OnExpand;
    TNotifyEvent OnCollapse;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void Resize() override;
    void FontChanged() override;

private:
    friend class OutlineLines;
    struct Item
    {
        String text;
        int level{0};
        bool expanded{true};
    };

    void CheckItem(int index) const;
    int SubtreeEnd(int index) const;
    int Parent(int index) const;
    int RowOf(int index) const;
    int VisibleRowCount() const;
    TRect ItemArea() const;
    void ItemsChanged();
    void UpdateScrollBar();
    void ScrollToSelection();
    void SetLinesText(const std::vector<String>& lines);

    std::unique_ptr<OutlineLines> m_lines;
    std::vector<Item> m_items;
    QScrollBar* m_scrollBar{nullptr}; // owned by the widget
    int m_selected{-1};
    int m_topRow{0};
    int m_itemHeight{16};
    String m_separator{QStringLiteral("\\")};
    TOutlineStyle m_style{osText};
    TScrollStyle m_scrollBars{ssBoth};
    TBorderStyle m_borderStyle{bsSingle};
};

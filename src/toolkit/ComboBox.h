#pragma once

#include "toolkit/Canvas.h"
#include "toolkit/Strings.h"
#include "toolkit/WinControl.h"

#include <functional>
#include <memory>

enum TComboBoxStyle
{
    csDropDown,          // an edit with a drop-down list
    csSimple,            // an edit; the list drops down as for csDropDown
    csDropDownList,      // a drop-down list whose entries cannot be typed
    csOwnerDrawFixed,    // a drop-down list whose items OnDrawItem draws, all ItemHeight high
    csOwnerDrawVariable, // the same, each item as high as OnMeasureItem says
};

enum TOwnerDrawStateFlag
{
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odComboBoxEdit // the item shown in the closed box, not in the list
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

class TWinControl;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class ComboBoxWidget;
class ComboItems;
class QPainter;

// A combo box on the window system's own. OnChange runs only for the user: a pick from the
// list (also of the entry already shown), a keyboard step through the entries, or typing in
// the edit. Setting ItemIndex or Text from the program never runs it.
class TComboBox : public TWinControl
{
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle value);

    // The entries. With Sorted they are kept in case-insensitive order, so Add answers the
    // place the entry went to.
    TStrings& Items();
    const TStrings& Items() const;
    void SetItems(const TStrings& items) { Items().Assign(items); }
    bool Sorted() const;
    void SetSorted(bool value);

    // -1 when no entry is selected. An index outside the entries selects none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The edit's text, or the selected entry's text for the list styles. Setting it on a list
    // style selects the entry of that text (case-insensitive), or none.
    String Text() const;
    void SetText(const String& text);

    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int value);
    int DropDownCount() const;
    void SetDropDownCount(int value);
    // Longest text the edit accepts; 0 for no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    bool DroppedDown() const;
    void SetDroppedDown(bool value);

    // The canvas OnDrawItem draws on, with the control's font.
    TCanvas& Canvas() { return *m_canvas; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    virtual void Change();
    virtual void DropDown();
    // Draws one entry: OnDrawItem when assigned, else the platform's way (the entry's text on
    // the window colour, or on the highlight colour when selected).
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);

private:
    friend class ComboBoxWidget;
    friend class ComboItems;
    friend class ComboItemDelegate;

    ComboBoxWidget* Box() const;
    void ConnectEdit();
    bool OwnerDraw() const { return m_style == csOwnerDrawFixed || m_style == csOwnerDrawVariable; }
    void SyncItems();
    void PaintItem(QPainter* painter, int index, const TRect& rect, TOwnerDrawState state);

    std::unique_ptr<ComboItems> m_items;
    std::unique_ptr<TCanvas> m_canvas;
    TComboBoxStyle m_style{csDropDown};
    int m_itemHeight{16};
    int m_maxLength{0};
};

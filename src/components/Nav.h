#pragma once

#include "data/Bookmark.h"
#include "data/DataLink.h"
#include "data/NavigatorBar.h"
#include "toolkit/Geometry.h"
#include "toolkit/Set.h"
#include "toolkit/SpeedButton.h"

#include <array>
#include <functional>
#include <memory>

class TDataSource;
class TDBNavigatorSpec;
class TTimer;

// The buttons in their order on the bar; the value is the button's index.
enum TNavigateBtn
{
    nbFirst,
    nbRW,
    nbPrior,
    nbNext,
    nbFF,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
    nbMark,
    nbGoto
};
using TButtonSet = TSet<TNavigateBtn>;
inline constexpr int kNavButtonCount = 14;

using ENavClick = std::function<void(TObject* Sender, TNavigateBtn Button)>;

// One button of the bar. Buttons with AutoRepeat click again while held: first after 400 ms,
// then every 100 ms, until released.
class TNavButton : public TSpeedButton
{
public:
    explicit TNavButton(TComponent* owner);
    ~TNavButton() override;

    TNavigateBtn ButtonKind() const { return m_buttonKind; }
    void SetButtonKind(TNavigateBtn kind) { m_buttonKind = kind; }
    bool AutoRepeat() const { return m_autoRepeat; }
    void SetAutoRepeat(bool value) { m_autoRepeat = value; }
    // Made on the first press of a repeating button and owned by it; nullptr before.
    TTimer* RepeatTimer() const { return m_repeatTimer; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void RepeatStep();

    TNavigateBtn m_buttonKind{nbFirst};
    bool m_autoRepeat{false};
    TTimer* m_repeatTimer{nullptr};
};

// Tells the bar about its data source: activity, data or position, and editing state.
class TNavDataLink : public TDataLink
{
public:
    explicit TNavDataLink(TDBNavigatorSpec* navigator) : m_ownerNavigator(navigator) {}
    ~TNavDataLink() override;

    TDBNavigatorSpec* OwnerNavigator() const { return m_ownerNavigator; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TDBNavigatorSpec* m_ownerNavigator;
};

// A data navigator with jumps by Jump records and one remembered record besides the usual
// moving and editing buttons. Buttons share the bar's width, neighbours overlapping by one
// pixel; a bar that is not aligned is trimmed to whole cells of at least 20 pixels. From the
// keyboard, the arrow keys move a focus mark over the visible buttons and space presses the
// marked one.
class TDBNavigatorSpec : public TNavigatorBar
{
public:
    explicit TDBNavigatorSpec(TComponent* owner);
    ~TDBNavigatorSpec() override;

    static constexpr TButtonSet kAllButtons{nbFirst,  nbRW,   nbPrior, nbNext,   nbFF,      nbLast, nbInsert,
                                            nbDelete, nbEdit, nbPost,  nbCancel, nbRefresh, nbMark, nbGoto};
    static constexpr TPoint kMinCellSize{20, 18};

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);
    TButtonSet VisibleButtons() const { return m_visibleButtons; }
    void SetVisibleButtons(TButtonSet buttons);
    int Jump() const { return m_jump; }
    void SetJump(int value) { m_jump = value; }

    TNavButton* Buttons(TNavigateBtn button) const { return m_buttons[static_cast<std::size_t>(button)]; }
    int CellWidth() const { return m_cellWidth; }
    TPoint MinCellSize() const { return m_minCellSize; }
    TNavigateBtn FocusedIndex() const { return m_focusedIndex; }
    // The record nbMark remembered; unassigned before the first mark.
    const TBookmark& SavedBookmark() const { return m_savedBookmark; }

    // Performs the button's action on the dataset, then OnClick (also when there was nothing
    // to act on). Dataset errors are not caught.
    void HandleButton(TNavigateBtn button);
    void RefreshMoveButtons();
    void RefreshEditButtons();
    void RefreshAllButtons();

    // After a button's action. It takes the place of the control's plain click event.
    ENavClick OnClick;

    void SetBounds(int left, int top, int width, int height) override;
    void Notification(TComponent* component, TOperation operation) override;
    void KeyDown(Word& key, TShiftState shift) override;

protected:
    // Lays the buttons out over `width` x `height`, which it raises to the minimum the visible
    // buttons need; for a bar that is not aligned it trims the width to whole cells.
    void FitButtons(int& width, int& height);

    void Loaded() override;
    void EnabledChanged() override;
    void Resize() override;
    void DoEnter() override;
    void DoExit() override;

private:
    friend class TNavButton;

    void BuildButtons();
    void ButtonMouseDown(TNavigateBtn kind);
    void RefreshBookmarkButtons();
    void MoveFocusMark(int step);
    // Runs FitButtons on the current size and applies the result if it differs.
    void RefitCurrentSize();

    std::unique_ptr<TNavDataLink> m_dataLink;
    TButtonSet m_visibleButtons{kAllButtons};
    int m_cellWidth{0};
    TPoint m_minCellSize{kMinCellSize};
    TNavigateBtn m_focusedIndex{nbFirst};
    TBookmark m_savedBookmark;
    int m_jump{50};
    // Owned as children of the bar.
    std::array<TNavButton*, kNavButtonCount> m_buttons{};
};

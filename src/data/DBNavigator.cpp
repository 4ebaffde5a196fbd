/*
 * Builds a bar of ten speed buttons and maps each click to an action on the dataset behind a data
 * link. Enabling is split in two: DataChanged follows the position in the dataset, EditingChanged
 * follows its state, and ActiveChanged runs both or switches every button off. Layout goes through
 * FitButtons, which SetBounds, Resize and Loaded call and which may alter the requested size. The
 * button enumeration's order indexes the hints, the actions, the visibility list and the button
 * array, so these have to stay in step.
 */
#include "data/DBNavigator.h"

#include "data/DataMessages.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/NavigatorButtons.h"
#include "data/NavigatorDataLink.h"
#include "data/NavigatorGlyphs.h"
#include "toolkit/SpeedButton.h"

#include <vector>

namespace {

constexpr int kMinButtonWidth = 20;
constexpr int kMinButtonHeight = 18;

// Indexed by button number: entry 5, for example, is the delete hint because nbDelete is 5.
const char* const kStandardHints[kDBNavigatorButtonCount] = {
    datamessages::kFirstRecord,   datamessages::kPriorRecord,  datamessages::kNextRecord,
    datamessages::kLastRecord,    datamessages::kInsertRecord, datamessages::kDeleteRecord,
    datamessages::kEditRecord,    datamessages::kPostEdit,     datamessages::kCancelEdit,
    datamessages::kRefreshRecord,
};

// Same order as TDBNavigateBtn. BtnClick looks the action up by position, so a swapped entry would
// run the wrong action.
const TNavigatorAction kActions[kDBNavigatorButtonCount] = {
    TNavigatorAction::First,  TNavigatorAction::Prior,   TNavigatorAction::Next, TNavigatorAction::Last,
    TNavigatorAction::Insert, TNavigatorAction::Delete,  TNavigatorAction::Edit, TNavigatorAction::Post,
    TNavigatorAction::Cancel, TNavigatorAction::Refresh,
};

} // namespace

TDBNavigator::TDBNavigator(TComponent* owner)
    : TNavigatorBar(owner, kStandardHints, kDBNavigatorButtonCount),
      m_dataLink(std::make_unique<TNavigatorDataLink>(*this))
{
    RegisterNavigatorGlyphs();
    SetControlStyle(ControlStyle().Exclude(csAcceptsControls).Exclude(csSetCaption).Include(csOpaque));
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetShowHint(true);
    for (int i = 0; i < kDBNavigatorButtonCount; ++i) {
        const auto kind = static_cast<TDBNavigateBtn>(i);
        auto* button = new TSpeedButton(this);
        button->LoadGlyph(NavigatorGlyphName(i));
        // Buttons start disabled and stay so until ActiveChanged finds an open dataset.
        button->SetEnabled(false);
        button->OnClick = [this, kind](TObject*) { BtnClick(kind); };
        button->SetParent(this);
        m_buttons[static_cast<std::size_t>(i)] = button;
        SetBarButton(i, button);
    }
    AssignHints();
    HintList().OnChange = [this](TObject*) { AssignHints(); };
    SetBounds(0, 0, 241, 25);
}

TDBNavigator::~TDBNavigator()
{
    // The hint callback captures this navigator, so it goes before the members it uses are
    // destroyed.
    HintList().OnChange = nullptr;
    m_dataLink->SetDataSource(nullptr);
}

TDataSource* TDBNavigator::DataSource() const
{
    return m_dataLink->DataSource();
}

void TDBNavigator::SetDataSource(TDataSource* dataSource)
{
    m_dataLink->SetDataSource(dataSource, *this);
    ActiveChanged();
}

void TDBNavigator::SetVisibleButtons(TDBButtonSet buttons)
{
    m_visibleButtons = buttons;
    for (int i = 0; i < kDBNavigatorButtonCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->SetVisible(buttons.Contains(static_cast<TDBNavigateBtn>(i)));
    }
    // Passing the unchanged bounds still runs FitButtons, which shares the width out again among
    // the buttons now visible.
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

// OnClick also runs when there was no dataset to act on, but not when the action raises, since the
// exception leaves before it.
void TDBNavigator::BtnClick(TDBNavigateBtn button)
{
    if (TDataSet* set = ActionDataSet(m_dataLink->DataSource())) {
        RunNavigatorAction(*set, kActions[Index(button)], ConfirmDelete());
    }
    if (OnClick && !ComponentState().Contains(csDesigning)) {
        OnClick(this, button);
    }
}

void TDBNavigator::SetBounds(int left, int top, int width, int height)
{
    // Adjusts the local width and height, so the base class receives the fitted size and not the
    // requested one.
    FitButtons(width, height);
    TNavigatorBar::SetBounds(left, top, width, height);
}

void TDBNavigator::Resize()
{
    TNavigatorBar::Resize();
    if (m_fitting) {
        return;
    }
    int width = Width();
    int height = Height();
    FitButtons(width, height);
    // SetBounds is called only for a size that fitting changed. Without this test a resize could
    // keep triggering another.
    if (width != Width() || height != Height()) {
        SetBounds(Left(), Top(), width, height);
    }
}

void TDBNavigator::FitButtons(int& width, int& height)
{
    // Nothing is laid out while properties are loading or before the first button exists.
    // m_fitting blocks re-entry when placing the buttons causes another resize.
    if (ComponentState().Contains(csLoading) || !m_buttons[0] || m_fitting) {
        return;
    }
    m_fitting = true;
    const std::vector<bool> visible = NavigatorVisibility(m_visibleButtons, kDBNavigatorButtonCount);
    const TNavigatorLayout layout =
        FitNavigatorButtons(visible, Align() != alNone, kMinButtonWidth, kMinButtonHeight, width, height);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible[i]) {
            m_buttons[i]->SetBounds(layout.Cells[i].Left, 0, layout.Cells[i].Width, height);
        } else {
            // Hidden buttons are parked just outside the right edge: on a bar 241 wide they start
            // at 242.
            m_buttons[i]->SetBounds(width + 1, 0, layout.CellWidth, height);
        }
    }
    m_fitting = false;
}

void TDBNavigator::Notification(TComponent* component, TOperation operation)
{
    TNavigatorBar::Notification(component, operation);
    if (operation == opRemove && m_dataLink && component == m_dataLink->DataSource()) {
        m_dataLink->SetDataSource(nullptr);
        ActiveChanged();
    }
}

void TDBNavigator::Loaded()
{
    TNavigatorBar::Loaded();
    // Sizes set during loading passed through FitButtons untouched, so the layout is made up for
    // here.
    int width = Width();
    int height = Height();
    FitButtons(width, height);
    SetBounds(Left(), Top(), width, height);
    AssignHints();
    ActiveChanged();
}

void TDBNavigator::EnabledChanged()
{
    TNavigatorBar::EnabledChanged();
    if (!ComponentState().Contains(csLoading)) {
        ActiveChanged();
    }
}

void TDBNavigator::DataChanged()
{
    // A disabled navigator is treated like one without an active dataset, so no move is offered.
    const TNavigatorMoves moves = NavigatorMoves(Enabled() && m_dataLink->Active(), m_dataLink->DataSet());
    Buttons(TDBNavigateBtn::nbFirst)->SetEnabled(moves.First);
    Buttons(TDBNavigateBtn::nbPrior)->SetEnabled(moves.Prior);
    Buttons(TDBNavigateBtn::nbNext)->SetEnabled(moves.Next);
    Buttons(TDBNavigateBtn::nbLast)->SetEnabled(moves.Last);
    Buttons(TDBNavigateBtn::nbDelete)->SetEnabled(moves.Delete);
}

void TDBNavigator::EditingChanged()
{
    TDataSet* set = m_dataLink->DataSet();
    const bool canModify = Enabled() && m_dataLink->Active() && set && set->CanModify();
    const TNavigatorEdits edits = NavigatorEdits(canModify, m_dataLink->Editing());
    Buttons(TDBNavigateBtn::nbInsert)->SetEnabled(edits.Insert);
    Buttons(TDBNavigateBtn::nbEdit)->SetEnabled(edits.Edit);
    Buttons(TDBNavigateBtn::nbPost)->SetEnabled(edits.Post);
    Buttons(TDBNavigateBtn::nbCancel)->SetEnabled(edits.Cancel);
    // Refresh depends on whether the dataset can be modified and not on whether an edit is in
    // progress.
    Buttons(TDBNavigateBtn::nbRefresh)->SetEnabled(canModify);
}

void TDBNavigator::ActiveChanged()
{
    if (!Enabled() || !m_dataLink->Active()) {
        for (TSpeedButton* button : m_buttons) {
            button->SetEnabled(false);
        }
        return;
    }
    DataChanged();
    EditingChanged();
}

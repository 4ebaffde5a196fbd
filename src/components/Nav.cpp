/*
 * Runs a bar of fourteen buttons that move through, edit and bookmark the dataset behind a data
 * source. A click, a held button's timer or the space key ends in HandleButton, which acts on the
 * dataset and then raises the bar's OnClick. In the other direction, the data link reports changes
 * of activity, data and editing, and the Refresh methods turn them into enabled or disabled
 * buttons. A button's enum value is also its index in the tables here and in m_buttons, so their
 * order must agree. Size, visibility and loading all lead to FitButtons for the layout.
 */
#include "components/Nav.h"

#include "components/NavGlyphs.h"
#include "data/DataMessages.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/NavigatorButtons.h"
#include "data/Query.h"
#include "toolkit/Canvas.h"
#include "toolkit/Timer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int kFirstRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

// Hints of a new bar, by button.
const char* const kDefaultHints[kNavButtonCount] = {
    "Beggining of file", "Jump backward", "Previous record", "Next record",   "Jump forward",
    "End of file",       "New record",    "Delete record",   "Edit record",   "Post changes",
    "Cancel changes",    "Refresh file",  "Set Bookmark",    "Goto Bookmark",
};

// The platform's own navigator hints for the buttons it has too; the jump and bookmark
// buttons have none.
const char* const kStandardHints[kNavButtonCount] = {
    datamessages::kFirstRecord,
    nullptr,
    datamessages::kPriorRecord,
    datamessages::kNextRecord,
    nullptr,
    datamessages::kLastRecord,
    datamessages::kInsertRecord,
    datamessages::kDeleteRecord,
    datamessages::kEditRecord,
    datamessages::kPostEdit,
    datamessages::kCancelEdit,
    datamessages::kRefreshRecord,
    nullptr,
    nullptr,
};

// The buttons the platform's navigator has too do what its buttons do; the others have none.
const std::optional<TNavigatorAction> kCommonActions[kNavButtonCount] = {
    TNavigatorAction::First,
    std::nullopt,
    TNavigatorAction::Prior,
    TNavigatorAction::Next,
    std::nullopt,
    TNavigatorAction::Last,
    TNavigatorAction::Insert,
    TNavigatorAction::Delete,
    TNavigatorAction::Edit,
    TNavigatorAction::Post,
    TNavigatorAction::Cancel,
    TNavigatorAction::Refresh,
    std::nullopt,
    std::nullopt,
};

// A jump of any size and sign reaches the dataset whole; the dataset stops at either end.
int JumpDistance(int jump, bool backward)
{
    // Negating in 64 bits keeps the lowest int from overflowing: jumping backward by -2147483648
    // gives 2147483648, which the clamp cuts to 2147483647. A jump of 50 gives -50 backward, and a
    // negative jump turns the direction round.
    const long long distance = backward ? -static_cast<long long>(jump) : static_cast<long long>(jump);
    return static_cast<int>(
        std::clamp<long long>(distance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// ---------------------------------------------------------------------------------------

TNavButton::TNavButton(TComponent* owner) : TSpeedButton(owner)
{
}

TNavButton::~TNavButton() = default;

// Adds the focus mark to the normal button, for the marked button only and while the bar has the
// focus. A 20 by 18 button gets a mark from (3, 3) to (17, 15), moved to (4, 4) and (18, 16) while
// it is pressed.
void TNavButton::Paint()
{
    TSpeedButton::Paint();
    auto* bar = dynamic_cast<TDBNavigatorSpec*>(Parent());
    if (bar && bar->Focused() && bar->FocusedIndex() == m_buttonKind) {
        TRect mark = ClientRect();
        InflateRect(mark, -3, -3);
        if (State() == bsDown) {
            OffsetRect(mark, 1, 1);
        }
        Canvas().DrawFocusRect(mark);
    }
}

void TNavButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TSpeedButton::MouseDown(button, shift, x, y);
    if (!m_autoRepeat) {
        return;
    }
    if (!m_repeatTimer) {
        m_repeatTimer = new TTimer(this);
        m_repeatTimer->SetEnabled(false);
        m_repeatTimer->OnTimer = [this](TObject*) { RepeatStep(); };
    }
    // Set again on every press, because RepeatStep leaves the timer at the shorter interval.
    m_repeatTimer->SetInterval(kFirstRepeatDelayMs);
    m_repeatTimer->SetEnabled(true);
}

void TNavButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TSpeedButton::MouseUp(button, shift, x, y);
    if (m_repeatTimer) {
        m_repeatTimer->SetEnabled(false);
    }
}

// A held button clicks at about 400, 500, 600 ms and so on. A tick that finds the button up or
// without the mouse capture skips the click but leaves the timer running, so clicking resumes if
// the button goes down again before MouseUp stops the timer.
void TNavButton::RepeatStep()
{
    m_repeatTimer->SetInterval(kRepeatIntervalMs);
    if (State() == bsDown && MouseCapture()) {
        try {
            Click();
        } catch (...) {
            // A failing move would fail again on every tick.
            m_repeatTimer->SetEnabled(false);
            throw;
        }
    }
}

// ---------------------------------------------------------------------------------------

TNavDataLink::~TNavDataLink()
{
    m_ownerNavigator = nullptr;
}

void TNavDataLink::ActiveChanged()
{
    if (m_ownerNavigator) {
        m_ownerNavigator->RefreshAllButtons();
    }
}

void TNavDataLink::DataSetChanged()
{
    if (m_ownerNavigator) {
        m_ownerNavigator->RefreshMoveButtons();
    }
}

void TNavDataLink::EditingChanged()
{
    if (m_ownerNavigator) {
        m_ownerNavigator->RefreshEditButtons();
    }
}

// ---------------------------------------------------------------------------------------

TDBNavigatorSpec::TDBNavigatorSpec(TComponent* owner)
    : TNavigatorBar(owner, kStandardHints, kNavButtonCount), m_dataLink(std::make_unique<TNavDataLink>(this))
{
    // The pictures have to be registered before BuildButtons loads them by name.
    RegisterNavGlyphs();
    SetControlStyle(
        ControlStyle().Exclude(csAcceptsControls).Exclude(csSetCaption).Include(csOpaque).Include(csFramed));
    for (const char* hint : kDefaultHints) {
        HintList().Add(MessageText(hint));
    }
    SetShowHint(true);
    BuildButtons();
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    // The override fits this request to the buttons, which exist by now, so the bar may come out
    // larger than 241 by 25.
    SetBounds(Left(), Top(), 241, 25);
}

TDBNavigatorSpec::~TDBNavigatorSpec()
{
    // The link goes first, so nothing reaches the buttons while the bar comes apart.
    m_dataLink->SetDataSource(nullptr, *this);
    m_dataLink.reset();
}

// Creates the buttons in enum order, so that m_buttons, the glyph names and the base bar's button
// list share one index. They start side by side at 0, 20, 40 and so on up to 260; a later fit
// replaces these positions.
void TDBNavigatorSpec::BuildButtons()
{
    m_minCellSize = kMinCellSize;
    int x = 0;
    for (int i = 0; i < kNavButtonCount; ++i) {
        const auto kind = static_cast<TNavigateBtn>(i);
        auto* button = new TNavButton(this);
        button->SetButtonKind(kind);
        button->SetVisible(m_visibleButtons.Contains(kind));
        button->SetEnabled(true);
        button->SetBounds(x, 0, m_minCellSize.X, m_minCellSize.Y);
        button->LoadGlyph(String::fromLatin1("dbx_%1").arg(NavGlyphKindName(i)));
        button->SetNumGlyphs(2);
        // The kind is captured by value, so each button keeps its own after the loop has ended.
        button->OnClick = [this, kind](TObject*) { HandleButton(kind); };
        button->OnMouseDown = [this, kind](TObject*, TMouseButton, TShiftState, int, int) {
            ButtonMouseDown(kind);
        };
        button->SetParent(this);
        m_buttons[static_cast<std::size_t>(i)] = button;
        SetBarButton(i, button);
        x += m_minCellSize.X;
    }
    AssignHints();
    Buttons(nbPrior)->SetAutoRepeat(true);
    Buttons(nbNext)->SetAutoRepeat(true);
}

TDataSource* TDBNavigatorSpec::DataSource() const
{
    return m_dataLink->DataSource();
}

void TDBNavigatorSpec::SetDataSource(TDataSource* dataSource)
{
    m_dataLink->SetDataSource(dataSource, *this);
    if (!ComponentState().Contains(csLoading)) {
        RefreshAllButtons();
    }
}

void TDBNavigatorSpec::SetVisibleButtons(TButtonSet buttons)
{
    // Stored first, because the fit below reads m_visibleButtons and not the buttons' own visible
    // state.
    m_visibleButtons = buttons;
    for (int i = 0; i < kNavButtonCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->SetVisible(buttons.Contains(static_cast<TNavigateBtn>(i)));
    }
    RefitCurrentSize();
    Invalidate();
}

void TDBNavigatorSpec::FitButtons(int& width, int& height)
{
    if (ComponentState().Contains(csLoading) || !m_buttons[0]) {
        return;
    }
    const std::vector<bool> visible = NavigatorVisibility(m_visibleButtons, kNavButtonCount);
    const TNavigatorLayout layout =
        FitNavigatorButtons(visible, Align() != alNone, m_minCellSize.X, m_minCellSize.Y, width, height);
    m_cellWidth = layout.CellWidth;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible[i]) {
            m_buttons[i]->SetBounds(layout.Cells[i].Left, 0, layout.Cells[i].Width, Height());
        } else {
            // Hidden buttons still get bounds, just past the bar's right edge: at 242 for a width
            // of 241.
            m_buttons[i]->SetBounds(Width() + 1, 0, m_cellWidth, Height());
        }
    }
}

void TDBNavigatorSpec::RefitCurrentSize()
{
    int width = Width();
    int height = Height();
    FitButtons(width, height);
    // Resize calls this method too, so setting the bounds only on a real difference ends the round
    // once the size fits.
    if (width != Width() || height != Height()) {
        SetBounds(Left(), Top(), width, height);
    }
}

void TDBNavigatorSpec::SetBounds(int left, int top, int width, int height)
{
    FitButtons(width, height);
    TNavigatorBar::SetBounds(left, top, width, height);
}

void TDBNavigatorSpec::Resize()
{
    TNavigatorBar::Resize();
    RefitCurrentSize();
}

// Catches up on the layout and the button states, which are skipped while csLoading is set.
void TDBNavigatorSpec::Loaded()
{
    TNavigatorBar::Loaded();
    RefitCurrentSize();
    AssignHints();
    RefreshAllButtons();
}

void TDBNavigatorSpec::EnabledChanged()
{
    TNavigatorBar::EnabledChanged();
    if (!ComponentState().Contains(csLoading)) {
        RefreshAllButtons();
    }
}

// Lets go of the data source when it is removed, so that the link keeps no pointer to a freed one.
// The link is tested because the destructor resets it.
void TDBNavigatorSpec::Notification(TComponent* component, TOperation operation)
{
    TNavigatorBar::Notification(component, operation);
    if (operation == opRemove && m_dataLink && component == m_dataLink->DataSource()) {
        SetDataSource(nullptr);
    }
}

// A button with an entry in kCommonActions performs that action and then matches no case of the
// switch; the other four are handled by the switch alone. An exception from the dataset leaves the
// method at once, so OnClick does not run after a failed action.
void TDBNavigatorSpec::HandleButton(TNavigateBtn button)
{
    if (TDataSet* set = ActionDataSet(m_dataLink->DataSource())) {
        if (const std::optional<TNavigatorAction> action = kCommonActions[button]) {
            RunNavigatorAction(*set, *action, ConfirmDelete());
        }
        switch (button) {
        case nbRW:
            set->MoveBy(JumpDistance(m_jump, true));
            break;
        case nbFF:
            set->MoveBy(JumpDistance(m_jump, false));
            break;
        case nbMark: {
            // The old mark is freed only after the new one is in place: if GetBookmark raises,
            // m_savedBookmark still holds the earlier record.
            TBookmark previous = m_savedBookmark;
            m_savedBookmark = set->GetBookmark();
            set->FreeBookmark(previous);
            Buttons(nbGoto)->SetEnabled(true);
            break;
        }
        case nbGoto:
            // Without a mark there is nowhere to go, as the dataset does for no bookmark.
            if (m_savedBookmark.Assigned()) {
                set->GotoBookmark(m_savedBookmark);
            }
            break;
        default:
            break;
        }
    }
    if (OnClick && !ComponentState().Contains(csDesigning)) {
        OnClick(this, button);
    }
}

void TDBNavigatorSpec::RefreshMoveButtons()
{
    const TNavigatorMoves moves = NavigatorMoves(Enabled() && m_dataLink->Active(), m_dataLink->DataSet());
    Buttons(nbFirst)->SetEnabled(moves.First);
    Buttons(nbPrior)->SetEnabled(moves.Prior);
    Buttons(nbNext)->SetEnabled(moves.Next);
    Buttons(nbLast)->SetEnabled(moves.Last);
    Buttons(nbDelete)->SetEnabled(moves.Delete);
    // The jump buttons have no conditions of their own. They copy Next and Prior, which therefore
    // have to be set first.
    Buttons(nbFF)->SetEnabled(Buttons(nbNext)->Enabled());
    Buttons(nbRW)->SetEnabled(Buttons(nbPrior)->Enabled());
    RefreshBookmarkButtons();
}

void TDBNavigatorSpec::RefreshEditButtons()
{
    TDataSet* set = m_dataLink->DataSet();
    const bool canModify = Enabled() && m_dataLink->Active() && set && set->CanModify();
    const TNavigatorEdits edits = NavigatorEdits(canModify, m_dataLink->Editing());
    Buttons(nbInsert)->SetEnabled(edits.Insert);
    Buttons(nbEdit)->SetEnabled(edits.Edit);
    Buttons(nbPost)->SetEnabled(edits.Post);
    Buttons(nbCancel)->SetEnabled(edits.Cancel);
    // Query results are never re-read through the bar.
    Buttons(nbRefresh)->SetEnabled(!(set && set->InheritsFrom<TQuery>()));
    RefreshBookmarkButtons();
}

// Both buttons need the browse state, so they go off while a record is edited or inserted and when
// there is no data source. Goto also needs a mark.
void TDBNavigatorSpec::RefreshBookmarkButtons()
{
    TDataSource* source = m_dataLink->DataSource();
    const bool browsing = source && source->State() == dsBrowse;
    Buttons(nbMark)->SetEnabled(browsing);
    Buttons(nbGoto)->SetEnabled(browsing && m_savedBookmark.Assigned());
}

void TDBNavigatorSpec::RefreshAllButtons()
{
    if (Enabled() && m_dataLink->Active()) {
        RefreshMoveButtons();
        RefreshEditButtons();
        return;
    }
    for (TNavButton* button : m_buttons) {
        button->SetEnabled(false);
    }
}

// Setting the key to 0 marks it as used, for space even when the marked button is disabled and
// nothing is clicked.
void TDBNavigatorSpec::KeyDown(Word& key, TShiftState shift)
{
    TNavigatorBar::KeyDown(key, shift);
    switch (key) {
    case VK_RIGHT:
        MoveFocusMark(1);
        key = 0;
        break;
    case VK_LEFT:
        MoveFocusMark(-1);
        key = 0;
        break;
    case VK_SPACE:
        if (TNavButton* button = Buttons(m_focusedIndex); button->Enabled()) {
            button->Click();
        }
        key = 0;
        break;
    default:
        break;
    }
}

// Walks from the marked button in steps of 1 or -1. With nbMark hidden, a step right from
// nbRefresh goes from 11 over 12 to 13, which is nbGoto. When the mark is already at the end, the
// loop does not run and nothing is repainted.
void TDBNavigatorSpec::MoveFocusMark(int step)
{
    const int end = step > 0 ? nbGoto : nbFirst;
    int index = m_focusedIndex;
    // Hidden buttons are passed over, but the walk stops at the end even on a hidden one.
    while (index != end) {
        index += step;
        if (m_buttons[static_cast<std::size_t>(index)]->Visible()) {
            break;
        }
    }
    if (index != m_focusedIndex) {
        TNavButton* old = Buttons(m_focusedIndex);
        m_focusedIndex = static_cast<TNavigateBtn>(index);
        old->Invalidate();
        Buttons(m_focusedIndex)->Invalidate();
    }
}

// The pressed button takes the mark even when the bar is no tab stop. If the bar lacks the focus,
// gaining it repaints the button through DoEnter; if it has the focus already, the mark moves
// between two buttons and both are repainted here.
void TDBNavigatorSpec::ButtonMouseDown(TNavigateBtn kind)
{
    const TNavigateBtn old = m_focusedIndex;
    m_focusedIndex = kind;
    if (!TabStop()) {
        return;
    }
    if (!Focused()) {
        if (CanFocus()) {
            SetFocus();
        }
    } else if (old != kind) {
        Buttons(old)->Invalidate();
        Buttons(kind)->Invalidate();
    }
}

// Paint shows the mark only while the bar is focused, so the marked button is repainted when the
// focus comes, and in DoExit when it goes.
void TDBNavigatorSpec::DoEnter()
{
    TNavigatorBar::DoEnter();
    Buttons(m_focusedIndex)->Invalidate();
}

void TDBNavigatorSpec::DoExit()
{
    TNavigatorBar::DoExit();
    Buttons(m_focusedIndex)->Invalidate();
}

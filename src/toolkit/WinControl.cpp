/*
 * Implements controls that hold other controls: parenting, stacking, alignment, focus, tab order,
 * handles and timers. Two lists carry the shared state: m_controls has every child from back to
 * front, and m_tabList has the windowed ones in tab order; InsertControl and RemoveControl keep
 * them in step. Layout requests enter through Realign or RealignFor, are put off while loading or
 * disabled, and otherwise reach AlignControls through AlignNow. Tab changes end in UpdateTabChain,
 * which rebuilds Qt's focus chain for the whole form.
 */
#include "toolkit/WinControl.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicsImpl.h"

#include <QApplication>

#include <algorithm>
#include <functional>

TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, nullptr)
{
}

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget)
{
    // A ready-made widget that takes the focus by itself (an edit) keeps taking it on a click.
    m_clickFocus = Widget()->focusPolicy() != Qt::NoFocus && !Internals(kToolkit).toolkitPainted;
    // Marks the widget as belonging to a windowed control; the destructor takes the mark back
    // before the base part goes.
    Internals(kToolkit).windowed = this;
    UpdateFocusPolicy();
}

TWinControl::~TWinControl()
{
    // Set before any child leaves, since RemoveControl checks it to avoid laying out the remaining
    // children after each removal.
    SetComponentStateFlag(csDestroying, true);
    for (const Timer& t : m_timers) {
        Widget()->killTimer(t.qtId);
    }
    m_timers.clear();
    // Children go with their parent, whoever owns them.
    while (!m_controls.empty()) {
        TControl* last = m_controls.back();
        last->BeforeDestruction();
        // BeforeDestruction may already have taken the child out of the list, so it is deleted
        // only if it is still the last entry. A windowed child's destructor then calls
        // RemoveControl here, which shortens the list.
        if (!m_controls.empty() && m_controls.back() == last) {
            delete last;
        }
    }
    if (Parent()) {
        Parent()->RemoveControl(kToolkit, this);
    }
    // What remains of the control while its base part goes is no windowed control.
    Internals(kToolkit).windowed = nullptr;
}

TControl* TWinControl::Controls(int index) const
{
    CheckListIndex(index, ControlCount());
    return m_controls[static_cast<size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // Walks up from the control, so a control contains itself; null gives false.
    for (const TControl* c = control; c; c = c->Parent()) {
        if (c == this) {
            return true;
        }
    }
    return false;
}

void TWinControl::InsertControl(const ToolkitKey&, TControl* control)
{
    // The parent link comes first, because the placement and the tab chain below look up through
    // it.
    control->SetParentLink(kToolkit, this);
    m_controls.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        m_tabList.push_back(win);
    }
    QWidget* widget = control->Widget();
    widget->setParent(ClientWidget());
    // Controls without a window of their own lie beneath their windowed siblings.
    if (!dynamic_cast<TWinControl*>(control)) {
        // The list runs from back to front, so the first windowed sibling is the lowest one, and
        // going beneath it means going beneath them all.
        for (TControl* sibling : m_controls) {
            if (sibling != control && dynamic_cast<TWinControl*>(sibling)) {
                widget->stackUnder(sibling->Widget());
                break;
            }
        }
    }
    control->PlaceInParent(kToolkit);
    if (control->Align() != alNone) {
        Realign();
    }
    UpdateTabChain();
}

void TWinControl::RealignFor(const ToolkitKey&, TControl* child)
{
    // AlignControls moves children, and their requests for a new layout come back here; without
    // this guard the layout would recurse.
    if (m_aligning) {
        return;
    }
    if (m_alignDisabled > 0 || ComponentState().Contains(csLoading)) {
        // Only the need is remembered, not which child asked, so the later Realign gives no child
        // precedence.
        SetControlStateFlag(csAlignmentNeeded, true);
        return;
    }
    AlignNow(child);
}

void TWinControl::ChildToFront(const ToolkitKey&, TControl* child, bool belowWindowed)
{
    if (belowWindowed) {
        // Raising the windowed siblings in list order keeps their order among themselves while
        // putting them all above the child.
        for (TControl* sibling : m_controls) {
            if (dynamic_cast<TWinControl*>(sibling)) {
                sibling->Widget()->raise();
            }
        }
    }
    // Only the list is changed here; the end of it is the front.
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), child), m_controls.end());
    m_controls.push_back(child);
}

void TWinControl::ChildToBack(const ToolkitKey&, TControl* child)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), child), m_controls.end());
    m_controls.insert(m_controls.begin(), child);
}

void TWinControl::RemoveControl(const ToolkitKey&, TControl* control)
{
    // The form is told while the control still has its parent link and its place in the lists.
    if (TForm* form = ParentForm()) {
        form->ControlRemoved(kToolkit, control);
    }
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    m_tabList.erase(
        std::remove_if(m_tabList.begin(), m_tabList.end(),
                       [control](TWinControl* w) { return static_cast<TControl*>(w) == control; }),
        m_tabList.end());
    control->SetParentLink(kToolkit, nullptr);
    if (QWidget* widget = control->Widget()) {
        widget->hide();
        // Qt deletes child widgets together with their parent, so the widget is detached to remain
        // the control's own.
        widget->setParent(nullptr);
    }
    if (control->Align() != alNone && !ComponentState().Contains(csDestroying)) {
        Realign();
    }
}

void TWinControl::Realign()
{
    if (m_aligning) {
        return;
    }
    if (m_alignDisabled > 0 || ComponentState().Contains(csLoading)) {
        SetControlStateFlag(csAlignmentNeeded, true);
        return;
    }
    // The flag is cleared before the layout, so EnableAlign does not repeat work already done.
    SetControlStateFlag(csAlignmentNeeded, false);
    AlignNow(nullptr);
}

void TWinControl::AlignNow(TControl* control)
{
    // The client area is first narrowed by AdjustClientRect, where descendants reserve room for
    // borders or tabs.
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    m_aligning = true;
    try {
        AlignControls(control, rect);
    } catch (...) {
        // If the flag stayed set after an exception, each later layout request would be ignored.
        m_aligning = false;
        throw;
    }
    m_aligning = false;
}

void TWinControl::DisableAlign()
{
    ++m_alignDisabled;
}

void TWinControl::EnableAlign()
{
    // Calls nest, and only the outermost one runs a layout that was asked for meanwhile. A surplus
    // call changes nothing, since the count stops at 0.
    if (m_alignDisabled > 0 && --m_alignDisabled == 0 && ControlState().Contains(csAlignmentNeeded)) {
        Realign();
    }
}

void TWinControl::AdjustClientRect(TRect&) const
{
}

// Each aligned control cuts its strip off rect, and the next one gets what is left. In 300 x 200,
// a top control 30 high and a bottom one 20 high leave 150 rows; a left one 50 wide takes (0, 30,
// 50, 150), and a client control gets (50, 30, 250, 150). Controls without alignment are not
// touched.
void TWinControl::AlignControls(TControl* control, TRect& rect)
{
    const bool designing = ComponentState().Contains(csDesigning);
    // Which of two controls of the same alignment comes first; ties keep the list order.
    auto before = [](const TControl* a, const TControl* b, TAlign align) {
        switch (align) {
        case alTop:
            return a->Top() < b->Top();
        case alBottom:
            return a->Top() + a->Height() > b->Top() + b->Height();
        case alLeft:
            return a->Left() < b->Left();
        case alRight:
            return a->Left() + a->Width() > b->Left() + b->Width();
        default:
            return false;
        }
    };
    // The order decides who gets the corners: top and bottom controls span the full width, left
    // and right ones fit between them.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        // The control that asked for the layout keeps its place among equals.
        if (control && control->Align() == align && (control->Visible() || designing) &&
            std::find(m_controls.begin(), m_controls.end(), control) != m_controls.end()) {
            list.push_back(control);
        }
        for (TControl* c : m_controls) {
            if (c == control || c->Align() != align || !(c->Visible() || designing)) {
                continue;
            }
            size_t j = 0;
            // A stable insertion sort: a control moves ahead only when it is strictly before
            // another. The asking control is already in the list, so siblings at the same position
            // line up behind it.
            while (j < list.size() && !before(c, list[j], align)) {
                ++j;
            }
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
        }
        for (TControl* c : list) {
            // Never negative, even when earlier controls have used more room than there was.
            const int width = std::max(rect.Right - rect.Left, 0);
            const int height = std::max(rect.Bottom - rect.Top, 0);
            switch (align) {
            case alTop:
                c->SetBounds(rect.Left, rect.Top, width, c->Height());
                // The height is read again after SetBounds, so a control that settles on a
                // different size still takes exactly the room it occupies.
                rect.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rect.Left, rect.Bottom - c->Height(), width, c->Height());
                rect.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rect.Left, rect.Top, c->Width(), height);
                rect.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), height);
                rect.Right -= c->Width();
                break;
            case alClient:
                // The rectangle is not reduced, so several client-aligned controls all get the
                // same area and lie on top of each other.
                c->SetBounds(rect.Left, rect.Top, width, height);
                break;
            default:
                break;
            }
        }
    }
}

bool TWinControl::CanFocus() const
{
    const TForm* form = ParentForm();
    if (!form) {
        return false;
    }
    // Each control on the way up must be visible and enabled; the walk stops short of the form,
    // whose own state is not considered.
    for (const TControl* c = this; c && c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) {
            return false;
        }
    }
    return true;
}

void TWinControl::SetFocus()
{
    TForm* form = ParentForm();
    // The form itself cannot be focused this way and raises the same error as a control without a
    // form. CanFocus is not consulted here, so callers that want to avoid a refusal ask it first.
    if (!form || form == this) {
        throw EInvalidOperation(MessageText(toolkitmessages::kCannotFocus));
    }
    form->FocusControl(kToolkit, this);
}

bool TWinControl::Focused() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus && TControl::FromWidget(focus) == this;
}

TWinControl* TWinControl::FocusedChild() const
{
    QWidget* focus = QApplication::focusWidget();
    auto* control = focus ? dynamic_cast<TWinControl*>(TControl::FromWidget(focus)) : nullptr;
    // Since a control contains itself, this can return the control it is called on.
    return control && ContainsControl(control) ? control : nullptr;
}

void TWinControl::SetTabStop(bool value)
{
    if (value == m_tabStop) {
        return;
    }
    // The policy must be updated before the chain, because the chain takes in only widgets whose
    // policy accepts Tab.
    m_tabStop = value;
    UpdateFocusPolicy();
    UpdateTabChain();
}

int TWinControl::TabOrder() const
{
    if (!Parent()) {
        return -1;
    }
    // The order is not stored in the control; it is the position in the parent's list, so moving
    // one control renumbers its siblings.
    const auto& list = Parent()->m_tabList;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (!Parent()) {
        return;
    }
    auto& list = Parent()->m_tabList;
    const int current = TabOrder();
    order = std::clamp(order, 0, static_cast<int>(list.size()) - 1);
    if (current < 0 || current == order) {
        return;
    }
    // The order is the final position: moving A to 2 in A B C D leaves B C D after the erase and B
    // C A D after the insert.
    list.erase(list.begin() + current);
    list.insert(list.begin() + order, this);
    UpdateTabChain();
}

void TWinControl::SetCtl3D(bool value)
{
    // An explicit value ends following the parent, even when it equals the current one.
    m_parentCtl3D = false;
    if (value == m_ctl3D) {
        return;
    }
    m_ctl3D = value;
    Invalidate();
    for (TControl* c : m_controls) {
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->m_parentCtl3D && w->m_ctl3D != value) {
            w->SetCtl3D(value);
            // The recursive call has just cleared this flag, so it is set again to let the child
            // go on following its parent.
            w->m_parentCtl3D = true;
        }
    }
}

void TWinControl::SetParentCtl3D(bool value)
{
    if (value == m_parentCtl3D) {
        return;
    }
    m_parentCtl3D = value;
    if (value && Parent() && Parent()->Ctl3D() != m_ctl3D) {
        SetCtl3D(Parent()->Ctl3D());
        m_parentCtl3D = true;
    }
}

void TWinControl::HandleNeeded()
{
    EnsureHandle();
}

void TWinControl::EnsureHandle()
{
    if (m_handleAllocated) {
        return;
    }
    // Parents get their handle before their children. The opposite does not hold: a child's handle
    // is created only when it is asked for.
    if (Parent()) {
        Parent()->EnsureHandle();
    }
    // Set before CreateWnd, so an override that asks for the handle returns at once instead of
    // recursing.
    m_handleAllocated = true;
    CreateWnd();
}

void TWinControl::DestroyHandle()
{
    if (!m_handleAllocated) {
        return;
    }
    // Children go first, while their parent's handle still exists. Timers do not survive either:
    // they are stopped and forgotten, not resumed with the next handle.
    for (TControl* c : m_controls) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            w->DestroyHandle();
        }
    }
    DestroyWnd();
    for (const Timer& t : m_timers) {
        Widget()->killTimer(t.qtId);
    }
    m_timers.clear();
    m_handleAllocated = false;
}

void TWinControl::CreateWnd()
{
}

void TWinControl::DestroyWnd()
{
}

void TWinControl::StartTimer(int id, int intervalMs)
{
    // Starting a timer under an id already in use replaces it, so an id has at most one entry.
    StopTimer(id);
    const int qtId = Widget()->startTimer(std::max(intervalMs, 1));
    // Qt returns 0 when it could not start a timer; nothing is recorded then, and TimerActive
    // stays false.
    if (qtId != 0) {
        m_timers.push_back({id, qtId});
    }
}

void TWinControl::StopTimer(int id)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->id == id) {
            Widget()->killTimer(it->qtId);
            m_timers.erase(it);
            return;
        }
    }
}

bool TWinControl::TimerActive(int id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; });
}

bool TWinControl::OwnsTimer(const ToolkitKey&, int qtTimerId) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [qtTimerId](const Timer& t) { return t.qtId == qtTimerId; });
}

void TWinControl::TimerTick(const ToolkitKey&, int qtTimerId)
{
    for (const Timer& t : m_timers) {
        if (t.qtId == qtTimerId) {
            WindowTimer(t.id);
            // WindowTimer may start or stop timers and so change the list, which makes it
            // necessary to leave the loop at once.
            return;
        }
    }
}

void TWinControl::WindowTimer(int)
{
}

void TWinControl::KeyDown(Word& key, TShiftState shift)
{
    if (OnKeyDown) {
        OnKeyDown(this, key, shift);
    }
}

void TWinControl::KeyUp(Word& key, TShiftState shift)
{
    if (OnKeyUp) {
        OnKeyUp(this, key, shift);
    }
}

void TWinControl::KeyPress(QChar& key)
{
    if (OnKeyPress) {
        OnKeyPress(this, key);
    }
}

void TWinControl::DoEnter()
{
    Notify(OnEnter, this);
}

void TWinControl::DoExit()
{
    Notify(OnExit, this);
}

void TWinControl::Resize()
{
    // Children are laid out for the new size before the inherited Resize runs.
    Realign();
    TControl::Resize();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Layout and tab order are held back during loading, so both are brought up to date here.
    Realign();
    UpdateTabChain();
}

void TWinControl::EraseBackground()
{
    // An opaque control covers its whole area itself, so filling the buffer first would be wasted
    // work.
    if (!ControlStyle().Contains(csOpaque)) {
        Internals(kToolkit).buffer.fill(ToQColor(Color()));
    }
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* c : m_controls) {
        c->FollowParentFont(kToolkit);
    }
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* c : m_controls) {
        c->FollowParentColor(kToolkit);
    }
}

void TWinControl::UpdateFocusPolicy()
{
    if (dynamic_cast<TForm*>(this)) {
        return;
    }
    // A tab stop takes the focus by Tab and by click; otherwise a click is enough only for widgets
    // that took the focus by themselves from the start.
    Widget()->setFocusPolicy(m_tabStop ? Qt::StrongFocus : (m_clickFocus ? Qt::ClickFocus : Qt::NoFocus));
}

void TWinControl::UpdateTabChain()
{
    TForm* form = ParentForm();
    // During loading each inserted control would rebuild the whole chain; Loaded asks for it again
    // afterwards.
    if (!form || form->ComponentState().Contains(csLoading) ||
        form->ComponentState().Contains(csDestroying)) {
        return;
    }
    std::vector<QWidget*> chain;
    std::function<void(const TWinControl&)> collect = [&](const TWinControl& parent) {
        for (TWinControl* child : parent.m_tabList) {
            if (child->Widget()->focusPolicy() & Qt::TabFocus) {
                chain.push_back(child->Widget());
            }
            // Descends even when the child is no tab stop. A plain panel holding edits E1 and E2,
            // followed by button B, gives the chain E1, E2, B.
            collect(*child);
        }
    };
    collect(*form);
    // Linked pairwise from the front, because each call places the second widget right after the
    // first.
    for (size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

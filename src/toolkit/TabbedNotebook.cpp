/*
 * Lays out and paints rows of tabs above a stack of pages and turns user input into page switches.
 * Clicks, arrow keys, Ctrl+Tab and caption mnemonics all end in UserSelect, which raises the click
 * only if the base class's ChangePage succeeds. The geometry builds up from the tab font:
 * TabHeight and RowCount give StripHeight, Place picks a row and column, and TabRect turns them
 * into the rectangle that TabAt and Paint share. Whatever changes the font, the row length or the
 * page list must therefore both realign the pages and repaint.
 */
#include "toolkit/TabbedNotebook.h"

#include "toolkit/Application.h"
#include "toolkit/Canvas.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace {

// The page area's frame and the gap between it and the pages.
constexpr int kPageMargin = 4;
// How far the selected tab stands out beyond its neighbours.
constexpr int kRaise = 2;

} // namespace

// A page accepts child controls and follows its parent's colour and font; the notebook's separate
// tab font does not reach it.
TTabPage::TTabPage(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetParentFont(true);
}

TTabPage::~TTabPage() = default;

TTabbedNotebook::TTabbedNotebook(TComponent* owner)
    : TPagedControl(owner), m_tabFont(std::make_unique<TFont>())
{
    // Clicks on the tabs are reported by the notebook itself, after the switch.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetColor(clBtnFace);
    SetTabStop(true);
    // Catches changes made through the TabFont reference as well. A new font height alters the
    // strip, so the pages must move and not just be repainted.
    m_tabFont->OnChange = [this](TObject*) {
        Realign();
        Invalidate();
    };
    m_nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), Widget());
    // Qt reports Tab with Shift held as Key_Backtab, so the backward shortcut has to name that
    // key.
    m_priorPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), Widget());
    for (QShortcut* shortcut : {m_nextPage, m_priorPage}) {
        // Active while the focus is on the notebook or on anything inside its pages.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int step = shortcut == m_nextPage ? 1 : -1;
        QObject::connect(shortcut, &QShortcut::activated, Widget(), [this, step] {
            RunGuarded([this, step] {
                if (PageCount() > 0) {
                    // Wraps at both ends. Adding PageCount keeps the left side from going
                    // negative: from page 0 of 3, a step back gives (0 - 1 + 3) % 3 = 2.
                    UserSelect((PageIndex() + step + PageCount()) % PageCount());
                }
            });
        });
    }
    SetBounds(0, 0, 300, 250);
}

TTabbedNotebook::~TTabbedNotebook()
{
    // The handler captures this notebook, so it is cut off before the members are torn down.
    m_tabFont->OnChange = nullptr;
}

TCustomControl* TTabbedNotebook::NewPage()
{
    return new TTabPage(this);
}

TTabPage* TTabbedNotebook::Page(int index) const
{
    // The cast relies on NewPage, which creates each page as a TTabPage.
    return static_cast<TTabPage*>(PageControl(index));
}

TTabPage* TTabbedNotebook::FindPage(const String& name) const
{
    const int index = PageIndexOf(name);
    return index < 0 ? nullptr : Page(index);
}

bool TTabbedNotebook::CanChangePage(int index)
{
    bool allow = true;
    // While the notebook loads, a switch is allowed without asking the handler.
    if (OnChange && !ComponentState().Contains(csLoading)) {
        OnChange(this, index, allow);
    }
    return allow;
}

void TTabbedNotebook::PageChanged()
{
    TPagedControl::PageChanged();
    Invalidate();
}

void TTabbedNotebook::UserSelect(int index)
{
    // A refused switch must not look like a click, so OnClick depends on the result.
    if (ChangePage(index)) {
        Click();
    }
}

void TTabbedNotebook::SetTabFont(const TFont& font)
{
    m_tabFont->Assign(font);
}

void TTabbedNotebook::SetTabsPerRow(int value)
{
    // The value is a divisor in RowCount, Place and TabRect, so it may not drop below 1.
    value = std::max(value, 1);
    if (value != m_tabsPerRow) {
        m_tabsPerRow = value;
        Realign();
        Invalidate();
    }
}

void TTabbedNotebook::PageListChanged()
{
    // Shortcuts come from the captions and the strip height from the number of pages, so both are
    // renewed whenever the list changes.
    TPagedControl::PageListChanged();
    UpdateShortcuts();
    Realign();
    Invalidate();
}

void TTabbedNotebook::UpdateShortcuts()
{
    for (QShortcut* shortcut : m_accelerators) {
        delete shortcut;
    }
    m_accelerators.clear();
    for (int i = 0; i < PageCount(); ++i) {
        // Empty for a caption without a mnemonic; "&Files" gives Alt+F.
        const QKeySequence key = QKeySequence::mnemonic(Page(i)->Caption());
        if (key.isEmpty()) {
            continue;
        }
        auto* shortcut = new QShortcut(key, Widget());
        // Works from anywhere in the window, not just inside the notebook, which is why the
        // handler checks that the notebook is enabled and showing.
        shortcut->setContext(Qt::WindowShortcut);
        // The page is captured rather than its index, since an index could be stale by the time
        // the key is pressed. The handler looks the page up and does nothing if it is gone.
        TTabPage* page = Page(i);
        QObject::connect(shortcut, &QShortcut::activated, Widget(), [this, page] {
            RunGuarded([this, page] {
                const int index = PageIndexOf(page);
                if (index >= 0 && Enabled() && Showing()) {
                    UserSelect(index);
                }
            });
        });
        m_accelerators.push_back(shortcut);
    }
}

int TTabbedNotebook::TabHeight() const
{
    TCanvas measure;
    measure.SetFont(*m_tabFont);
    // Measures a fixed sample with a descender, so all tabs are equally high whatever their
    // captions, plus 6 pixels of padding.
    return measure.TextHeight(QStringLiteral("Wg")) + 6;
}

int TTabbedNotebook::RowCount() const
{
    // Rounds up: 7 pages at 3 per row give (7 + 2) / 3 = 3 rows. Without pages one empty row
    // remains, so the strip keeps its height.
    return std::max(1, (PageCount() + m_tabsPerRow - 1) / m_tabsPerRow);
}

int TTabbedNotebook::StripHeight() const
{
    // Room above the tabs for the selected one to stand out from whatever lies above.
    return 2 * kRaise + RowCount() * TabHeight();
}

TTabbedNotebook::TabPlace TTabbedNotebook::Place(int index) const
{
    // The row holding the selected tab is drawn next to the pages, as on the platform.
    const int rows = RowCount();
    const int row = index / m_tabsPerRow;
    // Without a selection the last row counts as the selected one, which leaves the rows in their
    // natural order.
    const int selectedRow = PageIndex() < 0 ? rows - 1 : PageIndex() / m_tabsPerRow;
    int shown = row;
    if (row == selectedRow) {
        // With 3 rows and the selection in row 0, row 0 is shown as 2, row 1 as 0 and row 2 as 1:
        // the rows after the selected one close the gap it leaves.
        shown = rows - 1;
    } else if (row > selectedRow) {
        shown = row - 1;
    }
    return {shown, index % m_tabsPerRow};
}

TRect TTabbedNotebook::TabRect(int index) const
{
    if (index < 0 || index >= PageCount()) {
        return {};
    }
    const TabPlace place = Place(index);
    // A width of 300 with 3 tabs per row gives (300 - 4) / 3 = 98 pixels each. The minimum of 1
    // keeps a very narrow notebook from producing empty tabs.
    const int tabWidth = std::max(1, (Width() - 2 * kRaise) / m_tabsPerRow);
    const int height = TabHeight();
    // Rows further from the pages are indented a little, like stacked index cards.
    const int indent = (RowCount() - 1 - place.row) * kRaise * 2;
    TRect rect =
        Bounds(kRaise + indent + place.column * tabWidth, 2 * kRaise + place.row * height, tabWidth, height);
    // The selected tab grows by 2 pixels on each side. Place has put it in the lowest row, so it
    // reaches into the page frame and not into another row.
    if (index == PageIndex()) {
        InflateRect(rect, kRaise, kRaise);
        rect.Bottom += 1; // covers the page frame's top line
    }
    return rect;
}

int TTabbedNotebook::TabAt(int x, int y) const
{
    // The selected tab lies over its neighbours, so it is tested first.
    if (PageIndex() >= 0 && TabRect(PageIndex()).Contains(Point(x, y))) {
        return PageIndex();
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (TabRect(i).Contains(Point(x, y))) {
            return i;
        }
    }
    return -1;
}

// TWinControl::AlignNow calls this before laying out children, which is what keeps the pages below
// the strip and inside the frame.
void TTabbedNotebook::AdjustClientRect(TRect& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    rect.Top += StripHeight();
    InflateRect(rect, -kPageMargin, -kPageMargin);
}

void TTabbedNotebook::Resize()
{
    TCustomControl::Resize();
    // Tab widths depend on the notebook's width, so the whole strip is redrawn.
    Invalidate();
}

// The selected tab shows a focus rectangle only while the notebook is focused, so gaining or
// losing the focus needs a repaint.
void TTabbedNotebook::DoEnter()
{
    TCustomControl::DoEnter();
    Invalidate();
}

void TTabbedNotebook::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}

void TTabbedNotebook::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) {
        return;
    }
    const int index = TabAt(x, y);
    if (index < 0) {
        return;
    }
    // Focus is requested before the switch, so the events of the focus change precede OnChange. A
    // press outside the tabs does neither.
    if (CanFocus() && !Focused()) {
        SetFocus();
    }
    UserSelect(index);
}

void TTabbedNotebook::KeyDown(Word& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // Arrow keys count only when the notebook itself has the focus, so a control on a page keeps
    // its own. The inherited call comes first and lets OnKeyDown change the key.
    if (!Focused() || PageCount() == 0 || !shift.Empty()) {
        return;
    }
    if (key == VK_LEFT || key == VK_UP) {
        // Arrows stop at the first and last page instead of wrapping. From no selection (-1)
        // either direction picks page 0. Zeroing the key marks it as used.
        UserSelect(std::max(PageIndex() - 1, 0));
        key = 0;
    } else if (key == VK_RIGHT || key == VK_DOWN) {
        UserSelect(std::min(PageIndex() + 1, PageCount() - 1));
        key = 0;
    }
}

void TTabbedNotebook::Paint()
{
    TCustomControl::Paint();
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());

    // The page area's raised frame.
    TRect page = Rect(0, StripHeight(), Width(), Height());
    canvas.Frame3D(page, clBtnHighlight, clWindowFrame, 1);
    canvas.Frame3D(page, Color(), clBtnShadow, 1);

    canvas.SetFont(*m_tabFont);
    const auto drawTab = [&](int index) {
        const TRect rect = TabRect(index);
        const bool selected = index == PageIndex();
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(rect);
        // Rounded top corners: a highlight on the left and top, a dark right edge.
        const auto line = [&canvas](TColor colour, int x1, int y1, int x2, int y2) {
            canvas.Pen().SetColor(colour);
            canvas.MoveTo(x1, y1);
            canvas.LineTo(x2, y2);
        };
        // The selected tab's sides run to its full bottom edge, through the page frame; the others
        // stop a pixel earlier.
        const int bottom = selected ? rect.Bottom : rect.Bottom - 1;
        line(clBtnHighlight, rect.Left, bottom, rect.Left, rect.Top + 2);
        line(clBtnHighlight, rect.Left + 1, rect.Top + 1, rect.Left + 2, rect.Top);
        line(clBtnHighlight, rect.Left + 2, rect.Top, rect.Right - 3, rect.Top);
        line(clWindowFrame, rect.Right - 3, rect.Top + 1, rect.Right - 1, rect.Top + 3);
        line(clWindowFrame, rect.Right - 1, rect.Top + 2, rect.Right - 1, bottom);
        line(clBtnShadow, rect.Right - 2, rect.Top + 2, rect.Right - 2, bottom);
        TRect text = rect;
        InflateRect(text, -3, -1);
        canvas.Brush().SetStyle(bsClear);
        canvas.DrawText(Page(index)->Caption(), text, dtSingleLine | dtCenter | dtVCenter);
        if (selected && Focused()) {
            TRect measured = text;
            canvas.DrawText(Page(index)->Caption(), measured, dtSingleLine | dtCalcRect);
            // The focus rectangle hugs the caption but never leaves the text area: a 40 pixel
            // caption in a 96 pixel area gives w = 44, starting 26 pixels in.
            const int w = std::min(measured.Width() + 4, text.Width());
            const int h = std::min(measured.Height() + 2, text.Height());
            const int left = text.Left + (text.Width() - w) / 2;
            const int top = text.Top + (text.Height() - h) / 2;
            canvas.DrawFocusRect(Bounds(left, top, w, h));
        }
    };
    // The enlarged selected tab overlaps its neighbours and the frame, so it is drawn after them.
    for (int i = 0; i < PageCount(); ++i) {
        if (i != PageIndex()) {
            drawTab(i);
        }
    }
    if (PageIndex() >= 0) {
        drawTab(PageIndex());
    }
}

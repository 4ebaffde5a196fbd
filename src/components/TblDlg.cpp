/*
 * Builds a fixed-layout dialog in code and ties its tab strip to the pages of a notebook. Describe
 * creates the controls and hooks up FormCreate, which copies the page names to the tabs, so that a
 * tab and its page share one index. From then on TabSetClick only has to pass that index along.
 * The figure labels and outlines start empty for the caller to fill, and FitFieldColumns has to
 * run after the field rows are in, since it measures by their count.
 */
#include "components/TblDlg.h"

#include "toolkit/BitBtn.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/Notebook.h"
#include "toolkit/Outline.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollBox.h"
#include "toolkit/TabSet.h"

#include <algorithm>

namespace {

TLabel* NewLabel(TComponent* owner, TWinControl* parent, const char* name, int left, int top,
                 const String& caption = String())
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    // Set after the name and also when empty, so a figure label starts blank whatever text it had
    // before.
    label->SetCaption(caption);
    return label;
}

TOutline* NewOutline(TComponent* owner, TWinControl* parent, const char* name, const TRect& bounds)
{
    auto* outline = new TOutline(owner);
    outline->SetName(name);
    outline->SetParent(parent);
    outline->SetBoundsRect(bounds);
    outline->SetOutlineStyle(osText);
    // FitFieldColumns multiplies its row count by the same constant, so the two have to stay
    // equal.
    outline->SetItemHeight(TMultPageDlg::kItemHeight);
    outline->SetItemSeparator("\\");
    outline->SetParentColor(true);
    return outline;
}

TGroupBox* NewGroupBox(TComponent* owner, TWinControl* parent, const char* name, const TRect& bounds,
                       const String& caption)
{
    auto* box = new TGroupBox(owner);
    box->SetName(name);
    box->SetParent(parent);
    box->SetBoundsRect(bounds);
    box->SetCaption(caption);
    return box;
}

} // namespace

TMultPageDlg::TMultPageDlg(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] { Describe(); });
}

TMultPageDlg::~TMultPageDlg() = default;

// Creates the controls parents first, since each child needs its parent at hand. The form is the
// owner of them all and frees them, which is why the members are plain pointers without a delete.
void TMultPageDlg::Describe()
{
    SetName("MultPageDlg");
    SetBorderStyle(bsDialog);
    SetCaption("Table Information");
    SetClientWidth(324);
    SetClientHeight(246);
    Font().SetName("MS Sans Serif");
    // A negative height measures the characters without their leading: 11 pixels is 8 points at 96
    // dpi.
    Font().SetHeight(-11);
    Font().SetStyle({fsBold});
    Font().SetColor(clBlack);

    ButtonPanel = new TPanel(this);
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetParent(this);
    ButtonPanel->SetAlign(alRight);
    ButtonPanel->SetWidth(83);
    ButtonPanel->SetBevelOuter(bvNone);
    ButtonPanel->SetParentColor(true);

    OKBtn = new TBitBtn(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetParent(ButtonPanel);
    OKBtn->SetBoundsRect(Bounds(0, 12, 78, 27));
    // The kind also gives the button its modal result, which is what ends ShowModal with mrOk.
    OKBtn->SetKind(bkOK);

    CancelBtn = new TBitBtn(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetParent(ButtonPanel);
    CancelBtn->SetBoundsRect(Bounds(0, 46, 78, 27));
    CancelBtn->SetKind(bkCancel);

    TabSet = new TTabSet(this);
    TabSet->SetName("TabSet");
    TabSet->SetParent(this);
    TabSet->SetAlign(alBottom);
    TabSet->SetHeight(21);
    TabSet->Font().SetName("MS Sans Serif");
    TabSet->Font().SetHeight(-11);
    // Clears the bold style that the form's font sets, so the tabs are in regular type.
    TabSet->Font().SetStyle({});
    TabSet->OnClick = [this](TObject* sender) { TabSetClick(sender); };

    Notebook = new TNotebook(this);
    Notebook->SetName("Notebook");
    Notebook->SetParent(this);
    // Takes what the panel and the tabs leave: 324 - 83 = 241 wide and 246 - 21 = 225 high, the
    // room the group boxes below are laid out for.
    Notebook->SetAlign(alClient);
    // The pages have to be added before Page is called below, and their order fixes the indexes 0,
    // 1 and 2 used there.
    for (const char* page : {"Table", "Fields", "Indexes"}) {
        Notebook->Pages().Add(page);
    }

    TPage* tablePage = Notebook->Page(0);
    GroupBox1 = NewGroupBox(this, tablePage, "GroupBox1", Bounds(8, 8, 225, 209), "Table Info");
    Label1 = NewLabel(this, GroupBox1, "Label1", 4, 24, "Table Type        :");
    Label2 = NewLabel(this, GroupBox1, "Label2", 4, 56, "# of Records      :");
    Label3 = NewLabel(this, GroupBox1, "Label3", 4, 88, "# of Fields          :");
    Label4 = NewLabel(this, GroupBox1, "Label4", 4, 120, "Index\\Key Fields :");
    Label5 = NewLabel(this, GroupBox1, "Label5", 4, 152, "File Size(bytes)   :");
    Label6 = NewLabel(this, GroupBox1, "Label6", 4, 184, "Last Changed     :");
    // Each figure shares its top with the caption to its left; the rows are 32 pixels apart, from
    // 24 to 184.
    TblType = NewLabel(this, GroupBox1, "TblType", 120, 24);
    NumRecs = NewLabel(this, GroupBox1, "NumRecs", 120, 56);
    NumFlds = NewLabel(this, GroupBox1, "NumFlds", 120, 88);
    NumIndex = NewLabel(this, GroupBox1, "NumIndex", 120, 120);
    TblSize = NewLabel(this, GroupBox1, "TblSize", 120, 152);
    LastChng = NewLabel(this, GroupBox1, "LastChng", 120, 184);

    TPage* fieldsPage = Notebook->Page(1);
    // Starts above the page and ends at 226, just past its 225 pixels, so the box fills the page.
    GroupBox2 = NewGroupBox(this, fieldsPage, "GroupBox2", Bounds(0, -5, 241, 231), String());
    Label7 = NewLabel(this, GroupBox2, "Label7", 8, 16, "NAME");
    Label8 = NewLabel(this, GroupBox2, "Label8", 136, 16, "TYPE");
    Label9 = NewLabel(this, GroupBox2, "Label9", 192, 16, "SIZE");
    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(GroupBox2);
    ScrollBox1->SetBoundsRect(Bounds(0, 32, 239, 192));
    ScrollBox1->SetHorzScrollBarVisible(false);
    Outline1 = NewOutline(this, ScrollBox1, "Outline1", Bounds(1, 0, 134, kFieldColumnHeight));
    // Placed between the other two, under the TYPE heading, although its number comes last.
    // Neighbouring columns overlap by a pixel or two so that their edges meet.
    Outline3 = NewOutline(this, ScrollBox1, "Outline3", Bounds(133, 0, 60, kFieldColumnHeight));
    Outline2 = NewOutline(this, ScrollBox1, "Outline2", Bounds(192, 0, 41, kFieldColumnHeight));
    // The scroll box scrolls the three columns together; bars of their own would part them.
    for (TOutline* column : {Outline1, Outline3, Outline2}) {
        column->SetScrollBars(ssNone);
    }

    TPage* indexesPage = Notebook->Page(2);
    GroupBox3 = NewGroupBox(this, indexesPage, "GroupBox3", Bounds(8, 8, 225, 209), "Indexed Fields");
    Label10 = NewLabel(this, GroupBox3, "Label10", 8, 24, "Field Name");
    Label11 = NewLabel(this, GroupBox3, "Label11", 136, 24, "Primary");
    Label12 = NewLabel(this, GroupBox3, "Label12", 182, 24, "Unique");
    // These three stay at their fixed height of 166 and are not resized by FitFieldColumns.
    Outline4 = NewOutline(this, GroupBox3, "Outline4", Bounds(3, 40, 134, 166));
    Outline5 = NewOutline(this, GroupBox3, "Outline5", Bounds(136, 40, 49, 166));
    Outline6 = NewOutline(this, GroupBox3, "Outline6", Bounds(184, 40, 37, 166));

    SetActiveControl(OKBtn);
    // FormCreate uses both the tab strip and the notebook, so they have to exist by the time it
    // runs.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

void TMultPageDlg::FormCreate(TObject*)
{
    TabSet->Tabs().Assign(Notebook->Pages());
    // Selecting runs the strip's click, which brings up the first page.
    TabSet->SetTabIndex(0);
}

void TMultPageDlg::TabSetClick(TObject*)
{
    Notebook->SetPageIndex(TabSet->TabIndex());
}

void TMultPageDlg::FitFieldColumns()
{
    for (TOutline* column : {Outline1, Outline3, Outline2}) {
        // A bordered outline needs one extra pixel at the top and one at the bottom.
        const int frame = column->BorderStyle() == bsNone ? 0 : 2;
        // The designed 288 holds 22 rows, 22 * 13 + 2; with 23 rows the height becomes 301. Fewer
        // rows keep the designed height. All three columns hold the same number of rows and so
        // stay equally tall.
        column->SetHeight(std::max(kFieldColumnHeight, column->ItemCount() * kItemHeight + frame));
    }
}

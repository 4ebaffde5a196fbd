/*
 * Builds the gallery window in code, with fixed positions for a client area of 800 by 548. The
 * constructor hands Describe to the base class; Describe sets up the form, toolbar and status
 * panel, then lets four further methods fill the rest. Controls report to each other through
 * handlers that capture the form and use its member pointers, so the order of creation counts: the
 * status panel comes first, and the log memo exists before the notebook handlers that write to it.
 * The pictures are loaded by name, so RegisterGalleryPictures has to run before the form is
 * created.
 */
#include "GalleryForm.h"

#include "GalleryPictures.h"

#include "toolkit/Application.h"
#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/Gauge.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Header.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"
#include "toolkit/Notebook.h"
#include "toolkit/Outline.h"
#include "toolkit/Panel.h"
#include "toolkit/ScrollBox.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/TabSet.h"
#include "toolkit/TabbedNotebook.h"

namespace {

// Owner and parent are separate: the form is passed as owner throughout, while the parent is the
// container the control sits in. Left and top count from that parent, so the push button at 12, 22
// lies inside its group box wherever the box is moved.
template <typename T>
T* Place(TComponent* owner, TWinControl* parent, int left, int top, int width, int height)
{
    auto* control = new T(owner);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// Sets only the corner and leaves the size to the label. A label that needs a fixed box, such as
// the wrapping one in DescribeText, goes through Place instead.
TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, int left, int top, const String& text)
{
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(text);
    return label;
}

} // namespace

TGalleryForm::TGalleryForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] { Describe(); });
}

// The member pointers refer to controls created with this form as their owner, so they are not
// deleted here.
TGalleryForm::~TGalleryForm() = default;

void TGalleryForm::Describe()
{
    SetName(QStringLiteral("GalleryForm"));
    SetCaption(QStringLiteral("Vellumar control gallery"));
    SetPosition(poScreenCenter);
    SetClientWidth(800);
    // The toolbar takes the top 41 rows and the status panel the last 24, from 524 to 548; the
    // other controls are placed between them.
    SetClientHeight(548);
    SetColor(clBtnFace);
    Font().SetName(QStringLiteral("MS Sans Serif"));
    Font().SetHeight(-11);
    SetShowHint(true);

    auto* toolbar = Place<TPanel>(this, this, 0, 0, 800, 41);
    toolbar->SetAlign(alTop);
    auto* arrow = Place<TSpeedButton>(this, toolbar, 8, 8, 25, 25);
    arrow->LoadGlyph(QString::fromLatin1(kArrowGlyph));
    // The picture is 28 pixels wide and holds two images of 14; the number given here must agree
    // with how the strip was drawn.
    arrow->SetNumGlyphs(2);
    arrow->SetHint(QStringLiteral("Next|A speed button with a two-image glyph"));
    auto* disabledArrow = Place<TSpeedButton>(this, toolbar, 33, 8, 25, 25);
    disabledArrow->LoadGlyph(QString::fromLatin1(kArrowGlyph));
    disabledArrow->SetNumGlyphs(2);
    disabledArrow->SetEnabled(false);
    disabledArrow->SetHint(QStringLiteral("Disabled|A disabled speed button shows its second image"));
    for (int i = 0; i < 2; ++i) {
        // The second button starts at 91, exactly where the first, 25 wide from 66, ends, so the
        // pair touches.
        auto* pin = Place<TSpeedButton>(this, toolbar, 66 + 25 * i, 8, 25, 25);
        pin->LoadGlyph(QString::fromLatin1(kPinGlyph));
        pin->SetNumGlyphs(4);
        // Sharing a group index is what makes the two buttons exclusive; the first starts as the
        // one held down.
        pin->SetGroupIndex(1);
        pin->SetDown(i == 0);
        pin->SetHint(QStringLiteral("Pin|Grouped speed buttons: one stays down"));
    }
    auto* go = Place<TSpeedButton>(this, toolbar, 124, 8, 48, 25);
    go->SetCaption(QStringLiteral("Go"));
    go->LoadGlyph(QString::fromLatin1(kArrowGlyph));
    go->SetNumGlyphs(2);
    go->SetHint(QStringLiteral("Go|Glyph and caption together"));

    m_combo = Place<TComboBox>(this, toolbar, 184, 9, 140, 22);
    m_combo->SetStyle(csOwnerDrawFixed);
    m_combo->SetItemHeight(16);
    m_combo->SetSorted(true);
    m_combo->Font().SetStyle({fsBold});
    m_combo->Font().SetColor(clBlack);
    for (const char* entry : {"all", "SQL", "Components", "DDE / OLE", "Printing", "Graphics", "Database"}) {
        m_combo->Items().Add(QString::fromLatin1(entry));
    }
    // The index counts in the sorted list, not in the order of adding. With an order that ignores
    // case, both put "all" first.
    m_combo->SetItemIndex(0);
    m_combo->SetHint(QStringLiteral("Category|An owner-drawn, sorted drop-down list"));
    m_pickLabel = PlaceLabel(this, toolbar, 336, 14, QStringLiteral("Picked: nothing yet"));
    // Attached after the initial selection, so the label keeps its "nothing yet" text until a
    // later change.
    m_combo->OnChange = [this](TObject*) {
        m_pickLabel->SetCaption(QStringLiteral("Picked: ") + m_combo->Text());
    };

    m_status = Place<TPanel>(this, this, 0, 524, 800, 24);
    m_status->SetAlign(alBottom);
    m_status->SetBevelOuter(bvLowered);
    m_status->SetAlignment(taLeftJustify);
    m_status->SetCaption(QStringLiteral(" Point at a control to see its hint here"));
    // The leading space keeps the text off the bevel. An empty hint leaves just that space, which
    // wipes the previous text.
    Application->OnHint = [this](TObject*) {
        m_status->SetCaption(QStringLiteral(" ") + Application->Hint());
    };

    // DescribeText has to stay ahead of DescribePages, whose handlers append to the memo it
    // creates.
    DescribeButtons();
    DescribeText();
    DescribeDisplays();
    DescribePages();
}

// Fills the group of push buttons and check boxes. The letters marked with an ampersand differ
// across the form: B, P, O, C, H and G here, N in the text group, T and Q on the notebook tabs. A
// new caption needs a letter that is still free.
void TGalleryForm::DescribeButtons()
{
    auto* group = Place<TGroupBox>(this, this, 8, 49, 240, 124);
    group->SetCaption(QStringLiteral("&Buttons"));
    auto* push = Place<TButton>(this, group, 12, 22, 100, 27);
    push->SetCaption(QStringLiteral("&Push me"));
    push->SetHint(QStringLiteral("Push|A plain push button"));
    push->OnClick = [this](TObject*) {
        m_status->SetCaption(QStringLiteral(" The push button was clicked"));
    };
    auto* ok = Place<TBitBtn>(this, group, 124, 22, 100, 27);
    ok->SetKind(bkOK);
    // Set after the kind, so that this text wins over any caption the kind brings with it.
    ok->SetCaption(QStringLiteral("&OK"));
    auto* cancel = Place<TBitBtn>(this, group, 12, 56, 100, 27);
    cancel->SetKind(bkCancel);
    cancel->SetCaption(QStringLiteral("&Cancel"));
    auto* help = Place<TBitBtn>(this, group, 124, 56, 100, 27);
    help->SetKind(bkHelp);
    help->SetEnabled(false);
    auto* checked = Place<TCheckBox>(this, group, 12, 94, 100, 17);
    checked->SetCaption(QStringLiteral("C&hecked"));
    checked->SetChecked(true);
    auto* grey = Place<TCheckBox>(this, group, 124, 94, 100, 17);
    grey->SetCaption(QStringLiteral("&Grey state"));
    // The third state is allowed first and selected afterwards.
    grey->SetAllowGrayed(true);
    grey->SetState(cbGrayed);
}

void TGalleryForm::DescribeText()
{
    auto* group = Place<TGroupBox>(this, this, 8, 179, 240, 214);
    group->SetCaption(QStringLiteral("Text"));
    // Created before its label, which needs the finished edit field as its focus target.
    auto* edit = Place<TEdit>(this, group, 70, 20, 158, 22);
    edit->SetText(QStringLiteral("An edit field"));
    auto* name = PlaceLabel(this, group, 12, 24, QStringLiteral("&Name:"));
    name->SetFocusControl(edit);
    auto* wrapped = Place<TLabel>(this, group, 12, 48, 216, 30);
    // With automatic sizing off the label keeps its box of 216 by 30, which gives the wrapping a
    // fixed width to break at.
    wrapped->SetAutoSize(false);
    wrapped->SetWordWrap(true);
    wrapped->SetCaption(QStringLiteral("A label that wraps its words && shows a doubled ampersand."));
    m_log = Place<TMemo>(this, group, 12, 82, 216, 120);
    // Read-only concerns the user's typing; the notebook handlers still add lines from code.
    m_log->SetScrollBars(ssVertical);
    m_log->SetReadOnly(true);
    m_log->SetText(QStringLiteral("A read-only memo with a vertical scroll bar.\n"
                                  "Page switches of the tabbed notebook are logged here:\n"));
}

// Fills the middle column, 250 wide from 256 to 506, with gauges, bevels, images, a header and an
// outline, and then the space under the text group with panels and a label.
void TGalleryForm::DescribeDisplays()
{
    const auto gauge = [this](TGaugeKind kind, int left, int top, int width, int height, int progress) {
        auto* g = Place<TGauge>(this, this, left, top, width, height);
        g->SetKind(kind);
        g->SetProgress(progress);
        g->SetForeColor(clBlue);
        return g;
    };
    m_bar = gauge(gkHorizontalBar, 256, 49, 250, 20, 65);
    gauge(gkVerticalBar, 256, 75, 20, 80, 40);
    gauge(gkPie, 282, 75, 80, 80, 30);
    gauge(gkNeedle, 368, 75, 138, 60, 70);
    gauge(gkText, 368, 139, 138, 16, 50);

    // Each bevel is 56 wide and the step is 64, so the four start at 256, 320, 384 and 448, and
    // the last ends at 504, inside the column. The outer loop gives both boxes first, then both
    // frames.
    int left = 256;
    for (TBevelShape shape : {bsBox, bsFrame}) {
        for (TBevelStyle style : {bsLowered, bsRaised}) {
            auto* bevel = Place<TBevel>(this, this, left, 163, 56, 40);
            bevel->SetShape(shape);
            bevel->SetStyle(style);
            left += 64;
        }
    }
    Place<TBevel>(this, this, 256, 209, 250, 2)->SetShape(bsTopLine);

    auto* stretched = Place<TImage>(this, this, 256, 217, 96, 96);
    stretched->LoadPicture(QString::fromLatin1(kLogo));
    stretched->SetStretch(true);
    auto* natural = Place<TImage>(this, this, 360, 217, 10, 10);
    // The size of 10 by 10 is only a start: the label takes the picture's 64 by 64 and ends at
    // 424, clear of the panel at 432.
    natural->SetAutoSize(true);
    natural->LoadPicture(QString::fromLatin1(kLogo));

    auto* panel = Place<TPanel>(this, this, 432, 217, 74, 96);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    panel->SetCaption(QStringLiteral("Panel"));

    auto* header = Place<THeader>(this, this, 256, 321, 250, 22);
    for (const char* section : {"Name", "Type", "Size"}) {
        header->Sections().Add(QString::fromLatin1(section));
    }
    // The first two sections use 190 of the 250 pixels, which leaves 60 for "Size".
    header->SetSectionWidth(0, 120);
    header->SetSectionWidth(1, 70);

    auto* outline = Place<TOutline>(this, this, 256, 347, 250, 169);
    outline->SetOutlineStyle(osPlusMinusText);
    outline->SetItemHeight(16);
    // A leading tab puts a line one level below the last line without one, so "Number" appears
    // under both "Fields" and "Indexes".
    for (const char* line : {"Table", "\tqa.db", "Fields", "\tNumber", "\tTopic", "\tKeywords", "\tCategory",
                             "\tVer", "\tQ", "\tA", "Indexes", "\tNumber"}) {
        outline->Lines().Add(QString::fromLatin1(line));
    }
    outline->SetSelectedItem(3);

    auto* single = Place<TPanel>(this, this, 8, 399, 240, 28);
    single->SetBevelOuter(bvNone);
    single->SetBorderStyle(bsSingle);
    single->SetAlignment(taLeftJustify);
    single->SetCaption(QStringLiteral(" Single border, caption left"));
    auto* sunk = Place<TPanel>(this, this, 8, 433, 240, 28);
    sunk->SetBevelOuter(bvLowered);
    sunk->SetAlignment(taRightJustify);
    sunk->SetCaption(QStringLiteral("Lowered, caption right "));
    auto* bold = PlaceLabel(this, this, 8, 470, QStringLiteral("Transparent label over a bevel"));
    Place<TBevel>(this, this, 4, 466, 244, 22)->SetStyle(bsRaised);
    bold->SetTransparent(true);
    // The bevel is created after the label and covers the same area, so the label must be raised
    // above it; being transparent, it lets the bevel show through.
    bold->BringToFront();
    bold->Font().SetStyle({fsBold});
}

// Fills the right column, from 514 to 792, with a tabbed notebook, a plain notebook driven by a
// separate tab set, and a scroll box.
void TGalleryForm::DescribePages()
{
    m_tabbed = Place<TTabbedNotebook>(this, this, 514, 49, 278, 180);
    m_tabbed->SetTabsPerRow(2);
    m_tabbed->TabFont().SetName(QStringLiteral("MS Sans Serif"));
    m_tabbed->TabFont().SetHeight(-11);
    m_tabbed->Pages().Add(QStringLiteral("&Topics"));
    m_tabbed->Pages().Add(QStringLiteral("&Question / Answers"));
    // Page can be asked for only after the names have been added above.
    PlaceLabel(this, m_tabbed->Page(0), 8, 8, QStringLiteral("The first page of a tabbed notebook."));
    auto* answer = Place<TMemo>(this, m_tabbed->Page(1), 4, 4, 100, 60);
    // Filling the page replaces the small bounds given on creation.
    answer->SetAlign(alClient);
    answer->SetText(QStringLiteral("The second page holds a memo filling it."));
    // The active page is read here as the one being left, while the new one arrives as an index,
    // so a line ends in "for 1" when the second page is chosen. The bool reference is left
    // untouched, so the handler never interferes with the switch.
    m_tabbed->OnChange = [this](TObject*, int newTab, bool&) {
        m_log->Lines().Add(
            QStringLiteral("change: leaving %1 for %2").arg(m_tabbed->ActivePage()).arg(newTab));
    };
    m_tabbed->OnClick = [this](TObject*) {
        m_log->Lines().Add(QStringLiteral("click: now on ") + m_tabbed->ActivePage());
    };

    m_notebook = Place<TNotebook>(this, this, 514, 237, 278, 70);
    for (const char* page : {"Exact Match", "Wildcard Match", "Range Match"}) {
        m_notebook->Pages().Add(QString::fromLatin1(page));
        // The page is looked up by the name added just before, so the names must stay distinct for
        // each label to land on its own page.
        auto* label =
            PlaceLabel(this, m_notebook->FindPage(QString::fromLatin1(page)), 10, 10,
                       QStringLiteral("Notebook page \"%1\", found by name").arg(QString::fromLatin1(page)));
        label->Font().SetColor(clNavy);
    }
    // Starts at 306, one pixel above the notebook's lower edge at 307, so the tabs join the page
    // without a gap.
    m_tabSet = Place<TTabSet>(this, this, 514, 306, 279, 21);
    m_tabSet->SetSelectedColor(clBtnFace);
    // Taken from the notebook once its pages are complete. The click handler passes the tab's text
    // back as a page name, so the two lists must hold the same strings.
    m_tabSet->Tabs().Assign(m_notebook->Pages());
    m_tabSet->OnClick = [this](TObject*) {
        m_notebook->SetActivePage(m_tabSet->Tabs().Strings(m_tabSet->TabIndex()));
    };
    m_tabSet->SetTabIndex(0);

    auto* box = Place<TScrollBox>(this, this, 514, 335, 278, 181);
    for (int i = 0; i < 8; ++i) {
        // Two columns and four rows: the eighth button stands at 138, 176 and ends at 224, below
        // the box's height of 181. With the label at 300, beyond the width of 278, there is
        // something to scroll in both directions.
        auto* button = Place<TButton>(this, box, 8 + (i % 2) * 130, 8 + (i / 2) * 56, 120, 48);
        button->SetCaption(QStringLiteral("Scrolled %1").arg(i + 1));
    }
    PlaceLabel(this, box, 300, 8, QStringLiteral("Beyond the right edge"));
}

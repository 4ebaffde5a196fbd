/*
 * Builds the Options window and moves three flags between its check boxes and the options record
 * of the attached session. Attaching a session or showing the window fills the boxes from the
 * record, and OK writes them back and updates the toolbar. The save button goes through
 * StoreOptions, which calls back into TakeAutomaticFlags to read two of the boxes. The session is
 * borrowed, not owned, and without one the handlers do nothing.
 */
#include "forms/Options.h"

#include "forms/ViewerOptions.h"
#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"

TOptionsForm* OptionsForm = nullptr;

namespace {

// Only the top differs between the boxes: 16, 40 and 64 with a height of 17, so the last ends at
// 81, inside the frame that ends at 89.
TCheckBox* NewOptionCheckBox(TForm* form, const char* name, const char* caption, int top)
{
    auto* box = new TCheckBox(form);
    box->SetName(name);
    box->SetParent(form);
    box->SetBoundsRect(Bounds(24, top, 161, 17));
    box->SetCaption(caption);
    box->Font().SetName("MS Sans Serif");
    box->Font().SetHeight(-11);
    box->Font().SetStyle({fsBold});
    return box;
}

} // namespace

TOptionsForm::TOptionsForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] { Describe(); });
}

TOptionsForm::~TOptionsForm()
{
    // Another instance may be the global one, so only that one clears the pointer. Session code
    // tests the pointer before using the window, and a stale value would pass that test.
    if (OptionsForm == this) {
        OptionsForm = nullptr;
    }
}

void TOptionsForm::Describe()
{
    SetName("OptionsForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons({});
    SetCaption("Options");
    SetClientWidth(318);
    SetClientHeight(141);
    SetPosition(poScreenCenter);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-13);

    Bevel1 = new TBevel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetParent(this);
    Bevel1->SetBoundsRect(Bounds(8, 8, 185, 81));

    ShowHintsCheckBox = NewOptionCheckBox(this, "ShowHintsCheckBox", "Show &Hints", 16);
    AutomaticSaveOptionsCheckBox =
        NewOptionCheckBox(this, "AutomaticSaveOptionsCheckBox", "Automatic &Save Options", 40);
    AutomaticLoadOptionsCheckBox =
        NewOptionCheckBox(this, "AutomaticLoadOptionsCheckBox", "Automatic &Load Options", 64);

    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetBoundsRect(Bounds(216, 28, 89, 33));
    Button1->SetCaption("Save O&ptions");
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetName("BitBtn1");
    BitBtn1->SetParent(this);
    BitBtn1->SetBoundsRect(Bounds(17, 106, 81, 25));
    BitBtn1->SetKind(bkOK);
    BitBtn1->SetCaption("&OK");
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };

    // Cancel gets no click handler: pressing it copies nothing, and the next show refills the
    // boxes from the record.
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetName("BitBtn2");
    BitBtn2->SetParent(this);
    BitBtn2->SetBoundsRect(Bounds(105, 106, 81, 25));
    BitBtn2->SetKind(bkCancel);
    BitBtn2->SetCaption("&Cancel");

    SetActiveControl(BitBtn1);
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TOptionsForm::FormShow(TObject*)
{
    ShowRecord();
}

// Passing nullptr detaches: the pointer is dropped before the session goes away, and the boxes are
// left alone.
void TOptionsForm::AttachSession(TViewerOptionsSession* session)
{
    m_session = session;
    ShowRecord();
}

void TOptionsForm::ShowAutomaticFlags(const TViewerOptions& options)
{
    AutomaticSaveOptionsCheckBox->SetChecked(options.AutomaticSaveOptions);
    AutomaticLoadOptionsCheckBox->SetChecked(options.AutomaticLoadOptions);
}

// Reads the ticks as they stand, whether or not OK was pressed, because CollectOptions also calls
// this during a save.
void TOptionsForm::TakeAutomaticFlags(TViewerOptions& options) const
{
    options.AutomaticSaveOptions = AutomaticSaveOptionsCheckBox->Checked();
    options.AutomaticLoadOptions = AutomaticLoadOptionsCheckBox->Checked();
}

void TOptionsForm::ShowRecord()
{
    // Without a viewer (a window opened on its own) the boxes keep what they show.
    if (!m_session) {
        return;
    }
    const TViewerOptions& options = m_session->Options();
    ShowHintsCheckBox->SetChecked(options.ShowHints);
    ShowAutomaticFlags(options);
}

void TOptionsForm::BitBtn1Click(TObject*)
{
    if (!m_session) {
        return;
    }
    TViewerOptions& options = m_session->Options();
    options.ShowHints = ShowHintsCheckBox->Checked();
    // The toolbar has to follow at once: CollectOptions takes the hints flag from it, so a change
    // to the record alone would be overwritten by the next save.
    m_session->Window().ToolbarPanel.SetShowHint(options.ShowHints);
    TakeAutomaticFlags(options);
}

void TOptionsForm::Button1Click(TObject*)
{
    if (m_session) {
        StoreOptions(m_session->Window(), m_session->Options());
    }
}

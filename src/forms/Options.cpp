#include "forms/Options.h"

#include "forms/ViewerOptions.h"
#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"

TOptionsForm* OptionsForm = nullptr;

namespace {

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

    m_bevel1 = new TBevel(this);
    m_bevel1->SetName("Bevel1");
    m_bevel1->SetParent(this);
    m_bevel1->SetBoundsRect(Bounds(8, 8, 185, 81));

    m_showHintsCheckBox = NewOptionCheckBox(this, "ShowHintsCheckBox", "Show &Hints", 16);
    m_automaticSaveOptionsCheckBox =
        NewOptionCheckBox(this, "AutomaticSaveOptionsCheckBox", "Automatic &Save Options", 40);
    m_automaticLoadOptionsCheckBox =
        NewOptionCheckBox(this, "AutomaticLoadOptionsCheckBox", "Automatic &Load Options", 64);

    m_button1 = new TButton(this);
    m_button1->SetName("Button1");
    m_button1->SetParent(this);
    m_button1->SetBoundsRect(Bounds(216, 28, 89, 33));
    m_button1->SetCaption("Save O&ptions");
    m_button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    m_bitBtn1 = new TBitBtn(this);
    m_bitBtn1->SetName("BitBtn1");
    m_bitBtn1->SetParent(this);
    m_bitBtn1->SetBoundsRect(Bounds(17, 106, 81, 25));
    m_bitBtn1->SetKind(bkOK);
    m_bitBtn1->SetCaption("&OK");
    m_bitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };

    m_bitBtn2 = new TBitBtn(this);
    m_bitBtn2->SetName("BitBtn2");
    m_bitBtn2->SetParent(this);
    m_bitBtn2->SetBoundsRect(Bounds(105, 106, 81, 25));
    m_bitBtn2->SetKind(bkCancel);
    m_bitBtn2->SetCaption("&Cancel");

    SetActiveControl(m_bitBtn1);
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TOptionsForm::FormShow(TObject*)
{
    ShowRecord();
}

void TOptionsForm::AttachSession(TViewerOptionsSession* session)
{
    m_session = session;
    ShowRecord();
}

void TOptionsForm::ShowAutomaticFlags(const TViewerOptions& options)
{
    m_automaticSaveOptionsCheckBox->SetChecked(options.AutomaticSaveOptions);
    m_automaticLoadOptionsCheckBox->SetChecked(options.AutomaticLoadOptions);
}

void TOptionsForm::TakeAutomaticFlags(TViewerOptions& options) const
{
    options.AutomaticSaveOptions = m_automaticSaveOptionsCheckBox->Checked();
    options.AutomaticLoadOptions = m_automaticLoadOptionsCheckBox->Checked();
}

void TOptionsForm::ShowRecord()
{
    // Without a viewer (a window opened on its own) the boxes keep what they show.
    if (!m_session) {
        return;
    }
    const TViewerOptions& options = m_session->Options();
    m_showHintsCheckBox->SetChecked(options.ShowHints);
    ShowAutomaticFlags(options);
}

void TOptionsForm::BitBtn1Click(TObject*)
{
    if (!m_session) {
        return;
    }
    TViewerOptions& options = m_session->Options();
    options.ShowHints = m_showHintsCheckBox->Checked();
    m_session->Window().ToolbarPanel.SetShowHint(options.ShowHints);
    TakeAutomaticFlags(options);
}

void TOptionsForm::Button1Click(TObject*)
{
    if (m_session) {
        StoreOptions(m_session->Window(), m_session->Options());
    }
}

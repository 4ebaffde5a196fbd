/*
 * Builds a small modal dialog with three check boxes for the font targets and an OK and a Cancel
 * button. It has no click handlers and changes no fonts itself: the caller looks at the modal
 * result and then reads the public check box pointers, so the form must outlive that reading.
 */
#include "forms/Selfont.h"

#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/CheckBox.h"

namespace {

TCheckBox* NewTargetCheckBox(TForm* form, const char* name, const char* caption, int top)
{
    auto* box = new TCheckBox(form);
    box->SetName(name);
    box->SetParent(form);
    box->SetBoundsRect(Bounds(61, top, 113, 17));
    box->SetCaption(caption);
    return box;
}

// Both buttons share one row and size. With lefts of 25 and 129 and a width of 73, they end at 98
// and 202, leaving 24 of the 226 client width on the right.
TBitBtn* NewDialogButton(TForm* form, const char* name, TBitBtnKind kind, const char* caption, int left)
{
    auto* button = new TBitBtn(form);
    button->SetName(name);
    button->SetParent(form);
    button->SetBoundsRect(Bounds(left, 115, 73, 25));
    button->SetKind(kind);
    button->SetCaption(caption);
    return button;
}

} // namespace

TSelectFontForm::TSelectFontForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] { Describe(); });
}

TSelectFontForm::~TSelectFontForm() = default;

void TSelectFontForm::Describe()
{
    SetName("SelectFontForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons({});
    SetCaption("Select Font");
    SetClientWidth(226);
    SetClientHeight(149);
    SetPosition(poScreenCenter);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    Font().SetStyle({fsBold});

    Bevel1 = new TBevel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetParent(this);
    Bevel1->SetBoundsRect(Bounds(21, 16, 185, 81));
    Bevel1->SetStyle(bsRaised);

    StringGridCheckBox = NewTargetCheckBox(this, "StringGridCheckBox", "&String Grid", 24);
    QuestionFieldCheckBox = NewTargetCheckBox(this, "QuestionFieldCheckBox", "&Question Field", 48);
    AnswerFieldCheckBox = NewTargetCheckBox(this, "AnswerFieldCheckBox", "&Answer Field", 72);

    BitBtn1 = NewDialogButton(this, "BitBtn1", bkOK, "&OK", 25);
    BitBtn2 = NewDialogButton(this, "BitBtn2", bkCancel, "&Cancel", 129);
    SetActiveControl(BitBtn1);
}

/*
 * Builds a borderless, stay-on-top notice with the logo and two lines of text, and places it over
 * the main window. The position is worked out in the show handler rather than during construction,
 * so each show follows wherever the main window is by then.
 */
#include "forms/Wait.h"

#include "forms/Describe.h"
#include "forms/Logo.h"
#include "toolkit/Application.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

TWaitForm::TWaitForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] {
        SetName(QStringLiteral("WaitForm"));
        SetBorderStyle(bsNone);
        SetFormStyle(fsStayOnTop);
        SetClientWidth(248);
        SetClientHeight(83);
        OnShow = [this](TObject* sender) { FormShow(sender); };

        Panel1 = Place<TPanel>(this, this, "Panel1", Bounds(0, 0, 248, 83));
        Panel1->SetAlign(alClient);
        Panel1->SetBevelInner(bvLowered);
        Panel1->SetBorderWidth(2);

        Image1 = Place<TImage>(this, Panel1, "Image1", Bounds(0, 0, 81, 75));
        Image1->SetAlign(alLeft);
        Image1->SetStretch(true);
        Image1->LoadPicture(LogoResource());

        Label1 = Place<TLabel>(this, Panel1, "Label1", Bounds(88, 16, 150, 20));
        Label1->SetCaption(QStringLiteral("Refreshing Data"));
        SetDesignFont(Label1->Font(), "MS Sans Serif", -16, {fsBold});

        Label2 = Place<TLabel>(this, Panel1, "Label2", Bounds(104, 48, 100, 16));
        Label2->SetCaption(QStringLiteral("Please Wait"));
        SetDesignFont(Label2->Font(), "MS Sans Serif", -13, {fsBold});
    });
}

TWaitForm::~TWaitForm() = default;

void TWaitForm::FormShow(TObject*)
{
    // Either the application object or its main window may not exist; the notice then keeps the
    // position it has.
    const TForm* mainForm = Application ? Application->MainForm() : nullptr;
    if (!mainForm) {
        return;
    }
    // Centred on the main window's outer bounds even where that puts this window partly off
    // the screen, so it always covers the window whose data is being refreshed.
    SetLeft(mainForm->Width() / 2 + mainForm->Left() - Width() / 2);
    // Each half is an integer division: a main window 600 high at top 50 and a notice 83 high give
    // 300 + 50 - 41 = 309.
    SetTop(mainForm->Height() / 2 + mainForm->Top() - Height() / 2);
}

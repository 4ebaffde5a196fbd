#include "forms/Wait.h"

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

        Panel1 = new TPanel(this);
        Panel1->SetName(QStringLiteral("Panel1"));
        Panel1->SetParent(this);
        Panel1->SetAlign(alClient);
        Panel1->SetBevelInner(bvLowered);
        Panel1->SetBorderWidth(2);

        Image1 = new TImage(this);
        Image1->SetName(QStringLiteral("Image1"));
        Image1->SetParent(Panel1);
        Image1->SetBounds(0, 0, 81, 75);
        Image1->SetAlign(alLeft);
        Image1->SetStretch(true);
        Image1->LoadPicture(LogoResource());

        Label1 = new TLabel(this);
        Label1->SetName(QStringLiteral("Label1"));
        Label1->SetParent(Panel1);
        Label1->SetBounds(88, 16, 150, 20);
        Label1->SetCaption(QStringLiteral("Refreshing Data"));
        Label1->Font().SetName(QStringLiteral("MS Sans Serif"));
        Label1->Font().SetHeight(-16);
        Label1->Font().SetStyle({fsBold});

        Label2 = new TLabel(this);
        Label2->SetName(QStringLiteral("Label2"));
        Label2->SetParent(Panel1);
        Label2->SetBounds(104, 48, 100, 16);
        Label2->SetCaption(QStringLiteral("Please Wait"));
        Label2->Font().SetName(QStringLiteral("MS Sans Serif"));
        Label2->Font().SetHeight(-13);
        Label2->Font().SetStyle({fsBold});
    });
}

TWaitForm::~TWaitForm() = default;

void TWaitForm::FormShow(TObject*)
{
    const TForm* mainForm = Application ? Application->MainForm() : nullptr;
    if (!mainForm) {
        return;
    }
    // Centred on the main window's outer bounds even where that puts this window partly off
    // the screen, so it always covers the window whose data is being refreshed.
    SetLeft(mainForm->Width() / 2 + mainForm->Left() - Width() / 2);
    SetTop(mainForm->Height() / 2 + mainForm->Top() - Height() / 2);
}

#include "forms/Splash.h"

#include "components/Ctrl3D.h"
#include "forms/Logo.h"
#include "toolkit/Gauge.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

TSplashScreen::TSplashScreen(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] {
        SetName(QStringLiteral("SplashScreen"));
        SetBorderStyle(bsNone);
        SetFormStyle(fsStayOnTop);
        SetPosition(poScreenCenter);
        SetClientWidth(501);
        SetClientHeight(132);

        Panel1 = new TPanel(this);
        Panel1->SetName(QStringLiteral("Panel1"));
        Panel1->SetParent(this);
        Panel1->SetAlign(alClient);
        Panel1->SetBevelWidth(2);

        Image1 = new TImage(this);
        Image1->SetName(QStringLiteral("Image1"));
        Image1->SetParent(Panel1);
        Image1->SetBounds(2, 2, 136, 128);
        Image1->SetAlign(alLeft);
        Image1->LoadPicture(LogoResource());

        Label3D1 = new TLabel3D(this);
        Label3D1->SetName(QStringLiteral("Label3D1"));
        Label3D1->SetParent(Panel1);
        Label3D1->SetBounds(131, 8, 364, 37);
        Label3D1->SetCaption(QStringLiteral("Questions and Answers"));
        Label3D1->Font().SetName(QStringLiteral("Arial"));
        Label3D1->Font().SetHeight(-32);
        Label3D1->Font().SetStyle({fsBold});

        Label5 = new TLabel(this);
        Label5->SetName(QStringLiteral("Label5"));
        Label5->SetParent(Panel1);
        Label5->SetBounds(200, 48, 204, 20);
        Label5->SetCaption(QStringLiteral("ORVANE Knowledge Base"));
        Label5->Font().SetName(QStringLiteral("MS Sans Serif"));
        Label5->Font().SetHeight(-16);
        Label5->Font().SetStyle({fsBold});

        Label4 = new TLabel(this);
        Label4->SetName(QStringLiteral("Label4"));
        Label4->SetParent(Panel1);
        Label4->SetBounds(168, 101, 62, 19);
        Label4->SetCaption(QStringLiteral("Loading:"));
        Label4->Font().SetName(QStringLiteral("Arial"));
        Label4->Font().SetHeight(-16);
        Label4->Font().SetStyle({fsItalic});

        Gauge1 = new TGauge(this);
        Gauge1->SetName(QStringLiteral("Gauge1"));
        Gauge1->SetParent(Panel1);
        Gauge1->SetBounds(237, 102, 255, 20);
        Gauge1->SetForeColor(clBlue);
    });
}

TSplashScreen::~TSplashScreen() = default;

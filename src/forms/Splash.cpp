#include "forms/Splash.h"

#include "components/Ctrl3D.h"
#include "forms/Describe.h"
#include "forms/Logo.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Gauge.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

#include <algorithm>

TSplashScreen::TSplashScreen(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] {
        SetName(QStringLiteral("SplashScreen"));
        SetBorderStyle(bsNone);
        SetFormStyle(fsStayOnTop);
        SetPosition(poScreenCenter);
        SetClientWidth(501);
        SetClientHeight(132);

        Panel1 = Place<TPanel>(this, this, "Panel1", Bounds(0, 0, 501, 132));
        Panel1->SetAlign(alClient);
        Panel1->SetBevelWidth(2);

        Image1 = Place<TImage>(this, Panel1, "Image1", Bounds(2, 2, 136, 128));
        Image1->SetAlign(alLeft);
        Image1->LoadPicture(LogoResource());

        Label3D1 = Place<TLabel3D>(this, Panel1, "Label3D1", Bounds(131, 8, 364, 37));
        Label3D1->SetAutoSize(false);
        Label3D1->SetCaption(QStringLiteral("Questions and Answers"));
        SetDesignFont(Label3D1->Font(), "Arial", -32, {fsBold});
        FitTitle();

        Label5 = Place<TLabel>(this, Panel1, "Label5", Bounds(200, 48, 204, 20));
        Label5->SetCaption(QStringLiteral("ORVANE Knowledge Base"));
        SetDesignFont(Label5->Font(), "MS Sans Serif", -16, {fsBold});

        Label4 = Place<TLabel>(this, Panel1, "Label4", Bounds(168, 101, 62, 19));
        Label4->SetCaption(QStringLiteral("Loading:"));
        SetDesignFont(Label4->Font(), "Arial", -16, {fsItalic});

        Gauge1 = Place<TGauge>(this, Panel1, "Gauge1", Bounds(237, 102, 255, 20));
        Gauge1->SetForeColor(clBlue);
    });
}

TSplashScreen::~TSplashScreen() = default;

void TSplashScreen::FitTitle()
{
    // The title was designed to fill its place in its own face; the substitute face is wider.
    // So it gets the largest height at which it fits between the logo and the place's right
    // edge, drawn against that edge, with room for the raised look's copies one pixel aside.
    const TRect place = Label3D1->BoundsRect();
    const int room = place.Right - std::max(place.Left, Image1->BoundsRect().Right) - 2;
    TBitmap measure;
    TCanvas& canvas = measure.Canvas();
    TFont font;
    font.Assign(Label3D1->Font());
    for (int height = -font.Height(); height > 1; --height) {
        font.SetHeight(-height);
        canvas.SetFont(font);
        if (canvas.TextWidth(Label3D1->Caption()) <= room) {
            break;
        }
    }
    Label3D1->Font().Assign(font);
    Label3D1->SetAlignment(taRightJustify);
}

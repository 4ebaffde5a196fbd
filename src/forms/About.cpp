#include "forms/About.h"

#include "components/Ctrl3D.h"
#include "forms/Logo.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"

String AboutText()
{
    return QStringLiteral(
        "ORVANE Knowledge Base, version 1.6a, by Brannoch\n"
        "\n"
        "Vellumar shows the questions and answers stored in qa.db, the table that lies beside "
        "the program file.\n"
        "\n"
        "The questions come from everyday programming work and from what colleagues and "
        "readers asked; the answers were worked out, tried and written down by Brannoch, who "
        "keeps the collection up to date.\n"
        "\n"
        "Private programmers may use the program and the knowledge base freely, copy them and "
        "pass them on, as long as both stay together and unchanged.\n"
        "\n"
        "Commercial users may try the program and the knowledge base; using them for paid work, "
        "or shipping them with a product, needs the author's written consent.\n"
        "\n"
        "The program and the knowledge base come without warranty of any kind. No guarantee is "
        "given that the answers are correct or complete, or that they fit your case; you use "
        "them at your own risk.\n"
        "\n"
        "Suggestions, corrections and new questions are always welcome: please send them in.\n"
        "\n"
        "Contact:\n"
        "Brannoch\n"
        "ORVANE Knowledge Base\n"
        "brannoch@example.org");
}

TAboutForm::TAboutForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] {
        SetName(QStringLiteral("AboutForm"));
        SetBorderStyle(bsDialog);
        SetBorderIcons({});
        SetCaption(QStringLiteral("About Vellumar 1.6a"));
        SetClientWidth(429);
        SetClientHeight(298);
        SetLeft(200);
        SetTop(97);
        Font().SetName(QStringLiteral("MS Sans Serif"));
        Font().SetHeight(-13);
        Font().SetStyle({fsBold});

        Image1 = new TImage(this);
        Image1->SetName(QStringLiteral("Image1"));
        Image1->SetParent(this);
        Image1->SetBounds(0, 0, 136, 136);
        Image1->SetAutoSize(true);
        Image1->LoadPicture(LogoResource());

        Label3D1 = new TLabel3D(this);
        Label3D1->SetName(QStringLiteral("Label3D1"));
        Label3D1->SetParent(this);
        Label3D1->SetBounds(156, 8, 267, 37);
        Label3D1->SetCaption(QStringLiteral("Vellumar 1.6a"));
        Label3D1->Font().SetName(QStringLiteral("MS Sans Serif"));
        Label3D1->Font().SetHeight(-35);
        Label3D1->Font().SetStyle({fsBold});

        Label3 = new TLabel(this);
        Label3->SetName(QStringLiteral("Label3"));
        Label3->SetParent(this);
        Label3->SetBounds(160, 48, 236, 24);
        Label3->SetCaption(QStringLiteral("ORVANE Knowledge Base"));
        Label3->Font().SetName(QStringLiteral("MS Sans Serif"));
        Label3->Font().SetHeight(-19);
        Label3->Font().SetStyle({fsBold});

        Label1 = new TLabel(this);
        Label1->SetName(QStringLiteral("Label1"));
        Label1->SetParent(this);
        Label1->SetBounds(160, 78, 103, 16);
        Label1->SetCaption(QStringLiteral("by Brannoch"));

        Label2 = new TLabel(this);
        Label2->SetName(QStringLiteral("Label2"));
        Label2->SetParent(this);
        Label2->SetBounds(160, 102, 249, 16);
        Label2->SetCaption(QStringLiteral("Release Date: December 23th, 1995"));

        Memo1 = new TMemo(this);
        Memo1->SetName(QStringLiteral("Memo1"));
        Memo1->SetParent(this);
        Memo1->SetBoundsRect(Bounds(2, 136, 425, 105));
        Memo1->SetReadOnly(true);
        Memo1->SetScrollBars(ssVertical);
        Memo1->SetTabStop(false);
        Memo1->Font().SetName(QStringLiteral("MS Sans Serif"));
        Memo1->Font().SetHeight(-11);
        Memo1->Font().SetStyle({fsBold});
        Memo1->SetText(AboutText());

        BitBtn1 = new TBitBtn(this);
        BitBtn1->SetName(QStringLiteral("BitBtn1"));
        BitBtn1->SetParent(this);
        BitBtn1->SetBoundsRect(Bounds(169, 255, 89, 33));
        BitBtn1->SetKind(bkOK);
        BitBtn1->SetCaption(QStringLiteral("&OK"));
        BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };

        SetActiveControl(BitBtn1);
    });
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::BitBtn1Click(TObject*)
{
    Hide();
    // Closing a modal form answers Cancel; the button has already set the OK result, which is
    // what ends the modal loop, so only a window shown without one is closed here.
    if (!Modal()) {
        Close();
    }
}

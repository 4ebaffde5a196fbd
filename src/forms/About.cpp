/*
 * Builds the About window in code and supplies the notes it shows. The constructor hands one
 * lambda to CreateFromDescription, which sets up the form first and then places the picture,
 * labels, memo and button on it. The button's click leads back to the form, where closing depends
 * on whether it is shown modally.
 */
#include "forms/About.h"

#include "components/Ctrl3D.h"
#include "forms/Describe.h"
#include "forms/Logo.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"

// The pieces are joined into one literal at compile time, so VELLUMAR_VERSION has to be a string
// literal macro. Only the \n marks break lines; a piece ending without one runs on into the next,
// which is why such pieces end in a blank.
String AboutText()
{
    return QStringLiteral(
        "ORVANE Knowledge Base, version " VELLUMAR_VERSION ", by Brannoch\n"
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
        SetCaption(QStringLiteral("About Vellumar " VELLUMAR_VERSION));
        SetClientWidth(429);
        SetClientHeight(298);
        SetLeft(200);
        SetTop(97);
        SetDesignFont(Font(), "MS Sans Serif", -13, {fsBold});

        // The form is passed both as owner and as parent, here and for the controls below, so the
        // members are plain pointers and the destructor deletes nothing itself.
        Image1 = Place<TImage>(this, this, "Image1", Bounds(0, 0, 136, 136));
        Image1->SetAutoSize(true);
        // LogoResource registers the drawn logo under its name if it isn't there yet, and as the
        // argument it runs before LoadPicture looks for that name.
        Image1->LoadPicture(LogoResource());

        Label3D1 = Place<TLabel3D>(this, this, "Label3D1", Bounds(156, 8, 267, 37));
        Label3D1->SetCaption(QStringLiteral("Vellumar " VELLUMAR_VERSION));
        SetDesignFont(Label3D1->Font(), "MS Sans Serif", -35, {fsBold});

        Label3 = Place<TLabel>(this, this, "Label3", Bounds(160, 48, 236, 24));
        Label3->SetCaption(QStringLiteral("ORVANE Knowledge Base"));
        SetDesignFont(Label3->Font(), "MS Sans Serif", -19, {fsBold});

        Label1 = Place<TLabel>(this, this, "Label1", Bounds(160, 78, 103, 16));
        Label1->SetCaption(QStringLiteral("by Brannoch"));

        Label2 = Place<TLabel>(this, this, "Label2", Bounds(160, 102, 249, 16));
        Label2->SetCaption(QStringLiteral("Release Date: December 23th, 1995"));

        // Spans the client width but for 2 pixels on either side (2 + 425 = 427 of 429) and ends
        // at 241, leaving the strip below for the button.
        Memo1 = Place<TMemo>(this, this, "Memo1", Bounds(2, 136, 425, 105));
        Memo1->SetReadOnly(true);
        Memo1->SetScrollBars(ssVertical);
        Memo1->SetTabStop(false);
        SetDesignFont(Memo1->Font(), "MS Sans Serif", -11, {fsBold});
        Memo1->SetText(AboutText());

        BitBtn1 = Place<TBitBtn>(this, this, "BitBtn1", Bounds(169, 255, 89, 33));
        BitBtn1->SetKind(bkOK);
        BitBtn1->SetCaption(QStringLiteral("&OK"));
        // The handler captures the form itself, so it must not be called once the form is gone.
        BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };

        // Comes last because the button has to exist before it can be made the active control.
        SetActiveControl(BitBtn1);
    });
}

TAboutForm::~TAboutForm() = default;

// Hides the window in both cases, then goes on to Close only when no modal loop is waiting for the
// button's result.
void TAboutForm::BitBtn1Click(TObject*)
{
    Hide();
    // Closing a modal form answers Cancel; the button has already set the OK result, which is
    // what ends the modal loop, so only a window shown without one is closed here.
    if (!Modal()) {
        Close();
    }
}

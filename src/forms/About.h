#pragma once

#include "toolkit/Form.h"

class TImage;
class TLabel;
class TLabel3D;
class TMemo;
class TBitBtn;

// The About box: logo, title, author, release date and the program's notes.
class TAboutForm : public TForm
{
public:
    explicit TAboutForm(TComponent* owner);
    ~TAboutForm() override;

    TImage* Image1{nullptr};
    TLabel3D* Label3D1{nullptr};
    TLabel* Label3{nullptr};
    TLabel* Label1{nullptr};
    TLabel* Label2{nullptr};
    TMemo* Memo1{nullptr};
    TBitBtn* BitBtn1{nullptr};

    void BitBtn1Click(TObject* Sender);
};

// The notes shown in the About box, line by line.
String AboutText();

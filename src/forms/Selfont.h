#pragma once

#include "toolkit/Form.h"

class TBevel;
class TBitBtn;
class TCheckBox;

// Asks which of the viewer's three text displays the next font is for. Created for each font
// command, with every box clear; the command reads the boxes after OK.
class TSelectFontForm : public TForm
{
public:
    explicit TSelectFontForm(TComponent* owner);
    ~TSelectFontForm() override;

    TBevel* Bevel1{nullptr};
    TCheckBox* StringGridCheckBox{nullptr};
    TCheckBox* QuestionFieldCheckBox{nullptr};
    TCheckBox* AnswerFieldCheckBox{nullptr};
    TBitBtn* BitBtn1{nullptr};
    TBitBtn* BitBtn2{nullptr};

private:
    void Describe();
};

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

    TCheckBox* StringGridCheckBox() const { return m_stringGridCheckBox; }
    TCheckBox* QuestionFieldCheckBox() const { return m_questionFieldCheckBox; }
    TCheckBox* AnswerFieldCheckBox() const { return m_answerFieldCheckBox; }
    TBitBtn* BitBtn1() const { return m_bitBtn1; }
    TBitBtn* BitBtn2() const { return m_bitBtn2; }

private:
    void Describe();

    TBevel* m_bevel1{nullptr};
    TCheckBox* m_stringGridCheckBox{nullptr};
    TCheckBox* m_questionFieldCheckBox{nullptr};
    TCheckBox* m_answerFieldCheckBox{nullptr};
    TBitBtn* m_bitBtn1{nullptr};
    TBitBtn* m_bitBtn2{nullptr};
};

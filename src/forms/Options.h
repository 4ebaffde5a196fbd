#pragma once

#include "toolkit/Form.h"

class TBevel;
class TBitBtn;
class TButton;
class TCheckBox;

// The Options window: the toolbar's tooltips and whether options are stored when the viewer
// closes and loaded when it opens. It is created once at start-up and works on the viewer's
// options record (the current TViewerOptionsSession): its boxes show the record whenever the
// window is created or shown, OK copies them back, and "Save Options" stores everything at once.
class TOptionsForm : public TForm
{
public:
    explicit TOptionsForm(TComponent* owner);
    ~TOptionsForm() override;

    TCheckBox* ShowHintsCheckBox() const { return m_showHintsCheckBox; }
    TCheckBox* AutomaticSaveOptionsCheckBox() const { return m_automaticSaveOptionsCheckBox; }
    TCheckBox* AutomaticLoadOptionsCheckBox() const { return m_automaticLoadOptionsCheckBox; }
    TButton* Button1() const { return m_button1; }
    TBitBtn* BitBtn1() const { return m_bitBtn1; }
    TBitBtn* BitBtn2() const { return m_bitBtn2; }

private:
    void Describe();
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void BitBtn1Click(TObject* sender);
    void Button1Click(TObject* sender);
    void ShowRecord();

    TBevel* m_bevel1{nullptr};
    TCheckBox* m_showHintsCheckBox{nullptr};
    TCheckBox* m_automaticSaveOptionsCheckBox{nullptr};
    TCheckBox* m_automaticLoadOptionsCheckBox{nullptr};
    TButton* m_button1{nullptr};
    TBitBtn* m_bitBtn1{nullptr};
    TBitBtn* m_bitBtn2{nullptr};
};

// The Options window created at start-up (Application->CreateForm(&OptionsForm)); nullptr
// before that and once it has been freed.
extern TOptionsForm* OptionsForm;

#pragma once

#include "toolkit/Form.h"

class TBevel;
class TBitBtn;
class TButton;
class TCheckBox;

class TViewerOptionsSession;
struct TViewerOptions;

// The Options window: the toolbar's tooltips and whether options are stored when the viewer
// closes and loaded when it opens. It is created once at start-up and works on the options
// record of the session the viewer attaches to it: its boxes show the record when it is
// attached and whenever the window is shown, OK copies them back, and "Save Options" stores
// everything at once.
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

    // The session whose record the window shows and changes (nullptr: none, and the boxes keep
    // what they show); the session detaches itself when it ends.
    void AttachSession(TViewerOptionsSession* session);
    TViewerOptionsSession* Session() const { return m_session; }
    // The automatic saving and loading flags between the record and the boxes.
    void ShowAutomaticFlags(const TViewerOptions& options);
    void TakeAutomaticFlags(TViewerOptions& options) const;

private:
    void Describe();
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
    TViewerOptionsSession* m_session{nullptr};
};

// The Options window created at start-up (Application->CreateForm(&OptionsForm)); nullptr
// before that and once it has been freed.
extern TOptionsForm* OptionsForm;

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

    TBevel* Bevel1{nullptr};
    TCheckBox* ShowHintsCheckBox{nullptr};
    TCheckBox* AutomaticSaveOptionsCheckBox{nullptr};
    TCheckBox* AutomaticLoadOptionsCheckBox{nullptr};
    TButton* Button1{nullptr};
    TBitBtn* BitBtn1{nullptr};
    TBitBtn* BitBtn2{nullptr};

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

    TViewerOptionsSession* m_session{nullptr};
};

// The Options window created at start-up (Application->CreateForm(&OptionsForm)); nullptr
// before that and once it has been freed.
extern TOptionsForm* OptionsForm;

#pragma once

#include "toolkit/Form.h"

class TPanel;
class TImage;
class TLabel;

// Shown while a category query runs, centred over the main window.
class TWaitForm : public TForm
{
public:
    explicit TWaitForm(TComponent* owner);
    ~TWaitForm() override;

    TPanel* Panel1{nullptr};
    TImage* Image1{nullptr};
    TLabel* Label1{nullptr};
    TLabel* Label2{nullptr};

    void FormShow(TObject* Sender);
};

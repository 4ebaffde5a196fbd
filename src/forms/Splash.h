#pragma once

#include "toolkit/Form.h"

class TPanel;
class TImage;
class TLabel;
class TLabel3D;
class TGauge;

// The start-up window: the logo, the program's title and a progress gauge that the start-up
// sequence advances as it goes.
class TSplashScreen : public TForm
{
public:
    explicit TSplashScreen(TComponent* owner);
    ~TSplashScreen() override;

    TPanel* Panel1{nullptr};
    TImage* Image1{nullptr};
    TLabel3D* Label3D1{nullptr};
    TLabel* Label5{nullptr};
    TLabel* Label4{nullptr};
    TGauge* Gauge1{nullptr};

private:
    void FitTitle();
};

#pragma once

#include "toolkit/Form.h"

class TComboBox;
class TGauge;
class TLabel;
class TMemo;
class TNotebook;
class TPanel;
class TTabSet;
class TTabbedNotebook;

// One window showing every standard control of the toolkit, built from its description in
// code the way the program's own forms are, without any Qt header.
class TGalleryForm : public TForm
{
public:
    explicit TGalleryForm(TComponent* owner);
    ~TGalleryForm() override;

private:
    void Describe();
    void DescribeButtons();
    void DescribeText();
    void DescribeDisplays();
    void DescribePages();

    TPanel* m_status{nullptr};
    TLabel* m_pickLabel{nullptr};
    TComboBox* m_combo{nullptr};
    TGauge* m_bar{nullptr};
    TMemo* m_log{nullptr};
    TNotebook* m_notebook{nullptr};
    TTabSet* m_tabSet{nullptr};
    TTabbedNotebook* m_tabbed{nullptr};
};

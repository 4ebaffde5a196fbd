#pragma once

#include "toolkit/Form.h"

class TBitBtn;
class TGroupBox;
class TLabel;
class TNotebook;
class TOutline;
class TPanel;
class TScrollBox;
class TTabSet;

// The three-page window of the table information: the table's figures, its fields and its
// indexes, switched by the tab strip below the pages. TTblInfoDlg fills it and runs it modally.
class TMultPageDlg : public TForm
{
public:
    explicit TMultPageDlg(TComponent* owner);
    ~TMultPageDlg() override;

    void FormCreate(TObject* sender);
    void TabSetClick(TObject* sender);

    // Makes the three field columns tall enough for all their rows, so a table with more
    // fields than the designed height shows can still be scrolled to its last one.
    void FitFieldColumns();

    TPanel* ButtonPanel{nullptr};
    TBitBtn* OKBtn{nullptr};
    TBitBtn* CancelBtn{nullptr};
    TTabSet* TabSet{nullptr};
    TNotebook* Notebook{nullptr};

    // "Table": captions on the left, the figures beside them.
    TGroupBox* GroupBox1{nullptr};
    TLabel* Label1{nullptr};
    TLabel* Label2{nullptr};
    TLabel* Label3{nullptr};
    TLabel* Label4{nullptr};
    TLabel* Label5{nullptr};
    TLabel* Label6{nullptr};
    TLabel* TblType{nullptr};
    TLabel* NumRecs{nullptr};
    TLabel* NumFlds{nullptr};
    TLabel* NumIndex{nullptr};
    TLabel* TblSize{nullptr};
    TLabel* LastChng{nullptr};

    // "Fields": three side-by-side columns scrolled together.
    TGroupBox* GroupBox2{nullptr};
    TLabel* Label7{nullptr};
    TLabel* Label8{nullptr};
    TLabel* Label9{nullptr};
    TScrollBox* ScrollBox1{nullptr};
    TOutline* Outline1{nullptr}; // names
    TOutline* Outline3{nullptr}; // type names
    TOutline* Outline2{nullptr}; // sizes

    // "Indexes".
    TGroupBox* GroupBox3{nullptr};
    TLabel* Label10{nullptr};
    TLabel* Label11{nullptr};
    TLabel* Label12{nullptr};
    TOutline* Outline4{nullptr}; // index names
    TOutline* Outline5{nullptr}; // primary flags
    TOutline* Outline6{nullptr}; // unique flags

    // Rows one outline shows, and the height the field columns start with inside their
    // scroll box.
    static constexpr int kItemHeight = 13;
    static constexpr int kFieldColumnHeight = 288;

private:
    void Describe();
};

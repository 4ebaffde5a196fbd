#pragma once

#include "toolkit/Form.h"

#include <vector>

class TPanel;
class TSpeedButton;
class TComboBox;
class TTabbedNotebook;
class TDBGrid;
class TDBMemo;
class TDBNavigator;
class TTable;
class TQuery;
class TDataSet;
class TDataSource;
class TIntegerField;
class TStringField;
class TMemoField;
class TFontDialog;
class TFindDialog;
class TIni;
class TMainMenu;
class TMenuItem;

// The application's main window: the topics grid and the question and answer views on two
// notebook pages, the toolbar, the menus and the status bar. UpdateCommands keeps the commands'
// enabled states in step with the page, the current record and the memo selections.
class TMainForm : public TForm
{
public:
    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    // Toolbar.
    TPanel* Panel1{nullptr};
    TSpeedButton* ExitButton{nullptr};
    TSpeedButton* AboutButton{nullptr};
    TSpeedButton* CopyButton{nullptr};
    TSpeedButton* TableSearchSpeedButton{nullptr};
    TSpeedButton* QASearchSpeedButton{nullptr};
    TSpeedButton* SelectFontSpeedButton{nullptr};
    TSpeedButton* OptionsSpeedButton{nullptr};
    TDBNavigator* DBNavigator{nullptr};
    TComboBox* CategoryComboBox{nullptr};

    // Pages.
    TTabbedNotebook* TabbedNotebook1{nullptr};
    // The heading panel of the topics page; the grid itself is DBGrid2 inside it.
    TPanel* DBGrid1{nullptr};
    TPanel* Panel5{nullptr};
    TDBGrid* DBGrid2{nullptr};
    TPanel* Panel3{nullptr};
    TDBMemo* QuestionMemo{nullptr};
    TPanel* Panel4{nullptr};
    TDBMemo* AnswerMemo{nullptr};

    // Status bar. PanelClock1 and RecordNumberPanel keep the places of the clock and the
    // record-position gauge.
    TPanel* Panel2{nullptr};
    TPanel* PanelClock1{nullptr};
    TPanel* RecordNumberPanel{nullptr};
    TPanel* StatusPanel{nullptr};

    // Data.
    TTable* Table1{nullptr};
    TIntegerField* Table1Number{nullptr};
    TStringField* Table1Topic{nullptr};
    TStringField* Table1Keywords{nullptr};
    TStringField* Table1Category{nullptr};
    TStringField* Table1Ver{nullptr};
    TMemoField* Table1Q{nullptr};
    TMemoField* Table1A{nullptr};
    TDataSource* DataSource1{nullptr};
    TQuery* CategoryQuery{nullptr};
    TDataSource* QueryDataSource{nullptr};

    TFontDialog* FontDialog1{nullptr};
    TFindDialog* FindDialog1{nullptr};
    TIni* Ini1{nullptr};

    // Menus.
    TMainMenu* MainMenu1{nullptr};
    TMenuItem* File1{nullptr};
    TMenuItem* Exit1{nullptr};
    TMenuItem* Edit1{nullptr};
    TMenuItem* Copy1{nullptr};
    TMenuItem* Record1{nullptr};
    TMenuItem* Next1{nullptr};
    TMenuItem* Prior1{nullptr};
    TMenuItem* N1{nullptr};
    TMenuItem* First1{nullptr};
    TMenuItem* Last1{nullptr};
    TMenuItem* Search1{nullptr};
    TMenuItem* TopicSearch1{nullptr};
    TMenuItem* AnswerFieldSearch1{nullptr};
    TMenuItem* Options1{nullptr};
    TMenuItem* Font1{nullptr};
    TMenuItem* SaveOptions1{nullptr};
    TMenuItem* N2{nullptr};
    TMenuItem* Tableinformation1{nullptr};
    TMenuItem* Help1{nullptr};
    TMenuItem* About1{nullptr};

    // True while the whole table is the current view, false while the category query is.
    bool ViewIsTable{true};
    // The dataset the record views and record commands work on.
    TDataSet* CurrentDataSet() const;

    void UpdateCommands();

    // Handlers.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void AppHint(TObject* Sender);
    void ExitCommand(TObject* Sender);
    void AboutCommand(TObject* Sender);
    void NextRecord(TObject* Sender);
    void PriorRecord(TObject* Sender);
    void FirstRecord(TObject* Sender);
    void LastRecord(TObject* Sender);
    void TableAfterOpen(TDataSet* DataSet);
    // Switching to a category's records arrives with the category filter; until then picking
    // an entry changes nothing.
    void CategoryComboBoxChange(TObject* Sender);

    // The 22 entries of the category box, "all" first.
    static const std::vector<String>& Categories();

private:
    void Describe();
    void DescribeToolbar();
    void DescribePages();
    void DescribeStatusBar();
    void DescribeData();
    void DescribeMenus();
    // Every occasion that recomputes the command states routes here.
    void CommandStateOccasion(TObject*) { UpdateCommands(); }
};

// The application's main window while it exists.
extern TMainForm* MainForm;

#pragma once

#include "toolkit/Form.h"

#include <memory>
#include <vector>

class TPanel;
class TDBEnhancedGrid;
class TPanelClock;
class TDBPos;
class TDBLocate;
class TTblInfoDlg;
class TViewerOptionsSession;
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
class TField;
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
    // The framed grid of the topics page: its heading Panel5 and the grid DBGrid2 inside it.
    TDBEnhancedGrid* DBGrid1{nullptr};
    TPanel* Panel5{nullptr};
    TDBGrid* DBGrid2{nullptr};
    TPanel* Panel3{nullptr};
    TDBMemo* QuestionMemo{nullptr};
    TPanel* Panel4{nullptr};
    TDBMemo* AnswerMemo{nullptr};

    // Status bar.
    TPanel* Panel2{nullptr};
    TPanelClock* PanelClock1{nullptr};
    TPanel* RecordNumberPanel{nullptr};
    TDBPos* DBPos1{nullptr};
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
    TDBLocate* DBLocate1{nullptr};
    TTblInfoDlg* TblInfoDlg1{nullptr};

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
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void AppHint(TObject* Sender);
    void ExitCommand(TObject* Sender);
    void AboutCommand(TObject* Sender);
    void NextRecord(TObject* Sender);
    void PriorRecord(TObject* Sender);
    void FirstRecord(TObject* Sender);
    void LastRecord(TObject* Sender);
    void TableAfterOpen(TDataSet* DataSet);
    void DataSourceDataChange(TObject* Sender, TField* Field);
    // "all" shows the whole table; any other entry runs the category query and shows its
    // records. A query that cannot be opened leaves the whole table shown and "all" picked,
    // and its error goes on to the application's handler.
    void CategoryComboBoxChange(TObject* Sender);
    void TopicSearchCommand(TObject* Sender);
    void AnswerSearchCommand(TObject* Sender);
    void FindDialog1Find(TObject* Sender);
    void CopyCommand(TObject* Sender);
    void FontCommand(TObject* Sender);
    void OptionsCommand(TObject* Sender);
    void TableInformationCommand(TObject* Sender);

    // The category statement for an entry of the category box.
    static String CategoryStatement(const String& category);

    // The 22 entries of the category box, "all" first.
    static const std::vector<String>& Categories();

    // The INI file that main windows created from now on keep their options in; empty (the
    // default) is the file beside the program. Lets tests keep each run's options apart.
    static void SetIniFileName(const String& fileName);

private:
    void Describe();
    void DescribeToolbar();
    void DescribePages();
    void DescribeStatusBar();
    void DescribeAccessibility();
    void DescribeData();
    void DescribeMenus();
    // Every occasion that recomputes the command states routes here.
    void CommandStateOccasion(TObject*) { UpdateCommands(); }
    // Points the four record views and the position gauge at one dataset and its source.
    void ShowView(TDataSource* source, TDataSet* dataSet);

    // The options record and its steps, from the creation handler to the close handler.
    std::unique_ptr<TViewerOptionsSession> m_viewerOptions;
};

// The application's main window while it exists.
extern TMainForm* MainForm;

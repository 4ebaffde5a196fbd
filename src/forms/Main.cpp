/*
 * Builds the knowledge base's main window in code and runs it: the constructor passes Describe to
 * CreateFromDescription, and the Describe methods create the data components, toolbar, status bar,
 * pages and menus. Records reach the grid, navigator, memos and position gauge through one of two
 * pairs, Table1 with DataSource1 or CategoryQuery with QueryDataSource. ViewIsTable records which
 * pair is current, and ShowView rebinds the views to it; the two must change together. Events from
 * the form, notebook and memos lead to UpdateCommands, which works out the enabled states afresh.
 * The options session lives from FormCreate to FormClose, or to the destructor at the latest.
 */
#include "forms/Main.h"

#include "components/DBPos.h"
#include "components/Enhgrid.h"
#include "components/Ini.h"
#include "components/Locate.h"
#include "components/PanClock.h"
#include "components/TblInfo.h"
#include "data/DBGrid.h"
#include "data/DBMemo.h"
#include "data/DBNavigator.h"
#include "data/DataSource.h"
#include "data/IntegerField.h"
#include "data/MemoField.h"
#include "data/Query.h"
#include "data/SqlText.h"
#include "data/StringField.h"
#include "data/Table.h"
#include "forms/About.h"
#include "forms/AnswerSearch.h"
#include "forms/Describe.h"
#include "forms/MainGlyphs.h"
#include "forms/ViewerOptions.h"
#include "forms/Wait.h"
#include "toolkit/Application.h"
#include "toolkit/ComboBox.h"
#include "toolkit/FindDialog.h"
#include "toolkit/FontDialog.h"
#include "toolkit/Menus.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/Strings.h"
#include "toolkit/TabbedNotebook.h"

#include <memory>

TMainForm* MainForm = nullptr;

namespace {

// These captions also identify the pages: UpdateCommands compares the active page with them and
// FindDialog1Find switches by them. The ampersand is part of the compared text.
const String kTopicsPage = QStringLiteral("&Topics");
const String kQuestionAnswersPage = QStringLiteral("&Question / Answers");

// The font of the data controls.
void SetDataFont(TFont& font)
{
    SetDesignFont(font, "MS Sans Serif", -11);
}

String& IniFileNameSetting()
{
    // A local static is built on first use, so a name can be set before any window exists,
    // whatever the order of static initialisation. The setter and DescribeData share this one
    // string.
    static String fileName;
    return fileName;
}

} // namespace

void TMainForm::SetIniFileName(const String& fileName)
{
    IniFileNameSetting() = fileName;
}

// For "SQL" the statement ends in WHERE CATEGORY = 'SQL'. The "all" entry must not come here, as
// it would be taken for a category of that name; CategoryComboBoxChange returns before that.
String TMainForm::CategoryStatement(const String& category)
{
    // The entries are fixed and hold no quote, but the value is still written as an SQL
    // literal, so no entry could ever end the string early.
    return ShortString(QStringLiteral("SELECT * FROM QA WHERE CATEGORY = ") + SqlLiteral(category));
}

const std::vector<String>& TMainForm::Categories()
{
    // "all" has to stay first after sorting too, because the box is sorted and index 0 is taken to
    // mean the whole table. With case ignored, "all" comes before "Assembler", but a new entry
    // such as "ActiveX" would move ahead of it and be treated as the whole table.
    static const std::vector<String> categories{
        QStringLiteral("all"),        QStringLiteral("Assembler"),   QStringLiteral("BDE"),
        QStringLiteral("Database"),   QStringLiteral("DDE / OLE"),   QStringLiteral("Debugger"),
        QStringLiteral("DLL"),        QStringLiteral("Exceptions"),  QStringLiteral("File"),
        QStringLiteral("General"),    QStringLiteral("Graphic"),     QStringLiteral("IDE"),
        QStringLiteral("Multimedia"), QStringLiteral("Network"),     QStringLiteral("Pascal"),
        QStringLiteral("Print"),      QStringLiteral("ReportSmith"), QStringLiteral("Resource"),
        QStringLiteral("Setup"),      QStringLiteral("SQL"),         QStringLiteral("VCL"),
        QStringLiteral("WinAPI"),
    };
    return categories;
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] { Describe(); });
}

TMainForm::~TMainForm()
{
    // The hint handler captures this window, so it is detached before the window goes; otherwise
    // the next hint would call into a destroyed object. Application itself may already be gone at
    // this point.
    if (Application) {
        Application->OnHint = nullptr;
    }
    // The session refers to the window's controls, so it goes before them.
    m_viewerOptions.reset();
    // The handlers of the memos and the notebook call back into this window, so its
    // components go while it is still whole.
    SetComponentStateFlag(csDestroying, true);
    // The flag set just before makes UpdateCommands return at once if a control reports a change
    // while it is being destroyed, when the other controls it reads may no longer exist.
    DestroyComponents();
    // Only the window that the global points to clears it, so destroying a second instance leaves
    // the pointer to the first intact.
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::Describe()
{
    SetName(QStringLiteral("MainForm"));
    SetCaption(QStringLiteral("Vellumar - ORVANE Knowledge Base"));
    SetBounds(80, 60, 660, 480);
    // Without key preview the three key handlers below would not see keys typed into a focused
    // child control, such as a memo.
    SetKeyPreview(true);
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    // Every key, before the focused control sees it; the key itself goes on unchanged.
    OnKeyDown = [this](TObject* sender, Word&, TShiftState) { CommandStateOccasion(sender); };
    OnKeyPress = [this](TObject* sender, QChar&) { CommandStateOccasion(sender); };
    OnKeyUp = [this](TObject* sender, Word&, TShiftState) { CommandStateOccasion(sender); };

    // The data components come first because the toolbar binds to DataSource1 and the status bar
    // and pages bind to Table1. The gauge is made before the pages, whose grid opens the table and
    // so sets off DataSourceDataChange.
    DescribeData();
    DescribeToolbar();
    DescribeStatusBar();
    DescribePages();
    DescribeMenus();
    // Names controls from the toolbar, the pages and the status bar, so all three must be built by
    // now.
    DescribeAccessibility();
    // The table opens with the window, as its description marks it active (the enhanced grid
    // has opened it already); a qa.db that cannot be opened stops the window's creation with
    // the engine's error.
    Table1->SetActive(true);
}

void TMainForm::DescribeData()
{
    Table1 = new TTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetDatabaseName(QStringLiteral("Vellumar"));
    Table1->SetTableName(QStringLiteral("qa.db"));
    Table1->SetIndexFieldNames(QStringLiteral("Number"));
    Table1->SetReadOnly(true);
    Table1->SetAutoCalcFields(false);
    // Set before anything can open the table, since the handler hides the Q and A columns at the
    // moment of opening.
    Table1->AfterOpen = [this](TDataSet* dataSet) { TableAfterOpen(dataSet); };

    // The persistent fields in the order of the grid's columns.
    auto declare = [this](TField* field, const char* name, const char* fieldName, int size,
                          int displayWidth) {
        field->SetName(QString::fromLatin1(name));
        field->SetFieldName(QString::fromLatin1(fieldName));
        // Zero means leave the field's own setting alone: the integer field is given no size, and
        // Ver is given no display width.
        if (size > 0) {
            field->SetSize(size);
        }
        if (displayWidth > 0) {
            field->SetDisplayWidth(displayWidth);
        }
        // The field joins the table last, with its name, field name and sizes already in place.
        // All of this has to happen while the table is still closed.
        field->SetDataSet(Table1);
    };
    Table1Number = new TIntegerField(this);
    declare(Table1Number, "Table1Number", "Number", 0, 10);
    Table1Topic = new TStringField(this);
    declare(Table1Topic, "Table1Topic", "Topic", 80, 80);
    Table1Keywords = new TStringField(this);
    declare(Table1Keywords, "Table1Keywords", "Keywords", 125, 125);
    Table1Category = new TStringField(this);
    declare(Table1Category, "Table1Category", "Category", 15, 15);
    Table1Ver = new TStringField(this);
    declare(Table1Ver, "Table1Ver", "Ver", 5, 0);
    Table1Q = new TMemoField(this);
    declare(Table1Q, "Table1Q", "Q", 240, 10);
    Table1A = new TMemoField(this);
    declare(Table1A, "Table1A", "A", 240, 10);

    DataSource1 = new TDataSource(this);
    DataSource1->SetName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(Table1);
    // Both data sources use the same handler, so the gauge follows record moves in either view.
    DataSource1->OnDataChange = [this](TObject* sender, TField* field) {
        DataSourceDataChange(sender, field);
    };

    // Starts without a statement and stays closed until a category is picked. Unlike Table1 it has
    // no persistent fields, so it makes its own from the result each time it opens.
    CategoryQuery = new TQuery(this);
    CategoryQuery->SetName(QStringLiteral("CategoryQuery"));
    CategoryQuery->SetDatabaseName(QStringLiteral("Vellumar"));
    CategoryQuery->SetAutoCalcFields(false);
    CategoryQuery->AfterOpen = [this](TDataSet* dataSet) { TableAfterOpen(dataSet); };

    QueryDataSource = new TDataSource(this);
    QueryDataSource->SetName(QStringLiteral("QueryDataSource"));
    QueryDataSource->SetDataSet(CategoryQuery);
    QueryDataSource->OnDataChange = [this](TObject* sender, TField* field) {
        DataSourceDataChange(sender, field);
    };

    FontDialog1 = new TFontDialog(this);
    FontDialog1->SetName(QStringLiteral("FontDialog1"));
    FontDialog1->Font().SetName(QStringLiteral("System"));
    FontDialog1->Font().SetHeight(-13);

    FindDialog1 = new TFindDialog(this);
    FindDialog1->SetName(QStringLiteral("FindDialog1"));
    // Opens searching upward, case-insensitive and not whole-word.
    FindDialog1->SetOptions({frFindNext});
    FindDialog1->OnFind = [this](TObject* sender) { FindDialog1Find(sender); };

    // The file name is read once, here. A later SetIniFileName therefore does not affect a window
    // that is already built.
    Ini1 = IniFileNameSetting().isEmpty() ? new TIni(this) : new TIni(this, IniFileNameSetting());
    Ini1->SetName(QStringLiteral("Ini1"));

    DBLocate1 = new TDBLocate(this);
    DBLocate1->SetName(QStringLiteral("DBLocate1"));
    // The search is tied to the whole table, which is why TopicSearchCommand leaves a category
    // view before it starts.
    DBLocate1->SetSearchTable(Table1);

    TblInfoDlg1 = new TTblInfoDlg(this);
    TblInfoDlg1->SetName(QStringLiteral("TblInfoDlg1"));
    SetDesignFont(TblInfoDlg1->Font(), "System", -13);
    TblInfoDlg1->SetCaption(QStringLiteral("Table Information"));
    TblInfoDlg1->SetTable(Table1);
}

void TMainForm::DescribeToolbar()
{
    Panel1 = Place<TPanel>(this, this, "Panel1", Bounds(0, 0, 660, 41));
    Panel1->SetAlign(alTop);
    Panel1->SetShowHint(true);

    // One row per button. The first member is the address of the window's own pointer, which the
    // loop fills in once the button is set up; the last is the method a click calls. Copy and the
    // answer search start disabled until UpdateCommands finds them usable.
    struct ButtonDescription
    {
        TSpeedButton** button;
        const char* name;
        int left;
        const char* hint;
        String (*glyph)();
        bool enabled;
        void (TMainForm::*handler)(TObject*);
    };
    const ButtonDescription buttons[] = {
        {&ExitButton, "ExitButton", 16, "Exit", mainglyphs::Exit, true, &TMainForm::ExitCommand},
        {&AboutButton, "AboutButton", 40, "About...", mainglyphs::About, true, &TMainForm::AboutCommand},
        {&CopyButton, "CopyButton", 80, "Copy", mainglyphs::Copy, false, &TMainForm::CopyCommand},
        {&TableSearchSpeedButton, "TableSearchSpeedButton", 120, "Topic Search", mainglyphs::TopicSearch,
         true, &TMainForm::TopicSearchCommand},
        {&QASearchSpeedButton, "QASearchSpeedButton", 144, "Search in Answers", mainglyphs::AnswerSearch,
         false, &TMainForm::AnswerSearchCommand},
        {&SelectFontSpeedButton, "SelectFontSpeedButton", 184, "Select Font", mainglyphs::Font, true,
         &TMainForm::FontCommand},
        {&OptionsSpeedButton, "OptionsSpeedButton", 208, "Options", mainglyphs::Options, true,
         &TMainForm::OptionsCommand},
    };
    for (const ButtonDescription& d : buttons) {
        // Buttons within a group are 24 pixels apart but 25 wide, so neighbours share an edge: the
        // first runs from 16 to 41 and the second starts at 40. Larger steps, such as 40 to 80,
        // separate the groups.
        auto* button = Place<TSpeedButton>(this, Panel1, d.name, Bounds(d.left, 8, 25, 25));
        button->SetHint(QString::fromLatin1(d.hint));
        button->LoadGlyph(d.glyph());
        button->SetEnabled(d.enabled);
        if (d.handler) {
            // The click handler outlives both the local array and the loop variable, so it
            // captures a copy of the method pointer rather than a reference to the row.
            const auto handler = d.handler;
            button->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
        }
        *d.button = button;
    }

    DBNavigator = Place<TDBNavigator>(this, Panel1, "DBNavigator", Bounds(257, 8, 105, 25));
    DBNavigator->SetCtl3D(false);
    // Only the four moves are offered, as the table is opened read-only. The hints below follow
    // the same order: first, prior, next, last.
    DBNavigator->SetVisibleButtons(
        {TDBNavigateBtn::nbFirst, TDBNavigateBtn::nbPrior, TDBNavigateBtn::nbNext, TDBNavigateBtn::nbLast});
    TStringList hints;
    for (const char* hint : {"First Record", "Prior Record", "Next Record", "Last Record"}) {
        hints.Add(QString::fromLatin1(hint));
    }
    DBNavigator->SetHints(hints);
    DBNavigator->SetDataSource(DataSource1);

    CategoryComboBox = Place<TComboBox>(this, Panel1, "CategoryComboBox", Bounds(380, 9, 120, 22));
    CategoryComboBox->SetHint(QStringLiteral("Category"));
    // This style has no edit field, so the text CategoryComboBoxChange reads comes from the list
    // and not from free typing.
    CategoryComboBox->SetStyle(csOwnerDrawFixed);
    CategoryComboBox->SetItemHeight(16);
    SetDesignFont(CategoryComboBox->Font(), "MS Sans Serif", -11, {fsBold});
    CategoryComboBox->Font().SetColor(clBlack);
    CategoryComboBox->SetSorted(true);
    // The box takes the list over once, not once an entry.
    CategoryComboBox->Items().BeginUpdate();
    for (const String& category : Categories()) {
        CategoryComboBox->Items().Add(category);
    }
    CategoryComboBox->Items().EndUpdate();
    CategoryComboBox->OnChange = [this](TObject* sender) { CategoryComboBoxChange(sender); };
}

void TMainForm::DescribePages()
{
    // The height fits between the two bars: 41 + 391 = 432, where the status bar begins.
    TabbedNotebook1 = Place<TTabbedNotebook>(this, this, "TabbedNotebook1", Bounds(0, 41, 660, 391));
    TabbedNotebook1->SetAlign(alClient);
    SetDataFont(TabbedNotebook1->TabFont());
    // The order of adding fixes the page numbers used below: 0 holds the grid, 1 the question and
    // answer memos.
    TabbedNotebook1->Pages().Add(kTopicsPage);
    TabbedNotebook1->Pages().Add(kQuestionAnswersPage);
    // The change notification comes before the switch, so it still sees the page being left.
    TabbedNotebook1->OnChange = [this](TObject* sender, int, bool&) { CommandStateOccasion(sender); };
    TabbedNotebook1->OnClick = [this](TObject* sender) { CommandStateOccasion(sender); };
    TabbedNotebook1->OnEnter = [this](TObject* sender) { CommandStateOccasion(sender); };
    TabbedNotebook1->OnExit = [this](TObject* sender) { CommandStateOccasion(sender); };

    TTabPage* topics = TabbedNotebook1->Page(0);
    DBGrid1 = Place<TDBEnhancedGrid>(this, topics, "DBGrid1", topics->ClientRect());
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetBevelInner(bvLowered);
    DBGrid1->SetBevelOuter(bvNone);
    DBGrid1->SetBorderWidth(1);
    DBGrid1->SetBorderStyle(bsSingle);
    DBGrid1->SetCaption(QStringLiteral("QA.DB"));

    Panel5 = Place<TPanel>(this, DBGrid1, "Panel5", Bounds(0, 0, DBGrid1->Width(), 25));
    Panel5->SetAlign(alTop);
    Panel5->SetBorderStyle(bsSingle);
    Panel5->SetCaption(QStringLiteral("QA.DB"));

    DBGrid2 = Place<TDBGrid>(this, DBGrid1, "DBGrid2", DBGrid1->ClientRect());
    DBGrid2->SetAlign(alClient);
    DBGrid2->SetReadOnly(true);
    // dgEditing is left out, in keeping with the read-only setting: cells can be visited but not
    // edited.
    DBGrid2->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                         dgConfirmDelete, dgCancelOnExit});
    SetDataFont(DBGrid2->Font());
    SetDesignFont(DBGrid2->TitleFont(), "MS Sans Serif", -13, {fsBold});
    // The framed grid's Loaded gives DBGrid2 the frame's own source on the table; the category
    // filter binds it to DataSource1 or QueryDataSource from then on.
    DBGrid1->SetGrid(DBGrid2);
    DBGrid1->SetStatusSections({});
    // Opens the table at once, so it comes after the table's settings and fields.
    DBGrid1->SetDataset(Table1);

    TTabPage* texts = TabbedNotebook1->Page(1);
    // The pointer is taken by reference so that the new panel lands in the window's member. Panel3
    // keeps a fixed height at the top and Panel4 takes the rest of the page.
    auto describeMemoPanel = [this](TPanel*& panel, const char* name, TWinControl* parent, TAlign align) {
        panel = Place<TPanel>(this, parent, name, parent->ClientRect());
        panel->SetAlign(align);
        panel->SetBevelOuter(bvNone);
        panel->SetBorderWidth(5);
    };
    describeMemoPanel(Panel3, "Panel3", texts, alTop);
    Panel3->SetHeight(113);
    describeMemoPanel(Panel4, "Panel4", texts, alClient);

    // Sets up both memos alike, differing only in field and parent. They start on DataSource1, and
    // ShowView moves them to the query's source when a category is shown.
    auto describeMemo = [this](TDBMemo*& memo, const char* name, TPanel* parent, const char* fieldName) {
        memo = Place<TDBMemo>(this, parent, name, parent->ClientRect());
        memo->SetAlign(alClient);
        memo->SetScrollBars(ssVertical);
        SetDataFont(memo->Font());
        memo->SetDataField(QString::fromLatin1(fieldName));
        memo->SetDataSource(DataSource1);
        // Focus, selection and text changes can all change whether Copy is possible.
        auto occasion = [this](TObject* sender) { CommandStateOccasion(sender); };
        memo->OnChange = occasion;
        memo->OnClick = occasion;
        memo->OnDblClick = occasion;
        memo->OnEnter = occasion;
        memo->OnExit = occasion;
        // Key and mouse events have other signatures than the plain notification, so each gets its
        // own wrapper. The key parameters are not changed, so the memo still handles the key.
        memo->OnKeyDown = [this](TObject* sender, Word&, TShiftState) { CommandStateOccasion(sender); };
        memo->OnKeyPress = [this](TObject* sender, QChar&) { CommandStateOccasion(sender); };
        memo->OnKeyUp = [this](TObject* sender, Word&, TShiftState) { CommandStateOccasion(sender); };
        memo->OnMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
            CommandStateOccasion(sender);
        };
        memo->OnMouseUp = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
            CommandStateOccasion(sender);
        };
    };
    describeMemo(QuestionMemo, "QuestionMemo", Panel3, "Q");
    describeMemo(AnswerMemo, "AnswerMemo", Panel4, "A");
}

void TMainForm::DescribeStatusBar()
{
    Panel2 = Place<TPanel>(this, this, "Panel2", Bounds(0, 432, 660, 24));
    Panel2->SetAlign(alBottom);
    Panel2->SetBevelInner(bvRaised);

    // Created step by step instead of through Place, which takes the bounds at once, because the
    // clock width has to be set before them.
    PanelClock1 = new TPanelClock(this);
    PanelClock1->SetName(QStringLiteral("PanelClock1"));
    PanelClock1->SetParent(Panel2);
    // The clock width is also the least width the panel takes, so it comes before the bounds.
    PanelClock1->SetClockWidth(60);
    PanelClock1->SetBoundsRect(Bounds(0, 0, 219, 22));
    PanelClock1->SetAlign(alLeft);
    PanelClock1->SetHint(QStringLiteral("Click to see system resources"));
    PanelClock1->SetHint2(QStringLiteral("Click to see clock"));
    SetDataFont(PanelClock1->Font());
    TFont alertFont;
    SetDesignFont(alertFont, "System", -13);
    PanelClock1->SetAlertFont(alertFont);

    RecordNumberPanel = Place<TPanel>(this, Panel2, "RecordNumberPanel", Bounds(220, 0, 102, 22));
    RecordNumberPanel->SetAlign(alLeft);
    RecordNumberPanel->SetBevelOuter(bvLowered);

    DBPos1 = Place<TDBPos>(this, RecordNumberPanel, "DBPos1", RecordNumberPanel->ClientRect());
    DBPos1->SetAlign(alClient);
    DBPos1->SetDataset(Table1);
    DBPos1->SetColor(clBtnFace);
    DBPos1->SetBackColor(clBtnFace);
    DBPos1->SetBorderStyle(bsNone);
    SetDataFont(DBPos1->Font());
    DBPos1->Font().SetColor(clBlack);
    // A starting range only; ShowView replaces it with the record count of the dataset it shows.
    DBPos1->SetMaxValue(1000000);
    DBPos1->SetProgress(0);

    // The three parts fill the 660 pixel bar: the clock from 0 to 219, the record panel from 220
    // to 322, and this one from 323 for 337.
    StatusPanel = Place<TPanel>(this, Panel2, "StatusPanel", Bounds(323, 0, 337, 22));
    StatusPanel->SetAlign(alClient);
    StatusPanel->SetAlignment(taLeftJustify);
    StatusPanel->SetBevelOuter(bvLowered);
}

// What a screen reader calls the parts that have neither a caption nor a hint of their own.
void TMainForm::DescribeAccessibility()
{
    Panel1->SetAccessibleRole(arToolBar);
    Panel1->SetAccessibleName(QStringLiteral("Toolbar"));
    DBNavigator->SetAccessibleName(QStringLiteral("Record navigator"));
    QuestionMemo->SetAccessibleName(QStringLiteral("Question"));
    AnswerMemo->SetAccessibleName(QStringLiteral("Answer"));
    Panel2->SetAccessibleRole(arStatusBar);
    Panel2->SetAccessibleName(QStringLiteral("Status bar"));
    PanelClock1->SetAccessibleRole(arStaticText);
    RecordNumberPanel->SetAccessibleName(QStringLiteral("Record position"));
    DBPos1->SetAccessibleName(QStringLiteral("Record position"));
    // The caption changes with each hint, so the panel gets a fixed name that says what the text
    // is.
    StatusPanel->SetAccessibleRole(arStaticText);
    StatusPanel->SetAccessibleName(QStringLiteral("Hint"));
}

void TMainForm::DescribeMenus()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));

    // Stores the new item in the window's member and also returns it, so that command can attach a
    // handler in the same statement. The parent is passed by value, so a top-level item must be
    // created before its children.
    auto item = [this](TMenuItem*& target, TMenuItem* parent, const char* name, const char* caption,
                       const char* hint) {
        target = new TMenuItem(this);
        target->SetName(QString::fromLatin1(name));
        target->SetCaption(QString::fromUtf8(caption));
        target->SetHint(QString::fromUtf8(hint));
        parent->Add(target);
        return target;
    };
    auto command = [this](TMenuItem* menuItem, void (TMainForm::*handler)(TObject*)) {
        menuItem->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
    };
    TMenuItem* bar = MainMenu1->Items();

    item(File1, bar, "File1", "&File", "File: Exit");
    command(item(Exit1, File1, "Exit1", "&Exit", "Exit"), &TMainForm::ExitCommand);

    item(Edit1, bar, "Edit1", "&Edit", "Edit: Copy");
    command(item(Copy1, Edit1, "Copy1", "&Copy", "Copy selected text to clipboard"), &TMainForm::CopyCommand);
    Copy1->SetShortCut(ShortCut(VK_INSERT, {ssCtrl}));
    // Disabled until UpdateCommands finds selected text in a focused memo; the answer search item
    // below likewise waits for its page.
    Copy1->SetEnabled(false);

    item(Record1, bar, "Record1", "&Record", "Record: Next, Prior, First, Last");
    command(item(Next1, Record1, "Next1", "&Next Record", "Next record"), &TMainForm::NextRecord);
    command(item(Prior1, Record1, "Prior1", "&Prior Record", "Prior record"), &TMainForm::PriorRecord);
    // A caption of a single hyphen makes the item a separator line, so it gets no handler.
    item(N1, Record1, "N1", "-", "");
    command(item(First1, Record1, "First1", "&First Record", "First record"), &TMainForm::FirstRecord);
    command(item(Last1, Record1, "Last1", "&Last Record", "Last record"), &TMainForm::LastRecord);

    item(Search1, bar, "Search1", "&Search", "Search: Topic search, Answer field search");
    command(item(TopicSearch1, Search1, "TopicSearch1", "&Topic Search", "Search in fields of the grid"),
            &TMainForm::TopicSearchCommand);
    command(item(AnswerFieldSearch1, Search1, "AnswerFieldSearch1", "&Answer Field Search",
                 "Search in answer field memo"),
            &TMainForm::AnswerSearchCommand);
    AnswerFieldSearch1->SetEnabled(false);

    item(Options1, bar, "Options1", "&Options", "Options: Font, Save options, Table Information");
    command(item(Font1, Options1, "Font1", "&Font...", "Select font for grid and memos"),
            &TMainForm::FontCommand);
    command(item(SaveOptions1, Options1, "SaveOptions1", "&Save Options...", "General options"),
            &TMainForm::OptionsCommand);
    item(N2, Options1, "N2", "-", "");
    command(item(Tableinformation1, Options1, "Tableinformation1", "&Table information...",
                 "Shows Information about QA.DB"),
            &TMainForm::TableInformationCommand);

    item(Help1, bar, "Help1", "&Help", "Help: About");
    command(item(About1, Help1, "About1", "&About...", "About Orvane Knowledgebase"),
            &TMainForm::AboutCommand);

    SetMenu(MainMenu1);
}

void TMainForm::FormCreate(TObject*)
{
    ViewIsTable = true;
    Application->OnHint = [this](TObject* sender) { AppHint(sender); };
    // The table has to be open before the session is made: TableAfterOpen hides two of the seven
    // fields, Q and A, which leaves the five columns the session starts from.
    Table1->Open();
    // The grid shows its five fields by now, so the record starts from the window as it is.
    m_viewerOptions = std::make_unique<TViewerOptionsSession>(
        TViewerWindow{*this, *Panel1, *DBGrid2, *QuestionMemo, *AnswerMemo, *FontDialog1, *Ini1});
    // Setting the index from code does not raise OnChange, so no view switch runs here; the views
    // are already bound to the table, in line with ViewIsTable. Code that wants the switch as well
    // has to call for it itself.
    CategoryComboBox->SetItemIndex(0);
    UpdateCommands();
}

void TMainForm::FormActivate(TObject*)
{
    UpdateCommands();
}

void TMainForm::AppHint(TObject*)
{
    // Both menu items and toolbar controls carry hints, and the one that is current appears in the
    // status bar.
    StatusPanel->SetCaption(Application->Hint());
}

// The answer depends on the flag alone, so whoever changes ViewIsTable must also call ShowView, or
// the record commands would move a dataset that is not on screen.
TDataSet* TMainForm::CurrentDataSet() const
{
    if (ViewIsTable) {
        return Table1;
    }
    return CategoryQuery;
}

void TMainForm::UpdateCommands()
{
    // The memos still report changes while the window takes its components apart.
    if (ComponentState().Contains(csDestroying)) {
        return;
    }
    // If the active page matches neither caption, the page-dependent states stay as they were.
    const String page = TabbedNotebook1->ActivePage();
    if (page == kTopicsPage) {
        CategoryComboBox->SetEnabled(true);
        QASearchSpeedButton->SetEnabled(false);
        AnswerFieldSearch1->SetEnabled(false);
    }
    if (page == kQuestionAnswersPage) {
        CategoryComboBox->SetEnabled(false);
        QASearchSpeedButton->SetEnabled(true);
        AnswerFieldSearch1->SetEnabled(true);
    }
    // Eof turns true only when a move runs past the last record, not on arriving there. With three
    // records, two Next calls reach the third with Eof still false; the next call sets it. An
    // empty dataset is at both ends, so all four items are disabled.
    const TDataSet* current = CurrentDataSet();
    Next1->SetEnabled(!current->Eof());
    Last1->SetEnabled(!current->Eof());
    Prior1->SetEnabled(!current->Bof());
    First1->SetEnabled(!current->Bof());
    // A selection counts only in the memo that has the focus. A speed button does not take the
    // focus when clicked, so using the toolbar does not undo the condition.
    const bool canCopy = (QuestionMemo->Focused() && QuestionMemo->SelLength() > 0) ||
                         (AnswerMemo->Focused() && AnswerMemo->SelLength() > 0);
    CopyButton->SetEnabled(canCopy);
    Copy1->SetEnabled(canCopy);
}

void TMainForm::ExitCommand(TObject*)
{
    Close();
}

void TMainForm::AboutCommand(TObject*)
{
    // The form is modal, so it can be held locally and destroyed on return. Deleting it also
    // removes it from its owner, so the window does not free it a second time.
    const auto about = std::make_unique<TAboutForm>(this);
    about->ShowModal();
}

void TMainForm::NextRecord(TObject*)
{
    CurrentDataSet()->Next();
}

void TMainForm::PriorRecord(TObject*)
{
    CurrentDataSet()->Prior();
}

void TMainForm::FirstRecord(TObject*)
{
    CurrentDataSet()->First();
}

void TMainForm::LastRecord(TObject*)
{
    CurrentDataSet()->Last();
}

// Runs after each opening of the table and of the category query. The query's fields are new each
// time, so they must be hidden again and are looked up by name. FieldByName raises an error for an
// unknown name, so the query's column list has to include both Q and A.
void TMainForm::TableAfterOpen(TDataSet* DataSet)
{
    // The texts have their own views on the second page; the grid shows only the short fields.
    DataSet->FieldByName(QStringLiteral("Q"))->SetVisible(false);
    DataSet->FieldByName(QStringLiteral("A"))->SetVisible(false);
}

void TMainForm::FormShow(TObject*)
{
    // The session is gone once the window has been closed, so showing the window again skips this
    // step.
    if (m_viewerOptions) {
        m_viewerOptions->MainFormShow();
    }
}

void TMainForm::FormClose(TObject*, TCloseAction&)
{
    // The closing step runs while the controls still exist, and then the session is dropped. From
    // then on FontCommand and OptionsCommand do nothing, and the destructor finds nothing left to
    // release.
    if (m_viewerOptions) {
        m_viewerOptions->MainFormClose();
        m_viewerOptions.reset();
    }
}

void TMainForm::DataSourceDataChange(TObject*, TField*)
{
    // The table opens while the window is still being built, before the gauge may exist.
    if (DBPos1) {
        DBPos1->UpdatePosition();
    }
}

// The dataset must be open, since its record count becomes the gauge's range. The gauge gets the
// dataset first, then the range, then the update, so the position is worked out against the new
// view and not the previous one. ViewIsTable is left to the caller.
void TMainForm::ShowView(TDataSource* source, TDataSet* dataSet)
{
    DBGrid2->SetDataSource(source);
    DBNavigator->SetDataSource(source);
    QuestionMemo->SetDataSource(source);
    AnswerMemo->SetDataSource(source);
    DBPos1->SetDataset(dataSet);
    DBPos1->SetMaxValue(dataSet->RecordCount());
    DBPos1->UpdatePosition();
}

void TMainForm::CategoryComboBoxChange(TObject*)
{
    const String category = CategoryComboBox->Text();
    // Relies on "all" being the first entry of the sorted list. The query is not closed on this
    // path; the next category pick closes it.
    if (category == CategoryComboBox->Items().Strings(0)) {
        ViewIsTable = true;
        ShowView(DataSource1, Table1);
        return;
    }

    // Held by a smart pointer so that the wait window is also destroyed when the query fails.
    const auto wait = std::make_unique<TWaitForm>(this);
    wait->Show();
    // The query holds the message loop, so the window is painted here and now.
    wait->Repaint();
    const String statement = CategoryStatement(category);
    // Set before the query opens, so that command updates during the opening already look at the
    // query. The catch block sets it back.
    ViewIsTable = false;
    try {
        CategoryQuery->Close();
        // Add appends a line, so without clearing first the second category picked would leave two
        // SELECTs in one statement.
        CategoryQuery->SQL().Clear();
        CategoryQuery->SQL().Add(statement);
        CategoryQuery->Open();
    } catch (...) {
        // The closed query has nothing to show, so the whole table is the view again, with the
        // box saying so; the error itself is the application's to report.
        ViewIsTable = true;
        // Changing the index raises no OnChange, so the views are rebound explicitly in the next
        // step.
        CategoryComboBox->SetItemIndex(0);
        ShowView(DataSource1, Table1);
        wait->Hide();
        // Passes on the same exception. The wait window is hidden first so that it does not stay
        // up while the error is reported.
        throw;
    }
    // Comes only after a successful Open, because ShowView reads the query's record count.
    ShowView(QueryDataSource, CategoryQuery);
    wait->Hide();
}

void TMainForm::TopicSearchCommand(TObject* sender)
{
    // The locate dialog searches Table1, so a category view is first switched back to the whole
    // table; otherwise a hit would move a table the grid is not showing. The handler is called
    // directly because setting the index does not raise it.
    if (!ViewIsTable) {
        CategoryComboBox->SetItemIndex(0);
        CategoryComboBoxChange(sender);
    }
    DBLocate1->Execute();
}

void TMainForm::AnswerSearchCommand(TObject*)
{
    // Only opens the dialog; the searching happens in FindDialog1Find, each time the dialog
    // reports a find request.
    FindDialog1->Execute();
}

void TMainForm::FindDialog1Find(TObject*)
{
    // The dialog outlives a page switch; a hit then brings the answers page back into sight.
    AnswerFind(*FindDialog1, *AnswerMemo, [this] { TabbedNotebook1->SetActivePage(kQuestionAnswersPage); });
}

void TMainForm::CopyCommand(TObject*)
{
    // Both memos are passed because either may hold the selection; UpdateCommands enables the
    // command only while a focused one has text selected.
    CopySelection(*QuestionMemo, *AnswerMemo);
}

void TMainForm::FontCommand(TObject*)
{
    // The session exists only between FormCreate and FormClose, so outside that span the command
    // does nothing.
    if (m_viewerOptions) {
        m_viewerOptions->FontCommand();
    }
}

void TMainForm::OptionsCommand(TObject*)
{
    if (m_viewerOptions) {
        m_viewerOptions->OptionsCommand();
    }
}

void TMainForm::TableInformationCommand(TObject*)
{
    // The dialog only informs; how it was closed changes nothing.
    TblInfoDlg1->Execute();
}

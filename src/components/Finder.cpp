/*
 * Runs a modeless search dialog that turns a field, a match kind and typed text into an SQL
 * statement and moves the caller's table to the rows it finds. Showing the dialog fills the field
 * lists from the table, and the chosen field's type decides which tabs appear. Find checks the
 * text, builds a statement and runs it in the dialog's own query; the current query row then
 * supplies the key values with which the table is positioned through its index. Next and Prior
 * walk the same open query, so the query row, the match counter and the two step buttons have to
 * change together.
 */
#include "components/Finder.h"

#include "components/FindStatement.h"
#include "components/LocateError.h"
#include "data/Query.h"
#include "data/Table.h"
#include "system/Beep.h"
#include "toolkit/Button.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/Label.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "toolkit/Screen.h"
#include "toolkit/TabSet.h"

#include <exception>

namespace {

// One row of the label tables on the notebook pages, with the position measured inside the page.
struct LabelDescription
{
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    // True gives the label a copy of the form's font without the bold style; false leaves its font
    // untouched.
    bool regular;
};

} // namespace

// Three places depend on this table: the fields InitSearchFields lists, the tabs UpdateMatchKinds
// shows, and the key fields PositionOnMatch fills. A type added here also needs a look at the
// switch in PositionOnMatch, whose default branch treats it as a date-time. Every non-empty set
// contains mkExact, which lets UpdateMatchKinds select the first tab and the first page together.
TMatchKinds MatchKindsFor(TFieldType type)
{
    switch (type) {
    case ftString:
        return {mkExact, mkWildcard, mkRange};
    case ftBoolean:
        return {mkExact};
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return {mkExact, mkRange};
    default:
        return {};
    }
}

// The text serves as tab caption, as page name and as the value Button1Click compares with the
// active page. All three must therefore get the same wording for as long as a dialog is open.
String MatchKindName(TMatchKind kind)
{
    switch (kind) {
    case mkExact:
        return MessageText(findermessages::kExactMatch);
    case mkWildcard:
        return MessageText(findermessages::kWildcardMatch);
    case mkRange:
        return MessageText(findermessages::kRangeMatch);
    }
    // Reached only by a value outside the enumeration.
    return String();
}

TFindForm::TFindForm(TComponent* owner) : TForm(owner)
{
    CreateFromDescription([this] { Describe(); });
}

// The controls are created with the form as their owner, so the raw pointers in the members are
// not deleted here.
TFindForm::~TFindForm() = default;

// --- The form description.

void TFindForm::Describe()
{
    SetName("FindForm");
    SetCaption("Locate Field Value");
    SetBorderStyle(bsDialog);
    SetBorderIcons({biSystemMenu});
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(258);
    SetClientHeight(245);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    Font().SetStyle({fsBold});
    Font().SetColor(clBlack);

    Notebook1 = new TNotebook(this);
    Notebook1->SetName("Notebook1");
    Notebook1->SetParent(this);
    Notebook1->SetBoundsRect(Bounds(0, 0, 258, 119));
    Notebook1->SetAlign(alTop);
    Notebook1->SetHint("Enter search value");
    // The page order matters: the three Describe...Page methods fetch their pages by index 0, 1
    // and 2, so the pages must be added before those calls.
    Notebook1->Pages().Add(MatchKindName(mkExact));
    Notebook1->Pages().Add(MatchKindName(mkWildcard));
    Notebook1->Pages().Add(MatchKindName(mkRange));
    DescribeExactPage();
    DescribeWildcardPage();
    DescribeRangePage();

    // The two field lists share one spot on the form and only one is visible at a time. ComboBox1
    // holds field names and ComboBox2 display labels, entry for entry in the same order.
    ComboBox1 = NewFieldList("ComboBox1", 80);
    ComboBox1->OnChange = [this](TObject* sender) { ComboBox1Change(sender); };

    Button1 = NewButton("Button1", "&Find", "Find recrords on search criteria", 10);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2 = NewButton("Button2", "Find &Next", "Find next record", 90);
    // Stays off until a search finds more than one match.
    Button2->SetEnabled(false);
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBoundsRect(Bounds(0, 222, 258, 23));
    Panel1->SetAlign(alBottom);
    Panel1->SetBevelInner(bvLowered);
    Panel1->SetCaption(String());

    ComboBox2 = NewFieldList("ComboBox2", 78);
    ComboBox2->SetVisible(false);
    ComboBox2->OnChange = [this](TObject* sender) { ComboBox2Change(sender); };

    Button3 = NewButton("Button3", "Find &Prior", "Find prior record", 170);
    Button3->SetEnabled(false);
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

    // The tabs hang from the notebook's lower edge, so they lie above it.
    TabSet1 = new TTabSet(this);
    TabSet1->SetName("TabSet1");
    TabSet1->SetParent(this);
    TabSet1->SetBoundsRect(Bounds(0, 118, 259, 21));
    TabSet1->SetHint("Select search type");
    // A copy of the form's font is taken first, so clearing the style here leaves the form itself
    // bold.
    TabSet1->Font().Assign(Font());
    TabSet1->Font().SetStyle({});
    TabSet1->Font().SetColor(clWindowText);
    // These tabs only stand until the dialog is shown; UpdateMatchKinds then replaces them with
    // those the field's type allows.
    TabSet1->Tabs().Add(MatchKindName(mkExact));
    TabSet1->Tabs().Add(MatchKindName(mkWildcard));
    TabSet1->Tabs().Add(MatchKindName(mkRange));
    TabSet1->SetTabIndex(0);
    TabSet1->OnClick = [this](TObject* sender) { TabSet1Click(sender); };

    Label3 = NewLabel(this, "Label3", "Search Field", 2, 150, 72, 13, false);

    Query1 = new TQuery(this);
    Query1->SetName("Query1");
    // Only a placeholder: every search replaces it before the query opens.
    Query1->SQL().Add("SELECT * FROM :p1 WHERE :p2 :p3 :p4;");

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    // The lists are filled on showing, so the search table and the display label choice must be
    // set before that.
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

void TFindForm::DescribeExactPage()
{
    TPage* page = Notebook1->Page(0);
    NewLabel(page, "Label16", "Search Value", 8, 8, 77, 13, false);
    ExactEdit1 = NewEdit(page, "ExactEdit1", 6);
    const LabelDescription labels[] = {
        {"Label4", "Example:", 8, 30, 52, 13, false},
        {"Label15", "Exact match is case sensitive", 48, 56, 139, 13, true},
        {"Label14", "JONES selects JONES, not Jones", 38, 76, 161, 13, true},
    };
    for (const LabelDescription& l : labels) {
        NewLabel(page, l.name, l.caption, l.left, l.top, l.width, l.height, l.regular);
    }
}

void TFindForm::DescribeWildcardPage()
{
    TPage* page = Notebook1->Page(1);
    NewLabel(page, "Label17", "Search Value", 6, 8, 77, 13, false);
    WildEdit1 = NewEdit(page, "WildEdit1", 6);
    // The doubled ampersand in Label12 shows as a single one; alone it would mark an accelerator
    // key, as in the button captions.
    const LabelDescription labels[] = {
        {"Label5", "Examples:", 8, 30, 58, 13, false},
        {"Label10", "SM% selects Smith, Smyth, etc.", 54, 46, 148, 13, true},
        {"Label12", "_all selects Call, Tall && Mall but not Mail", 38, 62, 184, 13, true},
        {"Label13", "Underscores = Replace single characters ", 32, 84, 198, 13, true},
        {"Label19", "Percent signs = Replace multiple characters", 26, 100, 207, 13, true},
    };
    for (const LabelDescription& l : labels) {
        NewLabel(page, l.name, l.caption, l.left, l.top, l.width, l.height, l.regular);
    }
}

void TFindForm::DescribeRangePage()
{
    TPage* page = Notebook1->Page(2);
    TLabel* label11 = NewLabel(page, "Label11", "Range Values", 14, 12, 42, 26, false);
    // The caption wraps into two lines of 13 pixels each, which fill the height of 26.
    label11->SetWordWrap(true);
    NewLabel(page, "Label1", ">=", 66, 10, 15, 13, false);
    // Edit2 takes the low bound and Edit3 the high one; Button1Click reads them in these roles.
    Edit2 = NewEdit(page, "Edit2", 6);
    NewLabel(page, "Label2", "<=", 64, 30, 15, 13, false);
    Edit3 = NewEdit(page, "Edit3", 28);
    const LabelDescription labels[] = {
        {"Label6", "Example:", 10, 54, 52, 13, false},
        {"Label7", ">= 3/01/95", 102, 62, 55, 13, true},
        {"Label8", "<= 3/31/95", 102, 80, 55, 13, true},
        {"Label9", "Selects all records in March of 95", 46, 96, 157, 13, true},
    };
    for (const LabelDescription& l : labels) {
        NewLabel(page, l.name, l.caption, l.left, l.top, l.width, l.height, l.regular);
    }
}

// The form owns the label whatever its parent is, so a label on a notebook page is still freed
// with the form.
TLabel* TFindForm::NewLabel(TWinControl* parent, const char* name, const char* caption, int left, int top,
                            int width, int height, bool regular)
{
    auto* label = new TLabel(this);
    label->SetName(name);
    label->SetParent(parent);
    label->SetBoundsRect(Bounds(left, top, width, height));
    label->SetCaption(caption);
    if (regular) {
        label->Font().Assign(Font());
        label->Font().SetStyle({});
    }
    return label;
}

TEdit* TFindForm::NewEdit(TWinControl* parent, const char* name, int top)
{
    auto* edit = new TEdit(this);
    edit->SetName(name);
    edit->SetParent(parent);
    edit->SetBoundsRect(Bounds(88, top, 161, 20));
    return edit;
}

TButton* TFindForm::NewButton(const char* name, const char* caption, const char* hint, int left)
{
    auto* button = new TButton(this);
    button->SetName(name);
    button->SetParent(this);
    // Buttons are 77 wide and placed at 10, 90 and 170, which leaves gaps of 3 pixels: 10 + 77 =
    // 87, and the next starts at 90.
    button->SetBoundsRect(Bounds(left, 188, 77, 31));
    button->SetCaption(caption);
    button->SetHint(hint);
    return button;
}

TComboBox* TFindForm::NewFieldList(const char* name, int left)
{
    auto* box = new TComboBox(this);
    box->SetName(name);
    box->SetParent(this);
    box->SetBoundsRect(Bounds(left, 146, 171, 20));
    // The user can pick an entry but not type one, so the text SearchField looks up comes from the
    // list.
    box->SetStyle(csDropDownList);
    box->SetItemHeight(13);
    box->SetHint("Select search field");
    return box;
}

// --- Lifecycle and handlers.

void WatchSearchTable(TComponent& holder, TTable*& reference, TTable* table)
{
    if (table == reference) {
        return;
    }
    if (reference) {
        holder.RemoveFreeNotification(reference);
    }
    reference = table;
    if (reference) {
        holder.FreeNotification(reference);
    }
}

void TFindForm::SetSearchTable(TTable* table)
{
    WatchSearchTable(*this, m_searchTable, table);
}

void TFindForm::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    // The null test keeps a notification without a component from matching an unset table. Once
    // the member is cleared, Table() raises instead of handing out a pointer to a freed table.
    if (operation == opRemove && component == m_searchTable && m_searchTable) {
        // Nothing is left to search or to move.
        m_searchTable = nullptr;
        Release();
    }
}

void TFindForm::FormCreate(TObject*)
{
    Button2->SetEnabled(false);
    Button3->SetEnabled(false);
}

void TFindForm::FormShow(TObject*)
{
    InitSearchFields();
}

// Prepares the dialog for the current table each time it is shown. Without an open table it
// reports the problem and closes, and the early return keeps the code below from using a null or
// closed table.
void TFindForm::InitSearchFields()
{
    if (!m_searchTable || !m_searchTable->Active()) {
        const String table = m_searchTable ? m_searchTable->TableName() : String();
        MessageDlg(table + MessageText(findermessages::kNotActive), mtError, {mbOK});
        Close();
        return;
    }
    ComboBox1->Items().Clear();
    ComboBox2->Items().Clear();
    for (int i = 0; i < m_searchTable->FieldCount(); ++i) {
        const TField* field = m_searchTable->Fields(i);
        // Both lists skip the same fields, which keeps their indexes equal. If fields 0 and 2 are
        // searchable and field 1 is a blob, field 2 is entry 1 in both lists.
        if (!MatchKindsFor(field->DataType()).Empty()) {
            ComboBox2->Items().Add(field->DisplayLabel());
            ComboBox1->Items().Add(field->FieldName());
        }
    }
    // The query has to look in the same database as the table, or the table name in the statement
    // would refer to something else.
    Query1->SetDatabaseName(m_searchTable->DatabaseName());
    // An entry must be selected before UpdateMatchKinds runs, because that method finds the field
    // through ComboBox1's text.
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    ComboBox2->SetVisible(m_useDisplayLabels);
    ComboBox1->SetVisible(!m_useDisplayLabels);
    UpdateMatchKinds();
}

void TFindForm::FormClose(TObject*, TCloseAction& action)
{
    action = caFree;
}

void TFindForm::ComboBox1Change(TObject*)
{
    UpdateMatchKinds();
}

void TFindForm::ComboBox2Change(TObject*)
{
    // ComboBox1 names the search field even while hidden, so the choice is carried over by index
    // before the tabs are rebuilt.
    ComboBox1->SetItemIndex(ComboBox2->ItemIndex());
    UpdateMatchKinds();
}

void TFindForm::TabSet1Click(TObject*)
{
    // The page is chosen by name because tab and page indexes can differ. A date field has the
    // tabs Exact and Range, so its tab 1 is Range, while page 1 is Wildcard. A negative index
    // means no tab is selected and leaves the page alone.
    const int tab = TabSet1->TabIndex();
    if (tab >= 0) {
        Notebook1->SetActivePage(TabSet1->Tabs()[tab]);
    }
}

void TFindForm::Button1Click(TObject*)
{
    const String page = Notebook1->ActivePage();
    bool quoted = false;
    String value;
    if (page == MatchKindName(mkExact) || page == MatchKindName(mkWildcard)) {
        const bool exact = page == MatchKindName(mkExact);
        const String text = (exact ? ExactEdit1 : WildEdit1)->Text();
        // Empty text ends the click silently; the check comes first so that no mismatch box
        // appears for it.
        if (text.isEmpty() || !CheckSearchValue(text, quoted, value)) {
            return;
        }
        RunSearch(exact ? BuildExactStatement(quoted, value) : BuildWildcardStatement(quoted, value));
    } else if (page == MatchKindName(mkRange)) {
        const String lowText = Edit2->Text();
        const String highText = Edit3->Text();
        if (lowText.isEmpty() || highText.isEmpty()) {
            return;
        }
        // Both bounds are checked, high first, so the user hears about each one that is wrong.
        String highValue;
        // Both checks run before either result is tested; joining them with && would hide the
        // second message. One quoted flag serves both bounds, as both are read against the same
        // field type.
        const bool highValid = CheckSearchValue(highText, quoted, highValue);
        String lowValue;
        const bool lowValid = CheckSearchValue(lowText, quoted, lowValue);
        if (highValid && lowValid) {
            RunSearch(BuildRangeStatement(quoted, lowValue, highValue));
        }
    }
}

void TFindForm::Button2Click(TObject*)
{
    FindNextMatch();
}

void TFindForm::Button3Click(TObject*)
{
    FindPriorMatch();
}

// --- Search operations.

TTable& TFindForm::Table() const
{
    if (!m_searchTable) {
        throw ETDBLocateError(MessageText(locatemessages::kSearchTableNotAssigned));
    }
    return *m_searchTable;
}

// Looks the field up anew on each call, so a change in ComboBox1 takes effect at once and no field
// pointer outlives its table here.
TField* TFindForm::SearchField() const
{
    return Table().FieldByName(ComboBox1->Text());
}

void TFindForm::UpdateMatchKinds()
{
    TabSet1->Tabs().Clear();
    const TMatchKinds kinds = MatchKindsFor(SearchField()->DataType());
    // Walking the kinds in this fixed order puts Exact first. An integer field gets Exact and
    // Range, a string field all three, a logical field Exact alone.
    for (TMatchKind kind : {mkExact, mkWildcard, mkRange}) {
        if (kinds.Contains(kind)) {
            TabSet1->Tabs().Add(MatchKindName(kind));
        }
    }
    // Page 0 and tab 0 both stand for the exact match here, so they agree whatever kinds the field
    // offers.
    Notebook1->SetPageIndex(0);
    TabSet1->SetTabIndex(0);
    TabSet1->Repaint();
}

// Callers must go by the result, not by the outputs: a NUL leaves both outputs unchanged, while a
// type mismatch still overwrites them.
bool TFindForm::CheckSearchValue(const String& value, bool& quoted, String& statementValue)
{
    // SQLite reads a statement only up to its first NUL.
    if (value.contains(QChar(u'\0'))) {
        MessageDlg(MessageText(findermessages::kNulInValue), mtError, {mbOK});
        return false;
    }
    const TSearchValue read = ReadSearchValue(SearchField()->DataType(), value);
    quoted = read.Quoted;
    statementValue = read.Text;
    if (!read.Fits) {
        MessageDlg(MessageText(read.Mismatch), mtError, {mbOK});
    }
    return read.Fits;
}

bool TFindForm::LocalTable() const
{
    return Table().DriverType().compare(QStringLiteral("STANDARD"), Qt::CaseInsensitive) == 0;
}

TSearchTarget TFindForm::Target() const
{
    // The field's name as the table has it, not as the list shows it, so that only a field of
    // the table can stand in the statement.
    return {Table().TableName(), SearchField()->FieldName(), LocalTable()};
}

String TFindForm::BuildExactStatement(bool quoted, const String& value) const
{
    // The leading true marks the value as fitting without testing it again, so the value has to
    // have passed CheckSearchValue.
    return ExactStatement(Target(), {true, quoted, value});
}

String TFindForm::BuildWildcardStatement(bool quoted, const String& value) const
{
    return WildcardStatement(Target(), {true, quoted, value});
}

String TFindForm::BuildRangeStatement(bool quoted, const String& lowValue, const String& highValue) const
{
    return RangeStatement(Target(), {true, quoted, lowValue}, {true, quoted, highValue});
}

void TFindForm::ShowStatus(const String& text)
{
    Panel1->SetCaption(text);
    // Painted at once, so that the "Searching" text is on screen before RunSearch goes on to open
    // the query.
    Panel1->Repaint();
}

void TFindForm::RunSearch(const String& statement)
{
    // The hourglass goes on every way out, also when the statement fails.
    const TCursor previousCursor = Screen ? Screen->Cursor() : crDefault;
    const auto setCursor = [](TCursor cursor) {
        if (Screen) {
            Screen->SetCursor(cursor);
        }
    };
    try {
        setCursor(crHourGlass);
        // Stepping needs an open result, so both buttons go off before the old one is closed. They
        // stay off if the search fails or finds nothing.
        Button2->SetEnabled(false);
        Button3->SetEnabled(false);
        Query1->Close();
        Query1->SQL().Clear();
        Query1->SQL().Add(statement);
        ShowStatus(MessageText(findermessages::kSearching));
        // Statements are short strings. Cut to 255 characters, one could end inside its quoted
        // value or just after half of a doubled quote and quietly search for something else, so
        // an over-long statement fails as a whole, as the cut one would normally have done.
        if (statement.size() > kShortStringMax) {
            // Thrown inside the try block, so it reaches the user through the same error box as an
            // engine error. A statement of exactly 255 characters still runs.
            throw Exception(MessageText(findermessages::kStatementTooLong));
        }
        Query1->Open();
        // Restored before the table is moved; the handlers below do the same before their message
        // boxes open.
        setCursor(previousCursor);
        const int rows = Query1->RecordCount();
        if (rows > 0) {
            // A freshly opened query stands on its first row, which is why the counter starts at
            // 1. It must keep in step with the query row from here on.
            m_matchCount = rows;
            m_currentMatch = 1;
            ShowStatus(String::number(m_matchCount) + MessageText(findermessages::kMatchesFound));
            if (!PositionOnMatch()) {
                Beep();
            }
            // Prior stays off, as nothing lies before match 1.
            if (m_matchCount > 1) {
                Button2->SetEnabled(true);
            }
        } else {
            ShowStatus(MessageText(findermessages::kNoMatches));
        }
    } catch (const Exception& error) {
        setCursor(previousCursor);
        MessageDlg(MessageText(findermessages::kQueryFailure) + error.Message(), mtError, {mbOK});
    } catch (const std::exception& error) {
        setCursor(previousCursor);
        MessageDlg(MessageText(findermessages::kQueryFailure) + String::fromUtf8(error.what()),
                   mtError, {mbOK});
    }
}

// Copies the index fields of the query's current row into the table's search key and jumps to that
// key. The query result must therefore hold a column for each index field, under the same name.
// With an index on customer and order number, a row with 7 and 12 leads to the record keyed 7, 12.
bool TFindForm::PositionOnMatch()
{
    TTable* table = &Table();
    table->EditKey();
    try {
        const int keyCount = table->IndexFieldCount();
        for (int i = 0; i < keyCount; ++i) {
            TField* key = table->IndexFields(i);
            const TField* match = Query1->FieldByName(key->FieldName());
            const TFieldType type = key->DataType();
            // The column lookup above runs first, so even a skipped key field must exist in the
            // query result.
            if (MatchKindsFor(type).Empty()) {
                continue; // no accessor carries these types into a key
            }
            if (match->IsNull()) {
                // A blank key stays blank: read as text or number it would become "" or 0 and
                // could land on another record.
                key->Clear();
                continue;
            }
            // Each type goes through its own accessor, so numbers and dates reach the key without
            // a detour through text.
            switch (type) {
            case ftString:
                key->SetAsString(match->AsString());
                break;
            case ftSmallint:
            case ftInteger:
            case ftWord:
                key->SetAsInteger(match->AsInteger());
                break;
            case ftBoolean:
                key->SetAsBoolean(match->AsBoolean());
                break;
            case ftFloat:
            case ftCurrency:
                key->SetAsFloat(match->AsFloat());
                break;
            default: // date, time, date-time
                key->SetAsDateTime(match->AsDateTime());
                break;
            }
        }
        // All index fields take part in the comparison; with fewer, a record sharing only the
        // leading fields could be taken for the match.
        table->SetKeyFieldCount(keyCount);
        return table->GotoKey();
    } catch (...) {
        // The table must not be left editing its key, or every view of it would stall.
        if (table->State() == dsSetKey) {
            table->CheckBrowseMode();
        }
        throw;
    }
}

void TFindForm::ShowOccurrence(const char* wording)
{
    // Reads, for example, "Occurrence 2 of 5".
    ShowStatus(MessageText(wording) + String::number(m_currentMatch) + " of " +
               String::number(m_matchCount));
}

// A match the table cannot be moved to is still a step: the counter follows the match query
// past it (beeping, the status line still telling of the record shown), so the next press
// goes on to the match after it instead of trying the same one again.
void TFindForm::FindNextMatch()
{
    Query1->Next();
    // Past the last row there is nothing to step to, so table, counter and buttons stay as they
    // are.
    if (Query1->Eof()) {
        return;
    }
    const bool moved = PositionOnMatch();
    // The buttons are set from the new number. With three matches, stepping from 2 to 3 turns Next
    // off and leaves Prior on.
    ++m_currentMatch;
    Button3->SetEnabled(m_currentMatch > 1);
    Button2->SetEnabled(m_currentMatch != m_matchCount);
    if (!moved) {
        Beep();
        return;
    }
    ShowOccurrence(findermessages::kNextOccurrence);
}

void TFindForm::FindPriorMatch()
{
    Query1->Prior();
    // Mirrors FindNextMatch at the other end: before the first row nothing changes.
    if (Query1->Bof()) {
        return;
    }
    const bool moved = PositionOnMatch();
    // Stepping back from 2 to 1 of three turns Prior off and Next on, the latter also after the
    // last match had switched it off.
    --m_currentMatch;
    Button2->SetEnabled(m_currentMatch < m_matchCount);
    Button3->SetEnabled(m_currentMatch != 1);
    if (!moved) {
        Beep();
        return;
    }
    ShowOccurrence(findermessages::kPriorOccurrence);
}

#pragma once

#include "components/FindStatement.h"
#include "data/Field.h"
#include "toolkit/Form.h"
#include "toolkit/Set.h"

class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TNotebook;
class TPanel;
class TQuery;
class TTabSet;
class TTable;

// The ways a field can be matched; their names are the captions of the dialog's tabs and
// the names of its pages.
enum TMatchKind
{
    mkExact,
    mkWildcard,
    mkRange
};
using TMatchKinds = TSet<TMatchKind>;

namespace findermessages {
inline constexpr const char* kExactMatch = "Exact Match";
inline constexpr const char* kWildcardMatch = "Wildcard Match";
inline constexpr const char* kRangeMatch = "Range Match";
inline constexpr const char* kSearching = "Searching table. Please wait.";
inline constexpr const char* kMatchesFound = " matched occurrence(s) found.";
inline constexpr const char* kNoMatches = "No matches were found.";
inline constexpr const char* kQueryFailure = "Query Failure: ";
inline constexpr const char* kStatementTooLong = "The search statement is longer than 255 characters.";
inline constexpr const char* kNulInValue = "The search value must not contain a NUL character.";
// The two steps are worded differently, as users of the dialog have always seen them.
inline constexpr const char* kNextOccurrence = "Occurrence ";
inline constexpr const char* kPriorOccurrence = "Occurance ";
inline constexpr const char* kNotActive = " is not active";
} // namespace findermessages

// The match kinds a field of `type` offers; none for the types that cannot be searched
// (BCD, bytes, blobs, memos, graphics).
TMatchKinds MatchKindsFor(TFieldType type);
String MatchKindName(TMatchKind kind);

// Points `reference` at `table`, with `holder` to be told (Notification) when the table is
// freed; the old table is no longer watched.
void WatchSearchTable(TComponent& holder, TTable*& reference, TTable* table);

// The "Locate Field Value" dialog of TDBLocate: the user picks a field, a match kind and the
// value (or the two bounds of a range) and presses Find. The dialog turns them into an SQL
// statement over the search table, runs it in its own query, and moves the search table to
// the first match through the table's index; Find Next and Find Prior step through the rest.
//
// Modeless and on top; closing it frees it. Each dialog keeps its own search state, so any
// number may be open at once. Should the search table be freed first, the dialog closes.
class TFindForm : public TForm
{
public:
    explicit TFindForm(TComponent* owner);
    ~TFindForm() override;

    // --- Search state.
    TTable* SearchTable() const { return m_searchTable; }
    void SetSearchTable(TTable* table);
    bool UseDisplayLabels() const { return m_useDisplayLabels; }
    void SetUseDisplayLabels(bool value) { m_useDisplayLabels = value; }
    // Rows of the last successful search, and the 1-based row the table was last moved to.
    int MatchCount() const { return m_matchCount; }
    int CurrentMatch() const { return m_currentMatch; }

    // --- Search operations. The search field is the field of the search table named by the
    // current entry of ComboBox1; looking it up raises the field-not-found error.

    // Rebuilds the tabs for the search field's match kinds and shows the "Exact Match" page.
    void UpdateMatchKinds();
    // Checks typed text against the search field's type and answers whether it fits; a
    // mismatch is shown in an error box first. `quoted` tells whether the statement value
    // goes in quotes. Numbers and dates come back in the form the SQL engine reads whatever
    // the locale: integers in decimal, floating-point numbers with a full stop, date-times as
    // day numbers (1 January of year 1 is day 1).
    bool CheckSearchValue(const String& value, bool& quoted, String& statementValue);
    // SELECT statements over the search table. Quoted values have their quotes doubled;
    // unquoted ones must come from CheckSearchValue.
    String BuildExactStatement(bool quoted, const String& value) const;
    String BuildWildcardStatement(bool quoted, const String& value) const;
    String BuildRangeStatement(bool quoted, const String& lowValue, const String& highValue) const;
    // Runs the statement, reports the count and moves the table to the first match. A failing
    // statement is reported in an error box ("Query Failure: " and the engine's message).
    void RunSearch(const String& statement);
    // Moves the search table to the record of the match query's current row; false when the
    // table has no such record.
    bool PositionOnMatch();
    // Step to the next or prior match; a match the table cannot be moved to beeps and leaves
    // the dialog as it was. Errors are not caught here.
    void FindNextMatch();
    void FindPriorMatch();

    // --- Controls.
    TNotebook* Notebook1{nullptr};
    TTabSet* TabSet1{nullptr};
    TLabel* Label3{nullptr};
    TComboBox* ComboBox1{nullptr};
    TComboBox* ComboBox2{nullptr};
    TButton* Button1{nullptr};
    TButton* Button2{nullptr};
    TButton* Button3{nullptr};
    TPanel* Panel1{nullptr};
    TQuery* Query1{nullptr};
    TEdit* ExactEdit1{nullptr};
    TEdit* WildEdit1{nullptr};
    TEdit* Edit2{nullptr};
    TEdit* Edit3{nullptr};

    void Notification(TComponent* component, TOperation operation) override;

private:
    void Describe();
    void DescribeExactPage();
    void DescribeWildcardPage();
    void DescribeRangePage();
    TLabel* NewLabel(TWinControl* parent, const char* name, const char* caption, int left, int top, int width,
                     int height, bool regular);
    TEdit* NewEdit(TWinControl* parent, const char* name, int top);
    TButton* NewButton(const char* name, const char* caption, const char* hint, int left);
    TComboBox* NewFieldList(const char* name, int left);

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void ComboBox1Change(TObject* sender);
    void ComboBox2Change(TObject* sender);
    void TabSet1Click(TObject* sender);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void InitSearchFields();

    // The search table; raises when there is none (it was freed).
    TTable& Table() const;
    TField* SearchField() const;
    // The search table and field as the statements name them.
    TSearchTarget Target() const;
    bool LocalTable() const;
    void ShowStatus(const String& text);
    void ShowOccurrence(const char* wording);

    TTable* m_searchTable{nullptr};
    bool m_useDisplayLabels{false};
    int m_matchCount{0};
    int m_currentMatch{0};
};

/*
 * Writes the test tables, opens the locate dialog on them and works it through key, input and
 * mouse events. A test gets its dialog from OpenDialog, or step by step from OpenTable, NewLocate
 * and Execute, and then calls Find, which picks a field, clicks a tab, types the value and presses
 * Button1. The host form owns the tables and locate components, and results are read back through
 * Statement, Status and BoxTexts.
 */
#include "LocateFixture.h"

#include "support/KnowledgeBase.h"

#include <QApplication>
#include <QInputMethodEvent>

namespace locatetest {

// Covers the field types with one column each, including those the dialog does not offer. Record 3
// has a blank Small and record 4 a zero, which sets the two apart for key searches.
void WriteTypesTable(const std::filesystem::path& file)
{
    using namespace engine;
    TableSchema schema;
    schema.Columns = {
        {"Id", fldINT32},
        {"Name", fldZSTRING, fldstNONE, 40},
        {"Small", fldINT16},
        {"Count", fldUINT16},
        {"Flag", fldBOOL},
        {"Amount", fldFLOAT},
        {"Price", fldFLOAT, fldstMONEY},
        {"Exact", fldBCD, fldstNONE, 10, 2},
        {"Day", fldDATE},
        {"Clock", fldTIME},
        {"Stamp", fldTIMESTAMP},
        {"Raw", fldBYTES, fldstNONE, 4},
        {"Note", fldBLOB, fldstMEMO, 240},
        {"Picture", fldBLOB, fldstGRAPHIC},
    };
    schema.Indexes = {
        {"", {"Id"}, true, true},
        {"BySmall", {"Small"}, false, false},
        {"ByExact", {"Exact"}, false, false},
    };
    // 1 March 2024 is day 738946; 13:30 is 0.5625 of a day.
    const std::vector<std::vector<FieldValue>> rows = {
        {std::int64_t{1},
         std::string("O'Brien"),
         std::int64_t{32767},
         std::int64_t{31},
         std::int64_t{1},
         2.5,
         12.5,
         1.5,
         738946.0,
         0.5625,
         738946.5625,
         {},
         std::string("memo"),
         {}},
        {std::int64_t{2},
         std::string("Jones"),
         std::int64_t{-32768},
         std::int64_t{7},
         std::int64_t{0},
         1.7e38,
         3.0,
         2.5,
         738947.0,
         0.25,
         738947.25,
         {},
         {},
         {}},
        {std::int64_t{3},
         std::string("blank small"),
         {},
         std::int64_t{7},
         std::int64_t{0},
         0.1,
         3.0,
         3.5,
         738976.0,
         0.5,
         738976.5,
         {},
         {},
         {}},
        {std::int64_t{4},
         std::string("zero small"),
         std::int64_t{0},
         std::int64_t{8},
         std::int64_t{1},
         -2.5,
         4.0,
         4.5,
         738917.0,
         0.75,
         738917.75,
         {},
         {},
         {}},
    };
    testsupport::WriteTable(file, schema, rows);
}

// The list is built once and lives to the end of the program, so callers may keep the reference.
// JONES and Jones differ in case alone, for the tests of case-sensitive matching.
const std::vector<KbRow>& KbRows()
{
    static const std::vector<KbRow> rows = {
        {10, "JONES", "SQL"}, {20, "Jones", "SQL"}, {30, "Smith", "SQL"},
        {40, "Smyth", "VCL"}, {50, "Call", "VCL"},  {60, "Tall", "VCL"},
        {70, "Mall", "VCL"},  {80, "Mail", "VCL"},  {90, "O'Brien's tip", "Print"},
    };
    return rows;
}

void WriteKnowledgeBase(const std::filesystem::path& file)
{
    std::vector<testsupport::KbRecord> records;
    for (const KbRow& row : KbRows()) {
        records.push_back({row.Number, row.Topic, "kw", row.Category, "1.0", "Q", "A"});
    }
    testsupport::WriteKnowledgeBase(file, records);
}

void WritePlainTable(const std::filesystem::path& file)
{
    engine::TableSchema schema;
    schema.Columns = {{"Id", engine::fldINT32}, {"Name", engine::fldZSTRING, engine::fldstNONE, 20}};
    testsupport::WriteTable(file, schema, {{std::int64_t{1}, std::string("one")}});
}

// A decimal and a memo field are the whole table, and the dialog offers neither, so its field list
// has nothing to show.
void WriteUnsearchableTable(const std::filesystem::path& file)
{
    engine::TableSchema schema;
    schema.Columns = {{"Code", engine::fldBCD, engine::fldstNONE, 10, 2},
                      {"Note", engine::fldBLOB, engine::fldstMEMO, 240}};
    schema.Indexes = {{"", {"Code"}, true, true}};
    testsupport::WriteTable(file, schema, {{1.5, std::string("memo")}});
}

// Google Test builds the fixture anew for each test, so the tables are written afresh and a test
// may delete one of them.
LocateTest::LocateTest() : m_host(std::make_unique<TForm>(nullptr))
{
    WriteTypesTable(m_dir / "types.db");
    WriteKnowledgeBase(m_dir / "qa.db");
    WritePlainTable(m_dir / "plain.db");
    WriteUnsearchableTable(m_dir / "memos.db");
}

LocateTest::~LocateTest()
{
    // Frees the host, and with it the components it owns, before Pump runs; left to the member's
    // own destructor it would go after it.
    m_host.reset();
    Pump();
}

TTable* LocateTest::OpenTable(const char* tableName, const char* indexFieldNames)
{
    auto* table = new TTable(m_host.get());
    table->SetDatabaseName(Folder());
    table->SetTableName(tableName);
    table->SetIndexFieldNames(indexFieldNames);
    table->SetReadOnly(true);
    table->Open();
    return table;
}

TDBLocate* LocateTest::NewLocate(TTable* table)
{
    auto* locate = new TDBLocate(m_host.get());
    locate->SetSearchTable(table);
    return locate;
}

TFindForm* LocateTest::Execute(TDBLocate* locate)
{
    // The dialog appears as a component added to locate. An unchanged count means none was opened
    // and gives nullptr; otherwise the newest component is the last.
    const int before = locate->ComponentCount();
    locate->Execute();
    Pump();
    if (locate->ComponentCount() == before) {
        return nullptr;
    }
    return dynamic_cast<TFindForm*>(locate->Components(locate->ComponentCount() - 1));
}

TFindForm* LocateTest::OpenDialog(const char* tableName, const char* indexFieldNames)
{
    return Execute(NewLocate(OpenTable(tableName, indexFieldNames)));
}

std::vector<String> LocateTest::BoxTexts() const
{
    std::vector<String> texts;
    for (const auto& box : m_script.Boxes()) {
        texts.push_back(box.Request.Text);
    }
    return texts;
}

void Type(TEdit& edit, const QString& text)
{
    // Selects and deletes the old text first, so the value replaces it. Empty text thus clears the
    // edit.
    PressKey(edit, Qt::Key_A, Qt::ControlModifier);
    PressKey(edit, Qt::Key_Backspace);
    // Characters arrive as an input method commits them: the toolkit drops key presses of
    // punctuation (".", "'", "%", "_", "$") that it has no virtual key for.
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit.Widget(), &commit);
    }
    Pump();
}

void Pick(TComboBox& box, int index)
{
    // Moves one line per key press until the index is reached. The guard ends the loop after 100
    // presses if the selection does not get there, so the caller has to check the result.
    for (int guard = 0; box.ItemIndex() != index && guard < 100; ++guard) {
        PressKey(box, box.ItemIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
}

void PickField(TFindForm& dialog, const char* fieldName)
{
    TComboBox& box = dialog.ComboBox1->Visible() ? *dialog.ComboBox1 : *dialog.ComboBox2;
    // Both boxes keep the same order, so the index of the field name also fits the list of labels.
    const int index = dialog.ComboBox1->Items().IndexOf(fieldName);
    // A failed ASSERT leaves this function only, and the calling test goes on.
    ASSERT_GE(index, 0) << fieldName;
    Pick(box, index);
    ASSERT_EQ(dialog.ComboBox1->Text(), String(fieldName));
}

void ClickTab(TTabSet& tabs, const QString& caption)
{
    const int index = tabs.Tabs().IndexOf(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    const TRect r = tabs.TabRect(index);
    testsupport::ClickAt(tabs.Widget(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    Pump();
}

void Find(TFindForm& dialog, const char* fieldName, TMatchKind matchKind, const QString& value)
{
    PickField(dialog, fieldName);
    ClickTab(*dialog.TabSet1, MatchKindName(matchKind));
    ASSERT_EQ(dialog.Notebook1->ActivePage(), MatchKindName(matchKind));
    switch (matchKind) {
    case mkExact:
        Type(*dialog.ExactEdit1, value);
        break;
    case mkWildcard:
        Type(*dialog.WildEdit1, value);
        break;
    case mkRange:
        // Splits at the first bar: "3|4" gives "3" and "4". Further bars would stay in the upper
        // bound.
        Type(*dialog.Edit2, value.section(u'|', 0, 0));
        Type(*dialog.Edit3, value.section(u'|', 1));
        break;
    }
    Click(*dialog.Button1);
}

String Tabs(const TTabSet& tabs)
{
    QStringList names;
    for (int i = 0; i < tabs.Tabs().Count(); ++i) {
        names << tabs.Tabs()[i];
    }
    return names.join(u',');
}

String Statement(const TFindForm& dialog)
{
    return dialog.Query1->SQL().Text().trimmed();
}

String Status(const TFindForm& dialog)
{
    return dialog.Panel1->Caption();
}

} // namespace locatetest

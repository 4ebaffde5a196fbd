/*
 * Runs the table information dialog against real table files in a temporary folder and checks what
 * its window displays. The fixture starts an engine and an application, writes and opens tables,
 * and Run calls Execute with a scripted answer that copies the window into a Shown and then closes
 * it. Tests compare that copy, and the message boxes the script recorded, with figures taken from
 * the schema or the file itself. The later tests make the engine's lists or the record buffers
 * fail and check which figures survive.
 */
#include "components/TblDlg.h"
#include "components/TblInfo.h"
#include "data/Table.h"
#include "engine/FieldTypes.h"
#include "engine/KnowledgeBaseSchema.h"
#include "system/DateTime.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Label.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Notebook.h"
#include "toolkit/Outline.h"
#include "toolkit/ScrollBox.h"
#include "toolkit/TabSet.h"

#include "support/EngineOnOwnConfig.h"
#include "support/KnowledgeBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <utime.h>

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// What the window showed while it was up.
struct Shown
{
    std::string Title;
    std::string Page;
    Lines Tabs;
    std::string TblType, NumRecs, NumFlds, NumIndex, TblSize, LastChng;
    // The three field lists run in parallel: entry i of each describes the same field. The index
    // lists below work the same way.
    Lines FieldNames, FieldTypes, FieldSizes;
    Lines IndexNames, Primary, Unique;
};

// Flattens an outline to its texts in order. A nested item is reported as a failure but still
// listed, so the comparison afterwards shows where it stood.
Lines LinesOf(const TOutline& outline)
{
    Lines lines;
    for (int i = 0; i < outline.ItemCount(); ++i) {
        EXPECT_EQ(outline.Level(i), 0) << "every line is a top-level item";
        lines.push_back(outline.ItemText(i).toStdString());
    }
    return lines;
}

// Copies everything into plain strings, because the window is freed once Execute returns and its
// controls cannot be read after that.
Shown Read(TMultPageDlg& dialog)
{
    Shown s;
    s.Title = dialog.Caption().toStdString();
    s.Page = dialog.Notebook->ActivePage().toStdString();
    for (int i = 0; i < dialog.TabSet->Tabs().Count(); ++i) {
        s.Tabs.push_back(dialog.TabSet->Tabs().Strings(i).toStdString());
    }
    s.TblType = dialog.TblType->Caption().toStdString();
    s.NumRecs = dialog.NumRecs->Caption().toStdString();
    s.NumFlds = dialog.NumFlds->Caption().toStdString();
    s.NumIndex = dialog.NumIndex->Caption().toStdString();
    s.TblSize = dialog.TblSize->Caption().toStdString();
    s.LastChng = dialog.LastChng->Caption().toStdString();
    s.FieldNames = LinesOf(*dialog.Outline1);
    // The outline numbers do not follow the order of the columns here: sizes are in Outline2 and
    // types in Outline3.
    s.FieldSizes = LinesOf(*dialog.Outline2);
    s.FieldTypes = LinesOf(*dialog.Outline3);
    s.IndexNames = LinesOf(*dialog.Outline4);
    s.Primary = LinesOf(*dialog.Outline5);
    s.Unique = LinesOf(*dialog.Outline6);
    return s;
}

// Record buffers that run out, as on a full heap, on the allocations numbered in FailOn
// (counted from 1 since that call).
class TTblInfoDlgShortOfMemory : public TTblInfoDlg
{
public:
    using TTblInfoDlg::TTblInfoDlg;
    void FailOn(std::set<int> allocations)
    {
        // Replacing the set and restarting the count together makes the numbers relative to the
        // next run, however many buffers earlier runs took.
        m_failing = std::move(allocations);
        m_allocations = 0;
    }

protected:
    std::unique_ptr<std::uint8_t[]> NewRecordBuffer(std::uint32_t size) override
    {
        // The count rises before the lookup, so the first buffer is number 1. It rises for failing
        // requests too, which keeps later numbers in step.
        if (m_failing.count(++m_allocations)) {
            throw std::bad_alloc();
        }
        return TTblInfoDlg::NewRecordBuffer(size);
    }

private:
    std::set<int> m_failing;
    int m_allocations{0};
};

// Holds what an information dialog needs to run: a folder, an engine on its own configuration, an
// application and the open tables. Each test gets a fresh set.
class TblInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is built here rather than with the fixture so that its start status can be
        // asserted; a failure ends the test before a table is opened.
        m_engine.emplace(m_dir / "engine.cfg");
        ASSERT_EQ(m_engine->StartStatus(), engine::kOk);
        m_application = std::make_unique<TApplication>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the tables go while the application and the
        // engine still exist, and the engine goes last.
        m_tables.clear();
        m_application.reset();
        m_engine.reset();
    }

    fs::path Path(const std::string& file) const { return m_dir / file; }

    // The knowledge-base table with `records` records.
    void WriteKnowledgeBase(const std::string& file, int records)
    {
        std::vector<testsupport::KbRecord> rows;
        for (int n = 1; n <= records; ++n) {
            // Numbers rise in tens, so three records are keyed 10, 20 and 30 and the key cannot be
            // mistaken for the record's position.
            rows.push_back({n * 10, "Topic " + std::to_string(n), "kw", "SQL", "1.6a", "Question", "Answer"});
        }
        testsupport::WriteKnowledgeBase(Path(file), rows);
    }

    void Write(const std::string& file, const engine::TableSchema& schema)
    {
        // The table is written without rows, so tests using it expect a record count of "0".
        testsupport::WriteTable(Path(file), schema, {});
    }

    // Opened through the folder's path, in the order of `indexFields` (physical when empty).
    TTable& Open(const std::string& tableName, const char* indexFields = "Number")
    {
        auto table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(QString::fromStdString(m_dir.Path().string() + "/"));
        table->SetTableName(QString::fromStdString(tableName));
        table->SetIndexFieldNames(indexFields);
        table->Open();
        // The fixture owns the table. The vector holds pointers, so the returned reference stays
        // valid when later calls make the vector grow.
        m_tables.push_back(std::move(table));
        return *m_tables.back();
    }

    // Runs Execute; the window is read and closed by `close` (OK by default).
    bool Run(TTblInfoDlg& info, Shown& shown, std::function<void(TMultPageDlg&)> close = {})
    {
        // Each run gets a new script, so Boxes and ModalForms report the latest run only.
        m_script = std::make_unique<TDialogScript>();
        m_script->AnswerModal([&](TForm& form) {
            auto& dialog = dynamic_cast<TMultPageDlg&>(form);
            // The window is read before it is closed, and before a custom close step can scroll it
            // or change its page.
            shown = Read(dialog);
            if (close) {
                close(dialog);
            } else {
                dialog.OKBtn->Click();
            }
            // The answer itself carries no result, so what Execute returns comes from the button
            // or close call made above.
            return mrNone;
        });
        return info.Execute();
    }

    // The boxes of the last Run, as "title: text".
    Lines Boxes() const
    {
        Lines boxes;
        for (const auto& box : m_script->Boxes()) {
            boxes.push_back((box.Request.Title + ": " + box.Request.Text).toStdString());
        }
        return boxes;
    }

    // Declared first and therefore destroyed last, so the folder outlives everything that has
    // files open in it.
    testsupport::TempDir m_dir;
    std::optional<testsupport::EngineOnOwnConfig> m_engine;
    std::unique_ptr<TApplication> m_application;
    std::vector<std::unique_ptr<TTable>> m_tables;
    std::unique_ptr<TDialogScript> m_script;
};

// The engine dates a file by its local day of last change.
void SetLastChange(const fs::path& file, int year, int month, int day)
{
    std::tm local{};
    // The C library counts years from 1900 and months from 0, so March 2024 is stored as 124 and
    // 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // Noon stays clear of midnight, and -1 lets mktime work out daylight saving time itself, so
    // the local day cannot slip by an hour's shift.
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    // The assertion returns from this helper only. The calling test goes on and would then fail on
    // the date it displays.
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

// Formats the expected date with the toolkit's own DateToStr, so the comparison holds whatever
// short date format is in effect.
std::string ShortDate(int year, int month, int day)
{
    TDateTime date = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, date));
    return DateToStr(date).toStdString();
}

TEST_F(TblInfoTest, KnowledgeBaseTableOnAllThreePages)
{
    WriteKnowledgeBase("qa.db", 3);
    // The date is set after the table is written, since writing would stamp the file with the
    // current time.
    SetLastChange(Path("qa.db"), 2024, 3, 1);
    TTblInfoDlg info(nullptr);
    info.SetTable(&Open("qa.db"));

    Shown shown;
    EXPECT_TRUE(Run(info, shown)) << "OK answers true";
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_script->ModalForms(), std::vector<String>{"TMultPageDlg"});

    EXPECT_EQ(shown.Title, "qa.db");
    EXPECT_EQ(shown.Tabs, (Lines{"Table", "Fields", "Indexes"}));
    EXPECT_EQ(shown.Page, "Table") << "the window opens on its first page";
    EXPECT_EQ(shown.TblType, "Paradox");
    EXPECT_EQ(shown.NumRecs, "3");
    EXPECT_EQ(shown.NumFlds, "7");
    // One primary index on Number and one secondary index on Category, the two rows checked
    // further down.
    EXPECT_EQ(shown.NumIndex, "2");
    EXPECT_EQ(shown.TblSize, std::to_string(fs::file_size(Path("qa.db"))));
    EXPECT_EQ(shown.LastChng, ShortDate(2024, 3, 1));

    EXPECT_EQ(shown.FieldNames, (Lines{"Number", "Topic", "Keywords", "Category", "Ver", "Q", "A"}));
    EXPECT_EQ(shown.FieldTypes, (Lines{"LongInt", "String", "String", "String", "String", "Memo", "Memo"}));
    EXPECT_EQ(shown.FieldSizes, (Lines{"0", "80", "125", "15", "5", "240", "240"}));

    EXPECT_EQ(shown.IndexNames, (Lines{"Number", "Category"}));
    EXPECT_EQ(shown.Primary, (Lines{"Yes", "No"}));
    EXPECT_EQ(shown.Unique, (Lines{"Yes", "No"}));
}

TEST_F(TblInfoTest, EveryFieldTypeWithItsNameAndSize)
{
    using namespace engine;
    struct Case
    {
        ColumnSchema Column;
        const char* TypeName;
        const char* Size;
    };
    // The subtype can decide the name: a plain fldFLOAT is "Float", but with fldstMONEY it is
    // "Currency". Size is the declared length, or "0" where none is given; for "Exact", declared
    // as 10 and 2, only the 10 is shown.
    const std::vector<Case> cases{
        {{"Id", fldINT32}, "LongInt", "0"},
        {{"Text", fldZSTRING, fldstNONE, 12}, "String", "12"},
        {{"Small", fldINT16}, "ShortInt", "0"},
        {{"Word", fldUINT16}, "UShortInt", "0"},
        {{"Count", fldUINT32}, "ULongInt", "0"},
        {{"Flag", fldBOOL}, "Boolean", "0"},
        {{"Amount", fldFLOAT}, "Float", "0"},
        {{"Price", fldFLOAT, fldstMONEY}, "Currency", "0"},
        {{"Exact", fldBCD, fldstNONE, 10, 2}, "Decimal", "10"},
        {{"Day", fldDATE}, "Date", "0"},
        {{"Clock", fldTIME}, "Time", "0"},
        {{"Stamp", fldTIMESTAMP}, "DateTime", "0"},
        {{"Raw", fldBYTES, fldstNONE, 4}, "Bytes", "4"},
        {{"VarRaw", fldVARBYTES, fldstNONE, 8}, "VarBytes", "8"},
        {{"Note", fldBLOB, fldstMEMO, 240}, "Memo", "240"},
        {{"Styled", fldBLOB, fldstFMTMEMO, 10}, "Fmt.Memo", "10"},
        {{"Data", fldBLOB, fldstBINARY}, "Binary", "0"},
        {{"Object", fldBLOB, fldstOLEOBJ}, "OLE", "0"},
        {{"Picture", fldBLOB, fldstGRAPHIC}, "Graphic", "0"},
        {{"DbObject", fldBLOB, fldstDBSOLEOBJ}, "dBase OLE", "0"},
        {{"Typed", fldBLOB, fldstTYPEDBINARY}, "User Typed", "0"},
        // More rows than the field columns were designed to show.
        {{"Extra1", fldZSTRING, fldstNONE, 1}, "String", "1"},
        {{"Extra2", fldZSTRING, fldstNONE, 255}, "String", "255"},
    };
    TableSchema schema;
    Lines names, types, sizes;
    // Schema and expected lines grow in the same loop, so a case added to the table above needs no
    // other change.
    for (const Case& c : cases) {
        schema.Columns.push_back(c.Column);
        names.push_back(c.Column.Name);
        types.push_back(c.TypeName);
        sizes.push_back(c.Size);
    }
    schema.Indexes = {{"", {"Id"}, true, true}};
    Write("alltypes.db", schema);
    TTblInfoDlg info(nullptr);
    info.SetTable(&Open("alltypes.db", "Id"));

    Shown shown;
    // Starts false so that the test also fails if the window never opens and the closing step
    // never runs.
    bool lastRowReachable = false;
    Run(info, shown, [&](TMultPageDlg& dialog) {
        // Every row fits its column, and the scroll box reaches the columns' bottom.
        lastRowReachable = true;
        for (TOutline* column : {dialog.Outline1, dialog.Outline3, dialog.Outline2}) {
            // Asks for a row past the end. A column tall enough for all its rows has nothing to
            // scroll and stays at row 0, whereas a shorter one would move.
            column->SetTopRow(column->ItemCount());
            lastRowReachable = lastRowReachable && column->TopRow() == 0;
        }
        TScrollBox& box = *dialog.ScrollBox1;
        // 10000 is far beyond the content, so the box stops at its lowest position. The visible
        // bottom edge must then reach the bottom of the 23-row columns.
        box.SetVertScrollPosition(10000);
        lastRowReachable = lastRowReachable && box.VertScrollPosition() + box.ClientHeight() >=
                                                   dialog.Outline1->Top() + dialog.Outline1->Height();
        dialog.OKBtn->Click();
    });
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(shown.NumFlds, std::to_string(cases.size()));
    EXPECT_EQ(shown.NumRecs, "0");
    EXPECT_EQ(shown.FieldNames, names);
    EXPECT_EQ(shown.FieldTypes, types);
    EXPECT_EQ(shown.FieldSizes, sizes);
    EXPECT_TRUE(lastRowReachable) << "the columns grow with the rows and scroll together";
}

TEST_F(TblInfoTest, TypeNamesWithoutATableOfTheirOwn)
{
    struct Case
    {
        int Type;
        int SubType;
        const char* Name;
    };
    // An unlisted subtype is treated differently by type: 7 with -3 falls back to the plain
    // "Float", while 3 with 20 or 29 gives "Unknown". Type numbers without a name, such as 17 and
    // -1, also give "Unknown".
    for (const Case& c :
         {Case{0, 0, "Unknown"}, Case{14, 0, "Float80"}, Case{16, 0, "LockInfo"}, Case{17, 0, "Unknown"},
          Case{-1, 0, "Unknown"}, Case{3, 20, "Unknown"}, Case{3, 29, "Unknown"}, Case{7, 21, "Currency"},
          Case{3, 28, "User Typed"}, Case{7, -3, "Float"}}) {
        EXPECT_EQ(TTblInfoDlg::FieldTypeName(c.Type, c.SubType).toStdString(), c.Name)
            << c.Type << "/" << c.SubType;
    }
}

TEST_F(TblInfoTest, EveryIndexIsListedWhateverOrdersTheTable)
{
    engine::TableSchema schema;
    schema.Columns = {{"Code", engine::fldINT32},
                      {"Name", engine::fldZSTRING, engine::fldstNONE, 20},
                      {"Town", engine::fldZSTRING, engine::fldstNONE, 20}};
    schema.Indexes = {{"", {"Code"}, true, true},
                      {"ByName", {"Name"}, false, true},
                      {"ByTown", {"Town", "Name"}, false, false}};
    Write("places.db", schema);

    // The table is opened in physical order, by its primary index and by the two-field secondary
    // one. The list must show all three indexes each time, not just the active one.
    for (const char* order : {"", "Code", "Town;Name"}) {
        TTblInfoDlg info(nullptr);
        info.SetTable(&Open("places.db", order));
        Shown shown;
        Run(info, shown);
        EXPECT_TRUE(Boxes().empty()) << order;
        EXPECT_EQ(shown.NumRecs, "0") << order;
        EXPECT_EQ(shown.NumIndex, "3") << order;
        // Asserted rather than expected, because the lines below index into the list and must not
        // run past its end.
        ASSERT_EQ(shown.IndexNames.size(), 3u) << order;
        // The engine lists the primary index first, the others in an order of its own.
        std::set<Lines> rows;
        for (std::size_t i = 0; i < 3; ++i) {
            // Each index becomes one row of name, primary and unique. The set ignores the order of
            // the rows but still ties every name to its own flags.
            rows.insert({shown.IndexNames[i], shown.Primary.at(i), shown.Unique.at(i)});
        }
        EXPECT_EQ(shown.IndexNames[0], "Code") << order;
        EXPECT_EQ(rows,
                  (std::set<Lines>{{"Code", "Yes", "Yes"}, {"ByName", "No", "Yes"}, {"ByTown", "No", "No"}}))
            << order;
    }
}

TEST_F(TblInfoTest, TableTypeFromTheTypeOrTheNamesExtension)
{
    WriteKnowledgeBase("qa.db", 1);
    WriteKnowledgeBase("notes.DbF", 1);
    WriteKnowledgeBase("notes.txt", 1);
    struct Case
    {
        const char* TableName;
        TTableType Type;
        const char* Expected;
    };
    // With ttDefault the extension decides, whatever its case, and a name without one counts as
    // "ODBC or other". An explicit type wins over the extension: "qa.db" set to ttDBase reads
    // "DBase". "QA.DB" and "QA" both open the file written as qa.db.
    for (const Case& c : {Case{"qa.db", ttDefault, "Paradox"}, Case{"QA.DB", ttDefault, "Paradox"},
                          Case{"QA", ttDefault, "ODBC or other"}, Case{"notes.DbF", ttDefault, "DBase"},
                          Case{"notes.txt", ttDefault, "ODBC or other"}, Case{"qa.db", ttDBase, "DBase"},
                          Case{"notes.txt", ttParadox, "Paradox"}, Case{"qa.db", ttASCII, "ODBC or other"}}) {
        TTable& table = Open(c.TableName);
        // The type is changed while the table is closed, so the dialog sees a table that was
        // reopened with it.
        table.Close();
        table.SetTableType(c.Type);
        table.Open();
        TTblInfoDlg info(nullptr);
        info.SetTable(&table);
        Shown shown;
        Run(info, shown);
        EXPECT_EQ(shown.TblType, c.Expected) << c.TableName << " " << c.Type;
        EXPECT_EQ(shown.Title, c.TableName);
        EXPECT_EQ(shown.NumFlds, "7") << c.TableName;
    }
}

TEST_F(TblInfoTest, WithoutAnOpenTableOnlyTableNotFound)
{
    WriteKnowledgeBase("qa.db", 2);
    TTable& closed = Open("qa.db");
    closed.Close();
    // The cast gives both entries the same type, which the braced list needs. A missing table and
    // a closed one must take the same path.
    for (TTable* table : {static_cast<TTable*>(nullptr), &closed}) {
        TTblInfoDlg info(nullptr);
        info.SetTable(table);
        // No modal answer is set up, because the message box is all that should appear.
        TDialogScript script;
        EXPECT_FALSE(info.Execute());
        EXPECT_TRUE(script.ModalForms().empty()) << "no window";
        ASSERT_EQ(script.Boxes().size(), 1u);
        const TMessageRequest& box = script.Boxes()[0].Request;
        EXPECT_EQ(box.Text, "Table Not Found");
        EXPECT_EQ(box.Title, "Error");
        EXPECT_EQ(box.Buttons, std::vector<int>{IDOK});
    }
    EXPECT_EQ(m_application->ComponentCount(), 0) << "the window is freed";
}

TEST_F(TblInfoTest, OnlyOkAnswersTrue)
{
    WriteKnowledgeBase("qa.db", 1);
    TTblInfoDlg info(nullptr);
    info.SetTable(&Open("qa.db"));
    struct Case
    {
        const char* Name;
        std::function<void(TMultPageDlg&)> Close;
        bool Expected;
    };
    // The same dialog component serves all three cases, so a result left over from the "OK" run
    // would show up in the "Cancel" run.
    const std::vector<Case> cases{
        {"OK", [](TMultPageDlg& d) { d.OKBtn->Click(); }, true},
        {"Cancel", [](TMultPageDlg& d) { d.CancelBtn->Click(); }, false},
        {"close box", [](TMultPageDlg& d) { d.Close(); }, false},
    };
    for (const Case& c : cases) {
        Shown shown;
        EXPECT_EQ(Run(info, shown, c.Close), c.Expected) << c.Name;
        EXPECT_EQ(m_application->ComponentCount(), 0) << c.Name << ": the window is freed";
    }
}

TEST_F(TblInfoTest, TabsSwitchThePages)
{
    WriteKnowledgeBase("qa.db", 1);
    TTblInfoDlg info(nullptr);
    info.SetTable(&Open("qa.db"));
    Lines pages;
    Shown shown;
    Run(info, shown, [&](TMultPageDlg& dialog) {
        // A selection, by mouse or by the program, runs the strip's click.
        for (int tab : {2, 1, 0}) {
            dialog.TabSet->SetTabIndex(tab);
            pages.push_back(dialog.Notebook->ActivePage().toStdString());
        }
        dialog.OKBtn->Click();
    });
    EXPECT_EQ(pages, (Lines{"Indexes", "Fields", "Table"}));
}

TEST_F(TblInfoTest, PropertiesReachTheWindow)
{
    WriteKnowledgeBase("qa.db", 1);
    TTblInfoDlg info(nullptr);
    // Defaults are read before any setter runs; the values set below differ from them, so a
    // property that never reached the window would be noticed.
    EXPECT_EQ(info.Color(), clBtnFace);
    EXPECT_EQ(info.Caption(), "Table Information");
    EXPECT_EQ(info.Table(), nullptr);
    EXPECT_EQ(info.Font().Name(), "System");
    EXPECT_EQ(info.Font().Height(), -13);

    TFont font;
    font.SetName("Arial");
    font.SetHeight(-15);
    info.SetFont(font);
    info.SetColor(clAqua);
    info.SetCaption("About the table");
    info.SetTable(&Open("qa.db"));

    TColor color = clBtnFace;
    TColor selected = clBtnFace;
    String fontName, labelFont, tabFont;
    m_script = std::make_unique<TDialogScript>();
    m_script->AnswerModal([&](TForm& form) {
        auto& dialog = dynamic_cast<TMultPageDlg&>(form);
        color = dialog.Color();
        selected = dialog.TabSet->SelectedColor();
        fontName = dialog.Font().Name();
        labelFont = dialog.NumRecs->Font().Name();
        tabFont = dialog.TabSet->Font().Name();
        // Returning a result here closes the window without a button click, and mrOk makes Execute
        // answer true.
        return mrOk;
    });
    EXPECT_TRUE(info.Execute());
    EXPECT_EQ(color, clAqua);
    // One colour property feeds two places: the window's background and the selected tab, which
    // therefore blend together.
    EXPECT_EQ(selected, clAqua);
    EXPECT_EQ(fontName, "Arial");
    EXPECT_EQ(labelFont, "Arial");
    EXPECT_EQ(tabFont, "MS Sans Serif") << "the tab strip keeps its own font";

    // A freed table is forgotten, not left dangling.
    m_tables.clear();
    EXPECT_EQ(info.Table(), nullptr);
    TDialogScript script;
    // With the table forgotten, Execute takes the same path as for a table that was never set.
    EXPECT_FALSE(info.Execute());
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, "Table Not Found");
}

TEST_F(TblInfoTest, EngineListsThatFailLeaveThePagesEmptyAndTheWindowUp)
{
    WriteKnowledgeBase("qa.db", 4);
    SetLastChange(Path("qa.db"), 2023, 12, 31);
    TTblInfoDlg info(nullptr);
    info.SetTable(&Open("qa.db"));

    // The open table goes on reading; the engine's lists look for a file that is gone.
    const fs::path kept = Path("kept.bin");
    fs::rename(Path("qa.db"), kept);
    Shown shown;
    EXPECT_TRUE(Run(info, shown));
    // The boxes show the order of work: index list, then file information, then field list. Each
    // failure is reported on its own and the next step still runs.
    EXPECT_EQ(Boxes(),
              (Lines{"Database Error: Unable to Open Index List", "Database Error: Table Info Incomplete",
                     "Database Error: Unable to Open Field List"}));
    for (const auto& box : m_script->Boxes()) {
        EXPECT_EQ(box.Request.Icon, miError);
        EXPECT_EQ(box.Request.Buttons, std::vector<int>{IDOK});
    }
    // Record and field counts still appear although both engine lists failed, because the open
    // table can supply them.
    EXPECT_EQ(shown.NumRecs, "4");
    EXPECT_EQ(shown.NumFlds, "7");
    EXPECT_EQ(shown.NumIndex, "1") << "the fields of the table's own index";
    EXPECT_EQ(shown.TblSize, "Unknown");
    EXPECT_EQ(shown.LastChng, "Unknown");
    EXPECT_TRUE(shown.FieldNames.empty());
    EXPECT_TRUE(shown.IndexNames.empty());

    // Back in place, the next run shows fresh figures.
    fs::rename(kept, Path("qa.db"));
    // The same component runs again without being reset, so a failed run must not leave "Unknown"
    // or the lower index count behind.
    EXPECT_TRUE(Run(info, shown));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(shown.TblSize, std::to_string(fs::file_size(Path("qa.db"))));
    EXPECT_EQ(shown.LastChng, ShortDate(2023, 12, 31));
    EXPECT_EQ(shown.NumIndex, "2");
    EXPECT_EQ(shown.FieldNames.size(), 7u);
}

TEST_F(TblInfoTest, OutOfMemoryStopsTheListingAndKeepsThePreviousFigures)
{
    WriteKnowledgeBase("qa.db", 2);
    SetLastChange(Path("qa.db"), 2022, 6, 15);
    TTblInfoDlgShortOfMemory info(nullptr);
    info.SetTable(&Open("qa.db"));
    Shown first;
    Run(info, first);
    // The injected failures need a clean first run before them, because its size and date are the
    // earlier figures expected below.
    ASSERT_TRUE(Boxes().empty());
    const std::string size = std::to_string(fs::file_size(Path("qa.db")));

    // A run allocates, in order: 3 buffers for the index list (two indexes and the fetch past
    // its end), 1 for the table list, then 1 per field.
    struct Case
    {
        const char* Name;
        std::set<int> Failing;
        Lines IndexNames;
        std::string NumIndex;
        std::size_t Fields;
    };
    // Buffers 1 to 3 go to the index list and 4 to the file information, so fields start at 5 and
    // the third field is number 7, which leaves two listed. When the index list breaks off, the
    // count falls back to "1" even if no index was listed, as the first case shows.
    const std::vector<Case> cases{
        {"index list, first record", {1}, {}, "1", 7},
        {"index list, second record", {2}, {"Number"}, "1", 7},
        {"file information", {4}, {"Number", "Category"}, "2", 7},
        {"field list, third field", {7}, {"Number", "Category"}, "2", 2},
    };
    for (const Case& c : cases) {
        // Restarts the count for every case, so the numbers apply to the coming run and not to the
        // buffers used before it.
        info.FailOn(c.Failing);
        Shown shown;
        Run(info, shown);
        // Exactly one box: a shortage ends only the listing it hits, and the other listings still
        // complete without a further message.
        EXPECT_EQ(Boxes(), Lines{"Database Error: Not Enough Memory"}) << c.Name;
        EXPECT_EQ(shown.IndexNames, c.IndexNames) << c.Name;
        EXPECT_EQ(shown.NumIndex, c.NumIndex) << c.Name << ": the listing in progress stops";
        EXPECT_EQ(shown.FieldNames.size(), c.Fields) << c.Name;
        EXPECT_EQ(shown.TblSize, size) << c.Name << ": the last run's size stays";
        EXPECT_EQ(shown.LastChng, ShortDate(2022, 6, 15)) << c.Name;
    }
}

} // namespace

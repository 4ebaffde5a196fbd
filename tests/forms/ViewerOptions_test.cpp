/*
 * Checks how a viewer's options travel between its window, an options record and an INI file:
 * bounds, three fonts, five column widths and three flags. A reduced main form on a real table
 * hands its parts to a TViewerOptionsSession, whose show step loads and whose close step stores.
 * The fixture starts and ends that form and the global Options window in one temporary folder, so
 * a second start reads what the earlier run left. Dialogs are answered by scripts that have to be
 * queued before the command that opens them.
 */
#include "components/Ini.h"
#include "data/DBGrid.h"
#include "data/DBMemo.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "forms/Options.h"
#include "forms/Selfont.h"
#include "forms/ViewerOptions.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/CheckBox.h"
#include "toolkit/FontDialog.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"

#include "support/ApplicationTest.h"
#include "support/FileReplacements.h"
#include "support/KnowledgeBase.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

String PathOf(const std::filesystem::path& path)
{
    return String::fromStdString(path.string());
}

void WriteKnowledgeBase(const std::filesystem::path& file)
{
    testsupport::WriteKnowledgeBase(file, {{1, "Opening a table", "kw", "Database", "1.0", "Q", "A"},
                                           {2, "SQL joins", "kw", "SQL", "1.0", "Q", "A"},
                                           {3, "Printing", "kw", "Print", "1.0", "Q", "A"}});
}

// The parts of the main window the options touch, on a real table, with the main window's option steps in its
// creation, show and close handlers.
class TViewerStandIn : public TForm
{
public:
    TViewerStandIn(const String& dataDir, const String& iniFile) : TForm(nullptr)
    {
        // The components have to exist before the session is made, because Window dereferences
        // their pointers.
        CreateFromDescription([&] { Describe(dataDir, iniFile); });
        Session = std::make_unique<TViewerOptionsSession>(Window());
        OnShow = [this](TObject*) { Session->MainFormShow(); };
        // Storing comes first, while the session still exists; then it is released. After a close
        // Session is null, so no test may issue a command through it without a new Start.
        OnClose = [this](TObject*, TCloseAction&) {
            Session->MainFormClose();
            Session.reset();
        };
    }

    // Bundles the form and its parts for the session, StoreOptions and LoadOptions. It may be
    // called only once Describe has set the pointers, and the result must not be used after the
    // form is gone.
    TViewerWindow Window()
    {
        return {*this, *Panel1, *DBGrid2, *QuestionMemo, *AnswerMemo, *FontDialog1, *Ini1};
    }
    int Columns() const { return DBGrid2->FieldCount(); }
    int ColumnWidth(int k) const { return DBGrid2->Fields(k)->DisplayWidth(); }

    TPanel* Panel1{nullptr};
    TSpeedButton* OptionsSpeedButton{nullptr};
    TTable* Table1{nullptr};
    TDataSource* DataSource1{nullptr};
    TDBGrid* DBGrid2{nullptr};
    TDBMemo* QuestionMemo{nullptr};
    TDBMemo* AnswerMemo{nullptr};
    TFontDialog* FontDialog1{nullptr};
    TIni* Ini1{nullptr};
    std::unique_ptr<TViewerOptionsSession> Session;

private:
    // Builds the parts with values that the tests take as the window's own defaults: bounds 100,
    // 80, 640, 480, hints on, and a different font name and size in each of the three views, so
    // that a mix-up between them shows. The parts are owned by the form and are freed with it.
    void Describe(const String& dataDir, const String& iniFile)
    {
        SetBounds(100, 80, 640, 480);
        Panel1 = new TPanel(this);
        Panel1->SetParent(this);
        Panel1->SetAlign(alTop);
        Panel1->SetShowHint(true);
        OptionsSpeedButton = new TSpeedButton(this);
        OptionsSpeedButton->SetParent(Panel1);
        OptionsSpeedButton->SetHint("Options|Set the viewer's options");

        Table1 = new TTable(this);
        Table1->SetDatabaseName(dataDir);
        Table1->SetTableName("qa.db");
        Table1->SetIndexFieldNames("Number");
        Table1->SetReadOnly(true);
        Table1->Open();
        // As in the viewer, the long texts have views of their own, not grid columns.
        Table1->FieldByName("Q")->SetVisible(false);
        // With Q and A hidden the grid has five columns, one for each width key in the file.
        Table1->FieldByName("A")->SetVisible(false);
        DataSource1 = new TDataSource(this);
        DataSource1->SetDataSet(Table1);
        DBGrid2 = new TDBGrid(this);
        DBGrid2->SetParent(this);
        DBGrid2->SetAlign(alClient);
        DBGrid2->SetDataSource(DataSource1);
        DBGrid2->Font().SetName("DejaVu Sans");
        DBGrid2->Font().SetSize(9);
        QuestionMemo = new TDBMemo(this);
        QuestionMemo->SetParent(this);
        QuestionMemo->SetDataSource(DataSource1);
        QuestionMemo->SetDataField("Q");
        QuestionMemo->Font().SetName("Liberation Serif");
        QuestionMemo->Font().SetSize(11);
        AnswerMemo = new TDBMemo(this);
        AnswerMemo->SetParent(this);
        AnswerMemo->SetDataSource(DataSource1);
        AnswerMemo->SetDataField("A");
        AnswerMemo->Font().SetName("Liberation Mono");
        AnswerMemo->Font().SetSize(10);
        FontDialog1 = new TFontDialog(this);
        Ini1 = new TIni(this, iniFile);
    }
};

using Entries = std::map<std::string, std::string>; // "Section/Key" -> value

// Turns the file into a map with keys such as "Position/Height". A line "[Position]" has its
// closing bracket at 9, so 8 characters are taken as the section; without that bracket the count
// runs past the end and substr takes the rest of the line. Other lines split at their first equals
// sign, and those without one are skipped. A repeated key keeps its last value.
Entries ReadEntries(const std::filesystem::path& file)
{
    Entries entries;
    std::istringstream in(ReadFile(file));
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        if (line.starts_with('[')) {
            section = line.substr(1, line.find(']') - 1);
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            entries[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return entries;
}

// A run of the viewer: its main window, then the Options window created at start-up.
class ViewerOptionsTest : public testsupport::OneApplicationTest
{
protected:
    ViewerOptionsTest() { WriteKnowledgeBase(m_dir / "qa.db"); }
    // The body runs before the members and the base class are destroyed, so the windows go while
    // the temporary folder still exists.
    ~ViewerOptionsTest() override { Stop(); }

    std::filesystem::path IniPath() const { return m_dir / "vellumar.INI"; }
    void WriteIni(const std::string& content) const { m_dir.Write("vellumar.INI", content); }

    // Follows the start-up order: the viewer with its session, the Options window, then Show,
    // which runs the session's show step. Earlier windows are removed first, so the reference
    // returned by the previous Start is no longer valid.
    TViewerStandIn& Start()
    {
        Stop();
        m_viewer = std::make_unique<TViewerStandIn>(PathOf(m_dir.Path()), PathOf(IniPath()));
        OptionsForm = new TOptionsForm(nullptr);
        m_viewer->Show();
        return *m_viewer;
    }
    // Closes the main window as the user would; the close handler stores the options.
    void CloseViewer()
    {
        // Close runs the handler that stores the options; Stop alone only deletes the windows and
        // does not call Close.
        m_viewer->Close();
        Stop();
    }
    void Stop()
    {
        delete OptionsForm;
        m_viewer.reset();
    }

    TempDir m_dir;
    std::unique_ptr<TViewerStandIn> m_viewer;
};

TEST_F(ViewerOptionsTest, FirstStartWritesAllEighteenEntriesFromTheWindow)
{
    TViewerStandIn& viewer = Start();
    EXPECT_EQ(viewer.BoundsRect(), Bounds(100, 80, 640, 480));
    EXPECT_EQ(viewer.DBGrid2->Font().Name(), "DejaVu Sans");
    ASSERT_EQ(viewer.Columns(), 5);

    // Thirteen entries have fixed values and the loop below adds five widths, which makes
    // eighteen. Comparing whole maps also reports an entry too many.
    Entries expected = {
        {"Hints/Show", "True"},
        {"AutomaticSaveOptions/Save", "True"},
        {"AutomaticLoadOptions/Load", "True"},
        {"Position/Height", "480"},
        {"Position/Left", "100"},
        {"Position/Top", "80"},
        {"Position/Width", "640"},
        {"Fonts/StringGridFontName", "DejaVu Sans"},
        {"Fonts/StringGridFontSize", "9"},
        {"Fonts/QuestionMemoFontName", "Liberation Serif"},
        {"Fonts/QuestionMemoFontSize", "11"},
        {"Fonts/AnswerMemoFontName", "Liberation Mono"},
        {"Fonts/AnswerMemoFontSize", "10"},
    };
    // The order is that of the columns, not of the names: FieldVerWidth is the third column's key,
    // whatever field that column shows.
    const char* widthKeys[] = {"FieldNumberWidth", "FieldTopicWidth", "FieldVerWidth", "FieldKeyWordsWidth",
                               "FieldCategoryWidth"};
    for (int k = 0; k < 5; ++k) {
        expected[std::string("Grid/") + widthKeys[k]] = std::to_string(viewer.ColumnWidth(k));
    }
    EXPECT_EQ(ReadEntries(IniPath()), expected);
}

TEST_F(ViewerOptionsTest, LoadFalseLeavesTheWindowAndTheFileAlone)
{
    // Each position, font and width here differs from the window's own value, so loading any of
    // them would show. The file also lacks half of the eighteen entries, and the final text
    // comparison proves that none was filled in.
    const std::string ini = "[AutomaticSaveOptions]\nSave=False\n[AutomaticLoadOptions]\nLoad=False\n"
                            "[Position]\nHeight=300\nLeft=5\nTop=6\nWidth=400\n"
                            "[Fonts]\nStringGridFontName=Courier\nStringGridFontSize=20\n"
                            "[Grid]\nFieldNumberWidth=3\n";
    WriteIni(ini);
    TViewerStandIn& viewer = Start();
    EXPECT_EQ(viewer.BoundsRect(), Bounds(100, 80, 640, 480));
    EXPECT_EQ(viewer.DBGrid2->Font().Name(), "DejaVu Sans");
    EXPECT_NE(viewer.ColumnWidth(0), 3);
    EXPECT_FALSE(OptionsForm->AutomaticLoadOptionsCheckBox->Checked()) << "the record holds the file's flags";
    EXPECT_FALSE(OptionsForm->AutomaticSaveOptionsCheckBox->Checked());
    CloseViewer();
    EXPECT_EQ(ReadFile(IniPath()), ini) << "automatic saving is off, so closing stores nothing";
}

TEST_F(ViewerOptionsTest, BoundsComeBackExactlyAfterCloseAndRestart)
{
    // The second case starts left of the screen's origin, so a negative Left has to survive the
    // file; the third uses sizes that are not round.
    const TRect cases[] = {Bounds(10, 20, 500, 400), Bounds(-30, 0, 800, 600), Bounds(250, 333, 321, 234)};
    for (const TRect& bounds : cases) {
        Start().SetBoundsRect(bounds);
        CloseViewer();
        EXPECT_EQ(Start().BoundsRect(), bounds);
        CloseViewer();
    }
}

// OK applies the record, not the window's present state. The window is moved from 100, 80, 640,
// 480 to 40, 50, 700, 520; OK alone brings it back, while Button1 first takes the present bounds
// into the record and the file, so the OK after it keeps 700 by 520.
TEST_F(ViewerOptionsTest, OkAfterAResizeReturnsToTheLoadedBoundsUnlessSavedFirst)
{
    TViewerStandIn& viewer = Start();
    const TRect loaded = viewer.BoundsRect();
    const TRect resized = Bounds(40, 50, 700, 520);

    struct Case
    {
        const char* name;
        bool saveFirst;
        TRect expected;
    };
    // The saving case has to come second: it changes the record that the first case is measured
    // against.
    for (const Case& c : {Case{"OK only", false, loaded}, Case{"Save Options, then OK", true, resized}}) {
        viewer.SetBoundsRect(resized);
        TDialogScript script;
        script.AnswerModal([&](TForm& form) {
            auto& options = dynamic_cast<TOptionsForm&>(form);
            if (c.saveFirst) {
                options.Button1->Click();
            }
            options.BitBtn1->Click();
            return mrOk;
        });
        viewer.Session->OptionsCommand();
        EXPECT_EQ(viewer.BoundsRect(), c.expected) << c.name;
    }
    EXPECT_EQ(ReadEntries(IniPath())["Position/Width"], "700");
}

TEST_F(ViewerOptionsTest, OptionsWindowShowsAndChangesTheRecord)
{
    TViewerStandIn& viewer = Start();
    // Without a tooltip at the start, the empty one expected after OK would prove nothing.
    ASSERT_TRUE(Application->TooltipFor(viewer.OptionsSpeedButton).size() > 0);

    // Cancel keeps the record, even with every box changed.
    TDialogScript script;
    script.AnswerModal([](TForm& form) {
        auto& options = dynamic_cast<TOptionsForm&>(form);
        EXPECT_TRUE(options.ShowHintsCheckBox->Checked());
        EXPECT_TRUE(options.AutomaticSaveOptionsCheckBox->Checked());
        EXPECT_TRUE(options.AutomaticLoadOptionsCheckBox->Checked());
        options.ShowHintsCheckBox->SetChecked(false);
        options.AutomaticLoadOptionsCheckBox->SetChecked(false);
        options.BitBtn2->Click();
        return mrCancel;
    });
    viewer.Session->OptionsCommand();
    EXPECT_TRUE(viewer.Session->Options().ShowHints);
    EXPECT_TRUE(viewer.Session->Options().AutomaticLoadOptions);

    // The window is shown again with the record, not with what was left in the boxes.
    script.AnswerModal([](TForm& form) {
        auto& options = dynamic_cast<TOptionsForm&>(form);
        EXPECT_TRUE(options.ShowHintsCheckBox->Checked());
        EXPECT_TRUE(options.AutomaticLoadOptionsCheckBox->Checked());
        options.ShowHintsCheckBox->SetChecked(false);
        options.AutomaticSaveOptionsCheckBox->SetChecked(false);
        options.BitBtn1->Click();
        return mrOk;
    });
    viewer.Session->OptionsCommand();
    EXPECT_FALSE(viewer.Session->Options().ShowHints);
    EXPECT_FALSE(viewer.Session->Options().AutomaticSaveOptions);
    EXPECT_FALSE(viewer.Panel1->ShowHint());
    EXPECT_EQ(Application->TooltipFor(viewer.OptionsSpeedButton), "")
        << "the toolbar's buttons follow the panel";

    const std::string before = ReadFile(IniPath());
    CloseViewer();
    EXPECT_EQ(ReadFile(IniPath()), before) << "automatic saving was switched off";
}

// Button1 writes at once, and the file takes from two sources: the load flag comes from its box,
// now False, but the tooltip flag from the panel, still True because OK was not pressed. Cancel
// afterwards does not undo the write.
TEST_F(ViewerOptionsTest, SaveOptionsStoresTheBoxesAsTheyStandAndCancelKeepsIt)
{
    TViewerStandIn& viewer = Start();
    TDialogScript script;
    script.AnswerModal([](TForm& form) {
        auto& options = dynamic_cast<TOptionsForm&>(form);
        options.ShowHintsCheckBox->SetChecked(false);
        options.AutomaticLoadOptionsCheckBox->SetChecked(false);
        options.Button1->Click();
        EXPECT_TRUE(form.Visible()) << "the window stays open";
        options.BitBtn2->Click();
        return mrCancel;
    });
    viewer.Session->OptionsCommand();
    const Entries entries = ReadEntries(IniPath());
    EXPECT_EQ(entries.at("AutomaticLoadOptions/Load"), "False");
    EXPECT_EQ(entries.at("Hints/Show"), "True") << "the tooltip setting in effect, not the box";
    EXPECT_TRUE(viewer.Panel1->ShowHint());

    // Automatic saving is still on, so closing stores once more; the flag has to survive that too
    // before the new run shows it.
    CloseViewer();
    Start();
    EXPECT_FALSE(OptionsForm->AutomaticLoadOptionsCheckBox->Checked());
}

// Widths belong to column positions, not to fields or datasets. They are set on a query's columns,
// stored, and loaded onto the table's columns, so column 3 gets 21 there whichever field it shows.
TEST_F(ViewerOptionsTest, ColumnWidthsFollowColumnPositionsAcrossDatasets)
{
    TViewerStandIn& viewer = Start();
    auto* query = new TQuery(&viewer);
    query->SetDatabaseName(PathOf(m_dir.Path()));
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'SQL'");
    query->Open();
    // Hidden as in the table; with all seven fields visible the columns would no longer match the
    // five width keys.
    query->FieldByName("Q")->SetVisible(false);
    query->FieldByName("A")->SetVisible(false);
    auto* querySource = new TDataSource(&viewer);
    querySource->SetDataSet(query);
    viewer.DBGrid2->SetDataSource(querySource);
    ASSERT_EQ(viewer.Columns(), 5);
    const int widths[] = {7, 33, 21, 12, 4};
    for (int k = 0; k < 5; ++k) {
        viewer.DBGrid2->Fields(k)->SetDisplayWidth(widths[k]);
    }
    StoreOptions(viewer.Window(), viewer.Session->Options());
    const Entries entries = ReadEntries(IniPath());
    EXPECT_EQ(entries.at("Grid/FieldNumberWidth"), "7");
    EXPECT_EQ(entries.at("Grid/FieldVerWidth"), "21") << "column 3, whichever field it shows";
    EXPECT_EQ(entries.at("Grid/FieldCategoryWidth"), "4");

    viewer.DBGrid2->SetDataSource(viewer.DataSource1);
    LoadOptions(viewer.Window(), viewer.Session->Options());
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(viewer.ColumnWidth(k), widths[k]) << "table column " << k + 1;
    }
}

// The query shows two columns, so storing finds no grid column for the last three keys. These must
// keep what the record held, which the fifth key proves: it still has the width taken before the
// switch.
TEST_F(ViewerOptionsTest, FewerColumnsKeepTheOtherWidths)
{
    TViewerStandIn& viewer = Start();
    const int lastWidth = viewer.ColumnWidth(4);
    auto* query = new TQuery(&viewer);
    query->SetDatabaseName(PathOf(m_dir.Path()));
    query->SQL().Add("SELECT Topic, Category FROM QA");
    query->Open();
    auto* querySource = new TDataSource(&viewer);
    querySource->SetDataSet(query);
    viewer.DBGrid2->SetDataSource(querySource);
    viewer.DBGrid2->Fields(0)->SetDisplayWidth(44);

    StoreOptions(viewer.Window(), viewer.Session->Options());
    LoadOptions(viewer.Window(), viewer.Session->Options());
    EXPECT_EQ(viewer.ColumnWidth(0), 44);
    EXPECT_EQ(ReadEntries(IniPath()).at("Grid/FieldCategoryWidth"), std::to_string(lastWidth));
}

TEST_F(ViewerOptionsTest, FontGoesToTheTickedTargetsOnly)
{
    struct Case
    {
        bool grid;
        bool question;
        bool answer;
    };
    const Case cases[] = {
        {false, true, true}, {true, false, false}, {true, true, true}, {false, false, true}};
    for (const Case& c : cases) {
        // The case before stored its fonts on closing, so without removing the file the unticked
        // views would start with the changed font and not with their own.
        std::filesystem::remove(IniPath());
        TViewerStandIn& viewer = Start();
        TDialogScript script;
        script.AnswerModal([&](TForm& form) {
            auto& targets = dynamic_cast<TSelectFontForm&>(form);
            EXPECT_FALSE(targets.StringGridCheckBox->Checked() || targets.QuestionFieldCheckBox->Checked() ||
                         targets.AnswerFieldCheckBox->Checked())
                << "every box starts clear";
            targets.StringGridCheckBox->SetChecked(c.grid);
            targets.QuestionFieldCheckBox->SetChecked(c.question);
            targets.AnswerFieldCheckBox->SetChecked(c.answer);
            targets.BitBtn1->Click();
            return mrOk;
        });
        script.AnswerCommonDialog([](TComponent& dialog) {
            TFont& font = dynamic_cast<TFontDialog&>(dialog).Font();
            font.SetName("Liberation Sans");
            font.SetSize(14);
            // Style and colour are not among the stored entries, so they can be checked only on
            // the controls, before the viewer closes.
            font.SetStyle({fsItalic});
            font.SetColor(clRed);
            return true;
        });
        viewer.Session->FontCommand();
        EXPECT_TRUE(script.Boxes().empty());
        const struct
        {
            const TControl* control;
            bool ticked;
            const char* name;
        } targets[] = {{viewer.DBGrid2, c.grid, "DejaVu Sans"},
                       {viewer.QuestionMemo, c.question, "Liberation Serif"},
                       {viewer.AnswerMemo, c.answer, "Liberation Mono"}};
        for (const auto& target : targets) {
            if (target.ticked) {
                EXPECT_EQ(target.control->Font().Name(), "Liberation Sans");
                EXPECT_EQ(target.control->Font().Size(), 14);
                EXPECT_EQ(target.control->Font().Style(), TFontStyles({fsItalic}));
                EXPECT_EQ(target.control->Font().Color(), clRed);
            } else {
                EXPECT_EQ(target.control->Font().Name(), target.name) << c.grid << c.question << c.answer;
            }
        }
        EXPECT_EQ(viewer.FindComponent("SelectFontForm"), nullptr) << "the target window is freed";
        CloseViewer();
    }
}

// Goes through three ways to end without a font: OK with no box ticked, Cancel in the target
// window, and Cancel in the font dialog. A script of its own for each keeps their messages and
// dialogs apart. The grid's font is checked once, after all three.
TEST_F(ViewerOptionsTest, NoTargetOrNoFontChangesNothing)
{
    TViewerStandIn& viewer = Start();
    {
        TDialogScript script;
        script.AnswerModal([](TForm& form) {
            dynamic_cast<TSelectFontForm&>(form).BitBtn1->Click();
            return mrOk;
        });
        viewer.Session->FontCommand();
        ASSERT_EQ(script.Boxes().size(), 1u);
        EXPECT_EQ(script.Boxes()[0].Request.Text, "No fields selected");
        EXPECT_EQ(script.Boxes()[0].Request.Icon, miError);
        EXPECT_EQ(script.Boxes()[0].Request.Buttons, std::vector<int>{IDOK});
        EXPECT_TRUE(script.CommonDialogs().empty()) << "no font dialog without a target";
    }
    {
        TDialogScript script;
        script.AnswerModal([](TForm& form) {
            auto& targets = dynamic_cast<TSelectFontForm&>(form);
            targets.StringGridCheckBox->SetChecked(true);
            targets.BitBtn2->Click();
            return mrCancel;
        });
        viewer.Session->FontCommand();
        EXPECT_TRUE(script.CommonDialogs().empty()) << "Cancel in the target window";
    }
    {
        TDialogScript script;
        script.AnswerModal([](TForm& form) {
            auto& targets = dynamic_cast<TSelectFontForm&>(form);
            targets.StringGridCheckBox->SetChecked(true);
            targets.BitBtn1->Click();
            return mrOk;
        });
        script.AnswerCommonDialog([](TComponent& dialog) {
            // The dialog's font is changed before it is cancelled, so a command that ignored the
            // result would carry the new name to the ticked grid.
            dynamic_cast<TFontDialog&>(dialog).Font().SetName("Liberation Sans");
            return false;
        });
        viewer.Session->FontCommand();
        EXPECT_EQ(script.CommonDialogs().size(), 1u);
    }
    EXPECT_EQ(viewer.DBGrid2->Font().Name(), "DejaVu Sans");
    EXPECT_EQ(viewer.FindComponent("SelectFontForm"), nullptr) << "no target window left behind";
}

TEST_F(ViewerOptionsTest, DamagedOrOutOfRangeEntriesFallBackToTheWindowsDefaults)
{
    std::string garbage;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Unsigned
    // arithmetic wraps: the first step turns 7 into 3429651764, whose bits 16 to 23 give the byte
    // 108.
    std::uint32_t seed = 7;
    for (int i = 0; i < 8192; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage += static_cast<char>((seed >> 16) & 0xFF);
    }
    // The fourth case tests the limits: -32769 is one below the 16-bit minimum, 40000 is above the
    // maximum of 32767, and a height or font size of 0 fits 16 bits but is below 1. The window's
    // own values have to win in all five cases.
    const struct
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"binary garbage", garbage},
        {"a megabyte line", std::string(1 << 20, 'w') + "\n[Position]\nHeight=" + std::string(1 << 20, '9')},
        {"headers without their bracket",
         "[Position\nHeight=abc\nWidth=99999\n[Fonts\nStringGridFontSize=-4\n"},
        {"numbers outside 16 bits and sizes below 1",
         "[Position]\nHeight=0\nLeft=40000\nTop=-32769\nWidth=-640\n[Fonts]"
         "\nQuestionMemoFontSize=0\n"
         "[Grid]\nFieldNumberWidth=70000\nFieldTopicWidth=-1\n"},
        {"bad words", "[Hints]\nShow=maybe\n[AutomaticSaveOptions]\nSave=2\n"},
    };
    for (const auto& c : cases) {
        WriteIni(c.content);
        TViewerStandIn& viewer = Start();
        EXPECT_EQ(viewer.BoundsRect(), Bounds(100, 80, 640, 480)) << c.name;
        EXPECT_EQ(viewer.DBGrid2->Font().Size(), 9) << c.name;
        EXPECT_EQ(viewer.QuestionMemo->Font().Size(), 11) << c.name;
        EXPECT_TRUE(viewer.Panel1->ShowHint()) << c.name;
        EXPECT_TRUE(viewer.Session->Options().AutomaticSaveOptions) << c.name;
        // The viewer is still open here, so the repaired values were written by loading, not by
        // closing.
        const Entries entries = ReadEntries(IniPath());
        EXPECT_EQ(entries.at("Position/Height"), "480") << c.name << ": repaired in the file";
        EXPECT_EQ(entries.at("Position/Left"), "100") << c.name;
        EXPECT_EQ(entries.at("Grid/FieldNumberWidth"), std::to_string(viewer.ColumnWidth(0))) << c.name;
        CloseViewer();
    }
}

} // namespace

namespace {

// All eighteen entries are stored as one replacement of the file, so that a kill during the
// store leaves the old set or the new one.
TEST_F(ViewerOptionsTest, StoringTheOptionsReplacesTheFileOnce)
{
    Start().SetBoundsRect(Bounds(10, 20, 500, 400));
    // Counting starts after Start, so only the store on closing is counted. The bounds were
    // changed before it so that the file has something new to take, which the entry for Left
    // confirms.
    testsupport::FileReplacements replacements(IniPath());
    CloseViewer();
    EXPECT_EQ(replacements.Count(), 1);
    EXPECT_EQ(ReadEntries(IniPath())["Position/Left"], "10");
}

// A first start reads every entry into an empty file: the defaults it writes reach the file in
// one replacement for the creation's two flags and one for the load, not one per entry.
TEST_F(ViewerOptionsTest, FirstStartFillsTheFileInOneReplacementPerStep)
{
    testsupport::FileReplacements replacements(IniPath());
    Start();
    EXPECT_EQ(replacements.Count(), 2);
    EXPECT_EQ(ReadEntries(IniPath()).size(), 18u);
}

TEST_F(ViewerOptionsTest, ASaveThatCannotBeWrittenSaysSoOnce)
{
    Start();
    {
        // First comes a save that works, with a script of its own, so that the single message
        // counted further down can only come from the failing one.
        TDialogScript script;
        CloseViewer();
        EXPECT_TRUE(script.Boxes().empty()) << "a save that works says nothing";
    }
    Start();
    // A folder where the file should be: no write can replace it, not even root's.
    std::filesystem::remove(IniPath());
    // The folder is put in place after Start, so loading is already done and only the store on
    // closing meets it.
    std::filesystem::create_directory(IniPath());
    TDialogScript script;
    CloseViewer();
    ASSERT_EQ(script.Boxes().size(), 1u) << "one message for eighteen failed entries";
    const TMessageRequest& box = script.Boxes()[0].Request;
    EXPECT_EQ(box.Icon, miError);
    EXPECT_EQ(box.Buttons, std::vector<int>{IDOK});
    EXPECT_TRUE(box.Text.contains(PathOf(IniPath()))) << box.Text.toStdString();
}

} // namespace

// The locate component: what Execute refuses and how, and the dialogs it opens living side by
// side.
#include "LocateFixture.h"

#include "data/DataMessages.h"

using namespace locatetest;

// Each case must end the same way: Execute answers nullptr, one error box with a lone OK button is
// recorded, and the component owns no dialog afterwards. The cases differ in the table they hand
// over and in the text of that box.
TEST_F(LocateTest, ExecuteRefusesAWrongTableWithItsMessageAndNoDialog)
{
    struct Case
    {
        const char* what;
        const char* table; // nullptr: none assigned
        const char* index;
        // When false, the loop closes the table again after opening it. The unassigned case has no
        // table, so the flag has no effect there.
        bool open;
        String message;
    };
    const Case cases[] = {
        {"unassigned", nullptr, "", true, "SearchTable property is not assigned"},
        {"closed", "qa.db", "Number", false, "Specified search table is not active."},
        {"unindexed", "plain.db", "", true, "Specified search table must be indexed."},
        // The dialog fails while it is shown: no field to look up.
        {"nothing searchable", "memos.db", "Code", true,
         String::fromUtf8(datamessages::kFieldNotFound).arg(String())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes recorded by an earlier case would add to the count, so clearing first lets the
        // size of one below speak for this case alone.
        m_script.Clear();
        TTable* table = c.table ? OpenTable(c.table, c.index) : nullptr;
        if (table && !c.open) {
            table->Close();
        }
        TDBLocate* locate = NewLocate(table);
        EXPECT_EQ(Execute(locate), nullptr);
        // In the last case a dialog gets as far as being shown before it fails, so the zero also
        // proves that it was not left behind in the component.
        EXPECT_EQ(locate->ComponentCount(), 0);
        ASSERT_EQ(m_script.Boxes().size(), 1u);
        EXPECT_EQ(m_script.Boxes()[0].Request.Text, c.message);
        EXPECT_EQ(m_script.Boxes()[0].Request.Icon, miError);
        EXPECT_EQ(m_script.Boxes()[0].Request.Buttons, std::vector<int>{IDOK});
    }
}

TEST_F(LocateTest, ExecuteOpensAModelessDialogOnTheTableWithTheComponentsSettings)
{
    TTable* table = OpenTable("qa.db", "Number");
    TDBLocate* locate = NewLocate(table);
    locate->SetShowHints(true);
    locate->SetUseDisplayLabels(true);
    TFindForm* dialog = Execute(locate);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_script.Boxes().empty());
    EXPECT_TRUE(m_script.ModalForms().empty());
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->SearchTable(), table);
    EXPECT_TRUE(dialog->UseDisplayLabels());
    EXPECT_TRUE(dialog->ShowHint());
    EXPECT_EQ(dialog->Caption(), String("Locate Field Value"));
    EXPECT_EQ(dialog->ClientWidth(), 258);
    EXPECT_EQ(dialog->ClientHeight(), 245);
    EXPECT_EQ(dialog->FormStyle(), fsStayOnTop);
    EXPECT_EQ(dialog->BorderStyle(), bsDialog);
    // Button2 steps to the next match, so it stays off until a search has left one to step to.
    EXPECT_FALSE(dialog->Button2->Enabled());
    EXPECT_FALSE(dialog->Button3->Enabled());
    EXPECT_EQ(Status(*dialog), String());
    const TWinControl* const tabOrder[] = {dialog->Notebook1, dialog->ComboBox1, dialog->Button1,
                                           dialog->Button2,   dialog->Panel1,    dialog->ComboBox2,
                                           dialog->Button3};
    // The array lists the controls in tabbing order, so a control's index is its expected
    // TabOrder: 0 for Notebook1, 6 for Button3.
    for (int i = 0; i < static_cast<int>(std::size(tabOrder)); ++i) {
        EXPECT_EQ(tabOrder[i]->TabOrder(), i) << tabOrder[i]->Name().toStdString();
    }
}

TEST_F(LocateTest, ShowsTheHintsOfItsControlsOnlyWhenTheComponentSaysSo)
{
    TTable* table = OpenTable("qa.db", "Number");
    for (const bool showHints : {false, true}) {
        SCOPED_TRACE(showHints);
        // The dialog of the first turn is not closed, so the second turn takes a new component
        // instead of changing the setting under an open dialog.
        TDBLocate* locate = NewLocate(table);
        locate->SetShowHints(showHints);
        TFindForm* dialog = Execute(locate);
        ASSERT_NE(dialog, nullptr);
        const std::pair<const TControl*, const char*> hints[] = {
            {dialog->Button1, "Find recrords on search criteria"},
            {dialog->Button2, "Find next record"},
            {dialog->ComboBox1, "Select search field"},
            {dialog->TabSet1, "Select search type"},
            {dialog->ExactEdit1, "Enter search value"},
        };
        for (const auto& [control, hint] : hints) {
            EXPECT_EQ(Application->TooltipFor(control), showHints ? String(hint) : String()) << hint;
        }
    }
}

// Both dialogs work on one table, so its current record follows whichever dialog moved last, while
// the match count, the position among the matches and the status text belong to each dialog.
TEST_F(LocateTest, SeveralDialogsKeepTheirOwnSearchesAndCloseOneByOne)
{
    TTable* table = OpenTable("qa.db", "Number");
    TDBLocate* locate = NewLocate(table);
    TFindForm* first = Execute(locate);
    TFindForm* second = Execute(locate);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->Name(), String("FindForm"));
    EXPECT_EQ(second->Name(), String("FindForm_1"));

    Find(*first, "Category", mkExact, "SQL");
    Find(*second, "Topic", mkExact, "Mall");
    EXPECT_EQ(Status(*first), String("3 matched occurrence(s) found."));
    EXPECT_EQ(Status(*second), String("1 matched occurrence(s) found."));
    // The first dialog still has two of its three matches ahead; the second stands on its single
    // match. The table is on record 70 because the second search ran last.
    EXPECT_TRUE(first->Button2->Enabled());
    EXPECT_FALSE(second->Button2->Enabled());
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 70);

    Click(*first->Button2);
    EXPECT_EQ(Status(*first), String("Occurrence 2 of 3"));
    EXPECT_EQ(Status(*second), String("1 matched occurrence(s) found."));
    EXPECT_EQ(second->CurrentMatch(), 1);
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 20);

    // Closed through the window, as with its system menu.
    first->Widget()->close();
    // The closed dialog leaves the component while messages are processed, so the count is read
    // after pumping.
    Pump();
    ASSERT_EQ(locate->ComponentCount(), 1);
    EXPECT_EQ(locate->Components(0), second);
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 20);

    Find(*second, "Topic", mkWildcard, "Sm%");
    EXPECT_EQ(Status(*second), String("2 matched occurrence(s) found."));
    EXPECT_EQ(table->FieldByName("Number")->AsInteger(), 30);
    EXPECT_TRUE(m_script.Boxes().empty());
}

// Shows the form directly, because Execute would refuse a closed table before creating a dialog.
// This reaches the check the dialog makes itself.
TEST_F(LocateTest, DialogShownOnAClosedTableSaysSoAndCloses)
{
    TTable* table = OpenTable("qa.db", "Number");
    table->Close();
    auto* dialog = new TFindForm(m_host.get());
    // Counted with the dialog already in the host, so one less afterwards means the dialog was
    // freed and not just hidden.
    const int components = m_host->ComponentCount();
    dialog->SetSearchTable(table);
    dialog->Show();
    Pump();
    EXPECT_EQ(BoxTexts(), std::vector<String>{"qa.db is not active"});
    EXPECT_EQ(m_host->ComponentCount(), components - 1);
}

TEST_F(LocateTest, FreeingTheTableClosesItsDialogsAndClearsTheComponent)
{
    TTable* table = OpenTable("qa.db", "Number");
    TDBLocate* locate = NewLocate(table);
    TFindForm* dialog = Execute(locate);
    ASSERT_NE(dialog, nullptr);
    Find(*dialog, "Category", mkExact, "SQL");
    // The dialog drops its table pointer at once but lives on until messages are processed. That
    // is why it can still be read here, and why the component count is checked after Pump.
    delete table;
    EXPECT_EQ(dialog->SearchTable(), nullptr);
    EXPECT_EQ(locate->SearchTable(), nullptr);
    Pump();
    EXPECT_EQ(locate->ComponentCount(), 0);
}

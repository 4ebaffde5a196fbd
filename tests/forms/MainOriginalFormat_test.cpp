// The main window on a knowledge base in the original file-table format: the same records,
// categories and table information as on the engine's own form, and the source left as it was.
#include "MainWindowFixture.h"

#include "components/TblDlg.h"
#include "components/TblInfo.h"
#include "data/MemoField.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Label.h"
#include "toolkit/Outline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Runs the main window on a knowledge base written as qa.db and qa.mb and checks that it looks and
// filters as usual. SetUp writes the two files, keeps their bytes and only then opens the window;
// the test reads records, a category and the table information dialog, and at the end compares the
// files with the kept bytes. Topics and LinesOf turn datasets and outlines into lists that can be
// compared in one step.
class OriginalFormatWindowTest : public programtest::MainWindowTest
{
protected:
    void SetUp() override
    {
        // Set before the window opens, so that whatever is stored under the user's cache folder
        // goes into the test's own directory.
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        programtest::WriteOriginalKnowledgeBase(m_dir / "qa.db", programtest::SampleRecords());
        // Read before OpenWindow, so that changes made by opening the files would show up too.
        m_data = testsupport::ReadFile(m_dir / "qa.db");
        m_memo = testsupport::ReadFile(m_dir / "qa.mb");
        OpenWindow();
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    // The topics of a dataset from its first record to its last, as the grid lists them.
    static Lines Topics(TDataSet& dataSet)
    {
        Lines topics;
        dataSet.First();
        while (!dataSet.Eof()) {
            topics.push_back(dataSet.FieldByName(QStringLiteral("Topic"))->AsString().toStdString());
            dataSet.Next();
        }
        // Leaves the dataset on its first record, whatever its position was before. The check of
        // the answer to question 10 relies on this.
        dataSet.First();
        return topics;
    }

    static Lines LinesOf(const TOutline& outline)
    {
        Lines lines;
        for (int i = 0; i < outline.ItemCount(); ++i) {
            lines.push_back(outline.ItemText(i).toStdString());
        }
        return lines;
    }

    std::string m_data;
    std::string m_memo;
};

TEST_F(OriginalFormatWindowTest, ShowsTheRecordsCategoriesAndTableInformationOfTheSource)
{
    EXPECT_EQ(Topics(*m_form->Table1),
              (Lines{"Opening a table", "SQL joins", "Printing a form", "Quoting names", "Setup program"}));
    EXPECT_EQ(m_form->Table1A->AsString().toStdString(), "The answer to question 10 is here.");

    Pick(QStringLiteral("SQL"));
    EXPECT_FALSE(m_form->ViewIsTable);
    EXPECT_EQ(Topics(*m_form->CategoryQuery), (Lines{"SQL joins", "Quoting names"}));
    Pick(QStringLiteral("all"));
    EXPECT_TRUE(m_form->ViewIsTable);

    Lines shown;
    // The handler is registered before the click and runs while the dialog is open. The cast
    // throws if another form comes up. The handler presses OK itself and returns mrNone, so the
    // button closes the dialog.
    m_script.AnswerModal([&](TForm& form) {
        auto& dialog = dynamic_cast<TMultPageDlg&>(form);
        shown = {dialog.TblType->Caption().toStdString(), dialog.NumRecs->Caption().toStdString(),
                 dialog.NumFlds->Caption().toStdString(), dialog.NumIndex->Caption().toStdString(),
                 dialog.TblSize->Caption().toStdString()};
        EXPECT_EQ(LinesOf(*dialog.Outline1), (Lines{"Number", "Topic", "Keywords", "Category", "Ver", "Q", "A"}));
        EXPECT_EQ(LinesOf(*dialog.Outline3),
                  (Lines{"LongInt", "String", "String", "String", "String", "Memo", "Memo"}));
        EXPECT_EQ(LinesOf(*dialog.Outline2), (Lines{"0", "80", "125", "15", "5", "240", "240"}));
        EXPECT_EQ(LinesOf(*dialog.Outline4), (Lines{"Number"})) << "the source's primary index";
        EXPECT_EQ(LinesOf(*dialog.Outline5), (Lines{"Yes"}));
        dialog.OKBtn->Click();
        return mrNone;
    });
    m_form->Tableinformation1->Click();
    testsupport::Pump();
    // Still empty if the dialog never opened, so this comparison also proves that the handler ran.
    // The size shown is that of qa.db alone, without the memo file.
    EXPECT_EQ(shown, (Lines{"Paradox", "5", "7", "1", std::to_string(m_data.size())}));

    EXPECT_EQ(testsupport::ReadFile(m_dir / "qa.db"), m_data);
    EXPECT_EQ(testsupport::ReadFile(m_dir / "qa.mb"), m_memo);
}

} // namespace

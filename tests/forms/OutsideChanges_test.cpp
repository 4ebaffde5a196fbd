// The main window while another program writes the knowledge base.
#include "MainWindowFixture.h"

#include "data/DBGrid.h"
#include "data/Field.h"
#include "data/Table.h"
#include "support/OutsideProcess.h"

#include <sqlite3.h>

using namespace programtest;

namespace {

class OutsideChangesTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        std::vector<Record> records;
        for (int i = 1; i <= 60; ++i) {
            records.push_back({i * 10, "Topic " + std::to_string(i), i % 2 ? "SQL" : "Print"});
        }
        Open(records);
    }

    // BEGIN IMMEDIATE ... COMMIT, as a program that edits the knowledge base writes it.
    int Commit(const std::string& change)
    {
        if (const int rc = m_writer.Run("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
            return rc;
        }
        if (const int rc = m_writer.Run(change); rc != SQLITE_OK) {
            m_writer.Run("ROLLBACK");
            return rc;
        }
        const int rc = m_writer.Run("COMMIT");
        if (rc != SQLITE_OK) {
            m_writer.Run("ROLLBACK");
        }
        return rc;
    }

    void PageDown()
    {
        m_form->DBGrid2->SetFocus();
        testsupport::Pump();
        testsupport::SendKey(m_form->DBGrid2->Widget(), Qt::Key_PageDown);
        testsupport::Pump();
    }

    testsupport::OutsideProcess m_writer{m_dir / "qa.db"};
};

} // namespace

// The window holds no lock while nobody uses it: after start-up, after paging and after a
// category pick another program commits at once.
TEST_F(OutsideChangesTest, AnIdleWindowLetsAnotherProgramCommit)
{
    EXPECT_EQ(Commit("UPDATE QA SET Topic = 'outside 1' WHERE Number = 10"), SQLITE_OK);
    PageDown();
    EXPECT_EQ(Commit("UPDATE QA SET Topic = 'outside 2' WHERE Number = 10"), SQLITE_OK);
    Pick(QStringLiteral("SQL"));
    EXPECT_EQ(Commit("UPDATE QA SET Topic = 'outside 3' WHERE Number = 10"), SQLITE_OK);
    EXPECT_TRUE(m_script.Boxes().empty());
}

// Rows that another program deleted are not an error: Page Down ends on the last record that
// is still there.
TEST_F(OutsideChangesTest, PageDownAfterAnOutsideDeleteEndsOnTheLastRecordLeft)
{
    PageDown();
    ASSERT_GT(m_form->Table1->RecNo(), 1);
    ASSERT_EQ(Commit("DELETE FROM QA WHERE Number > 50"), SQLITE_OK);
    PageDown();
    for (const auto& box : m_script.Boxes()) {
        ADD_FAILURE() << box.Request.Text.toStdString();
    }
    EXPECT_EQ(m_form->Table1->RecordCount(), 5);
    EXPECT_EQ(m_form->Table1->RecNo(), 5);
    EXPECT_EQ(m_form->Table1->FieldByName(QStringLiteral("Topic"))->AsString(), QStringLiteral("Topic 5"));
}

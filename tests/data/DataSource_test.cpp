/*
 * Checks which notifications a table, a data source and a data link give, in what order, and how
 * they let go of each other when one is rebound or destroyed. A recording link and lambdas on the
 * table's and source's events append text to one shared log. Each measured action is compared with
 * the whole expected log, so a missing, extra or reordered entry fails. The steps of a test run on
 * one table, so each starts from the state the one before it left, and the log has to be emptied
 * between them.
 */
#include "data/DataSource.h"
#include "data/DataLink.h"
#include "data/EDBEngineError.h"
#include "data/Field.h"
#include "data/Table.h"

#include "DataFixture.h"

#include <string>
#include <vector>

using datatest::DataFolder;

namespace {

using Log = std::vector<std::string>;

// Writes each virtual notification to the log as a line starting with "link", which keeps it apart
// from the table's and source's own events. It holds the log by reference, so the log must outlive
// the link.
class RecordingLink : public TDataLink
{
public:
    explicit RecordingLink(Log& log) : m_log(log) {}
    // Detaches while the object is still a RecordingLink. Once the base destructor runs, virtual
    // calls no longer reach these overrides.
    ~RecordingLink() override { SetDataSource(nullptr); }

protected:
    // Active() is read during the call, so the text also proves that the link's state had already
    // changed when it was told.
    void ActiveChanged() override { m_log.push_back(Active() ? "link active" : "link inactive"); }
    void DataSetChanged() override { m_log.push_back("link changed"); }
    void DataSetScrolled(int distance) override
    {
        m_log.push_back("link scrolled " + std::to_string(distance));
    }
    void LayoutChanged() override { m_log.push_back("link layout"); }
    void EditingChanged() override { m_log.push_back(Editing() ? "link editing" : "link not editing"); }
    void RecordChanged(TField* field) override
    {
        // A null field means that the whole record changed and is logged as "all". Edit() arrives
        // this way, while setting one field names that field.
        m_log.push_back("link record " + (field ? field->FieldName().toStdString() : std::string("all")));
    }

private:
    Log& m_log;
};

// Connects table, source and link. The members are destroyed in reverse order, so the link goes
// first and the table last. The state handler captures this object through `this`, so a Wiring has
// to stay where it was built.
struct Wiring
{
    explicit Wiring(Log& log, bool readOnly = true) : link(log)
    {
        table.SetDatabaseName(datatest::kAlias);
        table.SetTableName("qa.db");
        table.SetIndexFieldNames("Number");
        table.SetReadOnly(readOnly);
        table.BeforeOpen = [&](TDataSet*) { log.push_back("before open"); };
        table.AfterOpen = [&](TDataSet*) { log.push_back("after open"); };
        table.BeforeClose = [&](TDataSet*) { log.push_back("before close"); };
        table.AfterClose = [&](TDataSet*) { log.push_back("after close"); };
        // The state is logged as its number. In the steps below, 0 goes with closing, 1 with
        // browsing, 2 with Edit, 3 with Insert and 4 with SetKey.
        source.OnStateChange = [&](TObject*) { log.push_back("state " + std::to_string(source.State())); };
        source.OnDataChange = [&](TObject*, TField* field) {
            log.push_back("data " + (field ? field->FieldName().toStdString() : std::string("all")));
        };
        // The handlers are in place before the parts are joined, so a notification sent too early
        // would land in the log. The first test checks that it is still empty here.
        source.SetDataSet(&table);
        link.SetDataSource(&source);
    }

    TTable table{nullptr};
    TDataSource source{nullptr};
    RecordingLink link;
};

} // namespace

TEST(DataSource, ReportsInThePlatformsOrder)
{
    // Declared ahead of the wiring, so it is destroyed only after the table has gone.
    DataFolder folder;
    Log log;
    Wiring w(log);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(w.link.Active());

    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        Log Expected;
    };
    // The moves depend on qa.db holding five records: open stands on 1, Next on 2, MoveBy(2) on 4
    // and Next on 5. Next from there cannot move and reports a distance of 0, and one more reports
    // nothing. Moves by a distance give "link scrolled", while First and Last give "link changed".
    const Step steps[] = {
        {"open",
         [&] { w.table.Open(); },
         {"before open", "link active", "state 1", "data all", "after open"}},
        {"open again", [&] { w.table.Open(); }, {}},
        {"next", [&] { w.table.Next(); }, {"link scrolled 1", "data all"}},
        {"by 2", [&] { w.table.MoveBy(2); }, {"link scrolled 2", "data all"}},
        {"onto the last", [&] { w.table.Next(); }, {"link scrolled 1", "data all"}},
        {"next past the end", [&] { w.table.Next(); }, {"link scrolled 0", "data all"}},
        {"next at the end", [&] { w.table.Next(); }, {}},
        {"first", [&] { w.table.First(); }, {"link changed", "data all"}},
        {"prior at the start", [&] { w.table.Prior(); }, {}},
        {"last", [&] { w.table.Last(); }, {"link changed", "data all"}},
        {"hide a field", [&] { w.table.FieldByName("Q")->SetVisible(false); }, {"link layout", "data all"}},
        {"hide it again", [&] { w.table.FieldByName("Q")->SetVisible(false); }, {}},
        {"set key", [&] { w.table.SetKey(); }, {"link editing", "state 4", "link changed", "data all"}},
        {"key value",
         [&] { w.table.FieldByName("Number")->SetAsInteger(20); },
         {"link record Number", "data Number"}},
        {"goto key", [&] { w.table.GotoKey(); }, {"link not editing", "state 1", "link changed", "data all"}},
        {"controls disabled",
         [&] {
             // Both moves are silent while controls are disabled. The next step expects
             // EnableControls to make up for them with a single "link changed" and "data all".
             w.table.DisableControls();
             w.table.Next();
             w.table.Next();
         },
         {}},
        {"controls enabled", [&] { w.table.EnableControls(); }, {"link changed", "data all"}},
        {"close", [&] { w.table.Close(); }, {"before close", "link inactive", "state 0", "after close"}},
    };
    for (const Step& step : steps) {
        log.clear();
        step.Act();
        EXPECT_EQ(log, step.Expected) << step.Name;
    }
}

TEST(DataSource, ReportsEditingInThePlatformsOrder)
{
    DataFolder folder;
    Log log;
    // Opened for writing, since the steps below insert, edit and delete.
    Wiring w(log, false);
    auto hook = [&](TDataSetNotifyEvent& event, const char* text) {
        // The text pointer is captured by value because the parameter ends with the call to hook,
        // while the handler lives on. The log is captured by reference, so all handlers share it.
        event = [&log, text](TDataSet*) { log.push_back(text); };
    };
    hook(w.table.BeforeInsert, "before insert");
    hook(w.table.AfterInsert, "after insert");
    hook(w.table.OnNewRecord, "new record");
    hook(w.table.BeforeEdit, "before edit");
    hook(w.table.AfterEdit, "after edit");
    hook(w.table.BeforePost, "before post");
    hook(w.table.AfterPost, "after post");
    hook(w.table.BeforeCancel, "before cancel");
    hook(w.table.AfterCancel, "after cancel");
    hook(w.table.BeforeDelete, "before delete");
    hook(w.table.AfterDelete, "after delete");
    // The messages of this Open are not compared: the loop clears the log before its first step.
    w.table.Open();

    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        Log Expected;
    };
    // In each change of state, the link hears first, then the source reports its state, then the
    // data follows. The table's own before and after events enclose them all.
    const Step steps[] = {
        {"insert",
         [&] { w.table.Insert(); },
         {"before insert", "link editing", "state 3", "new record", "link changed", "data all",
          "after insert"}},
        {"type",
         [&] { w.table.FieldByName("Number")->SetAsInteger(60); },
         {"link record Number", "data Number"}},
        {"post",
         [&] { w.table.Post(); },
         {"before post", "link not editing", "state 1", "link changed", "data all", "after post"}},
        {"edit",
         [&] { w.table.Edit(); },
         {"before edit", "link editing", "state 2", "link record all", "data all", "after edit"}},
        {"cancel",
         [&] { w.table.Cancel(); },
         {"before cancel", "link not editing", "state 1", "link changed", "data all", "after cancel"}},
        {"a refused post stays editing",
         [&] {
             // 10 is already the number of another record, so the unique index refuses the post.
             // The log is cleared after typing, which leaves only what Post itself reports:
             // "before post" without "link not editing" shows that the edit is still open for the
             // next step.
             w.table.Edit();
             w.table.FieldByName("Number")->SetAsInteger(10);
             log.clear();
             EXPECT_THROW(w.table.Post(), EDBEngineError);
         },
         {"before post"}},
        {"delete while editing",
         [&] { w.table.Delete(); },
         {"before delete", "link not editing", "state 1", "link changed", "data all", "after delete"}},
        {"delete", [&] { w.table.Delete(); }, {"before delete", "link changed", "data all", "after delete"}},
    };
    for (const Step& step : steps) {
        log.clear();
        step.Act();
        EXPECT_EQ(log, step.Expected) << step.Name;
    }
    // Five records, plus the posted 60, less the two deletes, leave 4. The cancelled edit and the
    // refused post add nothing.
    EXPECT_EQ(w.table.RecordCount(), 4);
}

TEST(DataSource, RebindingRunsTheLinksThroughInactive)
{
    DataFolder folder;
    Log log;
    Wiring w(log);
    w.table.Open();
    // Destroyed before `w`, whose source still points at this table by then, so the end of the
    // test also needs a dataset to detach from its sources.
    TTable other(nullptr);
    other.SetDatabaseName(datatest::kAlias);
    other.SetTableName("empty.db");
    other.Open();
    TDataSource otherSource(nullptr);
    otherSource.SetDataSet(&other);

    log.clear();
    // Both tables are open, so the link is active before and after, yet it must still pass through
    // inactive to drop what it knew of the old dataset. No source changes state, so no "state"
    // line appears.
    w.link.SetDataSource(&otherSource);
    EXPECT_EQ(log, (Log{"link inactive", "link active"}));
    EXPECT_EQ(w.link.DataSet(), &other);

    w.link.SetDataSource(&w.source);
    // Cleared after the link has moved back, so that only the change of dataset is measured.
    log.clear();
    // Now the source itself changes, so it reports state 0 between the two halves and state 1 with
    // fresh data at the end.
    w.source.SetDataSet(&other);
    EXPECT_EQ(log, (Log{"link inactive", "state 0", "link active", "state 1", "data all"}));

    log.clear();
    // A disabled source passes for inactive to its links although its dataset stays open. Enabling
    // it is enough to bring them back.
    w.source.SetEnabled(false);
    EXPECT_EQ(log, (Log{"link inactive", "state 0"}));
    EXPECT_EQ(w.source.State(), dsInactive);
    w.source.SetEnabled(true);
    EXPECT_TRUE(w.link.Active());
}

TEST(DataSource, SurvivesEitherSideGoingFirst)
{
    DataFolder folder;
    Log log;
    {
        auto table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        table->Open();
        TDataSource source(nullptr);
        source.SetDataSet(table.get());
        RecordingLink link(log);
        link.SetDataSource(&source);
        // The table goes while source and link still refer to it. The source must forget its
        // pointer, or the checks below would read a destroyed object.
        table.reset();
        EXPECT_EQ(source.DataSet(), nullptr);
        EXPECT_EQ(source.State(), dsInactive);
        EXPECT_FALSE(link.Active());
    }
    {
        TTable table(nullptr);
        table.SetDatabaseName(datatest::kAlias);
        table.SetTableName("qa.db");
        table.Open();
        auto source = std::make_unique<TDataSource>(nullptr);
        source->SetDataSet(&table);
        RecordingLink link(log);
        link.SetDataSource(source.get());
        // Here the source goes first, so the link must lose its source, and the table must stop
        // notifying it, which the Next below exercises.
        source.reset();
        EXPECT_EQ(link.DataSource(), nullptr);
        EXPECT_FALSE(link.Active());
        table.Next(); // no source left to tell
    }
    {
        // A form frees its components in one go: fields and source are owned by it.
        TComponent form(nullptr);
        // The form deletes the table and the source, so nothing here may delete them. The link is
        // declared later than the form and is therefore destroyed earlier, while its source still
        // exists.
        auto* table = new TTable(&form);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        auto* source = new TDataSource(&form);
        source->SetDataSet(table);
        table->Open();
        RecordingLink link(log);
        link.SetDataSource(source);
    }
}

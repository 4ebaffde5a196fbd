/*
 * Checks a gauge control pixel by pixel, then lets it follow database records. The basic fixture
 * puts a paint-counting gauge on a form; a test sets its properties, repaints it and reads the
 * canvas back, or compares the paint count before and after a setter. The data fixture adds a
 * folder of small tables and an engine of its own, and there a position travels from the dataset's
 * cursor to the gauge's progress and maximum when UpdatePosition is called. Limits have to be set
 * before the progress, which drops values outside them.
 */
#include "components/DBPos.h"
#include "components/EngineCalls.h"
#include "data/EDatabaseError.h"
#include "data/Query.h"
#include "data/Table.h"
#include "toolkit/Exceptions.h"

#include "StatusBarFixture.h"
#include "support/EngineOnOwnConfig.h"
#include "support/KnowledgeBase.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace statusbartest;

namespace {

// Counts its paints, so tests can tell a repaint from none.
class TCountingDBPos : public TDBPos
{
public:
    using TDBPos::TDBPos;
    int Paints{0};

protected:
    void Paint() override
    {
        ++Paints;
        TDBPos::Paint();
    }
};

struct DBPosTest : FormFixture
{
    TCountingDBPos* gauge{Add<TCountingDBPos>(10, 10, 100, 20)};

    DBPosTest()
    {
        // Distinct colours tell the parts apart in the probes: yellow for what a round shape
        // leaves of the control, blue for the filled part, white for the unfilled part and black
        // for frame and text.
        gauge->SetColor(clYellow);
        gauge->SetForeColor(clBlue);
        gauge->SetBackColor(clWhite);
        gauge->SetFont(TFont());
        gauge->Font().SetColor(clBlack);
        testsupport::Pump();
    }

    // Paints the gauge now and answers a pixel of what it painted.
    TColor At(int x, int y) { return gauge->Canvas().Pixel(x, y); }
    void Paint()
    {
        gauge->Repaint();
        testsupport::Pump();
    }
};

struct Probe
{
    int X;
    int Y;
    TColor Color;
};

TEST_F(DBPosTest, PaintsEachKindWithItsGeometry)
{
    // The horizontal fill goes by whole percent: with a border 50 % of 99 is 49, so columns 1 to
    // 48 are blue and 49 is white. Without one, 50 % of 101 is 50 and columns 0 to 49 are blue.
    struct Case
    {
        const char* what;
        // For a vertical bar h is 19, so 50 % gives f = 9 and the blue starts at row 19 - 9 = 10.
        // At 100 % f is held to 18 and the blue starts at row 1, just under the frame.
        TGaugeKind kind;
        TBorderStyle border;
        int min;
        int max;
        // The percentage is taken above the minimum: 15 in the range 10 to 20 is (15 - 10) * 100 /
        // 10 = 50 and fills as far as 50 out of 100. The range 0 to 0 has no such quotient and
        // counts as empty.
        int progress;
        // Many probes come in pairs on both sides of an edge, so a shift by one pixel turns one of
        // them wrong.
        std::vector<Probe> probes;
    };
    // 100 x 20 control; with a single border the paint rectangle is (1, 1)-(99, 19) and the
    // bar's w and h are 99 and 19, without one 101 and 21.
    const Case cases[] = {
        {"half a bar: f = 49 is the right edge",
         gkHorizontalBar,
         bsSingle,
         0,
         100,
         50,
         {{0, 0, clBlack},
          {1, 1, clBlue},
          {48, 18, clBlue},
          {49, 1, clWhite},
          {98, 18, clWhite},
          {99, 10, clBlack},
          {50, 19, clBlack}}},
        {"a full bar fills the paint rectangle exactly",
         gkHorizontalBar,
         bsSingle,
         0,
         100,
         100,
         {{1, 1, clBlue}, {98, 18, clBlue}, {99, 18, clBlack}, {98, 19, clBlack}}},
        {"a third: 33 % of 99 truncates to 32",
         gkHorizontalBar,
         bsSingle,
         0,
         3,
         1,
         {{31, 5, clBlue}, {32, 5, clWhite}}},
        {"percent of the range above the minimum",
         gkHorizontalBar,
         bsSingle,
         10,
         20,
         15,
         {{48, 5, clBlue}, {49, 5, clWhite}}},
        {"an empty range fills nothing",
         gkHorizontalBar,
         bsSingle,
         0,
         0,
         0,
         {{1, 1, clWhite}, {50, 10, clWhite}}},
        {"without a border the bar is a pixel larger",
         gkHorizontalBar,
         bsNone,
         0,
         100,
         50,
         {{0, 0, clBlue}, {49, 19, clBlue}, {50, 0, clWhite}, {99, 19, clWhite}}},
        {"a full bar without a border covers the control",
         gkHorizontalBar,
         bsNone,
         0,
         100,
         100,
         {{0, 0, clBlue}, {99, 19, clBlue}}},
        {"a full vertical bar is held to h - 1 and starts at the top of the paint rectangle",
         gkVerticalBar,
         bsSingle,
         0,
         100,
         100,
         {{1, 1, clBlue}, {98, 18, clBlue}, {0, 0, clBlack}, {50, 0, clBlack}}},
        {"half a vertical bar fills from row h - f",
         gkVerticalBar,
         bsSingle,
         0,
         100,
         50,
         {{50, 9, clWhite}, {50, 10, clBlue}, {50, 18, clBlue}, {50, 19, clBlack}}},
        {"the plain kind is the back colour inside the frame",
         gkText,
         bsSingle,
         0,
         100,
         50,
         {{0, 0, clBlack}, {1, 1, clWhite}, {50, 10, clWhite}, {98, 18, clWhite}}},
        {"no slice at 0 %",
         gkPie,
         bsSingle,
         0,
         100,
         0,
         {{1, 1, clYellow}, {50, 10, clWhite}, {70, 6, clWhite}}},
        {"a quarter: from twelve o'clock clockwise to three",
         gkPie,
         bsSingle,
         0,
         100,
         25,
         {{70, 6, clBlue}, {30, 6, clWhite}, {70, 14, clWhite}, {30, 14, clWhite}}},
        {"half the pie is its right side",
         gkPie,
         bsSingle,
         0,
         100,
         50,
         {{75, 10, clBlue}, {25, 10, clWhite}}},
        {"the whole pie at 100 %",
         gkPie,
         bsSingle,
         0,
         100,
         100,
         {{25, 10, clBlue}, {75, 10, clBlue}, {1, 1, clYellow}}},
        {"no needle at 0 %; the base line lies on the bottom row",
         gkNeedle,
         bsSingle,
         0,
         100,
         0,
         {{50, 10, clWhite}, {3, 3, clYellow}, {50, 19, clBlue}}},
        {"the needle points up at 50 %",
         gkNeedle,
         bsSingle,
         0,
         100,
         50,
         {{50, 10, clBlue}, {40, 10, clWhite}}},
        {"and leans right at 75 %, from (50, 18) to (85, 5)",
         gkNeedle,
         bsSingle,
         0,
         100,
         75,
         {{65, 12, clBlue}, {35, 12, clWhite}, {50, 10, clWhite}}},
    };
    // Text inverts the pixels in the middle of the control and would upset the probes there.
    gauge->SetShowText(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gauge->SetKind(c.kind);
        gauge->SetBorderStyle(c.border);
        gauge->SetMinValue(c.min);
        gauge->SetMaxValue(c.max);
        // The limits are in place by now, so the position can first move to the new minimum and
        // then to the wanted value; nothing from the previous case is left in it.
        gauge->SetProgress(c.min);
        gauge->SetProgress(c.progress);
        ASSERT_EQ(gauge->Progress(), c.progress);
        Paint();
        for (const Probe& p : c.probes) {
            EXPECT_EQ(At(p.X, p.Y), Rgb(p.Color)) << "at (" << p.X << ", " << p.Y << ")";
        }
    }
}

TEST_F(DBPosTest, TextIsCentredByAbsoluteOffsetsAndInvertsWhatLiesBeneath)
{
    struct Case
    {
        TBorderStyle border;
        int progress;
        int max;
        TGaugeKind kind;
        TColor beneath; // what the text lies on
        TColor ink;     // the inverse the text's solid pixels show
    };
    // Both kinds give the text a single plain ground: gkText leaves white, and a bar at 120 of 120
    // is blue throughout. Inverting blue (0, 0, 255) gives yellow (255, 255, 0).
    const Case cases[] = {
        {bsSingle, 5, 120, gkText, clWhite, clBlack},
        {bsNone, 5, 120, gkText, clWhite, clBlack},
        {bsSingle, 120, 120, gkHorizontalBar, clBlue, clYellow},
        {bsNone, 0, 0, gkText, clWhite, clBlack},
    };
    for (const Case& c : cases) {
        const String text = String::number(c.progress) + "/" + String::number(c.max);
        SCOPED_TRACE(text.toStdString());
        gauge->SetKind(c.kind);
        gauge->SetBorderStyle(c.border);
        gauge->SetMinValue(0);
        gauge->SetMaxValue(c.max);
        gauge->SetProgress(c.progress);
        gauge->SetShowText(true);
        Paint();

        TCanvas measure;
        measure.SetFont(gauge->Font());
        const int inset = c.border == bsSingle ? 1 : 0;
        const int span = gauge->Width() - 2 * inset + 1;
        // The offset counts from the control's edge, not from the frame: a text 31 wide with a
        // border starts at (99 - 31) / 2 = 34, without the inset being added.
        const int x = (span - measure.TextWidth(text)) / 2;
        const int y = (gauge->Height() - 2 * inset + 1 - measure.TextHeight(text)) / 2;
        int inkPixels = 0;
        int left = gauge->Width();
        int right = -1;
        // The frame is left out of the scan, as its black pixels would pass for ink.
        for (int py = inset; py < gauge->Height() - inset; ++py) {
            for (int px = inset; px < gauge->Width() - inset; ++px) {
                const TColor p = At(px, py);
                if (p == Rgb(c.beneath)) {
                    continue;
                }
                EXPECT_GE(py, y);
                EXPECT_LT(py, y + measure.TextHeight(text));
                left = std::min(left, px);
                right = std::max(right, px);
                // Pixels on soft glyph edges still count for the bounds, but only the exact
                // inverse adds to inkPixels.
                inkPixels += p == Rgb(c.ink);
            }
        }
        EXPECT_GT(inkPixels, 0);
        EXPECT_GE(left, x);
        EXPECT_LE(right, x + measure.TextWidth(text));
        EXPECT_LT(left, x + 3) << "the text starts at the offset itself";
    }
}

TEST_F(DBPosTest, SettersRepaintOnlyOnAChangeAndProgressIgnoresValuesOutsideTheRange)
{
    struct Case
    {
        const char* what;
        std::function<void(TDBPos&)> set;
        bool repaints;
    };
    // Not opened, so the dataset row shows that assigning one neither reads it nor repaints. The
    // last row takes it away again before the table goes out of scope.
    TTable closed(nullptr);
    // The rows run in order on one gauge and build on each other: 11 is refused because an earlier
    // row lowered the maximum to 10, and 1 because another raised the minimum to 2.
    const std::vector<Case> cases = {
        {"same kind", [](TDBPos& g) { g.SetKind(gkHorizontalBar); }, false},
        {"other kind", [](TDBPos& g) { g.SetKind(gkPie); }, true},
        {"same text switch", [](TDBPos& g) { g.SetShowText(true); }, false},
        {"text off", [](TDBPos& g) { g.SetShowText(false); }, true},
        {"same border", [](TDBPos& g) { g.SetBorderStyle(bsSingle); }, false},
        {"no border", [](TDBPos& g) { g.SetBorderStyle(bsNone); }, true},
        {"same fore colour", [](TDBPos& g) { g.SetForeColor(clBlue); }, false},
        {"fore colour", [](TDBPos& g) { g.SetForeColor(clRed); }, true},
        {"same back colour", [](TDBPos& g) { g.SetBackColor(clWhite); }, false},
        {"back colour", [](TDBPos& g) { g.SetBackColor(clSilver); }, true},
        {"same maximum", [](TDBPos& g) { g.SetMaxValue(100); }, false},
        {"maximum", [](TDBPos& g) { g.SetMaxValue(10); }, true},
        {"minimum", [](TDBPos& g) { g.SetMinValue(2); }, true},
        {"same minimum", [](TDBPos& g) { g.SetMinValue(2); }, false},
        {"progress", [](TDBPos& g) { g.SetProgress(5); }, true},
        {"same progress", [](TDBPos& g) { g.SetProgress(5); }, false},
        {"progress above the maximum", [](TDBPos& g) { g.SetProgress(11); }, false},
        {"progress below the minimum", [](TDBPos& g) { g.SetProgress(1); }, false},
        {"progress at the maximum", [](TDBPos& g) { g.SetProgress(10); }, true},
        {"a dataset", [&](TDBPos& g) { g.SetDataset(&closed); }, false},
        {"no dataset", [](TDBPos& g) { g.SetDataset(nullptr); }, false},
    };
    for (const Case& c : cases) {
        // Delivers paints still pending from the previous row. There is no Pump between the setter
        // and the check, so the repaint has to happen inside the setter.
        testsupport::Pump();
        const int before = gauge->Paints;
        c.set(*gauge);
        EXPECT_EQ(gauge->Paints > before, c.repaints) << c.what;
    }
    EXPECT_EQ(gauge->Progress(), 10);

    // The range is not checked against the position: it may be crossed and is then followed.
    gauge->SetMaxValue(3);
    EXPECT_EQ(gauge->Progress(), 10);
    gauge->SetProgress(3);
    EXPECT_EQ(gauge->Progress(), 3);
    EXPECT_THROW(gauge->SetForeColor(0x7FFFFFFF), ERangeError);
}

TEST_F(DBPosTest, StartsAsAFramedOpaqueSquareOnItsParentsColour)
{
    TDBPos fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 100);
    EXPECT_EQ(fresh.Height(), 100);
    EXPECT_TRUE(fresh.ControlStyle().Contains(csFramed));
    EXPECT_TRUE(fresh.ControlStyle().Contains(csOpaque));
    EXPECT_TRUE(fresh.ParentColor());
    EXPECT_EQ(fresh.MaxValue(), 100);
    EXPECT_EQ(fresh.Kind(), gkHorizontalBar);
    EXPECT_EQ(fresh.BorderStyle(), bsSingle);
    EXPECT_EQ(fresh.BackColor(), clWhite);

    TBltBitmap overlay;
    TBitmap model;
    model.SetSize(7, 3);
    overlay.MakeLike(model);
    EXPECT_EQ(overlay.Width(), 7);
    EXPECT_EQ(overlay.Height(), 3);
    // (6, 2) is the last pixel of a 7 x 3 bitmap, so the window-frame colour must reach the far
    // corner.
    EXPECT_EQ(overlay.Canvas().Pixel(6, 2), Rgb(clWindowFrame));
}

// Knowledge-base tables in a folder of the test's own, with the engine on a configuration file
// there.
class KnowledgeBaseFolder
{
public:
    KnowledgeBaseFolder()
    {
        // The numbers run in tens, so a position of 3 cannot be mistaken for a key. The SQL rows
        // are second and fourth in the table but first and second in a query, which tells the two
        // counts apart.
        Write("qa.db", {{10, "Database"}, {20, "SQL"}, {30, "Print"}, {40, "SQL"}, {50, "Setup"}});
        Write("empty.db", {});
    }

    String Path() const { return String::fromStdString(m_dir.Path().string()); }

private:
    struct Row
    {
        std::int64_t number;
        const char* category;
    };
    void Write(const char* name, const std::vector<Row>& rows)
    {
        std::vector<testsupport::KbRecord> records;
        for (const Row& row : rows) {
            records.push_back(
                {row.number, "Topic " + std::to_string(row.number), "kw", row.category, "1.0", "Q", "A"});
        }
        testsupport::WriteKnowledgeBase(m_dir / name, records);
    }

    // Must stay ahead of m_engine, whose initializer uses it. Destruction runs the other way, so
    // the engine ends before the folder does.
    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
};

struct DBPosDataTest : DBPosTest
{
    KnowledgeBaseFolder folder;

    std::unique_ptr<TTable> OpenTable(const char* name)
    {
        auto table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(folder.Path());
        table->SetTableName(name);
        // Ordering by Number makes the positions predictable: record 10 is first and 50 last.
        table->SetIndexFieldNames("Number");
        table->SetReadOnly(true);
        table->Open();
        return table;
    }

    std::unique_ptr<TQuery> OpenQuery(const char* sql)
    {
        auto query = std::make_unique<TQuery>(nullptr);
        query->SetDatabaseName(folder.Path());
        query->SQL().Add(sql);
        query->Open();
        return query;
    }

    struct Shown
    {
        int Progress;
        int Max;
        friend bool operator==(const Shown&, const Shown&) = default;
        friend void PrintTo(const Shown& s, std::ostream* out) { *out << s.Progress << "/" << s.Max; }
    };
    Shown Now() const { return {gauge->Progress(), gauge->MaxValue()}; }
};

TEST_F(DBPosDataTest, FollowsTheCurrentRecordOfATableAndAQuery)
{
    auto table = OpenTable("qa.db");
    auto query = OpenQuery("SELECT * FROM QA WHERE CATEGORY = 'SQL'");
    auto empty = OpenTable("empty.db");
    // Far above any record count here, so the expected maxima can only come from UpdatePosition.
    gauge->SetMaxValue(1000000);

    struct Step
    {
        const char* what;
        TDataSet* dataset;
        // Moves the dataset after it has been assigned to the gauge. Positions carry over between
        // rows: after the last of 5 records and a detour to the query, MoveBy(-1) lands on 4.
        std::function<void()> move;
        Shown expected;
    };
    const Step steps[] = {
        {"first record", table.get(), [&] { table->First(); }, {1, 5}},
        {"middle record", table.get(), [&] { table->MoveBy(2); }, {3, 5}},
        {"last record", table.get(), [&] { table->Last(); }, {5, 5}},
        // The smaller count comes first, so the query's last record is taken.
        {"the query's records are counted in the query", query.get(), [&] { query->Last(); }, {2, 2}},
        {"the query's first record", query.get(), [&] { query->First(); }, {1, 2}},
        {"back to the table", table.get(), [&] { table->MoveBy(-1); }, {4, 5}},
        // No current record: the engine refuses the record's properties, which gives 0.
        {"an empty table", empty.get(), [] {}, {0, 0}},
    };
    for (const Step& s : steps) {
        gauge->SetDataset(s.dataset);
        s.move();
        gauge->UpdatePosition();
        EXPECT_EQ(Now(), s.expected) << s.what;
        EXPECT_EQ(gauge->MinValue(), 0);
    }
    // Brings the engine's cursor in line with the dataset before the engine is asked directly,
    // past the gauge.
    empty->UpdateCursorPos();
    engine::RecordProperties properties;
    EXPECT_NE(enginecalls::GetRecordProperties(empty->Handle(), engine::kNoLock, nullptr, properties),
              engine::kOk)
        << "the empty table's 0 comes from the engine's refusal";
}

TEST_F(DBPosDataTest, AClosedDatasetRaisesAndNoDatasetShowsAnEmptyView)
{
    auto table = OpenTable("qa.db");
    gauge->SetDataset(table.get());
    table->MoveBy(1);
    gauge->UpdatePosition();
    ASSERT_EQ(Now(), (Shown{2, 5}));

    table->Close();
    // The exception must come before either number is written, so the gauge goes on showing 2/5.
    EXPECT_THROW(gauge->UpdatePosition(), EDatabaseError);
    EXPECT_EQ(Now(), (Shown{2, 5})) << "nothing changes when the count cannot be read";

    gauge->SetDataset(nullptr);
    gauge->UpdatePosition();
    EXPECT_EQ(Now(), (Shown{0, 0}));
}

TEST_F(DBPosDataTest, AssigningADatasetReadsNothingUntilUpdatePosition)
{
    auto table = OpenTable("qa.db");
    table->Last();
    gauge->SetMaxValue(1000000);
    gauge->SetProgress(0);
    // A paint or a changed value between here and UpdatePosition would mean that the assignment
    // had read the table, which stands on record 5 of 5.
    const int paints = gauge->Paints;
    gauge->SetDataset(table.get());
    EXPECT_EQ(Now(), (Shown{0, 1000000}));
    EXPECT_EQ(gauge->Paints, paints);
    gauge->UpdatePosition();
    EXPECT_EQ(Now(), (Shown{5, 5}));
    EXPECT_GT(gauge->Paints, paints);
}

} // namespace

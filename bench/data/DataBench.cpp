// Opening the knowledge base in a grid, jumping to its end and paging through it, each beside
// the engine calls that do the same reading alone. The grid runs twice: painted into pixels
// (/1), and asked only for the cells a paint shows (/0), which leaves out Qt's text rendering. The table
// comes from tools/kbgen:
//   build/tools/vellumar-kbgen 1000000 6 /tmp/kb/qa.db
//   VELLUMAR_BENCH_KB=/tmp/kb/qa.db data_bench
#include "data/DBGrid.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/Table.h"
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QTableView>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window is made for about this many rows; how many it really shows depends on the font.
constexpr int kGridRows = 30;
constexpr int kPageSteps = 1000;
// The five grid columns: Number, Topic, Keywords, Category, Ver.
constexpr std::uint16_t kGridFields[] = {1, 2, 3, 4, 5};

// The rows the grid shows whole, measured once on a real grid window (see main); the engine
// side reads as many, and a Page Down moves by as many.
int g_shownRows = kGridRows;
int ShownRows()
{
    return g_shownRows;
}

std::filesystem::path KbFile()
{
    const char* path = std::getenv("VELLUMAR_BENCH_KB");
    return path ? std::filesystem::path(path) : std::filesystem::path();
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool HaveKb(benchmark::State& state)
{
    if (KbFile().empty() || !std::filesystem::exists(KbFile())) {
        state.SkipWithError("set VELLUMAR_BENCH_KB to a knowledge base made by vellumar-kbgen");
        return false;
    }
    return true;
}

// The main window's view: the table with its memo fields hidden, in a grid of about 30 rows.
struct GridWindow
{
    GridWindow()
    {
        form = new TForm(&owner);
        form->SetBounds(0, 0, 900, 40 + kGridRows * 19);
        table = new TTable(form);
        table->SetDatabaseName(String::fromStdString(KbFile().parent_path().string() + "/"));
        table->SetTableName("qa.db");
        table->SetIndexFieldNames("Number");
        table->SetReadOnly(true);
        table->AfterOpen = [](TDataSet* set) {
            set->FieldByName("Q")->SetVisible(false);
            set->FieldByName("A")->SetVisible(false);
        };
        source = new TDataSource(form);
        source->SetDataSet(table);
        grid = new TDBGrid(form);
        grid->SetParent(form);
        grid->SetAlign(alClient);
        grid->SetReadOnly(true);
        grid->SetDataSource(source);
        form->Show();
    }
    // Either paints the grid into pixels or only asks it for the cells a paint would show:
    // the second measures the data layer and the grid's model without Qt's text rendering.
    void Show(bool paint) const
    {
        if (paint) {
            benchmark::DoNotOptimize(grid->Widget()->grab());
            return;
        }
        auto* view = static_cast<QTableView*>(grid->Widget());
        const QAbstractItemModel* model = view->model();
        const int top = std::max(0, view->rowAt(0));
        int bottom = view->rowAt(view->viewport()->height() - 1);
        if (bottom < 0) {
            bottom = model->rowCount() - 1;
        }
        const int columns = model->columnCount();
        for (int row = top; row <= bottom; ++row) {
            for (int column = 0; column < columns; ++column) {
                benchmark::DoNotOptimize(model->data(model->index(row, column)));
            }
        }
    }

    TComponent owner{nullptr};
    TForm* form;
    TTable* table;
    TDataSource* source;
    TDBGrid* grid;
};

// What the engine alone does for the same view: a cursor in index order, its count, and the
// five columns of the rows shown.
struct EngineView
{
    EngineView()
    {
        engine::OpenDirectoryDatabase(KbFile().parent_path().c_str(), database);
        engine::OpenTable(database, "qa.db", "Number", cursor);
        engine::CursorProperties properties;
        engine::GetCursorProperties(cursor, properties);
        record.resize(properties.RecordSize);
        engine::GetRecordCount(cursor, count);
    }
    ~EngineView() { engine::CloseDatabase(database); }
    void ReadFields()
    {
        engine::FieldValue value;
        bool blank = false;
        for (std::uint16_t field : kGridFields) {
            engine::GetField(cursor, field, record.data(), value, blank);
            benchmark::DoNotOptimize(value);
        }
    }
    // Holds one read across the rows, as the grid does across the rows it fetches.
    void ReadRows(std::uint32_t first, int rows)
    {
        engine::HoldRead(cursor);
        engine::SetToSequenceNumber(cursor, first);
        engine::GetRecord(cursor, engine::kNoLock, record.data(), nullptr);
        ReadFields();
        for (int i = 1; i < rows; ++i) {
            if (engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) != engine::kOk) {
                break;
            }
            ReadFields();
        }
        engine::ReleaseRead(cursor);
    }

    // What Last asks of the engine: the new current record, then the rows the grid shows.
    void ReadLastPage()
    {
        engine::SetToSequenceNumber(cursor, count);
        engine::GetRecord(cursor, engine::kNoLock, record.data(), nullptr);
        ReadRows(count - ShownRows() + 1, ShownRows());
    }

    engine::DatabaseHandle database{0};
    engine::CursorHandle cursor{0};
    std::uint32_t count{0};
    std::vector<std::uint8_t> record;
};

// range(0): 1 paints pixels, 0 asks for the painted cells only.
void OpenAndShowFirstPage_Grid(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    const long before = PeakRssKb();
    for (auto _ : state) {
        // The window exists before the table opens, as the main window's does.
        state.PauseTiming();
        auto w = std::make_unique<GridWindow>();
        state.ResumeTiming();
        w->table->Open();
        w->Show(state.range(0) != 0);
        benchmark::DoNotOptimize(w->table->RecordCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_growth_kb"] = static_cast<double>(PeakRssKb() - before);
}

void OpenAndShowFirstPage_Engine(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    for (auto _ : state) {
        EngineView e;
        e.ReadRows(1, ShownRows());
        benchmark::DoNotOptimize(e.count);
    }
}

void JumpToLast_Grid(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    GridWindow w;
    w.table->Open();
    w.Show(state.range(0) != 0);
    // The first far jump builds the cursor's list of positions; FirstJumpToLast measures it.
    w.table->Last();
    w.table->First();
    w.Show(state.range(0) != 0);
    for (auto _ : state) {
        w.table->Last();
        w.Show(state.range(0) != 0);
        state.PauseTiming();
        w.table->First();
        // A new title re-lays the grid out, so the last rows are read again in every round.
        TField* topic = w.table->FieldByName("Topic");
        topic->SetDisplayLabel(topic->DisplayLabel() == "Topic" ? "Topic " : "Topic");
        w.Show(state.range(0) != 0);
            state.ResumeTiming();
    }
}

void JumpToLast_Engine(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    EngineView e;
    e.ReadRows(e.count - ShownRows() + 1, ShownRows());
    e.ReadRows(1, ShownRows());
    for (auto _ : state) {
        e.ReadLastPage();
        state.PauseTiming();
        e.ReadRows(1, ShownRows());
        state.ResumeTiming();
    }
}

// The first jump to the end after opening, which also builds the cursor's list of positions
// (8 bytes a record).
void FirstJumpToLast_Grid(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<GridWindow>();
        w->table->Open();
        w->Show(false);
        state.ResumeTiming();
        w->table->Last();
        w->Show(false);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void FirstJumpToLast_Engine(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<EngineView>();
        e->ReadRows(1, ShownRows());
        state.ResumeTiming();
        e->ReadLastPage();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

void PageThrough1000Rows_Grid(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    GridWindow w;
    w.table->Open();
    w.table->Last(); // builds the list of positions before the clock runs, as in JumpToLast
    w.table->First();
    w.Show(state.range(0) != 0);
    const long before = PeakRssKb();
    for (auto _ : state) {
        // Page Down until 1,000 rows have gone by, the grid shown at every page.
        for (int moved = 0; moved < kPageSteps; moved += ShownRows()) {
            w.table->MoveBy(ShownRows());
            w.Show(state.range(0) != 0);
        }
        if (w.table->Eof()) {
            state.PauseTiming();
            w.table->First();
            w.Show(state.range(0) != 0);
            state.ResumeTiming();
        }
    }
    state.counters["peak_rss_growth_kb"] = static_cast<double>(PeakRssKb() - before);
}

// The engine calls of the same Page Downs: the new current record read onto its cursor, then
// the rows now shown, the current one last among them.
void PageThrough1000Rows_Engine(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    EngineView e;
    e.ReadLastPage();
    e.ReadRows(1, ShownRows());
    std::uint32_t current = 1;
    for (auto _ : state) {
        for (int moved = 0; moved < kPageSteps; moved += ShownRows()) {
            current = std::min<std::uint32_t>(current + ShownRows(), e.count);
            engine::SetToSequenceNumber(e.cursor, current);
            engine::GetRecord(e.cursor, engine::kNoLock, e.record.data(), nullptr);
            e.ReadRows(current - ShownRows() + 1, ShownRows());
        }
        if (current == e.count) {
            current = 1;
        }
    }
}

// Only reading 1,000 rows one after the other, with no current record: what a cursor does
// when nothing ever moves back. The engine keeps its read of the file open while it walks
// forward, so each row costs less than in any session that has jumped.
void PageThrough1000Rows_EngineSequential(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    EngineView e;
    std::uint32_t start = 1;
    for (auto _ : state) {
        e.ReadRows(start, kPageSteps);
        start = start + 2 * kPageSteps > e.count ? 1 : start + kPageSteps;
    }
}

} // namespace

BENCHMARK(OpenAndShowFirstPage_Grid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndShowFirstPage_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToLast_Grid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToLast_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstJumpToLast_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstJumpToLast_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(PageThrough1000Rows_Grid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageThrough1000Rows_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(PageThrough1000Rows_EngineSequential)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Freed memory stays with the process, as in a program that has run a while. Otherwise the
    // side that frees its database cache at every round pays the page faults of getting it back
    // from the system, and the comparison measures the allocator instead of the work.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest glibc takes
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    g_shownRows = GridWindow().grid->VisibleRowCount();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::StopEngine();
    return 0;
}

// Choosing a category in the main window on a large knowledge base, from the pick to the grid
// painted, beside the engine running the same statement and reading the rows the grid shows.
// The knowledge base comes from tools/kbgen:
//   build/tools/vellumar-kbgen 1000000 6 /tmp/kb/qa.db
//   VELLUMAR_BENCH_KB=/tmp/kb/qa.db category_bench
// On a shared or virtual machine the speed of both sides drifts over seconds; repetitions run
// in random order keep the two sides' figures comparable:
//   --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include "components/Aliasman.h"
#include "data/DBGrid.h"
#include "data/Query.h"
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "forms/Main.h"
#include "forms/Options.h"
#include "toolkit/Application.h"
#include "toolkit/ComboBox.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kCategory = "SQL";
constexpr int kGridRows = 30;
constexpr std::uint16_t kGridFields[] = {1, 2, 3, 4, 5};

std::filesystem::path KbFile()
{
    const char* path = std::getenv("VELLUMAR_BENCH_KB");
    return path ? std::filesystem::path(path) : std::filesystem::path();
}

bool HaveKb(benchmark::State& state)
{
    if (KbFile().empty() || !std::filesystem::exists(KbFile())) {
        state.SkipWithError("set VELLUMAR_BENCH_KB to a knowledge base made by vellumar-kbgen");
        return false;
    }
    return true;
}

// The engine configuration and the INI file in a folder of the run's own, so the user's are
// never touched; the alias points at the knowledge base's folder.
struct Session
{
    Session()
    {
        dir =
            std::filesystem::temp_directory_path() / ("vellumar-category-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::StopEngine();
        engine::StartEngine((dir / "engine.cfg").c_str());
        TAliasManager aliases(nullptr);
        aliases.AddStandardAlias("Vellumar", String::fromStdString(KbFile().parent_path().string() + "/"));
        TMainForm::SetIniFileName(String::fromStdString((dir / "vellumar.INI").string()));
    }
    ~Session()
    {
        engine::StopEngine();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

void CategoryPick_MainWindow(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    Session session;
    TApplication app;
    app.CreateForm(&MainForm);
    app.CreateForm(&OptionsForm);
    MainForm->Show();
    QApplication::processEvents();
    TComboBox* box = MainForm->CategoryComboBox;
    const int entry = box->Items().IndexOf(kCategory);
    // What a pick from the list does: the entry shown, then the box's change handler.
    auto pick = [&] {
        box->SetItemIndex(entry);
        MainForm->CategoryComboBoxChange(box);
        // What the message loop does once the handler returns: the paint, the timers that
        // work leaves and whatever they repaint, as the user waits for them.
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
        }
    };
    pick();
    for (auto _ : state) {
        pick();
    }
    state.counters["records"] = MainForm->CategoryQuery->RecordCount();
}

void CategoryPick_Engine(benchmark::State& state)
{
    if (!HaveKb(state)) {
        return;
    }
    Session session;
    const std::string sql = std::string("SELECT * FROM QA WHERE CATEGORY = '") + kCategory + "'";
    std::uint32_t count = 0;
    auto run = [&] {
        engine::DatabaseHandle database = 0;
        engine::OpenDirectoryDatabase(KbFile().parent_path().c_str(), database);
        engine::CursorHandle cursor = 0;
        engine::OpenQuery(database, sql.c_str(), cursor);
        engine::GetRecordCount(cursor, count);
        engine::CursorProperties properties;
        engine::GetCursorProperties(cursor, properties);
        std::vector<std::uint8_t> record(properties.RecordSize);
        engine::FieldValue value;
        bool blank = false;
        for (int row = 0; row < kGridRows; ++row) {
            if (engine::GetNextRecord(cursor, engine::kNoLock, record.data(), nullptr) != engine::kOk) {
                break;
            }
            for (std::uint16_t field : kGridFields) {
                engine::GetField(cursor, field, record.data(), value, blank);
                benchmark::DoNotOptimize(value);
            }
        }
        engine::CloseCursor(cursor);
        engine::CloseDatabase(database);
    };
    run();
    for (auto _ : state) {
        run();
    }
    state.counters["records"] = count;
}

// Each runs once untimed first, so both are timed on a file the system has cached.
BENCHMARK(CategoryPick_Engine)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(CategoryPick_MainWindow)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, as in a program that has run a while. Otherwise the
    // side that frees its database cache at every round pays the page faults of getting it back
    // from the system, and the comparison measures the allocator instead of the work.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest glibc takes
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

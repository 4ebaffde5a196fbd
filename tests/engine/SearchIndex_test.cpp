/*
 * Checks that a LIKE search answered with the search index returns the same records in the same
 * order as a plain scan. The usual path is a scan with the index disabled as the reference, then
 * an ask that makes the worker build the index, a wait until it is idle, and the same statement
 * again. Other tests change the table, damage the cache file or stop the worker during a build.
 * SearchIndex is one shared instance, so the fixture stops and re-enables it after each test.
 */
#include "engine/SearchIndex.h"

#include "KbFixture.h"

#include "support/CacheHome.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;
using testsupport::ReadFile;

namespace {

namespace fs = std::filesystem;

// Topics that the patterns below tell apart: letter case, quotes, underscores and percent
// signs as text, letters beyond ASCII, and records whose rowid order is not Number order.
std::vector<testsupport::KbRecord> SearchRows()
{
    const char* const topics[] = {
        "Register a component",
        "registering events",
        "The REGISTER window",
        "Unregistered",
        "It's a quote",
        "Quotes 'inside' text",
        "Ärger mit Umlauten",
        "ärger klein",
        "naïve café",
        "日本語のテキスト",
        "Setup_program",
        "100% sure",
        "ab",
        "xab",
        "Grid column width",
        "grid COLUMN order",
        "column grid",
        "",
        "regis ter apart",
        "Résumé of the grid",
    };
    std::vector<testsupport::KbRecord> rows;
    // Row i gets 500 - 7 * i: the first topic is 500, "Ärger mit Umlauten" (row 6) is 458 and
    // "ärger klein" is 451. Expected lists in the tests rest on this, so a topic added in the
    // middle shifts the Numbers of those after it.
    std::int64_t number = 500;
    for (const char* topic : topics) {
        // Numbers fall while rowids rise, so an order taken from the Number index would show.
        rows.push_back(enginetest::Record(number, topic));
        number -= 7;
    }
    return rows;
}

class SearchIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::WriteKnowledgeBase(m_dir / "qa.db", SearchRows());
        testsupport::Settle(m_dir / "qa.db");
        ASSERT_EQ(OpenDirectoryDatabase(m_dir.Path().c_str(), m_db), kOk);
    }
    void TearDown() override
    {
        CloseDatabase(m_db);
        SearchIndex::Instance().Stop();
        // A test can end early on a failed ASSERT while the index is disabled; the next one must
        // still find it enabled.
        SearchIndex::Instance().SetEnabled(true);
    }

    // Doubles each quote in the pattern so that it stays inside the SQL literal: %It's% becomes
    // '%It''s%'. Wildcards and backslashes pass unchanged.
    static std::string Statement(const std::string& pattern, const char* field = "Topic")
    {
        std::string quoted;
        for (const char c : pattern) {
            quoted += c;
            if (c == '\'') {
                quoted += c;
            }
        }
        return "SELECT * FROM \"qa.db\" t WHERE t.\"" + std::string(field) + "\" LIKE '" + quoted + "'";
    }

    // The Numbers of the statement's records in the order read, first the count.
    std::vector<std::int64_t> Found(const std::string& sql)
    {
        CursorHandle cursor = 0;
        EXPECT_EQ(OpenQuery(m_db, sql.c_str(), cursor), kOk) << sql;
        std::uint32_t count = 0;
        EXPECT_EQ(GetRecordCount(cursor, count), kOk);
        CursorProperties properties;
        GetCursorProperties(cursor, properties);
        std::vector<std::uint8_t> record(properties.RecordSize);
        // The braces make a list of one element, the count; parentheses would make that many
        // zeros.
        std::vector<std::int64_t> numbers{count};
        while (GetNextRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
            FieldValue value;
            bool blank = true;
            GetField(cursor, 1, record.data(), value, blank);
            numbers.push_back(std::get<std::int64_t>(value));
        }
        // Find Prior walks the same records back.
        std::vector<std::int64_t> back;
        // The forward loop has run off the end, so the first step back should give the last
        // record; inserting in front restores the forward order.
        while (GetPriorRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
            FieldValue value;
            bool blank = true;
            GetField(cursor, 1, record.data(), value, blank);
            back.insert(back.begin(), std::get<std::int64_t>(value));
        }
        // Element 0 is the count, not a Number, so the comparison starts behind it.
        EXPECT_EQ(std::vector<std::int64_t>(numbers.begin() + 1, numbers.end()), back) << sql;
        CloseCursor(cursor);
        return numbers;
    }

    // Asks the index directly, past the SQL layer. Having a value means only that the index could
    // answer: %zzz% gets one although no topic matches. Without a value the statement has to be
    // answered by a scan.
    std::optional<std::vector<std::int64_t>> AskIndex(const std::string& pattern)
    {
        return SearchIndex::Instance().FindLike(fs::weakly_canonical(m_dir / "qa.db").string(), "QA", "Topic",
                                                pattern);
    }

    // Asks for the index and waits until the worker has answered.
    void BuildIndex(const std::string& pattern = "%reg%")
    {
        SearchIndex::Instance().SetEnabled(true);
        // The result is dropped, because this call is made to set the worker building. Without the
        // wait after it, the next ask could come before the index is ready.
        AskIndex(pattern);
        SearchIndex::Instance().WaitUntilIdle();
    }

    std::vector<fs::path> CacheFiles() const
    {
        return m_cache.Files("search");
    }

    // Declared first and so destroyed last: the configuration and the cache below lie inside this
    // folder.
    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    DatabaseHandle m_db{0};
    testsupport::CacheHome m_cache{m_dir / "cache"};
};

} // namespace

TEST_F(SearchIndexTest, IndexedAndScannedLocateFindTheSameRecordsInTheSameOrder)
{
    struct Case
    {
        const char* Pattern;
        // Whether the index is expected to answer once built. In the cases below that takes a run
        // of at least three characters between wildcards: %re_ister% has "ister", while %0% s% has
        // only "0" and " s". Characters count, not bytes, so %é% is too short although é takes two
        // bytes in UTF-8.
        bool Indexable;
    };
    const Case cases[] = {
        {"%register%", true},  {"register%", true},     {"%register", true},  {"REGISTER%", true},
        {"%Register%", true},  {"_egister%", true},     {"%re_ister%", true}, {"%reg%ter%", true},
        {"%regis ter%", true}, {"%It's%", true},        {"%'inside'%", true}, {"%ärger%", true},
        {"%ÄRGER%", true},     {"%RGER%", true},        {"%ïve caf%", true},  {"%日本語%", true},
        {"%テキスト", true},   {"Setup_program", true}, {"Setup\\_%", true},  {"100%", true},
        {"%0% s%", false},     {"%ab%", false},         {"ab", false},        {"_", false},
        {"%", false},          {"%%%", false},          {"%é%", false},       {"%grid column%", true},
        {"%GRID%", true},      {"%zzz%", true},         {"%résumé%", true},   {"Résumé of the grid", true},
    };
    // The reference has to come from scans, so the index is off before the first statement runs.
    SearchIndex::Instance().SetEnabled(false);
    std::vector<std::vector<std::int64_t>> scanned;
    for (const Case& c : cases) {
        scanned.push_back(Found(Statement(c.Pattern)));
    }
    BuildIndex();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Equal records alone would not reveal that the index was never used, so its readiness to
        // answer is checked separately.
        EXPECT_EQ(AskIndex(c.Pattern).has_value(), c.Indexable) << c.Pattern;
        EXPECT_EQ(Found(Statement(c.Pattern)), scanned[i]) << c.Pattern;
    }
    // A few that must find something, so that the comparison above is not between empties.
    EXPECT_EQ(scanned[0], (std::vector<std::int64_t>{4, 500, 493, 486, 479}));
    // Case is ignored for ASCII letters only: %ärger% finds 451 but not 458, and %ÄRGER% the
    // reverse.
    EXPECT_EQ(scanned[11], (std::vector<std::int64_t>{1, 451}));
    EXPECT_EQ(scanned[12], (std::vector<std::int64_t>{1, 458}));
}

TEST_F(SearchIndexTest, LeavesTheTableFileAsItWasAndKeepsTheIndexInTheCache)
{
    const std::string before = ReadFile(m_dir / "qa.db");
    BuildIndex();
    EXPECT_EQ(ReadFile(m_dir / "qa.db"), before);
    const auto files = CacheFiles();
    // The worker is idle by now, so a temporary file still listed here would break the count.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().extension(), ".db");
    EXPECT_TRUE(AskIndex("%register%").has_value());
    // Only the table file itself lies beside the table file (and the engine's configuration).
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
        beside.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, and the comparison below needs one.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"cache", "qa.db"}));
}

TEST_F(SearchIndexTest, AChangedTableFileIsScannedUntilItsIndexIsRebuilt)
{
    BuildIndex();
    ASSERT_TRUE(AskIndex("%register%").has_value());
    // Another program replaces the knowledge base: one more matching record.
    auto rows = SearchRows();
    rows.push_back(enginetest::Record(999, "register again"));
    testsupport::WriteKnowledgeBase(m_dir / "qa.db", rows);
    testsupport::Settle(m_dir / "qa.db");
    SearchIndex::Instance().SetEnabled(false);
    const auto scanned = Found(Statement("%register%"));
    // Four topics matched before; record 999 makes five.
    EXPECT_EQ(scanned.front(), 5);
    SearchIndex::Instance().SetEnabled(true);
    // The index built from the earlier content must not answer for the changed file. This ask also
    // starts the rebuild that the next line waits for.
    EXPECT_FALSE(AskIndex("%register%").has_value());
    SearchIndex::Instance().WaitUntilIdle();
    EXPECT_TRUE(AskIndex("%register%").has_value());
    EXPECT_EQ(Found(Statement("%register%")), scanned);
}

TEST_F(SearchIndexTest, ADamagedOrForeignCacheFileIsNeverTrustedAndIsRebuilt)
{
    SearchIndex::Instance().SetEnabled(false);
    const auto scanned = Found(Statement("%register%"));
    BuildIndex();
    const auto files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    const fs::path cache = files.front();
    const std::string good = ReadFile(cache);
    // Four kinds of damage: empty, foreign text, cut off in the middle, and an intact first 4096
    // bytes followed by filler, which a check of the file's start alone would not notice.
    const std::string damaged[] = {
        "",
        "not a database at all",
        good.substr(0, good.size() / 2),
        good.substr(0, 4096) + std::string(good.size() - 4096, '\x5a'),
    };
    for (const std::string& content : damaged) {
        // A fresh start of the program finds the file as it is on disk.
        SearchIndex::Instance().Stop();
        // The stream is a temporary that closes at the end of the statement, so the content is
        // written out before the next ask.
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << content;
        EXPECT_FALSE(AskIndex("%register%").has_value()) << content.size();
        SearchIndex::Instance().WaitUntilIdle();
        EXPECT_EQ(Found(Statement("%register%")), scanned) << content.size();
        EXPECT_TRUE(AskIndex("%register%").has_value()) << content.size();
    }
}

TEST_F(SearchIndexTest, StoppingDuringABuildLeavesNoHalfWrittenCacheFile)
{
    std::vector<testsupport::KbRecord> rows;
    for (int i = 0; i < 60000; ++i) {
        // Since 100003 is prime and larger than the row count, all topics differ; row 13, for
        // example, gets 102947 % 100003 = 2944.
        rows.push_back(enginetest::Record(i, "topic number " + std::to_string(i * 7919 % 100003)));
    }
    testsupport::WriteKnowledgeBase(m_dir / "qa.db", rows);
    testsupport::Settle(m_dir / "qa.db");
    // Different delays let Stop arrive at different moments of the work; whichever it is, a file
    // in the cache must be a finished one.
    for (const int delayMs : {0, 5, 20, 60}) {
        AskIndex("%number%");
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        SearchIndex::Instance().Stop();
        for (const fs::path& file : CacheFiles()) {
            // A name such as x.db.tmp-5-1 has the extension .tmp-5-1, so a leftover temporary file
            // fails here.
            EXPECT_EQ(file.extension(), ".db") << file;
            // What is there is complete: it answers after the next start of the worker.
        }
        std::error_code error;
        // Each round starts without a cache; otherwise a finished index from the round before
        // could leave nothing to build.
        fs::remove_all(m_dir / "cache", error);
    }
}

TEST_F(SearchIndexTest, ManyRecordsAcrossTheIndexsBlocksAreFoundAlike)
{
    const char* const words[] = {"register", "Grid", "column", "REGISTRY", "café", "it's", "table", "x_y"};
    std::vector<testsupport::KbRecord> rows;
    unsigned seed = 3;
    for (int i = 0; i < 3000; ++i) {
        std::string topic;
        for (int w = 0; w < 4; ++w) {
            // A fixed seed and unsigned wrap-around give the same topics on every run. The word is
            // picked from the upper bits because the low bits of such a generator repeat after a
            // few steps.
            seed = seed * 1103515245u + 12345u;
            topic += std::string(words[(seed >> 16) % std::size(words)]) + (w < 3 ? " " : "");
        }
        // 3001 is prime, so the Numbers are distinct, yet they do not follow the rowids: row 428
        // gets 2996 and row 429 gets 2. Every 97th topic is empty.
        rows.push_back(enginetest::Record((i * 7) % 3001, i % 97 == 0 ? std::string() : topic));
    }
    testsupport::WriteKnowledgeBase(m_dir / "qa.db", rows);
    testsupport::Settle(m_dir / "qa.db");
    const char* const patterns[] = {"%register%",   "%registr%", "register %", "%Grid column%", "%café%",
                                    "%it's table%", "%x_y tab%", "%REG%try%",  "Grid%",         "%e g%"};
    SearchIndex::Instance().SetEnabled(false);
    std::vector<std::vector<std::int64_t>> scanned;
    for (const char* pattern : patterns) {
        scanned.push_back(Found(Statement(pattern)));
    }
    BuildIndex();
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        // If the index did not answer, the next line would only compare one scan with another.
        ASSERT_TRUE(AskIndex(patterns[i]).has_value()) << patterns[i];
        EXPECT_EQ(Found(Statement(patterns[i])), scanned[i]) << patterns[i];
        // The front element is the count, so this rules out a match between two empty results.
        EXPECT_GT(scanned[i].front(), 0) << patterns[i];
    }
}

TEST_F(SearchIndexTest, ATemporaryFileLeftByAProgramThatDiedIsRemoved)
{
    const fs::path folder = m_dir / "cache" / "vellumar" / "search";
    // Opening an output stream creates no folders, so the path must exist before the two files are
    // written.
    fs::create_directories(folder);
    // No process has this number; one that runs (this one) keeps its file.
    const fs::path dead = folder / "0123456789abcdef.db.tmp-2147483646-1";
    const fs::path alive = folder / ("0123456789abcdef.db.tmp-" + std::to_string(::getpid()) + "-1");
    std::ofstream(dead) << "half";
    std::ofstream(alive) << "half";
    // Building the index is what brings the clean-up about; the process number in the name decides
    // which file goes.
    BuildIndex();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
}

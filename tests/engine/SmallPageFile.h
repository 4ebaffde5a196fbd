#pragma once

// Knowledge bases written with small pages, so that a few thousand records already make index
// b-trees of three and more levels; the order SQLite itself walks them in; and the pages of a
// copy, to damage them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

// One row of QA as these files hold it: the other columns follow from Number and Topic.
struct SmallRow
{
    std::int64_t Number;
    std::string Topic;
    std::string Category;
};

// A topic that no other row of the file has; `length` pads it (0: no padding).
inline std::string UniqueTopic(std::uint32_t row, std::size_t length = 0)
{
    std::string topic = "Topic " + std::to_string((std::uint64_t(row) * 7919) % 100003);
    if (topic.size() < length) {
        topic += std::string(length - topic.size(), char('a' + row % 26));
    }
    return topic;
}

inline const char* CategoryOf(std::uint32_t row)
{
    static const char* const kCategories[] = {"SQL", "VCL", "Print", "Database", "Setup"};
    return kCategories[row % 5];
}

inline void RunSql(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << sql;
}

// Writes `rows`, in the order given, as the table QA with its index on Category and a unique
// one on Topic, in pages of `pageSize` bytes; then runs `then` (deletes, for instance). With
// `primaryKey` "Topic" the topic is the table's primary key and Number has no index.
inline void WriteSmallPageKb(const std::filesystem::path& file, const std::vector<SmallRow>& rows,
                             int pageSize = 512, const std::string& then = {},
                             const std::string& primaryKey = "Number")
{
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    RunSql(db, "PRAGMA page_size = " + std::to_string(pageSize));
    RunSql(db,
           "CREATE TABLE QA (\"Number\" LONGINT NOT NULL, \"Topic\" VARCHAR(80), \"Keywords\" VARCHAR(125), "
           "\"Category\" VARCHAR(15), \"Ver\" VARCHAR(5), \"Q\" MEMO TEXT(240), \"A\" MEMO TEXT(240), "
           "PRIMARY KEY (\"" +
               primaryKey + "\"))");
    RunSql(db, "CREATE INDEX \"Category\" ON QA (\"Category\")");
    if (primaryKey != "Topic") {
        RunSql(db, "CREATE UNIQUE INDEX \"Topic\" ON QA (\"Topic\")");
    }
    RunSql(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO QA VALUES (?1, ?2, 'kw', ?3, '1.0', 'Q', 'A')", -1, &insert,
                                 nullptr),
              SQLITE_OK);
    for (const SmallRow& row : rows) {
        sqlite3_bind_int64(insert, 1, row.Number);
        sqlite3_bind_text(insert, 2, row.Topic.c_str(), int(row.Topic.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.Category.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    RunSql(db, "COMMIT");
    if (!then.empty()) {
        RunSql(db, then);
    }
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

// `count` rows whose Numbers `numberOf` gives, with unique topics padded to `topicLength`.
inline std::vector<SmallRow> SmallRows(std::uint32_t count,
                                       const std::function<std::int64_t(std::uint32_t)>& numberOf,
                                       std::size_t topicLength = 0)
{
    std::vector<SmallRow> rows;
    for (std::uint32_t i = 0; i < count; ++i) {
        rows.push_back({numberOf(i), UniqueTopic(i, topicLength), CategoryOf(i)});
    }
    return rows;
}

// Switches a file to WAL mode; the log is merged and removed when the connection closes.
inline void ConvertToWal(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    RunSql(db, "PRAGMA journal_mode = WAL");
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

// The rowids of QA in the order of `column` (ties by rowid), as SQLite walks it on its own.
inline std::vector<std::int64_t> RowIdsInOrder(const std::filesystem::path& file, const std::string& column)
{
    std::vector<std::int64_t> rowIds;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* walk = nullptr;
    const std::string sql = "SELECT rowid FROM QA ORDER BY \"" + column + "\", rowid";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &walk, nullptr), SQLITE_OK);
    while (sqlite3_step(walk) == SQLITE_ROW) {
        rowIds.push_back(sqlite3_column_int64(walk, 0));
    }
    sqlite3_finalize(walk);
    sqlite3_close(db);
    return rowIds;
}

// What SQLite's own OFFSET read gives at `position` of the order of `column`: the rowid, or
// none when there is no such record or SQLite fails.
inline std::optional<std::int64_t> RowIdByOffset(sqlite3* db, const std::string& column,
                                                 std::uint32_t position)
{
    sqlite3_stmt* read = nullptr;
    const std::string sql = "SELECT rowid FROM QA ORDER BY \"" + column + "\", rowid LIMIT 1 OFFSET ?1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    sqlite3_bind_int64(read, 1, std::int64_t(position) - 1);
    std::optional<std::int64_t> rowId;
    if (sqlite3_step(read) == SQLITE_ROW) {
        rowId = sqlite3_column_int64(read, 0);
    }
    sqlite3_finalize(read);
    return rowId;
}

// The pages of an index in a file's bytes, read and changed as the file format lays them out.
class IndexPages
{
public:
    IndexPages(const std::filesystem::path& file, const std::string& index)
    {
        std::ifstream in(file, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_pageSize = Get(16, 2) == 1 ? 65536 : Get(16, 2);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* root = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &root, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(root, 1, index.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(root), SQLITE_ROW);
        m_root = std::uint32_t(sqlite3_column_int64(root, 0));
        sqlite3_finalize(root);
        sqlite3_close(db);
    }

    std::uint32_t Root() const { return m_root; }
    std::uint32_t PageCount() const { return std::uint32_t(m_bytes.size() / m_pageSize); }
    bool IsLeaf(std::uint32_t page) const { return Byte(page, 0) == 10; }
    std::uint32_t CellCount(std::uint32_t page) const { return Get(Offset(page) + 3, 2); }
    void SetCellCount(std::uint32_t page, std::uint32_t count) { Put(Offset(page) + 3, 2, count); }
    // Where cell `cell` of the page lies, from the page's start.
    std::uint32_t CellAt(std::uint32_t page, std::uint32_t cell) const
    {
        return Get(Offset(page) + HeaderSize(page) + 2 * cell, 2);
    }
    void SetCellAt(std::uint32_t page, std::uint32_t cell, std::uint32_t offset)
    {
        Put(Offset(page) + HeaderSize(page) + 2 * cell, 2, offset);
    }
    // The page of child `child` of an interior page, the right-most one after the last cell.
    std::uint32_t Child(std::uint32_t page, std::uint32_t child) const
    {
        return Get(ChildOffset(page, child), 4);
    }
    void SetChild(std::uint32_t page, std::uint32_t child, std::uint32_t target)
    {
        Put(ChildOffset(page, child), 4, target);
    }
    // The leaf reached from `page` through the middle child of every interior page.
    std::uint32_t MiddleLeaf(std::uint32_t page) const
    {
        while (!IsLeaf(page)) {
            page = Child(page, CellCount(page) / 2);
        }
        return page;
    }
    // The levels of the tree: 1 for a root that is a leaf.
    int Levels() const
    {
        int levels = 1;
        for (std::uint32_t page = m_root; !IsLeaf(page); page = Child(page, 0)) {
            ++levels;
        }
        return levels;
    }
    std::uint8_t& Byte(std::uint32_t page, std::uint32_t at)
    {
        return reinterpret_cast<std::uint8_t&>(m_bytes[Offset(page) + at]);
    }
    std::uint8_t Byte(std::uint32_t page, std::uint32_t at) const
    {
        return std::uint8_t(m_bytes[Offset(page) + at]);
    }

    void Save(const std::filesystem::path& file) const
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(m_bytes.data(), std::streamsize(m_bytes.size()));
    }

private:
    std::size_t Offset(std::uint32_t page) const { return std::size_t(page - 1) * m_pageSize; }
    std::uint32_t HeaderSize(std::uint32_t page) const { return IsLeaf(page) ? 8 : 12; }
    std::size_t ChildOffset(std::uint32_t page, std::uint32_t child) const
    {
        return child < CellCount(page) ? Offset(page) + CellAt(page, child) : Offset(page) + 8;
    }
    std::uint32_t Get(std::size_t at, int count) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | std::uint8_t(m_bytes[at + i]);
        }
        return value;
    }
    void Put(std::size_t at, int count, std::uint32_t value)
    {
        for (int i = count - 1; i >= 0; --i, value >>= 8) {
            m_bytes[at + i] = char(value & 0xff);
        }
    }

    std::string m_bytes;
    std::uint32_t m_pageSize{0};
    std::uint32_t m_root{0};
};

} // namespace enginetest

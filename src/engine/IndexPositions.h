#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3_file;

namespace engine {

class Connection;

// One entry of an index: its key columns, then the rowid of the row it stands for.
struct IndexEntry
{
    struct Value
    {
        enum Kind
        {
            Integer,
            Float,
            Text,
            Blob
        } Type{Integer};
        std::int64_t Number{0};
        double Floating{0};
        std::string Bytes; // text (UTF-8) or blob
    };
    std::vector<Value> Key;
    std::int64_t RowId{0};
};

// Positions in the order of an index, counted on the index's own b-tree pages instead of
// stepping over its entries: every page header holds its cell count, and the interior pages of
// an index hold entries too (child 0, entry 0, child 1, ..., the right-most child), so entry p
// is reached by reading the interior pages and only the headers of the leaves before it. The
// counts of subtrees, the interior pages and the leaf read last are kept for the state of the
// file they were read from (its change counter, read again at every call), so that the next
// jumps read a few pages and the records after a jump none.
//
// The pages are read through SQLite's own handle of the file, never another descriptor (whose
// close would drop this process's locks), and only while the connection holds a read of the
// file, whose shared lock keeps every writer out of a file in rollback-journal mode. A WAL-mode
// or immutable file is never read here: its pages may live in the log. Every page type, offset,
// count, pointer and varint is checked against its page's bounds; on any doubt the answer is
// "not known" and the caller asks SQLite, whose own walk stays the authority.
class IndexPositions
{
public:
    IndexPositions() = default;
    IndexPositions(const IndexPositions&) = delete;
    IndexPositions& operator=(const IndexPositions&) = delete;

    // The order whose positions are wanted: the rows of `table` by `keyColumns` (ascending),
    // ties by rowid, as `orderBy` spells it; used only when SQLite reads that order from an index
    // on exactly those columns.
    void Prepare(Connection& connection, const std::string& table, std::vector<std::string> keyColumns,
                 const std::string& orderBy, bool immutable);

    // The entry at `position` (1-based), or none when the pages cannot tell (beyond the last
    // entry too). The connection must hold a read of the file.
    std::optional<IndexEntry> EntryAt(std::uint64_t position);

    // Whether EntryAt answered from the leaf it read for an answer before, reading no page.
    bool AnsweredFromKeptLeaf() const { return m_fromKeptLeaf; }

    // The position of the entry with the integer key `key` and `rowId`, found by comparing keys
    // on the way down; none for a key that is not all integers or not found.
    std::optional<std::uint64_t> PositionOf(const std::vector<std::int64_t>& key, std::int64_t rowId);

    // No more answers from the pages until the file changes: what they said did not agree with
    // SQLite's own reading.
    void Distrust() { m_broken = true; }

    // Forgets the counts and the pages kept.
    void Forget();

    // Bytes kept for the counts and pages.
    std::size_t MemoryUsed() const;

private:
    struct FileState
    {
        std::uint32_t ChangeCounter{0};
        std::uint32_t PageCount{0};
        std::uint32_t PageSize{0};
        std::uint32_t Usable{0};
        std::uint32_t Encoding{0};
        bool operator==(const FileState&) const = default;
    };
    // An interior page: its bytes, where its cells are, its children (the right-most last) and
    // the entry counts of the subtrees under them once counted (-1 before).
    struct Interior
    {
        std::vector<std::uint8_t> Bytes;
        std::vector<std::uint16_t> Cells;
        std::vector<std::uint32_t> Children;
        std::vector<std::int64_t> Counts;
    };
    struct Leaf
    {
        std::vector<std::uint8_t> Bytes;
        std::vector<std::uint16_t> Cells;
    };
    struct Header
    {
        std::uint8_t Type{0};
        std::uint32_t CellCount{0};
        std::uint32_t ContentStart{0};
    };

    // Checks the read, the file's mode and state, and finds the index's root page again when the
    // file has changed since the last use.
    bool Begin();
    bool FindRoot(std::uint32_t& root);
    bool ReadPage(std::uint32_t page, std::uint8_t* bytes, std::uint32_t amount);
    // Checks a page's header against its bounds; `depth` 0 for the root.
    bool ParseHeader(const std::uint8_t* bytes, int depth, Header& header) const;
    bool ValidPage(std::uint32_t page) const;
    // Every page has one parent: a page reached from a second place means the tree is damaged.
    bool Claim(std::uint32_t page, std::uint32_t parent, std::uint32_t slot);
    bool CheckLeafDepth(int depth);
    // Keeps an interior page read from the file.
    Interior* KeepInterior(std::uint32_t page, std::vector<std::uint8_t> bytes, const Header& header);
    // The page reached from child `slot` of `parent` at `depth`: the interior page kept, or
    // (interior left null) a leaf read whole.
    bool Visit(std::uint32_t page, std::uint32_t parent, std::uint32_t slot, int depth, Leaf& leaf,
               Interior*& interior);
    // The entries under `page`, counted from the headers of its leaves.
    std::optional<std::uint64_t> Count(std::uint32_t page, int depth, std::uint32_t parent,
                                       std::uint32_t slot);
    std::optional<std::uint64_t> ChildCount(Interior& interior, std::uint32_t page, std::size_t child,
                                            int depth);
    // The entry of the cell at `offset` of a page (after the child pointer of an interior cell);
    // false for a damaged cell (then the pages are distrusted) or a key no walk starts from.
    bool DecodeCell(const std::vector<std::uint8_t>& page, std::uint32_t offset, IndexEntry& entry);
    bool ReadOverflow(std::uint32_t first, std::uint64_t length, std::string& payload);
    // False for a record that is not sound; `usable` false for one whose key cannot start a walk
    // (a NULL, text that is not UTF-8).
    bool DecodeRecord(const std::string& payload, IndexEntry& entry, bool& usable) const;
    // The cell's key and rowid as integers (-1, 0, 1 against `target`); none for any other type.
    std::optional<int> Compare(const std::vector<std::uint8_t>& page, std::uint32_t offset,
                               const std::vector<std::int64_t>& target);
    // Where the cells of a page are, each checked to lie in its content area.
    bool CellOffsets(const std::vector<std::uint8_t>& page, const Header& header,
                     std::vector<std::uint16_t>& cells) const;

    Connection* m_connection{nullptr};
    std::string m_table;
    std::vector<std::string> m_keyColumns;
    std::string m_orderBy;
    bool m_enabled{false};
    sqlite3_file* m_file{nullptr};
    std::optional<FileState> m_state; // of the pages and counts below
    std::uint32_t m_root{0};
    bool m_broken{false};
    int m_leafDepth{-1};
    std::unordered_map<std::uint32_t, Interior> m_interiors;
    std::unordered_map<std::uint32_t, std::uint64_t> m_claims; // page: parent and slot
    // The leaf of the last answer read from the pages, and the entries before it.
    Leaf m_keptLeaf;
    std::uint64_t m_keptLeafBefore{0};
    bool m_keptLeafValid{false};
    bool m_fromKeptLeaf{false};
};

} // namespace engine

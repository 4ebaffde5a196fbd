/*
 * Turns a position in a table's key order into the index entry there, and a key with its rowid
 * back into a position, by reading the pages of SQLite's index directly. After Prepare, EntryAt
 * and PositionOf each call Begin, which checks the open read and drops everything kept if the file
 * has changed. They then walk down from the root with Visit, skipping whole subtrees by the sizes
 * that ChildCount and Count work out on first need and keep. An empty result means no answer by
 * this route. Damage sets m_broken, which makes Begin refuse until the file's state changes or
 * Forget runs.
 */
#include "engine/IndexPositions.h"

#include "engine/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// SQLite's own b-trees are a handful of levels deep and its cursors follow at most 20; deeper
// means a damaged file or a loop.
constexpr int kMaxDepth = 18;
// The first byte of a b-tree page gives its kind; ParseHeader refuses any kind but these two.
constexpr std::uint8_t kInteriorIndexPage = 2;
constexpr std::uint8_t kLeafIndexPage = 10;
// A key of an index larger than this is taken for damage rather than read.
constexpr std::uint64_t kLargestPayload = 16u << 20;
// The header of an interior page, the longer kind; a leaf's is its first 8 bytes.
constexpr std::uint32_t kHeaderBytes = 12;

// Holds at most four bytes: 0x10 0x00 gives 4096.
std::uint32_t BigEndian(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Reads a varint at `at` without passing `end`; the number of bytes it took, 0 when it does not
// fit.
int ReadVarint(const std::uint8_t* at, const std::uint8_t* end, std::uint64_t& value)
{
    // Each of the first eight bytes gives seven bits, and its high bit says whether more follow.
    // 0x81 0x00 gives 1, then 1 * 128 + 0 = 128, from two bytes.
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end) {
            return 0;
        }
        // Eight bytes have given 56 bits, so the ninth supplies a full eight and has no
        // continuation bit.
        if (i == 8) {
            value = (value << 8) | at[i];
            return 9;
        }
        value = (value << 7) | (at[i] & 0x7f);
        if ((at[i] & 0x80) == 0) {
            return i + 1;
        }
    }
    return 0;
}

// The bytes a value of a record's serial type takes, or -1 for a type no record holds.
std::int64_t SerialLength(std::uint64_t type)
{
    // Indexed by type: NULL, integers of 1, 2, 3, 4, 6 and 8 bytes, an 8-byte float, then the
    // constants 0 and 1, which take no bytes.
    static constexpr std::int64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) {
        return kFixed[type];
    }
    if (type < 12) {
        return -1;
    }
    // Even types are blobs and odd ones text; type 17 is text of (17 - 12) / 2 = 2 bytes. Halving
    // keeps even the largest type within the signed range.
    return std::int64_t((type - 12) / 2);
}

// Starts from all ones when the sign bit is set, so that short negative numbers are extended: 0xFF
// 0xFE gives -2. The first byte is read at once, so `count` must be at least 1.
std::int64_t SignedBigEndian(const std::uint8_t* bytes, std::int64_t count)
{
    std::uint64_t value = (bytes[0] & 0x80) ? ~std::uint64_t(0) : 0;
    for (std::int64_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return std::int64_t(value);
}

// The first difference decides, so {5, 2} comes before {5, 3}. If one list begins the other, the
// shorter comes first.
int CompareIntegers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

void IndexPositions::Prepare(Connection& connection, const std::string& table,
                             std::vector<std::string> keyColumns, const std::string& orderBy, bool immutable)
{
    // Only the address is kept, so the connection must outlive its use here. It need not be open
    // yet, as Begin tests its handle.
    m_connection = &connection;
    m_table = table;
    m_keyColumns = std::move(keyColumns);
    m_orderBy = orderBy;
    // Without key columns, or for an immutable file, Begin refuses and both lookups stay empty.
    m_enabled = !immutable && !m_keyColumns.empty();
    Forget();
}

// Root, pages, counts and claims all describe one state of the file and must go together: after a
// change, a page number may belong to another part of the tree. Without m_state, the next Begin
// looks for the root again.
void IndexPositions::Forget()
{
    m_state.reset();
    m_root = 0;
    m_broken = false;
    m_leafDepth = -1;
    m_interiors.clear();
    m_claims.clear();
    m_keptLeafValid = false;
    m_keptLeaf = Leaf{};
}

// An estimate: it counts reserved capacity rather than size, allows two pointers per claim for the
// map's own links, and leaves out the hash tables' buckets.
std::size_t IndexPositions::MemoryUsed() const
{
    std::size_t bytes =
        m_claims.size() * (sizeof(std::uint32_t) + sizeof(std::uint64_t) + 2 * sizeof(void*)) +
        m_keptLeaf.Bytes.capacity() + m_keptLeaf.Cells.capacity() * sizeof(std::uint16_t);
    for (const auto& [page, interior] : m_interiors) {
        bytes += sizeof(page) + sizeof(interior) + interior.Bytes.capacity() +
                 interior.Cells.capacity() * sizeof(std::uint16_t) +
                 interior.Children.capacity() * sizeof(std::uint32_t) +
                 interior.Counts.capacity() * sizeof(std::int64_t);
    }
    return bytes;
}

// Runs at the start of each lookup, and its result holds only while the same read transaction
// stays open. The header is read again each time, because another program may have changed the
// file between two reads.
bool IndexPositions::Begin()
{
    if (!m_enabled || !m_connection || !m_connection->Handle()) {
        return false;
    }
    sqlite3* db = m_connection->Handle();
    // A read (not a change, whose pages may still be in memory only) holds the shared lock.
    if (sqlite3_txn_state(db, "main") != SQLITE_TXN_READ) {
        return false;
    }
    m_file = nullptr;
    // Reads go through SQLite's own file object. A descriptor opened here would, on closing, drop
    // the process's POSIX locks on the file.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file ||
        !m_file->pMethods) {
        return false;
    }
    std::uint8_t header[100];
    // The 16 bytes compared include the terminating zero, which is part of the file's signature.
    if (m_file->pMethods->xRead(m_file, header, int(sizeof header), 0) != SQLITE_OK ||
        std::memcmp(header, "SQLite format 3", 16) != 0) {
        return false;
    }
    // Write and read versions 1: rollback journal, every page in the file itself.
    if (header[18] != 1 || header[19] != 1) {
        return false;
    }
    FileState state;
    state.PageSize = BigEndian(header + 16, 2);
    // Two bytes cannot hold 65536, so the format writes it as 1.
    if (state.PageSize == 1) {
        state.PageSize = 65536;
    }
    // A power of two shares no bit with the number below it. Byte 20 is the space reserved at the
    // end of each page, and at least 480 bytes must remain: 512-byte pages may reserve 32. Testing
    // the size first keeps the subtraction from wrapping.
    if (state.PageSize < 512 || state.PageSize > 65536 || (state.PageSize & (state.PageSize - 1)) != 0 ||
        header[20] > state.PageSize - 480) {
        return false;
    }
    state.Usable = state.PageSize - header[20];
    // In rollback-journal mode a writing transaction raises this counter, which is how a change of
    // the file is noticed.
    state.ChangeCounter = BigEndian(header + 24, 4);
    state.Encoding = BigEndian(header + 56, 4);
    // The page count in the header is that of the last writer only when it says so.
    sqlite3_int64 size = 0;
    if (m_file->pMethods->xFileSize(m_file, &size) != SQLITE_OK || size <= 0) {
        return false;
    }
    const std::uint64_t pagesInFile = std::uint64_t(size) / state.PageSize;
    const std::uint32_t inHeader = BigEndian(header + 28, 4);
    // Bytes 92 to 95 hold the change counter for which the page count was written. If it differs
    // from the current counter, the count is stale and the file's size is used instead.
    state.PageCount = inHeader != 0 && BigEndian(header + 92, 4) == state.ChangeCounter
                          ? inHeader
                          : std::uint32_t(std::min<std::uint64_t>(pagesInFile, 0xFFFFFFFFu));
    // A count beyond the file's end would let ValidPage accept pages that cannot be read.
    if (state.PageCount > pagesInFile) {
        return false;
    }
    // An equal state keeps the pages and counts already gathered, so repeated lookups need few
    // reads.
    if (m_state != state) {
        Forget();
        m_state = state;
        // An order no index gives stays so until the file changes.
        m_broken = !FindRoot(m_root);
    }
    return !m_broken;
}

// Lets SQLite's planner name the index that gives the order, then checks that its entries can be
// counted as the table's records. `root` is set only on success.
bool IndexPositions::FindRoot(std::uint32_t& root)
{
    sqlite3* db = m_connection->Handle();
    // Only an order that SQLite reads straight from one index, without sorting, is that index's.
    Statement plan;
    // Only the rowid is selected, so that an index on the key columns alone can answer the query
    // without the table.
    if (plan.Prepare(db, "EXPLAIN QUERY PLAN SELECT rowid FROM " + QuoteIdentifier(m_table) + " ORDER BY " +
                             m_orderBy) != SQLITE_OK ||
        plan.Step() != SQLITE_ROW) {
        return false;
    }
    const std::string detail = plan.Text(3);
    const std::string marker = " USING COVERING INDEX ";
    const auto at = detail.find(marker);
    // One row beginning with SCAN is a plain walk through the index. A second row would be a
    // further step, such as a sort, and the index order would then not be the wanted one.
    if (detail.rfind("SCAN ", 0) != 0 || at == std::string::npos || plan.Step() != SQLITE_DONE) {
        return false;
    }
    const std::string index = detail.substr(at + marker.size());

    Statement partial;
    // A partial index leaves out some rows, so positions in it would not be positions in the
    // table.
    if (partial.Prepare(db, "SELECT \"partial\" FROM pragma_index_list(?1) WHERE name = ?2") != SQLITE_OK) {
        return false;
    }
    partial.BindText(1, m_table);
    partial.BindText(2, index);
    if (partial.Step() != SQLITE_ROW || partial.Int64(0) != 0) {
        return false;
    }
    // The index's entries must be exactly the key columns, ascending, then the rowid.
    Statement columnsOf;
    if (columnsOf.Prepare(db, "SELECT cid, name, \"desc\", key FROM pragma_index_xinfo(?1) ORDER BY seqno") !=
        SQLITE_OK) {
        return false;
    }
    columnsOf.BindText(1, index);
    std::size_t seen = 0;
    int rc = SQLITE_OK;
    while ((rc = columnsOf.Step()) == SQLITE_ROW) {
        const bool key = columnsOf.Int64(3) != 0;
        if (seen < m_keyColumns.size()) {
            const std::string name = columnsOf.Text(1);
            if (!key || columnsOf.Int64(0) < 0 || columnsOf.Int64(2) != 0 ||
                sqlite3_stricmp(name.c_str(), m_keyColumns[seen].c_str()) != 0) {
                return false;
            }
        } else if (seen > m_keyColumns.size() || key || columnsOf.Int64(0) != -1) {
            return false;
        }
        ++seen;
    }
    // An index with fewer columns leaves the loop without complaint, so the total is checked here.
    if (rc != SQLITE_DONE || seen != m_keyColumns.size() + 1) {
        return false;
    }
    Statement rootOf;
    if (rootOf.Prepare(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND name = ?1") !=
        SQLITE_OK) {
        return false;
    }
    rootOf.BindText(1, index);
    if (rootOf.Step() != SQLITE_ROW) {
        return false;
    }
    const std::int64_t page = rootOf.Int64(0);
    // Page 1 belongs to the schema, so an index root is 2 or higher.
    if (page < 2 || page > 0xFFFFFFFF) {
        return false;
    }
    root = std::uint32_t(page);
    return true;
}

// With 4096-byte pages the excluded lock page is 1073741824 / 4096 + 1 = 262145.
bool IndexPositions::ValidPage(std::uint32_t page) const
{
    // Page 1 holds the schema; the page at the 1 GiB mark holds the file's locks, never data.
    const std::uint64_t lockBytePage = (1ull << 30) / m_state->PageSize + 1;
    return page >= 2 && page <= m_state->PageCount && page != lockBytePage;
}

// Reads the first `amount` bytes of a page. Pages count from 1, so with 4096-byte pages page 3
// starts at byte 8192. A short read is not SQLITE_OK and fails as well.
bool IndexPositions::ReadPage(std::uint32_t page, std::uint8_t* bytes, std::uint32_t amount)
{
    if (!ValidPage(page) || amount > m_state->PageSize) {
        return false;
    }
    const sqlite3_int64 offset = sqlite3_int64(page - 1) * m_state->PageSize;
    return m_file->pMethods->xRead(m_file, bytes, int(amount), offset) == SQLITE_OK;
}

// Looks at no more than the first 12 bytes, so Count can use it on a leaf without loading the
// page. The limits checked here are what the later reads of cells rely on.
bool IndexPositions::ParseHeader(const std::uint8_t* bytes, int depth, Header& header) const
{
    header.Type = bytes[0];
    if (header.Type != kInteriorIndexPage && header.Type != kLeafIndexPage) {
        return false;
    }
    const std::uint32_t usable = m_state->Usable;
    const std::uint32_t headerSize = header.Type == kInteriorIndexPage ? 12 : 8;
    const std::uint32_t firstFree = BigEndian(bytes + 1, 2);
    header.CellCount = BigEndian(bytes + 3, 2);
    header.ContentStart = BigEndian(bytes + 5, 2);
    // Zero stands for 65536, which two bytes cannot hold.
    if (header.ContentStart == 0) {
        header.ContentStart = 65536;
    }
    // The cell pointers follow the header and must end before the cell contents begin. A cell
    // takes at least 4 bytes and its pointer 2, which limits a page with 4096 usable bytes to 4088
    // / 6 = 681 cells.
    const std::uint32_t pointersEnd = headerSize + 2 * header.CellCount;
    // Only the root may be empty, as SQLite's own reading requires.
    if ((depth > 0 && header.CellCount == 0) || header.CellCount > (usable - 8) / 6 ||
        pointersEnd > header.ContentStart || header.ContentStart > usable) {
        return false;
    }
    // The first free block, if there is one, lies in the content area and needs 4 bytes for its
    // own header.
    if (firstFree != 0 && (firstFree < header.ContentStart || firstFree > usable - 4)) {
        return false;
    }
    return header.Type == kLeafIndexPage || ValidPage(BigEndian(bytes + 8, 4));
}

// The pointer array is in key order wherever the cells themselves lie, so `cells` can be searched
// directly. Keeping 4 bytes before the usable end lets KeepInterior read a child number without a
// further check.
bool IndexPositions::CellOffsets(const std::vector<std::uint8_t>& page, const Header& header,
                                 std::vector<std::uint16_t>& cells) const
{
    const std::uint32_t headerSize = header.Type == kInteriorIndexPage ? 12 : 8;
    cells.resize(header.CellCount);
    for (std::uint32_t i = 0; i < header.CellCount; ++i) {
        const std::uint32_t offset = BigEndian(page.data() + headerSize + 2 * i, 2);
        if (offset < header.ContentStart || offset > m_state->Usable - 4) {
            return false;
        }
        cells[i] = std::uint16_t(offset);
    }
    return true;
}

// Ties a page to the one place it may have in the tree; the root uses parent 0 and slot 0. Coming
// back by the same way is fine, but page 9 found under page 5 and later under page 7 means a loop
// or a shared subtree, which would be counted twice.
bool IndexPositions::Claim(std::uint32_t page, std::uint32_t parent, std::uint32_t slot)
{
    const std::uint64_t from = (std::uint64_t(parent) << 32) | slot;
    const auto [it, added] = m_claims.emplace(page, from);
    if (!added && it->second != from) {
        m_broken = true;
        return false;
    }
    return true;
}

// The first leaf reached sets the depth that later ones must match, until Forget clears it.
bool IndexPositions::CheckLeafDepth(int depth)
{
    // A b-tree keeps every leaf at the same depth.
    if (m_leafDepth < 0) {
        m_leafDepth = depth;
    }
    if (m_leafDepth != depth) {
        m_broken = true;
        return false;
    }
    return true;
}

// Stores an interior page with its children and their counts, -1 meaning not yet counted. The
// returned pointer stays good until Forget.
IndexPositions::Interior* IndexPositions::KeepInterior(std::uint32_t page, std::vector<std::uint8_t> bytes,
                                                       const Header& header)
{
    Interior interior;
    interior.Bytes = std::move(bytes);
    if (!CellOffsets(interior.Bytes, header, interior.Cells)) {
        m_broken = true;
        return nullptr;
    }
    for (const std::uint16_t cell : interior.Cells) {
        const std::uint32_t child = BigEndian(interior.Bytes.data() + cell, 4);
        if (!ValidPage(child)) {
            m_broken = true;
            return nullptr;
        }
        interior.Children.push_back(child);
    }
    // The last child is in the header, not in a cell, so n cells give n + 1 children. ParseHeader
    // has already checked its number.
    interior.Children.push_back(BigEndian(interior.Bytes.data() + 8, 4));
    interior.Counts.assign(interior.Children.size(), -1);
    // Elements of an unordered_map stay where they are when it grows.
    return &m_interiors.emplace(page, std::move(interior)).first->second;
}

// Loads one page of a walk. The caller tells the kinds apart by `interior`: null means that `leaf`
// was filled. Interior pages are kept for later walks, while a leaf is handed to the caller. Any
// failure marks the index as broken.
bool IndexPositions::Visit(std::uint32_t page, std::uint32_t parent, std::uint32_t slot, int depth,
                           Leaf& leaf, Interior*& interior)
{
    interior = nullptr;
    if (depth > kMaxDepth || !Claim(page, parent, slot)) {
        m_broken = true;
        return false;
    }
    if (const auto it = m_interiors.find(page); it != m_interiors.end()) {
        interior = &it->second;
        return true;
    }
    std::vector<std::uint8_t> bytes(m_state->PageSize);
    Header header;
    if (!ReadPage(page, bytes.data(), m_state->PageSize) || !ParseHeader(bytes.data(), depth, header)) {
        m_broken = true;
        return false;
    }
    if (header.Type == kInteriorIndexPage) {
        interior = KeepInterior(page, std::move(bytes), header);
        return interior != nullptr;
    }
    if (!CheckLeafDepth(depth) || !CellOffsets(bytes, header, leaf.Cells)) {
        m_broken = true;
        return false;
    }
    leaf.Bytes = std::move(bytes);
    return true;
}

// Counts the entries in the subtree of `page`. The recursion ends at the leaves, and the depth
// limit stops it on a damaged tree.
std::optional<std::uint64_t> IndexPositions::Count(std::uint32_t page, int depth, std::uint32_t parent,
                                                   std::uint32_t slot)
{
    if (depth > kMaxDepth || !Claim(page, parent, slot)) {
        m_broken = true;
        return std::nullopt;
    }
    auto it = m_interiors.find(page);
    Interior* interior = it == m_interiors.end() ? nullptr : &it->second;
    if (!interior) {
        // A leaf is counted from its header alone.
        std::uint8_t bytes[kHeaderBytes];
        Header header;
        if (!ReadPage(page, bytes, kHeaderBytes) || !ParseHeader(bytes, depth, header)) {
            m_broken = true;
            return std::nullopt;
        }
        if (header.Type == kLeafIndexPage) {
            return CheckLeafDepth(depth) ? std::optional<std::uint64_t>(header.CellCount) : std::nullopt;
        }
        std::vector<std::uint8_t> whole(m_state->PageSize);
        // The page is read a second time, so its header is parsed and its kind checked again
        // before the cells are used.
        if (!ReadPage(page, whole.data(), m_state->PageSize) || !ParseHeader(whole.data(), depth, header) ||
            header.Type != kInteriorIndexPage || !(interior = KeepInterior(page, std::move(whole), header))) {
            m_broken = true;
            return std::nullopt;
        }
    }
    // In an index the interior cells are entries too. Two cells and children of 100, 120 and 90
    // entries make 2 + 310 = 312.
    std::uint64_t total = interior->Cells.size();
    for (std::size_t child = 0; child < interior->Children.size(); ++child) {
        const std::optional<std::uint64_t> count = ChildCount(*interior, page, child, depth);
        if (!count) {
            return std::nullopt;
        }
        total += *count;
    }
    return total;
}

// Counts a child once and remembers the result; a failure leaves -1 in place. The child's index
// serves as its slot, as in the walks, so Claim sees the same place from both.
std::optional<std::uint64_t> IndexPositions::ChildCount(Interior& interior, std::uint32_t page,
                                                        std::size_t child, int depth)
{
    if (interior.Counts[child] >= 0) {
        return std::uint64_t(interior.Counts[child]);
    }
    const std::optional<std::uint64_t> count =
        Count(interior.Children[child], depth + 1, page, std::uint32_t(child));
    if (count) {
        interior.Counts[child] = std::int64_t(*count);
    }
    return count;
}

// Positions start at 1; 0 and anything beyond the last entry give nothing. With children of 100,
// 120 and 90 entries, position 101 is the first interior cell, and 102 is the first entry of the
// second child.
std::optional<IndexEntry> IndexPositions::EntryAt(std::uint64_t position)
{
    m_fromKeptLeaf = false;
    if (position == 0 || !Begin()) {
        return std::nullopt;
    }
    IndexEntry entry;
    // Stepping to the next records stays on one leaf for hundreds of them.
    if (m_keptLeafValid && position > m_keptLeafBefore &&
        position - m_keptLeafBefore <= m_keptLeaf.Cells.size()) {
        // Usable because Begin has just confirmed the file's state and would have dropped the leaf
        // otherwise. With 101 entries before the leaf, position 103 is cell 103 - 101 - 1 = 1.
        if (!DecodeCell(m_keptLeaf.Bytes, m_keptLeaf.Cells[position - m_keptLeafBefore - 1], entry)) {
            return std::nullopt;
        }
        m_fromKeptLeaf = true;
        return entry;
    }
    std::uint32_t page = m_root;
    std::uint32_t parent = 0;
    std::uint32_t slot = 0;
    std::uint64_t before = 0; // entries before the subtree of `page`
    for (int depth = 0;; ++depth) {
        Leaf leaf;
        Interior* interior = nullptr;
        if (!Visit(page, parent, slot, depth, leaf, interior)) {
            return std::nullopt;
        }
        if (!interior) {
            // `before` stays below `position` throughout the walk, so the index cannot wrap. An
            // empty root leaf fails the first test.
            if (position - before > leaf.Cells.size() ||
                !DecodeCell(leaf.Bytes, leaf.Cells[position - before - 1], entry)) {
                return std::nullopt;
            }
            m_keptLeaf = std::move(leaf);
            m_keptLeafBefore = before;
            m_keptLeafValid = true;
            return entry;
        }
        const std::size_t children = interior->Children.size();
        std::size_t next = children;
        for (std::size_t child = 0; child < children; ++child) {
            const std::optional<std::uint64_t> count = ChildCount(*interior, page, child, depth);
            if (!count) {
                return std::nullopt;
            }
            if (position - before <= *count) {
                next = child;
                break;
            }
            before += *count;
            // A cell's entry stands between its child and the next one; no cell follows the last
            // child.
            if (child + 1 < children) {
                if (position - before == 1) {
                    // The entry starts after the 4-byte page number of the child.
                    if (!DecodeCell(interior->Bytes, interior->Cells[child] + 4u, entry)) {
                        return std::nullopt;
                    }
                    return entry;
                }
                before += 1;
            }
        }
        if (next == children) {
            return std::nullopt; // beyond the last entry
        }
        parent = page;
        slot = std::uint32_t(next);
        page = interior->Children[next];
    }
}

// Needs one integer per key column. The rowid joins the key, so records with equal keys remain
// distinct and at most one entry matches.
std::optional<std::uint64_t> IndexPositions::PositionOf(const std::vector<std::int64_t>& key,
                                                        std::int64_t rowId)
{
    if (key.size() != m_keyColumns.size() || !Begin()) {
        return std::nullopt;
    }
    std::vector<std::int64_t> target = key;
    target.push_back(rowId);
    std::uint32_t page = m_root;
    std::uint32_t parent = 0;
    std::uint32_t slot = 0;
    std::uint64_t before = 0;
    for (int depth = 0;; ++depth) {
        Leaf leaf;
        Interior* interior = nullptr;
        if (!Visit(page, parent, slot, depth, leaf, interior)) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t>& bytes = interior ? interior->Bytes : leaf.Bytes;
        const std::vector<std::uint16_t>& cells = interior ? interior->Cells : leaf.Cells;
        // An interior cell's entry follows its child's page number.
        const std::uint32_t skip = interior ? 4 : 0;
        // The first cell not below the target.
        std::size_t low = 0;
        std::size_t high = cells.size();
        // Cells before `low` are below the target and those from `high` on are not; the search
        // ends when the two meet.
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            const std::optional<int> order = Compare(bytes, cells[middle] + skip, target);
            if (!order) {
                return std::nullopt;
            }
            if (*order < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        const bool found = low < cells.size() && Compare(bytes, cells[low] + skip, target) == 0;
        if (!interior) {
            return found ? std::optional<std::uint64_t>(before + low + 1) : std::nullopt;
        }
        // Passes over the subtrees and cells before `low`. With children of 100, 120 and 90
        // entries and a match in the second cell, this gives 100 + 1 = 101, and the match itself
        // is 101 + 120 + 1 = 222.
        for (std::size_t child = 0; child < low; ++child) {
            const std::optional<std::uint64_t> count = ChildCount(*interior, page, child, depth);
            if (!count) {
                return std::nullopt;
            }
            before += *count + 1;
        }
        if (found) {
            const std::optional<std::uint64_t> count = ChildCount(*interior, page, low, depth);
            return count ? std::optional<std::uint64_t>(before + *count + 1) : std::nullopt;
        }
        // The target lies between cell low - 1 and cell `low`, so only this child can hold it.
        parent = page;
        slot = std::uint32_t(low);
        page = interior->Children[low];
    }
}

// Negative when the entry comes before the target. Keys that are not integers give no answer,
// which ends the search without marking the index as broken.
std::optional<int> IndexPositions::Compare(const std::vector<std::uint8_t>& page, std::uint32_t offset,
                                           const std::vector<std::int64_t>& target)
{
    IndexEntry entry;
    if (!DecodeCell(page, offset, entry)) {
        return std::nullopt;
    }
    std::vector<std::int64_t> values;
    for (const IndexEntry::Value& value : entry.Key) {
        if (value.Type != IndexEntry::Value::Integer) {
            return std::nullopt;
        }
        values.push_back(value.Number);
    }
    values.push_back(entry.RowId);
    return CompareIntegers(values, target);
}

// Reads the entry at `offset`, which must be past any child number. False has two meanings: damage
// also sets m_broken, while a key unfit for a walk leaves the index in use for other entries.
bool IndexPositions::DecodeCell(const std::vector<std::uint8_t>& page, std::uint32_t offset,
                                IndexEntry& entry)
{
    const std::uint32_t usable = m_state->Usable;
    if (offset >= usable) {
        m_broken = true;
        return false;
    }
    const std::uint8_t* at = page.data() + offset;
    const std::uint8_t* end = page.data() + usable;
    std::uint64_t size = 0;
    const int used = ReadVarint(at, end, size);
    // A record has at least its header's length byte, so a size of zero is damage.
    if (used == 0 || size == 0 || size > kLargestPayload) {
        m_broken = true;
        return false;
    }
    at += used;
    // How much of a payload an index cell keeps on its page, the rest on overflow pages.
    const std::uint64_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::uint64_t local = size;
    if (size > maxLocal) {
        // Chosen so that the overflow pages are filled when possible. With 4096 usable bytes the
        // limits are 1002 and 489; a payload of 5000 keeps 489 + 4511 % 4092 = 908 bytes here and
        // puts 4092, exactly one page, elsewhere.
        const std::uint64_t surplus = minLocal + (size - minLocal) % (usable - 4);
        local = surplus <= maxLocal ? surplus : minLocal;
    }
    const bool overflows = local < size;
    // When the payload overflows, the 4-byte number of its first overflow page follows the local
    // part and must fit as well.
    if (std::uint64_t(end - at) < local + (overflows ? 4 : 0)) {
        m_broken = true;
        return false;
    }
    std::string payload(reinterpret_cast<const char*>(at), std::size_t(local));
    if (overflows && !ReadOverflow(BigEndian(at + local, 4), size - local, payload)) {
        m_broken = true;
        return false;
    }
    bool startsWalk = true;
    if (!DecodeRecord(payload, entry, startsWalk)) {
        m_broken = true;
        return false;
    }
    return startsWalk;
}

bool IndexPositions::ReadOverflow(std::uint32_t first, std::uint64_t length, std::string& payload)
{
    // An overflow page begins with the number of the next one. With 4092 bytes left for content, a
    // length of 5000 takes two pages, of 4092 and 908 bytes.
    const std::uint32_t perPage = m_state->Usable - 4;
    std::vector<std::uint8_t> bytes(m_state->PageSize);
    std::uint32_t page = first;
    // As many pages as the length needs, and no more: a chain that goes on is a loop.
    for (std::uint64_t pages = (length + perPage - 1) / perPage; pages > 0; --pages) {
        if (!ReadPage(page, bytes.data(), m_state->PageSize)) {
            return false;
        }
        const std::uint64_t take = std::min<std::uint64_t>(length, perPage);
        payload.append(reinterpret_cast<const char*>(bytes.data() + 4), std::size_t(take));
        length -= take;
        page = BigEndian(bytes.data(), 4);
    }
    return length == 0;
}

// A record is a header of types followed by the values in the same order. False means malformed.
// `usable` is only ever cleared here, so the caller sets it to true first; `entry` may be partly
// filled on failure.
bool IndexPositions::DecodeRecord(const std::string& payload, IndexEntry& entry, bool& usable) const
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(payload.data());
    const std::uint8_t* end = data + payload.size();
    std::uint64_t headerSize = 0;
    int used = ReadVarint(data, end, headerSize);
    // The header's length includes the bytes of this varint itself.
    if (used == 0 || headerSize < std::uint64_t(used) || headerSize > payload.size()) {
        return false;
    }
    std::vector<std::uint64_t> types;
    for (const std::uint8_t* at = data + used; at < data + headerSize;) {
        std::uint64_t type = 0;
        // Bounded by the header's end, so that a type cannot run on into the values.
        used = ReadVarint(at, data + headerSize, type);
        if (used == 0 || SerialLength(type) < 0) {
            return false;
        }
        types.push_back(type);
        at += used;
    }
    // One value per key column and the rowid, the shape that FindRoot required of the index.
    if (types.size() != m_keyColumns.size() + 1) {
        return false;
    }
    entry.Key.clear();
    std::uint64_t offset = headerSize;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::uint64_t type = types[i];
        const auto length = std::uint64_t(SerialLength(type));
        // `offset` never passes the payload's end, so the subtraction is sound, whereas adding a
        // huge length to it could wrap.
        if (payload.size() - offset < length) {
            return false;
        }
        const std::uint8_t* value = data + offset;
        offset += length;
        IndexEntry::Value decoded;
        if (type == 0) {
            // Decoding goes on, so that the rest of the record is still checked for damage.
            usable = false; // a NULL key starts no walk
        } else if (type <= 6) {
            decoded.Number = SignedBigEndian(value, std::int64_t(length));
        } else if (type == 8 || type == 9) {
            decoded.Number = std::int64_t(type - 8);
        } else if (type == 7) {
            // The float is stored with its highest byte first; building an integer before copying
            // the bits gives the machine's own byte order.
            std::uint64_t bits = 0;
            for (int b = 0; b < 8; ++b) {
                bits = (bits << 8) | value[b];
            }
            decoded.Type = IndexEntry::Value::Float;
            std::memcpy(&decoded.Floating, &bits, sizeof bits);
        } else {
            // Text is handed on as UTF-8, so only a file that stores it so.
            const bool text = type % 2 == 1;
            usable = usable && (!text || m_state->Encoding == 1);
            decoded.Type = text ? IndexEntry::Value::Text : IndexEntry::Value::Blob;
            decoded.Bytes.assign(reinterpret_cast<const char*>(value), std::size_t(length));
        }
        // The last value is the rowid, which must be an integer and not NULL.
        if (i + 1 == types.size()) {
            if (type == 0 || decoded.Type != IndexEntry::Value::Integer) {
                return false;
            }
            entry.RowId = decoded.Number;
        } else {
            entry.Key.push_back(std::move(decoded));
        }
    }
    // Bytes left over mean that the header does not describe this payload.
    return offset == payload.size();
}

} // namespace engine

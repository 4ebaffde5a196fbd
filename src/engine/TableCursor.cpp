/*
 * Presents one table as records numbered from 1, on top of SQLite rows known by their rowid. Open
 * settles the sort order and Prepare builds the statements; m_order then translates between
 * sequence numbers and rowids for reading, key searches and changes. Changes go through m_editor,
 * after the order has been reset and the open read dropped. When the file may have changed, Forget
 * notes the position in m_anchor and marks the cursor stale, and Sync finds the position again at
 * a later call. For read-only cursors, the count and what is known of the order are also kept
 * through TableFacts under the file's identity.
 */
#include "engine/TableCursor.h"

#include "engine/ErrorState.h"
#include "engine/SearchIndex.h"
#include "engine/TableFacts.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The added semicolon closes the last field. Outer spaces and empty parts are dropped: " Name ;
// Nr;;" gives "Name" and "Nr".
std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::string current;
    for (const char c : text + ";") {
        if (c == ';') {
            while (!current.empty() && current.back() == ' ') {
                current.pop_back();
            }
            const auto first = current.find_first_not_of(' ');
            if (first != std::string::npos) {
                fields.push_back(current.substr(first));
            }
            current.clear();
        } else {
            current += c;
        }
    }
    return fields;
}

} // namespace

// Everything is built in a local object that is handed over only at the end, so a failure leaves
// the caller's `cursor` as it was. The layout and both order strings have to be complete before
// Prepare, which builds its statements from them.
Status TableCursor::Open(const std::string& directory, const std::string& tableName,
                         const std::string& indexFields, OpenMode mode, std::unique_ptr<TableCursor>& cursor)
{
    auto opened = std::make_unique<TableCursor>();
    if (const Status status =
            OpenTableFile(directory, tableName, opened->m_connection, opened->m_table, mode);
        status != kOk) {
        return status;
    }
    // Cursors of databases opened with differently spelt directories still share the file.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(opened->m_table.FilePath, error);
    // FileChanging compares this string exactly, so the path passed there has to be in canonical
    // form as well.
    opened->m_canonicalPath = error ? opened->m_table.FilePath : canonical.string();
    opened->m_writable = mode == omReadWrite;
    if (const Status status = opened->m_layout.Build(opened->m_table.Columns); status != kOk) {
        return status;
    }
    const TableFile& table = opened->m_table;
    if (!indexFields.empty()) {
        const std::vector<std::string> wanted = SplitFields(indexFields);
        const IndexInfo* chosen = nullptr;
        for (const IndexInfo& index : table.Indexes) {
            // The sizes are compared first because std::equal would otherwise read past the end of
            // a shorter field list. The order of the fields counts: "A;B" does not select an index
            // on B and A.
            const bool sameFields =
                index.Fields.size() == wanted.size() &&
                std::equal(wanted.begin(), wanted.end(), index.Fields.begin(), EqualsNoCase);
            // The text may be a field list or the name of an index; the first index that fits
            // either way is taken.
            if (sameFields || EqualsNoCase(index.Name, indexFields)) {
                chosen = &index;
                break;
            }
        }
        if (!chosen) {
            return Fail(kIndexNotFound, "Index: " + indexFields + "\nTabelle: " + table.FilePath);
        }
        for (const std::string& field : chosen->Fields) {
            const auto column = std::find_if(table.Columns.begin(), table.Columns.end(),
                                             [&](const auto& c) { return EqualsNoCase(c.Name, field); });
            if (column == table.Columns.end()) {
                return Fail(kFieldNotFound, "Feld: " + field + "\nTabelle: " + table.FilePath);
            }
            // Key fields are kept as field numbers from 1, so each use as a subscript into Columns
            // subtracts 1.
            opened->m_keyFields.push_back(std::uint16_t(column - table.Columns.begin() + 1));
            // The two strings have to mirror each other exactly, or stepping back would visit
            // other rows than stepping forward. An ascending index on A and B gives "A, B, rowid"
            // and "A DESC, B DESC, rowid DESC"; a descending one on A gives "A DESC, rowid" and
            // "A, rowid DESC".
            opened->m_orderBy += QuoteIdentifier(column->Name) + (chosen->Descending ? " DESC, " : ", ");
            opened->m_reverseOrderBy +=
                QuoteIdentifier(column->Name) + (chosen->Descending ? ", " : " DESC, ");
        }
        // Ties of a non-unique index are ordered by rowid, as the index itself stores them.
        opened->m_orderBy += "rowid";
        opened->m_reverseOrderBy += "rowid DESC";
    } else {
        opened->m_orderBy = "rowid";
        opened->m_reverseOrderBy = "rowid DESC";
    }
    if (const Status status = opened->Prepare(); status != kOk) {
        return status;
    }
    if (opened->m_writable) {
        if (const Status status = opened->m_editor.Prepare(opened->m_connection, opened->m_table);
            status != kOk) {
            return status;
        }
    }
    cursor = std::move(opened);
    return kOk;
}

Status TableCursor::Failure(int resultCode, Status fallback)
{
    return FailFromSqlite(resultCode, m_connection.Handle(), "Tabelle: " + m_table.FilePath, fallback);
}

// Builds the statements that every cursor needs. Blob fields are left out of the row statement, so
// reading a record does not load them; ReadBlob fetches them one at a time. For the fields A, blob
// M and B the statement selects rowid, A, B, and m_rowColumns holds 0 and 2.
Status TableCursor::Prepare()
{
    const std::string table = QuoteIdentifier(m_table.TableName);
    std::string columns = "rowid";
    m_rowColumns.clear();
    for (std::uint16_t i = 0; i < m_layout.FieldCount(); ++i) {
        if (!m_layout.IsBlob(i)) {
            columns += ", " + QuoteIdentifier(m_table.Columns[i].Name);
            m_rowColumns.push_back(i);
        }
    }
    if (const int rc = m_row.Prepare(m_connection.Handle(),
                                     "SELECT " + columns + " FROM " + table + " WHERE rowid = ?1");
        rc != SQLITE_OK) {
        return Failure(rc, kNotATable);
    }
    if (const Status status =
            m_order.Prepare(m_connection, "SELECT rowid FROM " + table + " ORDER BY " + m_orderBy,
                            "Tabelle: " + m_table.FilePath);
        status != kOk) {
        return status;
    }
    m_order.PrepareReverse("SELECT rowid FROM " + table + " ORDER BY " + m_reverseOrderBy);
    // SQLite accepts OFFSET only after a LIMIT, and -1 means no limit.
    m_order.PrepareSeek("SELECT rowid FROM " + table + " ORDER BY " + m_orderBy + " LIMIT -1 OFFSET ?1");
    std::vector<std::string> keyColumns;
    for (const std::uint16_t field : m_keyFields) {
        keyColumns.push_back(m_table.Columns[field - 1].Name);
    }
    m_order.PreparePages(m_table.TableName, keyColumns, m_orderBy, m_table.Immutable);
    // One slot for each field, so that ReadBlob can use the field index directly; a slot stays
    // empty until its field is first read.
    m_blobs.resize(m_layout.FieldCount());
    return kOk;
}

CursorProperties TableCursor::Properties() const
{
    CursorProperties properties;
    properties.Kind = ckTable;
    properties.TableName = m_table.FileName;
    properties.TableType = kTableTypeName;
    properties.FieldCount = m_layout.FieldCount();
    // Counts the fields of the index chosen in Open, not those of the primary key; it is 0 when
    // the cursor runs in rowid order.
    properties.KeyFieldCount = std::uint16_t(m_keyFields.size());
    properties.IndexCount = std::uint16_t(m_table.Indexes.size());
    properties.RecordSize = m_layout.RecordSize();
    properties.Numbering = rnSequence;
    properties.ReadOnly = !m_writable;
    return properties;
}

// Sync comes first because a stale cursor has to find its place again. CountRows leaves that step
// out, since Sync itself calls it.
Status TableCursor::Count(std::uint32_t& count)
{
    if (const Status status = Sync(); status != kOk) {
        return status;
    }
    return CountRows(count);
}

// Takes over what was kept for this exact state of the file. m_factsKept tells how much is already
// stored: 0 nothing, 1 the count, 2 also the result about the order. Without a settled identity
// m_factsIdentity stays empty, which turns the other facts methods into no-ops.
void TableCursor::LoadFacts()
{
    m_factsKept = 0;
    m_factsIdentity = IdentityOf(m_table.FilePath);
    if (!m_factsIdentity || !m_factsIdentity->Settled()) {
        m_factsIdentity.reset();
        return;
    }
    const std::optional<TableFacts> facts = TableFacts::Load(*m_factsIdentity, m_table.TableName, m_orderBy);
    if (!facts) {
        return;
    }
    m_count = facts->Count;
    m_factsKept = 1;
    if (facts->GaplessFrom && !m_order.KnownCount()) {
        m_order.SetComputable(*facts->GaplessFrom, facts->Count);
        m_factsKept = 2;
    }
}

void TableCursor::LearnOrderInBackground()
{
    if (!m_factsIdentity) {
        return;
    }
    // Whether positions are computable needs a walk over the whole order; done on the
    // engine's worker, a far jump after it has finished lists nothing even on the first run.
    SearchIndex::Instance().RunInBackground(
        [path = m_table.FilePath, identity = *m_factsIdentity, table = m_table.TableName, order = m_orderBy](
            const std::atomic<bool>& stop) { TableFacts::Learn(path, identity, table, order, stop); });
}

// Picks up the worker's result, if there is one by now. Read and SetToKey call this before they
// ask m_order, so that even the lookup at hand can profit from it.
void TableCursor::AdoptLearntFacts()
{
    if (!m_factsIdentity || m_factsKept >= 2 || !m_count || m_order.KnownCount()) {
        return;
    }
    const std::optional<TableFacts> learnt =
        TableFacts::Learnt(*m_factsIdentity, m_table.TableName, m_orderBy);
    if (!learnt) {
        return;
    }
    // A different count means that the result does not describe the rows this cursor sees, so it
    // is left alone.
    if (learnt->Count != *m_count) {
        return;
    }
    if (learnt->GaplessFrom) {
        m_order.SetComputable(*learnt->GaplessFrom, learnt->Count);
        m_order.ExpectCount(*m_count);
    }
    // Kept again, in case the count alone was kept after the worker had written it.
    learnt->Store(*m_factsIdentity, m_table.TableName, m_orderBy);
    m_factsKept = 2;
}

// Stores only when there is more to keep than before. After a plain count the level is 1 and
// further calls return early; once the order is known the limit becomes 2, and one more store
// follows.
void TableCursor::RememberFacts()
{
    const bool orderKnown = m_order.KnownCount().has_value();
    if (!m_factsIdentity || !m_count || m_factsKept >= (orderKnown ? 2 : 1)) {
        return;
    }
    // If the file has changed since LoadFacts, the count may belong to the old content and must
    // not be stored under either identity. Dropping the identity also ends later attempts.
    if (IdentityOf(m_table.FilePath) != m_factsIdentity) {
        m_factsIdentity.reset();
        return;
    }
    TableFacts facts;
    facts.Count = *m_count;
    if (orderKnown) {
        facts.GaplessFrom = m_order.GaplessFrom();
    }
    facts.Store(*m_factsIdentity, m_table.TableName, m_orderBy);
    m_factsKept = orderKnown ? 2 : 1;
}

// Takes the count from the cheapest source: the value already held, the kept facts, the order if
// it knows its length, and last a COUNT(*) over the table. Writable cursors skip the facts,
// because their own changes would soon outdate them.
Status TableCursor::CountRows(std::uint32_t& count)
{
    if (!m_count && !m_writable) {
        LoadFacts();
    }
    if (!m_count) {
        if (const auto known = m_order.KnownCount()) {
            m_count = known;
        } else {
            Statement statement;
            int rc = statement.Prepare(m_connection.Handle(),
                                       "SELECT COUNT(*) FROM " + QuoteIdentifier(m_table.TableName));
            if (rc != SQLITE_OK) {
                return Failure(rc, kTableCorrupt);
            }
            rc = statement.Step();
            if (rc != SQLITE_ROW) {
                return Failure(rc, kTableCorrupt);
            }
            const auto rows = statement.Int64(0);
            // Stopping one below the maximum leaves room for the position after the last record:
            // Sync computes count + 1, which would otherwise wrap to 0.
            m_count =
                std::uint32_t(std::min<std::int64_t>(rows, std::numeric_limits<std::uint32_t>::max() - 1));
            RememberFacts();
            LearnOrderInBackground();
        }
        RememberFacts();
    }
    m_order.ExpectCount(*m_count);
    count = *m_count;
    return kOk;
}

// Finds the rowid for the number, then fetches the row by that rowid. With a null `record` only
// the properties are filled and no row is fetched.
Status TableCursor::Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties)
{
    AdoptLearntFacts();
    std::int64_t rowId = 0;
    if (const Status status = m_order.RowIdAt(sequence, rowId); status != kOk) {
        return status;
    }
    RememberFacts();
    properties.SequenceNumber = sequence;
    properties.PhysicalRecordNumber = std::uint32_t(rowId);
    // Kept for Forget, which can then note the row of the current position without another lookup.
    m_readSequence = sequence;
    m_readRowId = rowId;
    if (!record) {
        return kOk;
    }
    m_row.Reset();
    m_row.BindInt64(1, rowId);
    const int rc = m_row.Step();
    if (rc != SQLITE_ROW) {
        // The statement is reset on every way out, because one that is still stepping keeps its
        // read open.
        m_row.Reset();
        return rc == SQLITE_DONE ? Fail(kRecordNotFound) : Failure(rc, kTableCorrupt);
    }
    m_layout.WriteHeader(record, Id(), sequence, rowId);
    // Column 0 of the result is the rowid, so entry i of m_rowColumns is found in column i + 1.
    for (std::size_t i = 0; i < m_rowColumns.size(); ++i) {
        const auto field = std::uint16_t(m_rowColumns[i]);
        m_layout.Store(record, field, ColumnValue(m_row, int(i + 1), m_table.Columns[field].Type));
    }
    m_row.Reset();
    return kOk;
}

// Goes by the rowid in the record buffer and not by the cursor's position, so the value belongs to
// that record even after the cursor has moved on. `fieldIndex` counts from 0 and has to be below
// the field count.
Status TableCursor::ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value)
{
    auto& statement = m_blobs[fieldIndex];
    if (!statement) {
        statement = std::make_unique<Statement>();
        const int rc = statement->Prepare(
            m_connection.Handle(), "SELECT " + QuoteIdentifier(m_table.Columns[fieldIndex].Name) + " FROM " +
                                       QuoteIdentifier(m_table.TableName) + " WHERE rowid = ?1");
        if (rc != SQLITE_OK) {
            // Emptying the slot makes the next call prepare again instead of stepping a statement
            // that was never prepared.
            statement.reset();
            return Failure(rc, kTableCorrupt);
        }
    }
    statement->Reset();
    statement->BindInt64(1, RecordLayout::RowId(record));
    const int rc = statement->Step();
    if (rc != SQLITE_ROW) {
        statement->Reset();
        return rc == SQLITE_DONE ? Fail(kRecordNotFound) : Failure(rc, kTableCorrupt);
    }
    value = ColumnValue(*statement, 0, m_table.Columns[fieldIndex].Type);
    statement->Reset();
    return kOk;
}

// Searches by the first `fieldCount` fields of the chosen index, then turns the rowid found into a
// sequence number. The position is set only at the very end, so a key that is not found leaves the
// cursor where it was. Without an index the base class does the search.
Status TableCursor::SetToKey(KeySearch search, std::uint16_t fieldCount, const FieldValue* key)
{
    if (m_keyFields.empty()) {
        return EngineCursor::SetToKey(search, fieldCount, key);
    }
    if (const Status status = Sync(); status != kOk) {
        return status;
    }
    if (!key || fieldCount == 0 || fieldCount > m_keyFields.size()) {
        return Fail(kInvalidParameter, "Ungültige Anzahl der Schlüsselfelder.");
    }
    // For two key fields these become "A, B" and "?1, ?2". Compared as row values they are weighed
    // from left to right: (2, 0) is greater than (1, 9).
    std::string left;
    std::string right;
    for (std::uint16_t i = 0; i < fieldCount; ++i) {
        left += (i ? ", " : "") + QuoteIdentifier(m_table.Columns[m_keyFields[i] - 1].Name);
        right += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    std::string where;
    if (search == ksEqual) {
        // IS, unlike =, also matches a null key value with a null field.
        for (std::uint16_t i = 0; i < fieldCount; ++i) {
            where += (i ? " AND " : "") + QuoteIdentifier(m_table.Columns[m_keyFields[i] - 1].Name) +
                     " IS ?" + std::to_string(i + 1);
        }
    } else {
        where = "(" + left + ") " + (search == ksGreater ? ">" : ">=") + " (" + right + ")";
    }
    Statement find;
    int rc =
        find.Prepare(m_connection.Handle(), "SELECT rowid FROM " + QuoteIdentifier(m_table.TableName) +
                                                " WHERE " + where + " ORDER BY " + m_orderBy + " LIMIT 1");
    if (rc != SQLITE_OK) {
        return Failure(rc, kInternalError);
    }
    for (std::uint16_t i = 0; i < fieldCount; ++i) {
        BindValue(find, i + 1, key[i], m_table.Columns[m_keyFields[i] - 1].Type);
    }
    rc = find.Step();
    if (rc == SQLITE_DONE) {
        return Fail(kRecordNotFound);
    }
    if (rc != SQLITE_ROW) {
        return Failure(rc, kTableCorrupt);
    }
    AdoptLearntFacts();
    std::uint32_t sequence = 0;
    if (const Status status = m_order.SequenceOf(find.Int64(0), sequence); status != kOk) {
        return status;
    }
    RememberFacts();
    SetPosition(sequence);
    return kOk;
}

void TableCursor::HoldRead()
{
    if (m_connection.HoldRead()) {
        // Another program has changed the file since the last read.
        Forget();
    }
}

// Forget has to come first: it may still look up the current row in the order, which needs the
// read that DropRead ends.
void TableCursor::Release()
{
    Forget();
    m_connection.DropRead();
}

// Notes where the cursor stands and discards everything derived from the file's content. The
// anchor is taken only on the first call before a Sync; a second one would overwrite it with a
// position that has not been checked against the file since.
void TableCursor::Forget()
{
    if (!m_stale) {
        m_anchor = Anchor{};
        m_anchor.Sequence = Position();
        // The row last read is the current one, so its rowid is at hand; otherwise the order has
        // to be asked.
        if (m_anchor.Sequence > 0 && m_anchor.Sequence == m_readSequence) {
            m_anchor.RowId = m_readRowId;
        } else if (m_anchor.Sequence > 0) {
            std::int64_t rowId = 0;
            const Status status = m_order.RowIdAt(m_anchor.Sequence, rowId);
            if (status == kOk) {
                m_anchor.RowId = rowId;
            } else if (status == kEndOfFile) {
                m_anchor.AtEnd = true;
            }
        }
        m_stale = true;
    }
    m_order.Reset();
    m_count.reset();
    m_factsIdentity.reset();
    m_readSequence = 0;
}

void TableCursor::FileChanging(const std::string& filePath)
{
    if (filePath == m_canonicalPath) {
        Release();
    }
}

Status TableCursor::Refresh()
{
    Release();
    return Sync();
}

// Finds the position again after Forget. A cursor past the end stays past the end, even if rows
// were added. Otherwise the same row is looked up under its new number: if a row was inserted
// before record 7, the cursor moves to 8.
Status TableCursor::Sync()
{
    if (!m_stale) {
        return kOk;
    }
    // Cleared before anything can fail, so an error leaves the cursor at position 0 and is not
    // tried again by the next call.
    m_stale = false;
    std::uint32_t count = 0;
    if (const Status status = CountRows(count); status != kOk) {
        SetPosition(0);
        return status;
    }
    if (m_anchor.AtEnd) {
        SetPosition(count + 1);
        return kOk;
    }
    if (m_anchor.RowId) {
        std::uint32_t sequence = 0;
        const Status status = m_order.SequenceOf(*m_anchor.RowId, sequence);
        if (status == kOk) {
            SetPosition(sequence);
            return kOk;
        }
        if (status != kRecordNotFound) {
            SetPosition(0);
            return status;
        }
    }
    // The row is gone or was never known, so the old number is used within the new count: 7 with 5
    // rows left gives 5, and an empty table gives 0.
    SetPosition(m_anchor.Sequence == 0 ? 0 : std::min(m_anchor.Sequence, count));
    return kOk;
}

// Settles which row a change applies to: the one in the record buffer, or the current one when
// `record` is null. Count runs first because it also syncs a stale cursor, and Position() means
// nothing before that.
Status TableCursor::Target(const std::uint8_t* record, std::int64_t& rowId, std::uint32_t& sequence)
{
    if (!m_writable) {
        return RefuseChange();
    }
    std::uint32_t count = 0;
    if (const Status status = Count(count); status != kOk) {
        return status;
    }
    if (record) {
        if (!m_layout.CheckHeader(record, Id())) {
            return Fail(kInvalidParameter, "Der Datensatzpuffer wurde nicht von diesem Cursor gelesen.");
        }
        rowId = RecordLayout::RowId(record);
        return m_order.SequenceOf(rowId, sequence);
    }
    sequence = Position();
    // Position 0 lies before the first record and count + 1 after the last; neither has a row to
    // change.
    if (sequence == 0 || sequence > count) {
        return Fail(kNoCurrentRecord, "Tabelle: " + m_table.FilePath);
    }
    return m_order.RowIdAt(sequence, rowId);
}

Status TableCursor::RefuseChange() const
{
    return Fail(kReadOnly, "Tabelle: " + m_table.FilePath + "\nDie Tabelle ist nur zum Lesen geöffnet.");
}

// Drops the numbers that the cursor's own change has made wrong. Unlike Forget it takes no anchor
// and leaves m_order alone, which the callers have already reset before writing.
void TableCursor::Renumber()
{
    m_count.reset();
    m_factsIdentity.reset();
    m_readSequence = 0;
}

// Finds the changed row by its rowid, since its number depends on where its key values now sort.
// If the lookup fails the position becomes 0, although the editor has already made the change.
Status TableCursor::StandOn(std::int64_t rowId)
{
    Renumber();
    std::uint32_t sequence = 0;
    const Status status = m_order.SequenceOf(rowId, sequence);
    SetPosition(status == kOk ? sequence : 0);
    return status;
}

Status TableCursor::InsertRecord(const std::vector<FieldValue>& values)
{
    if (!m_writable) {
        return RefuseChange();
    }
    // A cursor left stale here would be moved back to its old anchor by the next Sync, away from
    // the new record.
    if (const Status status = Sync(); status != kOk) {
        return status;
    }
    // Checked before the read is dropped, so refused values cost neither the open read nor the
    // known order.
    if (const Status status = m_editor.Check(values); status != kOk) {
        return status;
    }
    // The walk's open read would see the change half-way; the order is read afresh anyway.
    m_order.Reset();
    m_connection.DropRead();
    std::int64_t rowId = 0;
    if (const Status status = m_editor.Insert(values, rowId); status != kOk) {
        return status;
    }
    return StandOn(rowId);
}

// Changed key values can move the record to another place in the order, so the old number is not
// reused; StandOn looks the row up again.
Status TableCursor::ModifyRecord(const std::uint8_t* record, const std::vector<FieldValue>& values)
{
    std::int64_t rowId = 0;
    std::uint32_t sequence = 0;
    if (const Status status = Target(record, rowId, sequence); status != kOk) {
        return status;
    }
    if (const Status status = m_editor.Check(values); status != kOk) {
        return status;
    }
    m_order.Reset();
    m_connection.DropRead();
    if (const Status status = m_editor.Modify(rowId, values); status != kOk) {
        return status;
    }
    return StandOn(rowId);
}

// The number is settled before the row goes, because afterwards it belongs to the following
// record. Deleting record 4 of 10 leaves the cursor on 4, the former 5; deleting record 10 gives
// 9, and deleting the only record gives 0.
Status TableCursor::DeleteRecord(const std::uint8_t* record)
{
    std::int64_t rowId = 0;
    std::uint32_t sequence = 0;
    if (const Status status = Target(record, rowId, sequence); status != kOk) {
        return status;
    }
    m_order.Reset();
    m_connection.DropRead();
    if (const Status status = m_editor.Delete(rowId); status != kOk) {
        return status;
    }
    // Without this, CountRows would answer with the count from before the deletion.
    Renumber();
    std::uint32_t count = 0;
    if (const Status status = CountRows(count); status != kOk) {
        SetPosition(0);
        return status;
    }
    SetPosition(std::min(sequence, count));
    return kOk;
}

} // namespace engine

#pragma once

#include "engine/EngineCursor.h"
#include "engine/FileIdentity.h"
#include "engine/RowIdSequence.h"
#include "engine/Sqlite.h"
#include "engine/TableEditor.h"
#include "engine/TableFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A cursor over one table file in the order of one of its indexes (or of its rowids).
// Opening reads only the schema. The count comes from COUNT(*), which SQLite answers from the
// smallest index; records are found through their rowids in cursor order (RowIdSequence) and
// read by rowid. Memo and blob fields are read only by GetField.
//
// A cursor opened for writing changes records through its TableEditor and then finds its
// records again: after an insert or a modification it stands on that record wherever the
// order puts it, after a delete on the record that followed (or the last one). A cursor told
// that another one changes its file (FileChanging) remembers its record and finds it again
// at its next positioning: the same record when it still exists, else the one now at its
// sequence number (or the last); before the first and after the last record it stays there.
class TableCursor : public EngineCursor
{
public:
    // `indexFields`: field names of an index separated by ';', or an index name; empty for
    // rowid order.
    static Status Open(const std::string& directory, const std::string& tableName,
                       const std::string& indexFields, OpenMode mode, std::unique_ptr<TableCursor>& cursor);

    CursorProperties Properties() const override;
    std::vector<std::uint16_t> KeyFieldNumbers() const override { return m_keyFields; }
    Status Count(std::uint32_t& count) override;
    Status SetToKey(KeySearch search, std::uint16_t fieldCount, const FieldValue* key) override;

    Status InsertRecord(const std::vector<FieldValue>& values) override;
    Status ModifyRecord(const std::uint8_t* record, const std::vector<FieldValue>& values) override;
    Status DeleteRecord(const std::uint8_t* record) override;
    std::string WritableFile() const override { return m_writable ? m_canonicalPath : std::string(); }
    void FileChanging(const std::string& filePath) override;
    Status Refresh() override;
    void HoldRead() override;
    void ReleaseRead() override { m_connection.ReleaseRead(); }

protected:
    Status Synchronize() override { return Sync(); }
    Status Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties) override;
    Status ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value) override;

private:
    // Where the cursor stood before its file changed.
    struct Anchor
    {
        std::optional<std::int64_t> RowId;
        std::uint32_t Sequence{0}; // 0 before the first record
        bool AtEnd{false};
    };

    Status Prepare();
    Status Failure(int resultCode, Status fallback);
    Status CountRows(std::uint32_t& count);
    // The count and computable positions kept for the file as it is now, if any.
    void LoadFacts();
    // Keeps what this reading of the file has learnt about it for the next opening.
    void RememberFacts();
    // Asks the engine's worker to find out whether positions are computable, and takes its
    // answer once it is there.
    void LearnOrderInBackground();
    void AdoptLearntFacts();
    // Forgets the order and count after remembering the current record.
    void Forget();
    // Forget, and end every read of the file.
    void Release();
    // Finds the remembered record again after a change.
    Status Sync();
    // The record a change acts on: the rowid and sequence number of the record a buffer was
    // read from (null: the current record). kReadOnly unless the cursor is writable,
    // kNoCurrentRecord off a record, kRecordNotFound for a record no longer there.
    Status Target(const std::uint8_t* record, std::int64_t& rowId, std::uint32_t& sequence);
    Status RefuseChange() const;
    // After a change of its own, the count and the sequence numbers read before are stale.
    void Renumber();
    // Renumbers and stands on the record of `rowId`.
    Status StandOn(std::int64_t rowId);

    Connection m_connection;
    TableFile m_table;
    std::string m_canonicalPath;
    bool m_writable{false};
    TableEditor m_editor;
    bool m_stale{false};
    Anchor m_anchor;
    // The record read last, so that a change made by another program after it was read still
    // finds it by its rowid.
    std::uint32_t m_readSequence{0};
    std::int64_t m_readRowId{0};
    std::vector<std::uint16_t> m_keyFields; // 1-based
    std::string m_orderBy;                  // ORDER BY clause of the cursor's order
    std::string m_reverseOrderBy;           // and of the opposite order
    std::optional<std::uint32_t> m_count;
    // The state of the file that the count and the order were read from; none while the file
    // is too freshly written for facts about it to be kept.
    std::optional<FileIdentity> m_factsIdentity;
    int m_factsKept{0}; // 1: the count, 2: the count and the order
    RowIdSequence m_order;
    Statement m_row;                                 // the non-blob fields of one rowid
    std::vector<int> m_rowColumns;                   // field index of each column of m_row
    std::vector<std::unique_ptr<Statement>> m_blobs; // per field, prepared on first use
};

} // namespace engine

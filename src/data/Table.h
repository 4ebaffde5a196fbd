#pragma once

#include "data/DBDataSet.h"

#include <cstdint>
#include <vector>

enum TTableType
{
    ttDefault,
    ttParadox,
    ttDBase,
    ttASCII
};

// A table of the engine in the order of one of its indexes (IndexFieldNames, e.g. "Number",
// several separated by ';'), with key lookup on the index fields.
//
// Key lookup: SetKey clears the key buffer and enters the key-editing state, EditKey enters it
// keeping the buffer; the key fields' setters then fill the buffer; GotoKey looks the record up
// by the first KeyFieldCount index fields (all of them unless set) and answers whether it
// found one.
class TTable : public TDBDataSet
{
public:
    explicit TTable(TComponent* owner);
    ~TTable() override;

    const String& TableName() const { return m_tableName; }
    void SetTableName(const String& name);
    TTableType TableType() const { return m_tableType; }
    void SetTableType(TTableType type);
    const String& IndexFieldNames() const { return m_indexFieldNames; }
    // Re-orders an open table at once (it then stands on its first record).
    void SetIndexFieldNames(const String& names);
    // Fields of the current index, 0 while closed or in physical order.
    int IndexFieldCount() const;
    // Raises EListError outside 0..IndexFieldCount()-1.
    TField* IndexFields(int index) const;
    // False opens the table for writing where its file allows it; CanModify tells the outcome.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    bool CanModify() const override;

    void SetKey();
    void EditKey();
    bool GotoKey();
    // Like GotoKey, but stands on the first record at or after the key (Eof past the last).
    void GotoNearest();
    // SetKey, the texts into the index fields in order, GotoKey.
    bool FindKey(const std::vector<String>& keyTexts);
    // Raises the no-index error without index fields; 0 sets all of them.
    int KeyFieldCount() const;
    void SetKeyFieldCount(int count);

protected:
    engine::CursorHandle OpenCursor() override;
    void InternalPost(bool inserting, const std::vector<engine::FieldValue>& values) override;
    void InternalDelete() override;
    const std::vector<TField*>* KeyFields() const override;

private:
    void EnterKeyState(bool clear);
    bool SeekKey(std::uint16_t search);

    String m_tableName;
    TTableType m_tableType{ttDefault};
    String m_indexFieldNames;
    bool m_readOnly{false};
    bool m_cursorReadOnly{true};
    std::vector<std::uint16_t> m_keyFieldNumbers;
    mutable std::vector<TField*> m_keyFields;
    int m_keyFieldCount{0};
};

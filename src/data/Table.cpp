/*
 * Opens an engine table on a chosen index and writes, deletes and looks up records through that
 * one cursor. OpenCursor also records whether the cursor is read-only and which fields form its
 * index; CanModify and the key methods rely on this. A lookup starts with SetKey or EditKey, goes
 * on with values for the key fields, and ends in SeekKey, which returns to browsing and moves the
 * dataset to the record found.
 */
#include "data/Table.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"
#include "data/EngineCheck.h"
#include "data/Field.h"
#include "engine/Cursor.h"
#include "toolkit/Exceptions.h"

TTable::TTable(TComponent* owner) : TDBDataSet(owner)
{
}

TTable::~TTable()
{
    BeforeClose = nullptr;
    AfterClose = nullptr;
    try {
        Close();
    } catch (...) {
        // Only engine handles are released here.
    }
}

void TTable::SetTableName(const String& name)
{
    if (name != m_tableName) {
        // Only a changed name needs a closed table; setting the same one again is accepted at any
        // time.
        CheckInactive();
        m_tableName = name;
    }
}

void TTable::SetTableType(TTableType type)
{
    if (type != m_tableType) {
        CheckInactive();
        m_tableType = type;
    }
}

void TTable::SetIndexFieldNames(const String& names)
{
    if (names == m_indexFieldNames) {
        return;
    }
    // Stored before the refresh, because OpenCursor reads it when the cursor is made anew.
    m_indexFieldNames = names;
    if (Active()) {
        // A new order is a new cursor; Refresh re-opens it and First puts it on its start.
        Refresh();
        First();
    }
}

void TTable::SetReadOnly(bool readOnly)
{
    if (readOnly != m_readOnly) {
        CheckInactive();
        m_readOnly = readOnly;
    }
}

bool TTable::CanModify() const
{
    return Active() && !m_readOnly && !m_cursorReadOnly;
}

engine::CursorHandle TTable::OpenCursor()
{
    if (m_tableName.isEmpty()) {
        DatabaseError(datamessages::kNoTableName);
    }
    OpenDatabase();
    engine::CursorHandle cursor = 0;
    try {
        const std::string table = m_tableName.toStdString();
        const std::string index = m_indexFieldNames.toStdString();
        // A table the user may not write (a read-only file or folder) still opens, read-only,
        // as the platform's tables do; editing it is then refused like that of a ReadOnly one.
        const engine::OpenMode mode = m_readOnly ? engine::omReadOnly : engine::omReadWrite;
        engine::Status status = engine::OpenTable(DBHandle(), table.c_str(), index.c_str(), mode, cursor);
        // Only a refused write is tried again; any other status goes to EngineCheck as it is.
        if (status == engine::kReadOnly && mode == engine::omReadWrite) {
            status = engine::OpenTable(DBHandle(), table.c_str(), index.c_str(), engine::omReadOnly, cursor);
        }
        EngineCheck(status);
        engine::CursorProperties properties;
        EngineCheck(engine::GetCursorProperties(cursor, properties));
        m_cursorReadOnly = properties.ReadOnly;
        EngineCheck(engine::GetKeyFieldNumbers(cursor, m_keyFieldNumbers));
    } catch (...) {
        // The cursor may already be open here, when reading its properties or key fields failed.
        CloseCursor(cursor);
        throw;
    }
    return cursor;
}

void TTable::InternalPost(bool inserting, const std::vector<engine::FieldValue>& values)
{
    if (inserting) {
        EngineCheck(engine::InsertRecord(Handle(), values));
    } else {
        // By the record read, not by position: the grid reads its rows through this cursor.
        EngineCheck(engine::ModifyRecord(Handle(), ActiveRecord().data(), values));
    }
    // The engine stands on the posted record wherever the index now puts it.
    SetChangedRecord(CursorSequenceNumber());
}

void TTable::InternalDelete()
{
    EngineCheck(engine::DeleteRecord(Handle(), ActiveRecord().data()));
    SetChangedRecord(CursorSequenceNumber());
}

const std::vector<TField*>* TTable::KeyFields() const
{
    // The list is rebuilt at every call, in index order, so a pointer from an earlier call sees
    // the new contents.
    m_keyFields.clear();
    for (std::uint16_t number : m_keyFieldNumbers) {
        for (int i = 0; i < FieldCount(); ++i) {
            if (Fields(i)->FieldNo() == number) {
                m_keyFields.push_back(Fields(i));
                break;
            }
        }
    }
    return &m_keyFields;
}

int TTable::IndexFieldCount() const
{
    // The field numbers outlive a close, so Active has to be asked first.
    return Active() ? static_cast<int>(m_keyFieldNumbers.size()) : 0;
}

TField* TTable::IndexFields(int index) const
{
    const std::vector<TField*>& keys = *KeyFields();
    CheckListIndex(index, static_cast<int>(keys.size()));
    return keys[static_cast<std::size_t>(index)];
}

int TTable::KeyFieldCount() const
{
    const int indexFields = IndexFieldCount();
    // With three index fields, a count of 2 gives 2, while 0, 3 or 5 gives 3.
    return m_keyFieldCount > 0 && m_keyFieldCount < indexFields ? m_keyFieldCount : indexFields;
}

void TTable::SetKeyFieldCount(int count)
{
    m_keyFieldCount = count;
}

void TTable::EnterKeyState(bool clear)
{
    CheckBrowseMode();
    if (IndexFieldCount() == 0) {
        DatabaseError(datamessages::kNoFieldIndexes);
    }
    // EditKey too starts afresh when the buffer does not have one value for each index field, as
    // after a change to an index with more fields.
    if (clear || KeyBuffer().size() != m_keyFieldNumbers.size()) {
        ClearKeyBuffer(m_keyFieldNumbers.size());
        m_keyFieldCount = 0;
    }
    SetState(dsSetKey);
    DataEvent(deDataSetChange);
}

void TTable::SetKey()
{
    EnterKeyState(true);
}

void TTable::EditKey()
{
    EnterKeyState(false);
}

bool TTable::GotoKey()
{
    return SeekKey(engine::ksEqual);
}

void TTable::GotoNearest()
{
    if (!SeekKey(engine::ksGreaterEqual)) {
        // No record is at or after the key: stepping on from the last one leaves the table at Eof.
        Last();
        Next();
    }
}

bool TTable::FindKey(const std::vector<String>& keyTexts)
{
    SetKey();
    const std::vector<TField*>& keys = *KeyFields();
    // Surplus texts are ignored; fewer texts than fields search by the leading fields.
    const std::size_t count = std::min(keyTexts.size(), keys.size());
    for (std::size_t i = 0; i < count; ++i) {
        keys[i]->SetAsString(keyTexts[i]);
    }
    // Comes after SetKey, which resets the count to 0.
    SetKeyFieldCount(static_cast<int>(count));
    return GotoKey();
}

bool TTable::SeekKey(std::uint16_t search)
{
    CheckActive();
    const int keyCount = KeyFieldCount();
    if (State() == dsSetKey) {
        // Runs before the state changes, so that values it delivers still go into the key buffer.
        UpdateRecord();
        SetState(dsBrowse);
    }
    CheckBrowseMode();
    if (keyCount == 0) {
        DatabaseError(datamessages::kNoFieldIndexes);
    }
    const std::vector<engine::FieldValue>& buffer = KeyBuffer();
    // The buffer may hold fewer values than the key needs if no key was entered; the copy is then
    // filled up with default values.
    std::vector<engine::FieldValue> key(buffer.begin(),
                                        buffer.begin() + std::min<std::size_t>(keyCount, buffer.size()));
    key.resize(static_cast<std::size_t>(keyCount));
    const engine::Status status = engine::SetToKey(Handle(), static_cast<engine::KeySearch>(search),
                                                   static_cast<std::uint16_t>(keyCount), key.data());
    if (status == engine::kRecordNotFound) {
        DataEvent(deDataSetChange);
        return false;
    }
    EngineCheck(status);
    engine::RecordProperties properties;
    // No record buffer is passed, as only the sequence number is needed to move the dataset there.
    EngineCheck(engine::GetRecord(Handle(), engine::kNoLock, nullptr, &properties));
    GotoSequenceNumber(properties.SequenceNumber);
    return true;
}

/*
 * Implements the dataset core on top of an engine cursor: opening, moving by sequence number,
 * editing, posting and telling data sources. The current record is m_recNo with its bytes in
 * m_record; the engine cursor itself may stand elsewhere after other reads. Edits collect in
 * buffers parallel to the field list until Post hands a full set of values to InternalPost, and
 * FinishChange then recounts and rereads. m_generation rises whenever rows read earlier may be
 * stale. Events leave through DataEvent, which holds them back while controls are disabled or
 * layout changes are deferred.
 */
#include "data/DataSet.h"

#include "data/DataMessages.h"
#include "data/DataSource.h"
#include "data/EDBEngineError.h"
#include "data/EDatabaseError.h"
#include "data/EngineCheck.h"
#include "data/Field.h"
#include "data/FieldFactory.h"
#include "data/StillListed.h"
#include "engine/Cursor.h"
#include "toolkit/Exceptions.h"

#include <algorithm>
#include <limits>

namespace {

// For a refusal of our own, so no detail of an earlier engine failure attaches to it.
[[noreturn]] void RaiseEngineStatus(engine::Status status)
{
    throw EDBEngineError(status, String::fromStdString(engine::StatusText(status)));
}

} // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner)
{
}

TDataSet::~TDataSet()
{
    // Derived datasets close themselves in their own destructors, while their cursor code
    // still exists; what is left here is unhooking fields and data sources that outlive us.
    if (m_defaultFields) {
        DestroyDefaultFields();
    }
    for (TField* field : m_fields) {
        field->m_dataSet = nullptr;
    }
    m_fields.clear();
    // Iterates over a copy, because a source told of the destruction may take itself off the list.
    const std::vector<TDataSource*> sources = m_dataSources;
    for (TDataSource* source : sources) {
        source->DataSetDestroyed();
    }
}

void TDataSet::SetActive(bool active)
{
    if (active == Active()) {
        return;
    }
    if (active) {
        DoOpen();
    } else {
        DoClose();
    }
}

// Opening has two phases. Until the state becomes dsBrowse, a failure releases the cursor and the
// sources hear nothing. After that the dataset counts as open, and an exception from AfterOpen
// leaves it open.
void TDataSet::DoOpen()
{
    Notify(BeforeOpen);
    try {
        OpenAndBindCursor();
        // One slot per field, in field order. RemoveField and MoveField have to keep these buffers
        // aligned with m_fields.
        m_editBuffer.assign(m_fields.size(), std::monostate{});
        m_edited.assign(m_fields.size(), false);
        m_calcBuffer.assign(m_fields.size(), std::monostate{});
        // Sequence numbers start at 1, and 0 stands for having no record.
        ActivateRecord(m_recordCount > 0 ? 1 : 0);
        m_bof = true;
        m_eof = m_recordCount == 0;
        ++m_generation;
    } catch (...) {
        ReleaseCursor();
        throw;
    }
    m_opening = true;
    try {
        SetState(dsBrowse);
        // Layout changes made by the AfterOpen handler are collected and told once after it
        // returns, also when it raises.
        ++m_layoutDeferrals;
        try {
            Notify(AfterOpen);
        } catch (...) {
            --m_layoutDeferrals;
            FlushLayoutChange();
            throw;
        }
        --m_layoutDeferrals;
        FlushLayoutChange();
    } catch (...) {
        // The sources are told that opening has ended on the failure path too, so nothing keeps
        // waiting for it.
        FinishOpening();
        throw;
    }
    FinishOpening();
}

void TDataSet::OpenAndBindCursor()
{
    m_cursor = OpenCursor();
    engine::CursorProperties properties;
    EngineCheck(engine::GetCursorProperties(m_cursor, properties));
    EngineCheck(engine::GetFieldDescriptors(m_cursor, m_descriptors));
    m_recordSize = properties.RecordSize;
    m_record.assign(m_recordSize, 0);
    // Fields already present are kept, and a field per column is created only for an empty list.
    // Refresh relies on this to keep its field objects across the reopening.
    if (m_fields.empty()) {
        CreateDefaultFields();
    }
    BindFields();
    ReadCount();
}

// Also used after a failed open, so it copes with a cursor that was never obtained. Default fields
// are deleted, while other fields stay in the list and are only unbound.
void TDataSet::ReleaseCursor()
{
    if (m_cursor != 0) {
        CloseCursor(m_cursor);
    }
    m_cursor = 0;
    m_descriptors.clear();
    if (m_defaultFields) {
        DestroyDefaultFields();
    }
    for (TField* field : m_fields) {
        field->m_fieldNo = 0;
    }
    m_recNo = 0;
    m_recordCount = 0;
}

void TDataSet::FinishOpening()
{
    m_opening = false;
    ForEachStillListed(m_dataSources, [](TDataSource* source) { source->DataSetOpened(); });
}

void TDataSet::DoClose()
{
    Notify(BeforeClose);
    // The state changes before the cursor goes, so the controls hear of the closing while the
    // fields and the record still exist.
    SetState(dsInactive);
    ReleaseCursor();
    m_record.clear();
    m_readBuffer.clear();
    m_recordSize = 0;
    m_bof = true;
    m_eof = true;
    m_modified = false;
    m_keyBuffer.clear();
    ++m_generation;
    Notify(AfterClose);
}

void TDataSet::CreateDefaultFields()
{
    for (const engine::FieldDescriptor& column : m_descriptors) {
        const TFieldType type = FieldTypeOfColumn(column);
        TField* field = CreateField(this, type);
        // A column without a matching field object is skipped. EditedRecordValues still carries
        // its stored value through an edit.
        if (!field) {
            continue;
        }
        field->m_fieldName = String::fromUtf8(column.Name);
        field->m_size = FieldSizeOfColumn(column);
        AddField(field);
    }
    m_defaultFields = true;
}

void TDataSet::DestroyDefaultFields()
{
    m_defaultFields = false;
    // A copy is walked because a deleted field can remove itself from m_fields through
    // RemoveField.
    const std::vector<TField*> fields = m_fields;
    for (TField* field : fields) {
        // Only fields owned by the dataset are deleted; others belong to another component.
        if (field->Owner() == this) {
            delete field;
        }
    }
}

void TDataSet::BindFields()
{
    for (TField* field : m_fields) {
        // Calculated fields have no column. Number 0 marks them, and any unbound field, as having
        // nothing to read from the record.
        if (field->Calculated()) {
            field->m_fieldNo = 0;
            continue;
        }
        const auto column = std::find_if(m_descriptors.begin(), m_descriptors.end(), [&](const auto& c) {
            return String::fromUtf8(c.Name).compare(field->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (column == m_descriptors.end()) {
            DatabaseErrorFmt(datamessages::kFieldNotFound, field->FieldName());
        }
        const TFieldType actual = FieldTypeOfColumn(*column);
        // The declared type has to equal the column's type. A mismatch stops the opening here,
        // before any value is read.
        if (actual != field->DataType()) {
            DatabaseErrorFmt(datamessages::kFieldTypeMismatch, field->FieldName(),
                             FieldTypeName(field->DataType()), FieldTypeName(actual));
        }
        // The table's own size is the truth: a declared one only matters for display width.
        field->m_size = FieldSizeOfColumn(*column);
        field->m_fieldNo = column->FieldNumber;
    }
}

void TDataSet::AddField(TField* field)
{
    m_fields.push_back(field);
    field->m_dataSet = this;
}

void TDataSet::RemoveField(TField* field)
{
    const int index = FieldIndex(field);
    // Detached even if the field is not in the list, so it keeps no pointer to this dataset.
    field->m_dataSet = nullptr;
    if (index < 0) {
        return;
    }
    m_fields.erase(m_fields.begin() + index);
    if (Active()) {
        // A persistent field freed while the table is open (its form going away first).
        if (index < static_cast<int>(m_editBuffer.size())) {
            m_editBuffer.erase(m_editBuffer.begin() + index);
            m_edited.erase(m_edited.begin() + index);
            m_calcBuffer.erase(m_calcBuffer.begin() + index);
        }
        DataEvent(deLayoutChange);
    }
}

void TDataSet::MoveField(TField* field, int index)
{
    const int current = FieldIndex(field);
    if (current < 0) {
        return;
    }
    index = std::clamp(index, 0, FieldCount() - 1);
    if (index == current) {
        return;
    }
    // The index is the position after the move: with fields A B C D, moving A to 2 gives B C A D.
    m_fields.erase(m_fields.begin() + current);
    m_fields.insert(m_fields.begin() + index, field);
    if (Active()) {
        // Buffers follow the field order.
        auto move = [&](auto& buffer) {
            auto value = buffer[current];
            buffer.erase(buffer.begin() + current);
            buffer.insert(buffer.begin() + index, value);
        };
        move(m_editBuffer);
        move(m_calcBuffer);
        const bool edited = m_edited[current];
        m_edited.erase(m_edited.begin() + current);
        m_edited.insert(m_edited.begin() + index, edited);
        DataEvent(deLayoutChange);
    }
}

int TDataSet::FieldIndex(const TField* field) const
{
    const auto it = std::find(m_fields.begin(), m_fields.end(), field);
    return it == m_fields.end() ? -1 : static_cast<int>(it - m_fields.begin());
}

TField* TDataSet::Fields(int index) const
{
    CheckListIndex(index, FieldCount());
    return m_fields[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(const String& fieldName) const
{
    for (TField* field : m_fields) {
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
            return field;
        }
    }
    return nullptr;
}

TField* TDataSet::FieldByName(const String& fieldName) const
{
    TField* field = FindField(fieldName);
    if (!field) {
        DatabaseErrorFmt(datamessages::kFieldNotFound, fieldName);
    }
    return field;
}

std::vector<String> TDataSet::FieldNames() const
{
    std::vector<String> names;
    names.reserve(m_fields.size());
    for (const TField* field : m_fields) {
        names.push_back(field->FieldName());
    }
    return names;
}

void TDataSet::ReadCount()
{
    std::uint32_t count = 0;
    EngineCheck(engine::GetRecordCount(m_cursor, count));
    m_recordCount = count;
}

// Makes a record current and loads its bytes. Callers set m_bof and m_eof themselves and send the
// event. If the file turns out shorter than counted, the record reached may differ from the one
// asked for, and the raised generation is how MoveBy notices.
void TDataSet::ActivateRecord(std::uint32_t sequenceNumber)
{
    if (sequenceNumber != 0) {
        const engine::Status status = engine::SetToSequenceNumber(m_cursor, sequenceNumber);
        if (status == engine::kEndOfFile) {
            // Another program has deleted records since they were counted: the dataset goes
            // on with those left, at most as far as the last of them.
            ReadCount();
            ++m_generation;
            // With 10 records counted and 7 left, a request for 10 recounts to 7 and lands on
            // record 7. With none left it becomes 0, the empty record.
            sequenceNumber = std::min(sequenceNumber, m_recordCount);
            if (sequenceNumber != 0) {
                EngineCheck(engine::SetToSequenceNumber(m_cursor, sequenceNumber));
            }
        } else {
            EngineCheck(status);
        }
    }
    if (sequenceNumber == 0) {
        // Without a record the buffer is zeroed, so no bytes of the previous record remain in it.
        std::fill(m_record.begin(), m_record.end(), std::uint8_t{0});
        m_recNo = 0;
    } else {
        EngineCheck(engine::GetRecord(m_cursor, engine::kNoLock, m_record.data(), nullptr));
        m_recNo = sequenceNumber;
    }
    CalculateFields();
}

int TDataSet::RecordCount() const
{
    CheckActive();
    // The count is unsigned 32-bit, so it is capped at the largest int instead of turning
    // negative.
    return static_cast<int>(std::min<std::uint32_t>(m_recordCount, std::numeric_limits<int>::max()));
}

void TDataSet::First()
{
    CheckBrowseMode();
    ActivateRecord(m_recordCount > 0 ? 1 : 0);
    m_bof = true;
    m_eof = m_recordCount == 0;
    DataEvent(deDataSetChange);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    ActivateRecord(m_recordCount);
    m_eof = true;
    m_bof = m_recordCount == 0;
    DataEvent(deDataSetChange);
}

// Returns the signed number of records actually moved. From record 8 of 10, a distance of 5 aims
// at 13, stops at 10, sets m_eof and returns 2. From record 3, a distance of -5 stops at 1, sets
// m_bof and returns -2.
int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    // A distance of 0, or a move beyond an end already reached, does nothing and sends no event.
    if (!((distance > 0 && !m_eof) || (distance < 0 && !m_bof))) {
        return 0;
    }
    m_bof = false;
    m_eof = false;
    // Computed in 64 bits so that a large distance cannot overflow.
    std::int64_t target = static_cast<std::int64_t>(m_recNo) + distance;
    if (target > static_cast<std::int64_t>(m_recordCount)) {
        target = m_recordCount;
        m_eof = true;
    }
    if (target < 1) {
        target = m_recordCount > 0 ? 1 : 0;
        m_bof = true;
    }
    const int moved = static_cast<int>(target - static_cast<std::int64_t>(m_recNo));
    const std::uint32_t from = m_recNo;
    const std::uint64_t generation = m_generation;
    // Stepping past the last record while standing on it moves 0 records, so nothing is reread.
    // The scroll event still goes out because m_eof has changed.
    if (moved != 0) {
        ActivateRecord(static_cast<std::uint32_t>(target));
    }
    if (m_generation != generation) {
        // Fewer records than counted: the move ended on the last one, and what the controls
        // show of the others is stale.
        m_eof = true;
        m_bof = m_recNo <= 1;
        DataEvent(deDataSetChange);
        return static_cast<int>(m_recNo) - static_cast<int>(from);
    }
    DataEvent(deDataSetScroll, moved);
    return moved;
}

// Puts the engine cursor back on the current record. ReadRecord and ReadNextRecord move the cursor
// without touching m_recNo, so code that needs the cursor in place calls this first.
void TDataSet::UpdateCursorPos()
{
    if (!Active()) {
        return;
    }
    if (m_recNo == 0) {
        EngineCheck(engine::SetToBegin(m_cursor));
    } else {
        EngineCheck(engine::SetToSequenceNumber(m_cursor, m_recNo));
    }
}

TBookmark TDataSet::GetBookmark() const
{
    TBookmark bookmark;
    if (!Active() || m_recNo == 0) {
        return bookmark;
    }
    engine::RecordProperties properties;
    // The engine reports the record under its cursor, so the cursor is moved there first. Only the
    // engine's position changes, which is why a const method may do it.
    const_cast<TDataSet*>(this)->UpdateCursorPos();
    EngineCheck(engine::GetRecord(m_cursor, engine::kNoLock, nullptr, &properties));
    bookmark.m_dataSet = this;
    bookmark.m_sequenceNumber = m_recNo;
    bookmark.m_physicalNumber = properties.PhysicalRecordNumber;
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckBrowseMode();
    if (!bookmark.Assigned() || bookmark.m_dataSet != this) {
        DatabaseError(datamessages::kInvalidBookmark);
    }
    if (bookmark.m_sequenceNumber > m_recordCount) {
        RaiseEngineStatus(engine::kRecordNotFound);
    }
    engine::RecordProperties properties;
    EngineCheck(engine::SetToSequenceNumber(m_cursor, bookmark.m_sequenceNumber));
    EngineCheck(engine::GetRecord(m_cursor, engine::kNoLock, nullptr, &properties));
    // The physical number shows whether the sequence number still means the same record. If a
    // bookmark holds sequence 5 and physical 12, and sequence 5 now gives physical 13, the jump is
    // refused. A 0 on either side skips the comparison.
    if (bookmark.m_physicalNumber != 0 && properties.PhysicalRecordNumber != 0 &&
        properties.PhysicalRecordNumber != bookmark.m_physicalNumber) {
        RaiseEngineStatus(engine::kRecordNotFound);
    }
    // Reached only after the checks, so a refused bookmark leaves the current record and its
    // buffer as they were.
    ActivateRecord(bookmark.m_sequenceNumber);
    m_bof = false;
    m_eof = false;
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    const std::uint32_t recNo = m_recNo;
    const std::uint32_t count = m_recordCount;
    CloseCursor(m_cursor);
    m_cursor = 0;
    try {
        OpenAndBindCursor();
        // The position is kept by number, not by record identity: a dataset on record 10 that
        // reopens with 8 records goes to 8.
        ActivateRecord(std::min(recNo, m_recordCount));
    } catch (...) {
        // Without its cursor the dataset cannot stay open.
        Close();
        throw;
    }
    if (m_recordCount == 0) {
        m_bof = m_eof = true;
    } else if (m_recordCount != count || m_recNo != recNo) {
        // Bof and Eof survive a refresh only if neither the count nor the position changed.
        m_bof = m_eof = false;
    }
    ++m_generation;
    DataEvent(deDataSetChange);
}

void TDataSet::Edit()
{
    CheckActive();
    if (m_state == dsEdit || m_state == dsInsert) {
        return;
    }
    // With no record to edit, editing starts a new one.
    if (m_recordCount == 0) {
        Insert();
        return;
    }
    if (!CanModify()) {
        DatabaseError(datamessages::kDataSetReadOnly);
    }
    CheckBrowseMode();
    Notify(BeforeEdit);
    // No field is marked as edited, so reads go to the stored record until SetFieldData fills a
    // slot.
    std::fill(m_editBuffer.begin(), m_editBuffer.end(), std::monostate{});
    std::fill(m_edited.begin(), m_edited.end(), false);
    m_editRecNo = m_recNo;
    m_modified = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Notify(AfterEdit);
}

void TDataSet::Insert()
{
    CheckActive();
    if (!CanModify()) {
        DatabaseError(datamessages::kDataSetReadOnly);
    }
    CheckBrowseMode();
    Notify(BeforeInsert);
    std::fill(m_editBuffer.begin(), m_editBuffer.end(), std::monostate{});
    // All slots count as edited, so the new record's fields read as blank from the edit buffer and
    // not from the record still held in m_record.
    std::fill(m_edited.begin(), m_edited.end(), true);
    m_editRecNo = m_recNo;
    m_modified = false;
    SetState(dsInsert);
    Notify(OnNewRecord);
    // Defaults assigned in OnNewRecord set m_modified through SetFieldData. Resetting it means
    // that CheckBrowseMode cancels a new record the user left untouched instead of posting it.
    m_modified = false;
    DataEvent(deDataSetChange);
    Notify(AfterInsert);
}

void TDataSet::Append()
{
    Insert();
}

void TDataSet::Post()
{
    // The controls write their pending texts first, so the required-field check and the posted
    // values include them.
    UpdateRecord();
    if (m_state != dsEdit && m_state != dsInsert) {
        DatabaseError(datamessages::kNotEditing);
    }
    DataEvent(deCheckBrowseMode);
    Notify(BeforePost);
    for (TField* field : m_fields) {
        if (field->Required() && !field->Calculated() && field->IsNull()) {
            DatabaseErrorFmt(datamessages::kFieldRequired, field->DisplayName());
        }
    }
    // A refused write leaves the dataset editing with the user's values, to correct or cancel.
    const bool inserting = m_state == dsInsert;
    // FinishChange goes to the record numbered here once the write has succeeded.
    m_changedRecNo = m_editRecNo;
    InternalPost(inserting, EditedRecordValues(inserting));
    FinishChange();
    Notify(AfterPost);
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert) {
        return;
    }
    DataEvent(deCheckBrowseMode);
    Notify(BeforeCancel);
    m_modified = false;
    std::fill(m_edited.begin(), m_edited.end(), false);
    if (m_autoCalcFields) {
        CalculateFields();
    }
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    Notify(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record being inserted is not in the table yet, so deleting it is a cancel and
    // InternalDelete is not called.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (m_state == dsSetKey) {
        CheckBrowseMode();
    }
    if (m_recordCount == 0) {
        DatabaseError(datamessages::kDataSetEmpty);
    }
    if (!CanModify()) {
        DatabaseError(datamessages::kDataSetReadOnly);
    }
    // An edit in progress goes with its record; it is not posted first.
    DataEvent(deCheckBrowseMode);
    Notify(BeforeDelete);
    m_changedRecNo = m_recNo;
    InternalDelete();
    FinishChange();
    Notify(AfterDelete);
}

void TDataSet::FinishChange()
{
    // The file has changed: every row read so far is stale, whatever happens next.
    ++m_generation;
    m_modified = false;
    std::fill(m_edited.begin(), m_edited.end(), false);
    try {
        ReadCount();
        // Keeps the position within the new count. Deleting record 10 of 10 leaves 9 and goes to
        // 9; posting the first record of an empty table starts from 0 and goes to 1; deleting the
        // only record gives 0.
        ActivateRecord(
            std::min(std::max<std::uint32_t>(m_changedRecNo, m_recordCount > 0 ? 1 : 0), m_recordCount));
    } catch (...) {
        // The change is written; only reading it back failed, so the dataset browses what
        // it can and reports the failure.
        m_recNo = 0;
        m_bof = m_eof = true;
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    m_bof = m_eof = m_recordCount == 0;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

// Ends whatever is in progress before a move or another operation: a changed record is posted, an
// unchanged one cancelled, key entry left. If the post is refused its exception reaches the
// caller, so the operation that asked does not go ahead.
void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    switch (m_state) {
    case dsEdit:
    case dsInsert:
        // Has to precede the m_modified test, because a control may hold typed text that sets the
        // flag only when it is written to the field.
        UpdateRecord();
        if (m_modified) {
            Post();
        } else {
            Cancel();
        }
        break;
    case dsSetKey:
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        break;
    default:
        break;
    }
}

void TDataSet::UpdateRecord()
{
    if (m_state == dsEdit || m_state == dsInsert || m_state == dsSetKey) {
        DataEvent(deUpdateRecord);
    }
}

engine::CursorHandle TDataSet::OpenCursor()
{
    DatabaseError(datamessages::kHandleError);
}

// Takes the handle by reference and zeroes it, so closing twice does no harm.
void TDataSet::CloseCursor(engine::CursorHandle& cursor)
{
    if (cursor != 0) {
        engine::CloseCursor(cursor);
    }
    cursor = 0;
}

// The base class refuses to write; a dataset that can be modified overrides this and
// InternalDelete.
void TDataSet::InternalPost(bool, const std::vector<engine::FieldValue>&)
{
    RaiseEngineStatus(engine::kReadOnly);
}

void TDataSet::InternalDelete()
{
    RaiseEngineStatus(engine::kReadOnly);
}

std::vector<engine::FieldValue> TDataSet::EditedRecordValues(bool inserting) const
{
    std::vector<engine::FieldValue> values(m_descriptors.size());
    if (!inserting && m_recNo != 0) {
        // The record write replaces every field, so the fields nobody edited (also those
        // without a field object) keep what the record holds.
        for (std::size_t i = 0; i < m_descriptors.size(); ++i) {
            bool blank = false;
            EngineCheck(
                engine::GetField(m_cursor, m_descriptors[i].FieldNumber, m_record.data(), values[i], blank));
            if (blank) {
                values[i] = std::monostate{};
            }
        }
    }
    // Slots follow the field list while the result follows the table's columns. A field in slot 0
    // bound to column 3 writes m_editBuffer[0] to values[2].
    for (std::size_t slot = 0; slot < m_fields.size(); ++slot) {
        const TField* field = m_fields[slot];
        const int fieldNo = field->FieldNo();
        if (field->Calculated() || fieldNo < 1 || fieldNo > static_cast<int>(values.size())) {
            continue;
        }
        if (inserting || m_edited[slot]) {
            values[static_cast<std::size_t>(fieldNo - 1)] = m_editBuffer[slot];
        }
    }
    return values;
}

std::uint32_t TDataSet::CursorSequenceNumber() const
{
    engine::RecordProperties properties;
    const engine::Status status = engine::GetRecord(m_cursor, engine::kNoLock, nullptr, &properties);
    // Standing before the first record, after the last or on none is an ordinary answer here,
    // given as 0. Other failures raise.
    if (status == engine::kBeginOfFile || status == engine::kEndOfFile ||
        status == engine::kNoCurrentRecord) {
        return 0;
    }
    EngineCheck(status);
    return properties.SequenceNumber;
}

void TDataSet::DisableControls()
{
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // Calls nest, and only the one that brings the count to 0 sends what was held back. A surplus
    // call is ignored so the count cannot go below 0.
    if (m_disableCount == 0) {
        return;
    }
    if (--m_disableCount > 0) {
        return;
    }
    // The layout is told before the data, so controls rebuild their columns before they show the
    // records again.
    FlushLayoutChange();
    if (m_changedWhileDisabled) {
        // Cleared before sending, so a change made while controls are disabled again by a handler
        // is recorded anew.
        m_changedWhileDisabled = false;
        DataEvent(deDataSetChange);
    }
}

void TDataSet::FlushLayoutChange()
{
    if (!m_layoutChangePending || m_layoutDeferrals > 0 || m_disableCount > 0) {
        return;
    }
    m_layoutChangePending = false;
    // Fields closed with the dataset meanwhile have no layout left to show.
    if (Active()) {
        DataEvent(deLayoutChange);
    }
}

// Takes the value from the place the state calls for: calculated values, the key buffer, an edited
// slot or the stored record. False means there is no value, and value then holds monostate,
// whether the field is blank, unbound or without a record.
bool TDataSet::GetFieldData(const TField* field, engine::FieldValue& value) const
{
    value = std::monostate{};
    if (!Active()) {
        return false;
    }
    const int index = FieldIndex(field);
    if (index < 0) {
        return false;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (field->Calculated()) {
        value = m_calcBuffer[slot];
    } else if (m_state == dsSetKey) {
        const std::optional<std::size_t> key = KeySlot(field);
        if (!key) {
            return false;
        }
        if (*key < m_keyBuffer.size()) {
            value = m_keyBuffer[*key];
        }
    } else if ((m_state == dsEdit || m_state == dsInsert) && m_edited[slot]) {
        value = m_editBuffer[slot];
    } else if (m_recNo == 0 || field->FieldNo() == 0) {
        return false;
    } else {
        bool blank = false;
        // The engine reports a blank separately from the value, so it is turned into monostate,
        // this class's single form for null.
        EngineCheck(engine::GetField(m_cursor, static_cast<std::uint16_t>(field->FieldNo()), m_record.data(),
                                     value, blank));
        if (blank) {
            value = std::monostate{};
        }
    }
    return !std::holds_alternative<std::monostate>(value);
}

// Gives a field's position among the key fields, which differs from its position in the field
// list. It is empty if there are no key fields or the field is not one of them.
std::optional<std::size_t> TDataSet::KeySlot(const TField* field) const
{
    const std::vector<TField*>* keys = KeyFields();
    if (!keys) {
        return std::nullopt;
    }
    const auto it = std::find(keys->begin(), keys->end(), field);
    if (it == keys->end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - keys->begin());
}

void TDataSet::ClearKeyBuffer(std::size_t keyFieldCount)
{
    m_keyBuffer.assign(keyFieldCount, std::monostate{});
}

void TDataSet::SetFieldData(TField* field, const engine::FieldValue& value)
{
    const int index = FieldIndex(field);
    if (!Active() || index < 0) {
        DatabaseError(datamessages::kDataSetClosed);
    }
    const auto slot = static_cast<std::size_t>(index);
    if (m_state == dsSetKey) {
        const std::optional<std::size_t> key = KeySlot(field);
        if (!key) {
            DatabaseErrorFmt(datamessages::kNotIndexField, field->DisplayName());
        }
        if (*key >= m_keyBuffer.size()) {
            // The buffer grows to reach the key field being set. Slots skipped on the way stay
            // blank.
            m_keyBuffer.resize(*key + 1);
        }
        m_keyBuffer[*key] = value;
        DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
        return;
    }
    if (m_state == dsCalcFields) {
        if (!field->Calculated()) {
            DatabaseErrorFmt(datamessages::kFieldReadOnly, field->DisplayName());
        }
        m_calcBuffer[slot] = value;
        // Calculated values are stored without an event or a modified mark, since computing them
        // is not an edit.
        return;
    }
    if (m_state != dsEdit && m_state != dsInsert) {
        DatabaseError(datamessages::kNotEditing);
    }
    if (field->ReadOnly() || field->Calculated()) {
        DatabaseErrorFmt(datamessages::kFieldReadOnly, field->DisplayName());
    }
    m_editBuffer[slot] = value;
    m_edited[slot] = true;
    m_modified = true;
    if (m_autoCalcFields) {
        CalculateFields();
    }
    // The handler runs once the value is stored, so it reads the new one, and before the controls
    // are told. It may set further fields, which re-enters this method.
    if (field->OnChange) {
        field->OnChange(field);
    }
    DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
}

void TDataSet::CalculateFields()
{
    // The handler is not run if no calculated field could take a result.
    if (!OnCalcFields ||
        std::none_of(m_fields.begin(), m_fields.end(), [](TField* f) { return f->Calculated(); })) {
        return;
    }
    std::fill(m_calcBuffer.begin(), m_calcBuffer.end(), std::monostate{});
    // The calculating state is internal: the data sources do not hear of it.
    const TDataSetState saved = m_state;
    // This state makes SetFieldData accept calculated fields only. It is restored on an exception
    // as well, or the dataset would stay stuck in it.
    m_state = dsCalcFields;
    try {
        OnCalcFields(this);
    } catch (...) {
        m_state = saved;
        throw;
    }
    m_state = saved;
}

// Reads any record into the caller's buffer without changing the current one. It does move the
// engine cursor, so ReadNextRecord carries on from here: after reading record 20, the next call
// gives 21.
bool TDataSet::ReadRecord(std::uint32_t sequenceNumber, std::vector<std::uint8_t>& record)
{
    if (!Active() || sequenceNumber == 0 || sequenceNumber > m_recordCount) {
        return false;
    }
    record.resize(m_recordSize);
    const engine::Status status = engine::SetToSequenceNumber(m_cursor, sequenceNumber);
    // A record that has vanished since the count gives false instead of an error, so a caller
    // filling rows can simply stop.
    if (status == engine::kBeginOfFile || status == engine::kEndOfFile) {
        return false;
    }
    EngineCheck(status);
    EngineCheck(engine::GetRecord(m_cursor, engine::kNoLock, record.data(), nullptr));
    return true;
}

bool TDataSet::ReadNextRecord(std::vector<std::uint8_t>& record)
{
    if (!Active()) {
        return false;
    }
    record.resize(m_recordSize);
    const engine::Status status = engine::GetNextRecord(m_cursor, engine::kNoLock, record.data(), nullptr);
    if (status == engine::kEndOfFile) {
        return false;
    }
    EngineCheck(status);
    return true;
}

// Holds one engine read over a series of record reads, for as long as the object lives. It keeps
// its own copy of the handle, and 0 for a closed dataset makes both ends do nothing.
TDataSet::ReadBurst::ReadBurst(const TDataSet& dataSet) : m_cursor(dataSet.Active() ? dataSet.m_cursor : 0)
{
    if (m_cursor) {
        engine::HoldRead(m_cursor);
    }
}

TDataSet::ReadBurst::~ReadBurst()
{
    // A cursor closed during the burst has ended its read with it; the stale handle is refused.
    if (m_cursor) {
        engine::ReleaseRead(m_cursor);
    }
}

bool TDataSet::GetRecordField(const TField* field, const std::vector<std::uint8_t>& record,
                              engine::FieldValue& value) const
{
    value = std::monostate{};
    // A buffer shorter than one record is refused, because the engine would read the field from
    // beyond its end.
    if (!Active() || field->FieldNo() == 0 || record.size() < m_recordSize) {
        return false;
    }
    bool blank = false;
    EngineCheck(engine::GetField(m_cursor, static_cast<std::uint16_t>(field->FieldNo()), record.data(), value,
                                 blank));
    if (blank) {
        value = std::monostate{};
    }
    return !std::holds_alternative<std::monostate>(value);
}

// Neither posts nor cancels an edit, so the caller has to have left edit state. A number beyond
// the count goes to the last record.
void TDataSet::GotoSequenceNumber(std::uint32_t sequenceNumber)
{
    ActivateRecord(std::min(sequenceNumber, m_recordCount));
    m_bof = m_recordCount == 0;
    m_eof = m_recordCount == 0;
    DataEvent(deDataSetChange);
}

void TDataSet::CheckActive() const
{
    if (!Active()) {
        DatabaseError(datamessages::kDataSetClosed);
    }
}

void TDataSet::CheckInactive() const
{
    if (Active()) {
        DatabaseError(datamessages::kDataSetOpen);
    }
}

void TDataSet::SetState(TDataSetState state)
{
    if (state == m_state) {
        return;
    }
    // Assigned before the event, since links answer it by asking for the state.
    m_state = state;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info)
{
    // Several layout changes while held back collapse into one flag, which FlushLayoutChange later
    // sends as a single event.
    if (event == deLayoutChange && (m_disableCount > 0 || m_layoutDeferrals > 0)) {
        m_layoutChangePending = true;
        return;
    }
    // State changes pass even while controls are disabled, so the links' active and editing flags
    // stay right.
    if (event != deUpdateState && m_disableCount > 0) {
        // These two ask controls to act and report no change, so they are dropped without causing
        // a later refresh. Text pending in a control is therefore not collected while controls are
        // disabled.
        if (event != deCheckBrowseMode && event != deUpdateRecord) {
            m_changedWhileDisabled = true;
        }
        return;
    }
    ForEachStillListed(m_dataSources, [event, info](TDataSource* source) { source->DataEvent(event, info); });
}

void TDataSet::AddDataSource(TDataSource* source)
{
    // A source is listed once, so it does not receive an event twice.
    if (std::find(m_dataSources.begin(), m_dataSources.end(), source) == m_dataSources.end()) {
        m_dataSources.push_back(source);
    }
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
}

void TDataSet::Notify(const TDataSetNotifyEvent& event)
{
    if (event) {
        event(this);
    }
}

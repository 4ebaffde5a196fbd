#pragma once

#include "data/Bookmark.h"
#include "engine/FieldDescriptor.h"
#include "engine/FieldValue.h"
#include "engine/Handles.h"
#include "system/String.h"
#include "toolkit/Component.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TDataSource;
class TField;

enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields
};

// What a dataset tells its data sources (and they their links).
enum TDataEvent
{
    deFieldChange,     // info: the TField
    deRecordChange,    // info: the TField, or none for the whole record
    deDataSetChange,   // the records shown changed (open, first, last, refresh, post)
    deDataSetScroll,   // the active record moved; info: the distance
    deLayoutChange,    // fields were added, removed, hidden, relabelled or resized
    deUpdateRecord,    // controls are to write their edits into the fields
    deUpdateState,     // the state changed
    deCheckBrowseMode, // controls are to finish their edits
    deFocusControl     // info: the TField whose control is to take the focus
};

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;

// A set of records over an engine cursor, one of them active. The engine gives random access
// by sequence number, so the dataset keeps only its active record: moving is positioning the
// cursor on a number and reading that record, and the grid reads the rows it paints from the
// same cursor without moving the dataset (UpdateCursorPos puts the cursor back first wherever
// that matters).
//
// Moving follows the platform's rules: moving past an end stays on the first or last record
// and sets Bof or Eof; First sets Bof, Last sets Eof; an empty dataset is at Bof and Eof at
// once. (The platform calls the flags BOF and EOF; EOF is a C macro, hence the spelling.)
class TDataSet : public TComponent
{
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active);
    TDataSetState State() const { return m_state; }
    // From the state change that makes an opening dataset active to the end of its after-open
    // handler and of the layout changes that handler made.
    bool Opening() const { return m_opening; }

    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Answers how many records it moved.
    int MoveBy(int distance);
    // The active record's 1-based sequence number; 0 on an empty dataset.
    int RecNo() const { return static_cast<int>(m_recNo); }
    bool IsEmpty() const { return m_recordCount == 0; }
    // Raises the closed-dataset error while the dataset is closed.
    int RecordCount() const;

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    // Raises EListError outside 0..FieldCount()-1.
    TField* Fields(int index) const;
    // Without regard to letter case; FieldByName raises the field-not-found error.
    TField* FindField(const String& fieldName) const;
    TField* FieldByName(const String& fieldName) const;
    std::vector<String> FieldNames() const;

    // Puts the engine cursor on the active record before a direct engine call.
    void UpdateCursorPos();
    engine::CursorHandle Handle() const { return m_cursor; }
    virtual engine::DatabaseHandle DBHandle() const { return 0; }

    TBookmark GetBookmark() const;
    // Raises the invalid-bookmark error for an empty or foreign bookmark and the engine's
    // record-not-found error when its record is gone.
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark = TBookmark(); }

    virtual bool CanModify() const { return false; }
    // Re-reads the records from the engine, staying on the active record where it still is.
    void Refresh();

    // Editing. Edit, Insert and Delete raise the read-only error on a dataset that cannot be
    // modified; Post and Cancel raise the not-editing error outside edit and insert states.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit (asking the controls to write theirs first) before a move.
    void CheckBrowseMode();
    // Asks the controls to write their edits into the fields.
    void UpdateRecord();
    bool Modified() const { return m_modified; }

    // While disabled, data sources hear nothing; EnableControls reports one layout change if
    // fields changed their layout meanwhile, then one data-set change.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    bool AutoCalcFields() const { return m_autoCalcFields; }
    void SetAutoCalcFields(bool value) { m_autoCalcFields = value; }

    TDataSetNotifyEvent BeforeOpen;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeClose;
    TDataSetNotifyEvent AfterClose;
    TDataSetNotifyEvent BeforeInsert;
    TDataSetNotifyEvent AfterInsert;
    TDataSetNotifyEvent BeforeEdit;
    TDataSetNotifyEvent AfterEdit;
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent BeforeCancel;
    TDataSetNotifyEvent AfterCancel;
    TDataSetNotifyEvent BeforeDelete;
    TDataSetNotifyEvent AfterDelete;
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent OnCalcFields;

    // --- For fields, data sources and the grid.
    // The active value of `field` (see TField); false when blank.
    bool GetFieldData(const TField* field, engine::FieldValue& value) const;
    void SetFieldData(TField* field, const engine::FieldValue& value);
    // Tells the data sources; nothing while the controls are disabled (but state changes).
    void DataEvent(TDataEvent event, std::intptr_t info = 0);
    // Counts the changes of the records themselves (open, close, refresh, post, delete), not
    // moves: a reader of the cursor that started before a change sees another number after it.
    std::uint64_t Generation() const { return m_generation; }
    // Reads the record with sequence number `sequenceNumber` into `record` (RecordSize() bytes)
    // without moving the dataset. False past either end.
    bool ReadRecord(std::uint32_t sequenceNumber, std::vector<std::uint8_t>& record);
    // The next record after one read by ReadRecord or ReadNextRecord.
    bool ReadNextRecord(std::vector<std::uint8_t>& record);
    // A field of a record read by ReadRecord; false when blank.
    bool GetRecordField(const TField* field, const std::vector<std::uint8_t>& record,
                        engine::FieldValue& value) const;

    // Keeps one read of the file open while it lives, so that the records of one burst (the
    // rows a grid fetches) are read in a single transaction. Writes through the engine end the
    // read first, so nothing stale is shown after them. Keep it no longer than one burst:
    // other programs cannot write the file meanwhile.
    class ReadBurst
    {
    public:
        explicit ReadBurst(const TDataSet& dataSet);
        ~ReadBurst();
        ReadBurst(const ReadBurst&) = delete;
        ReadBurst& operator=(const ReadBurst&) = delete;

    private:
        // The cursor the read was held on, even if the dataset re-opens during the burst.
        engine::CursorHandle m_cursor;
    };

protected:
    // The derived dataset opens its engine cursor (and database) here and answers it; an
    // engine failure raises EDBEngineError. A plain dataset has nothing to open and raises the
    // platform's cursor-handle error.
    virtual engine::CursorHandle OpenCursor();
    // Closes what OpenCursor opened; never raises.
    virtual void CloseCursor(engine::CursorHandle& cursor);
    // Writes the edit buffer as a new record or over the active one; `values` holds one value
    // per engine field in the cursor's field order (EditedRecordValues). A dataset without
    // record writes keeps the default, which refuses with the engine's read-only status.
    // Afterwards the dataset stands on the record the edit began on, unless the write names
    // another with SetChangedRecord.
    virtual void InternalPost(bool inserting, const std::vector<engine::FieldValue>& values);
    // Deletes the active record; afterwards the dataset stands on the one now at its place,
    // unless the delete names another with SetChangedRecord.
    virtual void InternalDelete();
    // The sequence number to stand on after the write in progress (0: none).
    void SetChangedRecord(std::uint32_t sequenceNumber) { m_changedRecNo = sequenceNumber; }
    // One value per engine field in the cursor's field order, as the record writes take them:
    // the fields' edited values over the active record's (over blanks for a new record).
    std::vector<engine::FieldValue> EditedRecordValues(bool inserting) const;
    // The active record as the engine read it, for the writes that name their record by it.
    const std::vector<std::uint8_t>& ActiveRecord() const { return m_record; }
    // The sequence number of the record the engine cursor stands on; 0 off a record.
    std::uint32_t CursorSequenceNumber() const;

    void CheckActive() const;
    void CheckInactive() const;
    // Makes record `sequenceNumber` active, off both ends, and tells the data sources.
    void GotoSequenceNumber(std::uint32_t sequenceNumber);
    void SetState(TDataSetState state);
    // The active record's cursor properties, for the derived datasets.
    const std::vector<engine::FieldDescriptor>& FieldDescriptors() const { return m_descriptors; }

    // The key fields of the key-editing state, which the table defines; its key buffer holds
    // one value per key field, set through the fields while the state lasts.
    virtual const std::vector<TField*>* KeyFields() const { return nullptr; }
    const std::vector<engine::FieldValue>& KeyBuffer() const { return m_keyBuffer; }
    // Makes the key buffer `keyFieldCount` blank values.
    void ClearKeyBuffer(std::size_t keyFieldCount);

private:
    friend class TField;
    friend class TDataSource;

    void DoOpen();
    void DoClose();
    // The open steps Refresh repeats: the engine cursor opened, its record size and columns
    // read, the fields bound to them (default fields made for a dataset without fields) and
    // the records counted.
    void OpenAndBindCursor();
    // Closes the cursor, frees the default fields and unbinds the others; no record active.
    void ReleaseCursor();
    // The field's place among the key fields; none for a field that is not one.
    std::optional<std::size_t> KeySlot(const TField* field) const;
    void BindFields();
    void CreateDefaultFields();
    void DestroyDefaultFields();
    void AddField(TField* field);
    void RemoveField(TField* field);
    void MoveField(TField* field, int index);
    void ReadCount();
    // After a record write: the new count, the changed record active, browsing, data sources
    // told.
    void FinishChange();
    // Makes record `sequenceNumber` active (0: none); raises on engine failure.
    void ActivateRecord(std::uint32_t sequenceNumber);
    void CalculateFields();
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    int FieldIndex(const TField* field) const;
    void Notify(const TDataSetNotifyEvent& event);

    TDataSetState m_state{dsInactive};
    engine::CursorHandle m_cursor{0};
    std::vector<engine::FieldDescriptor> m_descriptors;
    std::vector<TField*> m_fields;
    bool m_defaultFields{false};
    std::vector<TDataSource*> m_dataSources;
    std::vector<std::uint8_t> m_record;
    std::vector<std::uint8_t> m_readBuffer;
    std::uint32_t m_recordSize{0};
    std::uint32_t m_recNo{0};
    std::uint32_t m_recordCount{0};
    bool m_bof{true};
    bool m_eof{true};
    bool m_modified{false};
    std::vector<engine::FieldValue> m_editBuffer;
    std::vector<bool> m_edited;
    std::vector<engine::FieldValue> m_calcBuffer;
    std::uint32_t m_editRecNo{0};
    std::uint32_t m_changedRecNo{0};
    std::vector<engine::FieldValue> m_keyBuffer;
    // Sends the layout change held back while controls were disabled or AfterOpen ran.
    void FlushLayoutChange();
    // Tells the links that the dataset has finished opening.
    void FinishOpening();

    int m_disableCount{0};
    bool m_changedWhileDisabled{false};
    // An after-open handler that hides or resizes several fields costs the grid one rebuild
    // of its columns, not one per field.
    int m_layoutDeferrals{0};
    bool m_layoutChangePending{false};
    bool m_opening{false};
    bool m_autoCalcFields{true};
    std::uint64_t m_generation{0};
};

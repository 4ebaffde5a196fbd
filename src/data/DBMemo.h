#pragma once

#include "toolkit/Memo.h"

#include <memory>

class TDataSource;
class TField;
class TFieldDataLink;

// A memo that shows one field of the current record (a memo field's text, read from the table
// when the record becomes current). It can be typed into only while the dataset can be
// modified; otherwise it stays read-only, and its text can still be selected and copied.
class TDBMemo : public TCustomMemo
{
public:
    explicit TDBMemo(TComponent* owner);
    ~TDBMemo() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);
    const String& DataField() const;
    void SetDataField(const String& name);
    TField* Field() const;
    // The control's own read-only setting; the dataset's comes on top of it.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Without AutoDisplay the memo shows the field's label in brackets until it is
    // double-clicked or Enter is pressed, so browsing does not read every text.
    bool AutoDisplay() const { return m_autoDisplay; }
    void SetAutoDisplay(bool value);
    // Reads the field's text now.
    void LoadMemo();

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void Change() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DblClick() override;
    void DoExit() override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();

    std::unique_ptr<TFieldDataLink> m_dataLink;
    bool m_readOnly{false};
    bool m_autoDisplay{true};
    bool m_memoLoaded{false};
    bool m_showingData{false};
};

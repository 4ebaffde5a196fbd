/*
 * Ties a memo control to one dataset field through a field data link whose callbacks drive
 * everything. A data change either loads the field's text or shows the field's label in brackets,
 * and m_memoLoaded records which of the two is on screen. Typing counts as an edit only while a
 * text is loaded and m_showingData is off. The base control's read-only flag is recomputed in
 * EditingChange, so any step that alters the loaded state or the link's state has to end there.
 */
#include "data/DBMemo.h"

#include "data/DataSource.h"
#include "data/Field.h"
#include "data/FieldDataLink.h"

TDBMemo::TDBMemo(TComponent* owner) : TCustomMemo(owner), m_dataLink(std::make_unique<TFieldDataLink>())
{
    // Nothing is loaded yet, so the base control starts locked. The qualified call bypasses this
    // class's SetReadOnly, which would record the lock as the control's own setting.
    TCustomMemo::SetReadOnly(true);
    m_dataLink->OnDataChange = [this](TObject*) { DataChange(); };
    m_dataLink->OnEditingChange = [this](TObject*) { EditingChange(); };
    m_dataLink->OnUpdateData = [this](TObject*) { UpdateData(); };
    // Only the bracketed label of a text not yet loaded depends on the layout.
    m_dataLink->OnLayoutChange = [this](TObject*) {
        if (!m_memoLoaded) {
            DataChange();
        }
    };
    m_dataLink->OnFocusRequest = [this](TObject*) {
        if (CanFocus()) {
            SetFocus();
        }
    };
}

TDBMemo::~TDBMemo()
{
    // These callbacks reach into the memo, so they are dropped before detaching the link can
    // report a change to a control being destroyed.
    m_dataLink->OnDataChange = nullptr;
    m_dataLink->OnEditingChange = nullptr;
    m_dataLink->OnLayoutChange = nullptr;
    m_dataLink->SetDataSource(nullptr);
}

TDataSource* TDBMemo::DataSource() const
{
    return m_dataLink->DataSource();
}

void TDBMemo::SetDataSource(TDataSource* dataSource)
{
    m_dataLink->SetDataSource(dataSource, *this);
}

const String& TDBMemo::DataField() const
{
    return m_dataLink->FieldName();
}

void TDBMemo::SetDataField(const String& name)
{
    m_dataLink->SetFieldName(name);
}

TField* TDBMemo::Field() const
{
    return m_dataLink->Field();
}

void TDBMemo::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_dataLink->SetReadOnly(readOnly);
    EditingChange();
}

void TDBMemo::SetAutoDisplay(bool value)
{
    if (value != m_autoDisplay) {
        m_autoDisplay = value;
        if (value) {
            LoadMemo();
        }
    }
}

void TDBMemo::LoadMemo()
{
    TField* field = m_dataLink->Field();
    if (m_memoLoaded || !field) {
        return;
    }
    // Setting the text can run Change. The flag keeps Change from marking the record as modified
    // just because it was displayed, and it is reset on failure too.
    m_showingData = true;
    try {
        SetText(field->AsString());
    } catch (...) {
        m_showingData = false;
        throw;
    }
    m_showingData = false;
    // Set only after the read has succeeded, so a failed read leaves the memo unloaded and locked.
    m_memoLoaded = true;
    EditingChange();
}

void TDBMemo::Notification(TComponent* component, TOperation operation)
{
    TCustomMemo::Notification(component, operation);
    if (operation == opRemove && m_dataLink && component == m_dataLink->DataSource()) {
        m_dataLink->SetDataSource(nullptr);
    }
}

void TDBMemo::DataChange()
{
    TField* field = m_dataLink->Field();
    // Must come before LoadMemo, which returns at once for a loaded memo and would leave the
    // previous record's text standing.
    m_memoLoaded = false;
    if (field && m_autoDisplay) {
        LoadMemo();
        return;
    }
    m_showingData = true;
    SetText(field ? QStringLiteral("(") + field->DisplayLabel() + QStringLiteral(")") : String());
    m_showingData = false;
    EditingChange();
}

void TDBMemo::EditingChange()
{
    // Typing is possible only into a loaded text of a field that can take it.
    TCustomMemo::SetReadOnly(m_readOnly || !m_memoLoaded || !m_dataLink->CanModify());
}

void TDBMemo::UpdateData()
{
    if (TField* field = m_dataLink->Field()) {
        field->SetAsString(Text());
    }
}

void TDBMemo::Change()
{
    if (!m_showingData && m_memoLoaded) {
        m_dataLink->Modified();
    }
    TCustomMemo::Change();
}

void TDBMemo::KeyDown(Word& key, TShiftState shift)
{
    TCustomMemo::KeyDown(key, shift);
    if (!m_memoLoaded && key == VK_RETURN) {
        LoadMemo();
        key = 0;
        return;
    }
    // Delete and Shift+Insert change the text without a printable key press, so edit state is
    // requested here.
    if (m_memoLoaded && (key == VK_DELETE || (key == VK_INSERT && shift.Contains(ssShift)))) {
        m_dataLink->Edit();
    }
}

void TDBMemo::KeyPress(QChar& key)
{
    TCustomMemo::KeyPress(key);
    if (m_memoLoaded && !key.isNull() && (key.isPrint() || key == u'\r' || key == u'\b')) {
        m_dataLink->Edit();
    }
    // Escape drops the edit through the link, and clearing the key ends its handling.
    if (key == QChar(0x1b)) {
        m_dataLink->Reset();
        key = QChar();
    }
}

void TDBMemo::DblClick()
{
    TCustomMemo::DblClick();
    if (!m_memoLoaded) {
        LoadMemo();
    }
}

void TDBMemo::DoExit()
{
    m_dataLink->UpdateRecord();
    TCustomMemo::DoExit();
}

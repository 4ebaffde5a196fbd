#include "data/DBGrid.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "data/GridDataLink.h"
#include "toolkit/Exceptions.h"

#include <algorithm>

namespace {

// Room left and right of the text in a cell.
constexpr int kCellMargin = 4;
// Rows read at least at a time, however few the window shows.
constexpr int kMinFetchRows = 8;

} // namespace

TDBGrid::TDBGrid(TComponent* owner)
    : TCustomGrid(owner), m_dataLink(std::make_unique<TGridDataLink>(*this)), m_rows(32, 16)
{
    m_rows.SetFetcher(
        [this](int first, int count, std::vector<RowCache::Row>& rows) { FetchRows(first, count, rows); });
    SetProvider(this);
    SetOptions(kDefaultOptions);
}

TDBGrid::~TDBGrid()
{
    m_dataLink->SetDataSource(nullptr);
    SetProvider(nullptr);
}

TDataSource* TDBGrid::DataSource() const
{
    return m_dataLink->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* dataSource)
{
    m_dataLink->SetDataSource(dataSource, *this);
}

TDataSet* TDBGrid::DataSet() const
{
    return m_dataLink->DataSet();
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    SetShowTitles(options.Contains(dgTitles));
    SetShowIndicator(options.Contains(dgIndicator));
    SetColLines(options.Contains(dgColLines));
    SetRowLines(options.Contains(dgRowLines));
    SetColumnResize(options.Contains(dgColumnResize));
    SetRowSelect(options.Contains(dgRowSelect));
}

void TDBGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    SetGridReadOnly(readOnly);
    m_dataLink->SetReadOnly(readOnly);
}

TField* TDBGrid::Fields(int index) const
{
    CheckListIndex(index, FieldCount());
    return m_columnFields[static_cast<std::size_t>(index)];
}

TField* TDBGrid::SelectedField() const
{
    const int column = CurrentColumn();
    return column >= 0 && column < FieldCount() ? m_columnFields[static_cast<std::size_t>(column)] : nullptr;
}

int TDBGrid::DisplayWidthToPixels(int displayWidth) const
{
    return std::max(0, displayWidth) * TextWidth(QStringLiteral("0")) + kCellMargin;
}

int TDBGrid::PixelsToDisplayWidth(int pixels) const
{
    const int charWidth = std::max(1, TextWidth(QStringLiteral("0")));
    return std::max(1, (pixels - kCellMargin + charWidth / 2) / charWidth);
}

void TDBGrid::Notification(TComponent* component, TOperation operation)
{
    TCustomGrid::Notification(component, operation);
    if (operation == opRemove && m_dataLink && component == m_dataLink->DataSource()) {
        m_dataLink->SetDataSource(nullptr);
    }
}

void TDBGrid::GridFontsChanged()
{
    if (m_dataLink && m_dataLink->Active()) {
        BuildColumns();
    }
}

TDataSet* TDBGrid::ActiveDataSet() const
{
    return m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
}

int TDBGrid::InsertRow() const
{
    // The new record shows as a row of its own before the record that was current.
    const TDataSet* set = ActiveDataSet();
    return set && set->State() == dsInsert ? std::max(0, set->RecNo() - 1) : -1;
}

int TDBGrid::EditRow() const
{
    const TDataSet* set = ActiveDataSet();
    if (!set) {
        return -1;
    }
    switch (set->State()) {
    case dsInsert:
        return InsertRow();
    case dsEdit:
        return set->RecNo() - 1;
    default:
        return -1;
    }
}

int TDBGrid::GridRowCount()
{
    TDataSet* set = ActiveDataSet();
    return set ? set->RecordCount() + (InsertRow() >= 0 ? 1 : 0) : 0;
}

String TDBGrid::GridCellText(int row, int column)
{
    if (column < 0 || column >= FieldCount()) {
        return String();
    }
    int recordRow = row;
    // Browsing, the common case of every paint, goes straight to the rows read.
    if (const TDataSet* set = ActiveDataSet(); !set || set->State() != dsBrowse) {
        if (row == EditRow()) {
            // The row being edited shows the edit, not the record as the file holds it.
            return m_columnFields[static_cast<std::size_t>(column)]->DisplayText();
        }
        const int insertRow = InsertRow();
        recordRow = insertRow >= 0 && row > insertRow ? row - 1 : row;
    }
    const RowCache::Row* texts = m_rows.Find(recordRow, FetchRowCount());
    if (!texts || column >= static_cast<int>(texts->size())) {
        return String();
    }
    return (*texts)[static_cast<std::size_t>(column)];
}

int TDBGrid::FetchRowCount() const
{
    // A window's worth: what a page shows, read in one go, and the next rows when it scrolls.
    return std::clamp(VisibleRowCount(), kMinFetchRows, m_rows.ChunkSize());
}

void TDBGrid::FetchRows(int first, int count, std::vector<RowCache::Row>& rows)
{
    TDataSet* set = ActiveDataSet();
    if (!set) {
        return;
    }
    const std::uint64_t generation = set->Generation();
    const TDataSet::ReadBurst burst(*set);
    if (!set->ReadRecord(static_cast<std::uint32_t>(first) + 1, m_fetchBuffer)) {
        return;
    }
    engine::FieldValue value;
    rows.reserve(static_cast<std::size_t>(count));
    do {
        RowCache::Row texts;
        texts.reserve(m_columnFields.size());
        for (const TField* field : m_columnFields) {
            set->GetRecordField(field, m_fetchBuffer, value);
            texts.push_back(field->FormatValue(value, true));
        }
        rows.push_back(std::move(texts));
    } while (static_cast<int>(rows.size()) < count && set->ReadNextRecord(m_fetchBuffer));
    // Reading never re-opens the dataset, but a field's text handler might.
    if (set->Generation() != generation) {
        rows.clear();
    }
}

void TDBGrid::GridMoveTo(int row)
{
    if (TDataSet* set = ActiveDataSet()) {
        const int insertRow = InsertRow();
        if (row == insertRow) {
            return;
        }
        // Leaving the new row posts or cancels it first, which moves the records after it.
        const int recNo = insertRow >= 0 && row > insertRow ? row : row + 1;
        set->CheckBrowseMode();
        set->MoveBy(recNo - set->RecNo());
    }
}

void TDBGrid::GridMoveBy(int distance)
{
    if (TDataSet* set = ActiveDataSet()) {
        set->MoveBy(distance);
    }
}

void TDBGrid::GridMoveToFirst()
{
    if (TDataSet* set = ActiveDataSet()) {
        set->First();
    }
}

void TDBGrid::GridMoveToLast()
{
    if (TDataSet* set = ActiveDataSet()) {
        set->Last();
    }
}

void TDBGrid::GridColumnResized(int column, int width)
{
    if (column < 0 || column >= FieldCount()) {
        return;
    }
    // The user's pixels stay as dragged; the field keeps the nearest width in characters.
    m_userResizing = true;
    try {
        m_columnFields[static_cast<std::size_t>(column)]->SetDisplayWidth(PixelsToDisplayWidth(width));
    } catch (...) {
        m_userResizing = false;
        throw;
    }
    m_userResizing = false;
}

void TDBGrid::LinkActiveChanged()
{
    m_columnsAwaitOpen = false;
    if (m_dataLink->Active()) {
        // An after-open handler often hides or resizes fields, which would rebuild the columns
        // a second time at once; they are built when the open has ended.
        const TDataSet* set = m_dataLink->DataSet();
        if (set && set->Opening()) {
            m_columnsAwaitOpen = true;
            return;
        }
        BuildColumns();
    } else {
        m_columnFields.clear();
        m_rows.Invalidate();
        SetColumns({});
    }
    ReloadRows();
}

void TDBGrid::DataSetChanged()
{
    SyncRows();
}

void TDBGrid::DataSetScrolled()
{
    FollowActiveRecord();
}

void TDBGrid::LinkOpened()
{
    if (m_columnsAwaitOpen) {
        m_columnsAwaitOpen = false;
        BuildColumns();
        ReloadRows();
    }
}

void TDBGrid::LayoutChanged()
{
    if (m_userResizing) {
        return;
    }
    m_columnsAwaitOpen = false;
    BuildColumns();
    ReloadRows();
}

void TDBGrid::EditingChanged()
{
    SyncRows();
}

void TDBGrid::RecordChanged()
{
    // A field typed into or an edit begun: only the edited row's texts differ.
    SyncRows();
    RowsChanged();
}

void TDBGrid::SyncRows()
{
    // First, Last, a key lookup or a bookmark only move, and starting or ending an edit only
    // adds or drops the new row: the rows read so far still hold. A post, a delete or a
    // refresh changed the file, and everything read before it is stale.
    TDataSet* set = m_dataLink->DataSet();
    if (!set || set->Generation() != m_rowsGeneration) {
        ReloadRows();
        return;
    }
    if (InsertRow() != m_shownInsertRow) {
        m_shownInsertRow = InsertRow();
        RowsChanged();
    }
    FollowActiveRecord();
}

void TDBGrid::FocusField(TField* field)
{
    const auto it = std::find(m_columnFields.begin(), m_columnFields.end(), field);
    if (it != m_columnFields.end()) {
        SetCurrentColumn(static_cast<int>(it - m_columnFields.begin()));
        if (CanFocus()) {
            SetFocus();
        }
    }
}

void TDBGrid::BuildColumns()
{
    m_columnFields.clear();
    std::vector<TGridColumn> columns;
    if (TDataSet* set = m_dataLink->DataSet()) {
        for (int i = 0; i < set->FieldCount(); ++i) {
            TField* field = set->Fields(i);
            if (!field->Visible()) {
                continue;
            }
            m_columnFields.push_back(field);
            columns.push_back(TGridColumn{field->DisplayLabel(), DisplayWidthToPixels(field->DisplayWidth()),
                                          field->Alignment()});
        }
    }
    m_rows.Invalidate();
    SetColumns(columns);
}

void TDBGrid::ReloadRows()
{
    TDataSet* set = m_dataLink->DataSet();
    m_rowsGeneration = set ? set->Generation() : 0;
    m_shownInsertRow = InsertRow();
    m_rows.Invalidate();
    RowsChanged();
    FollowActiveRecord();
}

void TDBGrid::FollowActiveRecord()
{
    TDataSet* set = ActiveDataSet();
    const int editRow = EditRow();
    SetCurrentRow(editRow >= 0 ? editRow : set ? set->RecNo() - 1 : -1);
    UpdateIndicator();
}

void TDBGrid::UpdateIndicator()
{
    TDataSet* set = ActiveDataSet();
    if (!set) {
        SetIndicator(giNone);
        return;
    }
    switch (set->State()) {
    case dsEdit:
        SetIndicator(giEdit);
        break;
    case dsInsert:
        SetIndicator(giInsert);
        break;
    default:
        SetIndicator(giBrowse);
        break;
    }
}

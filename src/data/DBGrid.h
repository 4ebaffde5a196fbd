#pragma once

#include "data/RowCache.h"
#include "toolkit/Grid.h"
#include "toolkit/Set.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TField;
class TGridDataLink;

enum TDBGridOption
{
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit
};
using TDBGridOptions = TSet<TDBGridOption>;

// The records of a data source's dataset, one row each, with a column for every visible field
// in field order. Column widths in pixels follow the fields' display widths in the grid's font
// (average digit width per character, plus a margin), and a column the user resizes changes
// its field's display width. The current row is the dataset's active record; a click or a
// navigation key moves the dataset.
//
// Rows are read straight from the dataset's cursor by sequence number, only those painted, in
// chunks kept in a small cache. The cache goes when the records change (open, refresh, post,
// delete, a new layout); moves, however far, keep it. The row being edited shows the fields'
// edited texts, and a record being inserted is a row of its own before the current record.
class TDBGrid : public TCustomGrid, private TGridProvider
{
public:
    explicit TDBGrid(TComponent* owner);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);
    TDataSet* DataSet() const;

    static constexpr TDBGridOptions kDefaultOptions{dgEditing,      dgTitles,        dgIndicator,
                                                    dgColumnResize, dgColLines,      dgRowLines,
                                                    dgTabs,         dgConfirmDelete, dgCancelOnExit};
    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    // The fields shown, one per column.
    int FieldCount() const { return static_cast<int>(m_columnFields.size()); }
    // Raises EListError outside 0..FieldCount()-1.
    TField* Fields(int index) const;
    // The field of the current column; nullptr without columns.
    TField* SelectedField() const;
    int SelectedIndex() const { return CurrentColumn(); }
    void SetSelectedIndex(int index) { SetCurrentColumn(index); }

    // Pixel width of a column for a display width in characters, and back.
    int DisplayWidthToPixels(int displayWidth) const;
    int PixelsToDisplayWidth(int pixels) const;

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void GridFontsChanged() override;

private:
    friend class TGridDataLink;

    // TGridProvider
    int GridRowCount() override;
    String GridCellText(int row, int column) override;
    void GridMoveTo(int row) override;
    void GridMoveBy(int distance) override;
    void GridMoveToFirst() override;
    void GridMoveToLast() override;
    void GridColumnResized(int column, int width) override;

    // From the link.
    void LinkActiveChanged();
    void LinkOpened();
    void DataSetChanged();
    void DataSetScrolled();
    void LayoutChanged();
    void EditingChanged();
    void RecordChanged();
    void FocusField(TField* field);

    TDataSet* ActiveDataSet() const;
    // The row of a record being inserted, of the record being edited (or inserted); -1 if none.
    int InsertRow() const;
    int EditRow() const;
    void BuildColumns();
    void SyncRows();
    void ReloadRows();
    void FollowActiveRecord();
    void UpdateIndicator();
    // Rows read on a miss: about the rows the window shows.
    int FetchRowCount() const;
    void FetchRows(int first, int count, std::vector<RowCache::Row>& rows);

    std::unique_ptr<TGridDataLink> m_dataLink;
    RowCache m_rows;
    std::vector<TField*> m_columnFields;
    std::vector<std::uint8_t> m_fetchBuffer;
    // The dataset's generation the cached rows were read in.
    std::uint64_t m_rowsGeneration{0};
    // The new row the view was last told of; -1 for none.
    int m_shownInsertRow{-1};
    TDBGridOptions m_options{kDefaultOptions};
    bool m_readOnly{false};
    bool m_userResizing{false};
    // The link became active while its dataset opened; the columns wait for the open to end.
    bool m_columnsAwaitOpen{false};
};

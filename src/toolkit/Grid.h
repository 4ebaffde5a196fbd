#pragma once

#include "system/String.h"
#include "toolkit/Control.h"
#include "toolkit/Graphics.h"
#include "toolkit/WinControl.h"

#include <memory>
#include <vector>

class GridView;

// What a grid shows in its indicator column at the current row.
enum TGridIndicator
{
    giNone,
    giBrowse, // an arrow
    giEdit,   // a text cursor
    giInsert  // a star
};

struct TGridColumn
{
    String Title;
    int Width{64}; // pixels
    TAlignment Alignment{taLeftJustify};
};

// Where a grid's rows come from and where the user's moves go. The grid asks only for the
// cells it paints, so the row count can be large: nothing is read for rows never shown.
// Rows and columns count from 0.
class TGridProvider
{
public:
    virtual int GridRowCount() = 0;
    virtual String GridCellText(int row, int column) = 0;
    // The user clicked `row`.
    virtual void GridMoveTo(int row) = 0;
    // Arrow and page keys: the distance may go past either end, which the provider clamps.
    virtual void GridMoveBy(int distance) = 0;
    // Ctrl+Home and Ctrl+End.
    virtual void GridMoveToFirst() = 0;
    virtual void GridMoveToLast() = 0;
    // The user dragged a column's right edge; the width is in pixels.
    virtual void GridColumnResized(int column, int width) = 0;

protected:
    ~TGridProvider() = default;
};

// A grid of text cells with a title row and an indicator column, on the window system's
// table view. The provider supplies the rows; the grid keeps the columns (titles, pixel
// widths), the current row and the look. The current row changes only through SetCurrentRow:
// a click or key goes to the provider, which answers by setting the row it moved to.
class TCustomGrid : public TWinControl
{
public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    // Not owned; nullptr shows an empty grid.
    void SetProvider(TGridProvider* provider);
    TGridProvider* Provider() const { return m_provider; }

    void SetColumns(const std::vector<TGridColumn>& columns);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const TGridColumn& Column(int column) const { return m_columns.at(static_cast<std::size_t>(column)); }
    int ColumnWidth(int column) const;
    // Sets a width from the program: the provider hears nothing of it.
    void SetColumnWidth(int column, int width);

    // The row count or every row's contents changed: the grid asks again for what it shows.
    void RowsChanged();
    // -1 for none.
    int CurrentRow() const { return m_currentRow; }
    // Scrolls the row into view.
    void SetCurrentRow(int row);
    int CurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(int column);
    // The first row shown and how many rows fit the view whole.
    int TopRow() const;
    int VisibleRowCount() const;
    // The row at a point of the control's client area; -1 outside the rows.
    int RowAt(int y) const;

    TGridIndicator Indicator() const { return m_indicator; }
    void SetIndicator(TGridIndicator indicator);
    bool ShowTitles() const { return m_showTitles; }
    void SetShowTitles(bool value);
    bool ShowIndicator() const { return m_showIndicator; }
    void SetShowIndicator(bool value);
    bool ColLines() const { return m_colLines; }
    void SetColLines(bool value);
    bool RowLines() const { return m_rowLines; }
    void SetRowLines(bool value);
    bool ColumnResize() const { return m_columnResize; }
    void SetColumnResize(bool value);
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool value);
    bool GridReadOnly() const { return m_readOnly; }
    void SetGridReadOnly(bool value) { m_readOnly = value; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);

    // Changing the title font re-lays out the title row.
    TFont& TitleFont() { return m_titleFont; }
    const TFont& TitleFont() const { return m_titleFont; }
    void SetTitleFont(const TFont& font) { m_titleFont.Assign(font); }

    // Pixel height of a data row in the current font.
    int DefaultRowHeight() const;
    // Widths of text in the grid's font and in the title font.
    int TextWidth(const String& text) const;
    int TitleTextWidth(const String& text) const;

protected:
    void FontChanged() override;
    // The grid's own font or title font changed, so column widths in pixels may have to follow.
    virtual void GridFontsChanged() {}

private:
    friend class GridView;
    friend class GridModel;

    GridView* View() const;
    // The view holds only the rows that fit, from row `top` on; these keep it in step.
    void ApplyWindow(int top);
    void UpdateWindow();
    void ScrollToTop(int top);
    void ShowCurrentCell();
    void ApplyTitleFont();
    void ApplyHeaderOptions();
    void ColumnResizedByUser(int column, int width);

    TGridProvider* m_provider{nullptr};
    std::vector<TGridColumn> m_columns;
    int m_rowCount{0};
    int m_currentRow{-1};
    int m_currentColumn{0};
    TGridIndicator m_indicator{giNone};
    bool m_showTitles{true};
    bool m_showIndicator{true};
    bool m_colLines{true};
    bool m_rowLines{true};
    bool m_columnResize{true};
    bool m_rowSelect{false};
    bool m_readOnly{false};
    TBorderStyle m_borderStyle{bsSingle};
    TFont m_titleFont;
    // Widths and the current cell set by the program must not come back as the user's.
    int m_programChange{0};
};

#include "toolkit/Grid.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/RecentImages.h"
#include "toolkit/ScrollAreaStyle.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int kIndicatorWidth = 12;

Qt::Alignment ToQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// The rows as Qt sees them: only the window of rows that fits the view, starting at the
// provider's row Offset(). Qt's views keep a record for every row they are given, so a
// million-row table given whole would cost memory and time for rows never shown; the grid
// scrolls the window instead. The cells come from the provider each time Qt paints one.
class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    void Attach(TCustomGrid* grid) { m_grid = grid; }

    // Grows or shrinks the rows and columns at their ends. A reset would do, but it makes the
    // view rebuild its row sections and forget its column widths each time.
    void SetShape(int rows, int columns)
    {
        rows = std::max(0, rows);
        columns = std::max(0, columns);
        if (columns < m_columns) {
            beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
            m_columns = columns;
            endRemoveColumns();
        } else if (columns > m_columns) {
            beginInsertColumns(QModelIndex(), m_columns, columns - 1);
            m_columns = columns;
            endInsertColumns();
        }
        if (rows < m_rows) {
            beginRemoveRows(QModelIndex(), rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        } else if (rows > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        }
    }

    void ContentsChanged()
    {
        if (m_rows > 0 && m_columns > 0) {
            emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {Qt::DisplayRole});
        }
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_columns - 1));
    }

    int Rows() const { return m_rows; }
    int Offset() const { return m_offset; }
    void SetOffset(int offset)
    {
        if (offset != m_offset && m_rows > 0 && m_columns > 0) {
            m_offset = offset;
            emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {Qt::DisplayRole});
        } else {
            m_offset = offset;
        }
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_grid || !index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            TGridProvider* provider = m_grid->Provider();
            if (!provider) {
                return {};
            }
            // Reading a row may fail (a damaged file); the error is reported once the paint
            // is over, and the cell stays empty. The request travels as one pointer, so the
            // guard's function object needs no allocation for each cell painted.
            struct Request
            {
                TGridProvider* Provider;
                int Row;
                int Column;
                String Text;
            } request{provider, m_offset + index.row(), index.column(), String()};
            RunGuardedDeferred([r = &request] { r->Text = r->Provider->GridCellText(r->Row, r->Column); });
            return request.Text;
        }
        if (role == Qt::TextAlignmentRole && index.column() < m_grid->ColumnCount()) {
            return QVariant::fromValue(ToQtAlignment(m_grid->Column(index.column()).Alignment));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m_grid || orientation != Qt::Horizontal || section < 0 || section >= m_grid->ColumnCount()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_grid->Column(section).Title;
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    TCustomGrid* m_grid{nullptr};
    int m_rows{0};
    int m_columns{0};
    int m_offset{0};
};

namespace {

// The indicator column: empty cells, and at the current row the state's mark.
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(false);
        setSectionResizeMode(QHeaderView::Fixed);
    }

    void Attach(TCustomGrid* grid) { m_grid = grid; }

    // The table view takes only the width; the base would measure every row's section for a
    // height nobody reads, at each geometry update.
    QSize sizeHint() const override { return QSize(kIndicatorWidth, defaultSectionSize()); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->fillRect(rect, palette().button());
        // The edges as one-pixel fills: the same pixels as a cosmetic pen's lines, for less.
        const QColor edge = palette().dark().color();
        FillHairline(*painter, QRect(rect.right(), rect.top(), 1, rect.height()), edge);
        FillHairline(*painter, QRect(rect.left(), rect.bottom(), rect.width(), 1), edge);
        if (m_grid && logicalIndex + m_grid->TopRow() == m_grid->CurrentRow()) {
            painter->save();
            PaintIndicator(*painter, rect.adjusted(0, 0, -1, -1), m_grid->Indicator());
            painter->restore();
        }
    }

private:
    static void PaintIndicator(QPainter& painter, const QRect& rect, TGridIndicator indicator)
    {
        const QPoint c = rect.center();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        switch (indicator) {
        case giBrowse: {
            QPainterPath arrow;
            arrow.moveTo(c.x() - 2, c.y() - 4);
            arrow.lineTo(c.x() + 2, c.y());
            arrow.lineTo(c.x() - 2, c.y() + 4);
            arrow.closeSubpath();
            painter.drawPath(arrow);
            break;
        }
        case giEdit:
            painter.drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
            painter.drawLine(c.x() - 2, c.y() - 4, c.x() + 2, c.y() - 4);
            painter.drawLine(c.x() - 2, c.y() + 4, c.x() + 2, c.y() + 4);
            break;
        case giInsert:
            painter.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
            painter.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
            painter.drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
            painter.drawLine(c.x() - 2, c.y() + 2, c.x() + 2, c.y() - 2);
            break;
        case giNone:
            break;
        }
    }

    TCustomGrid* m_grid{nullptr};
};

// The title row. The table view asks for its height at every geometry update, and a change of
// columns brings several; the base then lays out every title's text again. A title's size
// depends only on its text, the font and the style, so each is measured once.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        if (!(font() == m_measuredFont) || m_sizes.size() >= kMeasuredTitles) {
            m_sizes.clear();
            m_measuredFont = font();
        }
        auto it = m_sizes.find(title);
        if (it == m_sizes.end()) {
            it = m_sizes.insert(title, QHeaderView::sectionSizeFromContents(logicalIndex));
        }
        return *it;
    }

    // A title painted once is drawn from then on: every change of columns repaints the row of
    // titles, nearly always with the same titles at the same widths, and the style's gradient
    // and text cost far more than copying them. A title under the mouse may show a hover or
    // pressed look and is painted as it is; so is one whose style leaves pixels transparent.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (rect.isEmpty() || underMouse() || QApplication::mouseButtons() != Qt::NoButton ||
            isSortIndicatorShown() || !painter->transform().isIdentity()) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        // The style draws the first and the last shown title apart from the others.
        const int visual = visualIndex(logicalIndex);
        int firstShown = 0;
        while (firstShown < count() && isSectionHidden(this->logicalIndex(firstShown))) {
            ++firstShown;
        }
        int lastShown = count() - 1;
        while (lastShown >= 0 && isSectionHidden(this->logicalIndex(lastShown))) {
            --lastShown;
        }
        const TitleKey key{rect.size(),
                           model() ? model()->headerData(logicalIndex, orientation()).toString() : QString(),
                           visual == firstShown,
                           visual == lastShown,
                           isEnabled(),
                           isActiveWindow(),
                           font(),
                           palette().cacheKey(),
                           ratio};
        const QImage* image = PaintedTitle(key, rect, logicalIndex, *painter);
        if (!image) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->drawImage(rect.topLeft(), *image);
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange) {
            m_sizes.clear();
            m_titles.Clear();
        }
        QHeaderView::changeEvent(event);
    }

private:
    struct TitleKey
    {
        QSize size;
        QString text;
        bool first;
        bool last;
        bool enabled;
        bool active;
        QFont font;
        qint64 palette;
        qreal ratio;

        bool operator==(const TitleKey&) const = default;
    };

    // Null when the style's title is not opaque all over, so that a copy could differ.
    const QImage* PaintedTitle(const TitleKey& key, const QRect& rect, int logicalIndex, const QPainter& like) const
    {
        const QImage* kept = m_titles.Find(key);
        if (!kept) {
            kept = &m_titles.Keep(key, PaintTitle(key, rect, logicalIndex, like));
        }
        return kept->isNull() ? nullptr : kept;
    }

    QImage PaintTitle(const TitleKey& key, const QRect& rect, int logicalIndex, const QPainter& like) const
    {
        QImage image = DeviceImage(rect.size(), key.ratio);
        image.fill(Qt::transparent);
        {
            // Set up as the header's own painter is, which the section painting relies on.
            QPainter into(&image);
            PaintLike(into, like);
            into.translate(-rect.topLeft());
            QHeaderView::paintSection(&into, rect, logicalIndex);
        }
        for (int y = 0; y < image.height() && !image.isNull(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; })) {
                image = QImage();
            }
        }
        return image;
    }

    static constexpr qsizetype kMeasuredTitles = 256;
    // A few grids' worth of titles.
    static constexpr std::size_t kPaintedTitles = 64;
    mutable QFont m_measuredFont;
    mutable QHash<QString, QSize> m_sizes;
    mutable RecentImages<TitleKey> m_titles{kPaintedTitles};
};

// Cells painted directly: background, clipped text and the grid lines the options ask for.
// The style's item painting does far more per cell than a grid of plain text needs, and a
// grid repaints a few hundred cells at every page.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void Attach(TCustomGrid* grid) { m_grid = grid; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = m_grid && IsCurrent(*m_grid, index);
        painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        const int flags = (alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter)) |
                          Qt::TextSingleLine;
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        DrawCellText(*painter, r.adjusted(2, 0, -2, 0), flags, index.data(Qt::DisplayRole).toString());
        if (m_grid) {
            // One-pixel lines as solid fills: the same pixels as a cosmetic pen's line, without
            // the stroker's work twice for every cell.
            const QColor lineColor(192, 192, 192);
            if (m_grid->ColLines()) {
                FillHairline(*painter, QRect(r.right(), r.top(), 1, r.height()), lineColor);
            }
            if (m_grid->RowLines()) {
                FillHairline(*painter, QRect(r.left(), r.bottom(), r.width(), 1), lineColor);
            }
        }
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QPen dotted(selected ? option.palette.highlightedText().color() : option.palette.text().color());
            dotted.setStyle(Qt::DotLine);
            painter->setPen(dotted);
            painter->drawRect(r.adjusted(0, 0, -2, -2));
        }
    }

private:
    // A cell's text laid out once and drawn from then on: scrolling by a row repaints every cell
    // of the window, nearly all with texts painted a moment before, and laying text out costs
    // more than drawing it. Clipped to the cell, single line, aligned as the column asks.
    void DrawCellText(QPainter& painter, const QRect& box, int flags, const QString& text) const
    {
        if (text.isEmpty()) {
            return;
        }
        const QStaticText& laid = LaidOut(painter.font(), text);
        const QSizeF size = laid.size();
        qreal x = box.left();
        if (flags & Qt::AlignRight) {
            x = box.left() + box.width() - size.width();
        } else if (flags & Qt::AlignHCenter) {
            x = box.left() + (box.width() - size.width()) / 2;
        }
        const QPointF at(x, box.top() + (box.height() - size.height()) / 2);
        if (QRectF(at, size).toAlignedRect().intersected(box) != QRectF(at, size).toAlignedRect()) {
            painter.save();
            painter.setClipRect(box, Qt::IntersectClip);
            painter.drawStaticText(at, laid);
            painter.restore();
        } else {
            painter.drawStaticText(at, laid);
        }
    }

    const QStaticText& LaidOut(const QFont& font, const QString& text) const
    {
        if (!(font == m_textFont) || m_texts.size() >= kLaidOutTexts) {
            m_texts.clear();
            m_textFont = font;
        }
        auto it = m_texts.find(text);
        if (it == m_texts.end()) {
            QString line = text;
            line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            QStaticText laid(line);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), font);
            it = m_texts.insert(text, laid);
        }
        return *it;
    }

    // A few windows' worth of cells.
    static constexpr qsizetype kLaidOutTexts = 2048;
    mutable QFont m_textFont;
    mutable QHash<QString, QStaticText> m_texts;

    // The highlight is the grid's current cell (or row), not a selection kept by Qt: moving the
    // cell cursor then costs no selection bookkeeping, and a jump through a million rows stays
    // as cheap as the rows it reads.
    static bool IsCurrent(const TCustomGrid& grid, const QModelIndex& index)
    {
        return index.row() + grid.TopRow() == grid.CurrentRow() &&
               (grid.RowSelect() || index.column() == grid.CurrentColumn());
    }

    TCustomGrid* m_grid{nullptr};
};

} // namespace

class GridView : public QTableView
{
public:
    GridView()
        : m_model(new GridModel(this)), m_indicator(new IndicatorHeader(this)),
          m_delegate(new CellDelegate(this))
    {
        setModel(m_model);
        setVerticalHeader(m_indicator);
        setHorizontalHeader(new TitleHeader(this));
        setItemDelegate(m_delegate);
        setShowGrid(false);
        setWordWrap(false);
        // The cell cursor is Qt's current index alone; the delegate paints it highlighted.
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(true);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setMinimumSectionSize(4);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->setStretchLastSection(false);
        verticalHeader()->setMinimumSectionSize(4);
        PaintScrollArea(this);
    }

    void Attach(TCustomGrid* grid)
    {
        m_grid = grid;
        m_model->Attach(grid);
        m_indicator->Attach(grid);
        m_delegate->Attach(grid);
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) { CurrentChanged(current); });
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int section, int, int size) { SectionResized(section, size); });
    }

    // The grid is going: from now on the view asks nothing of it (hiding the widget during the
    // grid's destruction still moves the cell cursor).
    void Detach()
    {
        m_grid = nullptr;
        m_model->Attach(nullptr);
        m_indicator->Attach(nullptr);
        m_delegate->Attach(nullptr);
    }

    GridModel& Model() { return *m_model; }
    void UpdateRow(int row)
    {
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
    }
    void RepaintIndicator() { m_indicator->viewport()->update(); }

    // The scroll bar stands for all the provider's rows, not the window's.
    void SyncScrollBar()
    {
        if (!m_grid) {
            return;
        }
        ++m_syncing;
        const int window = m_model->Rows();
        verticalScrollBar()->setRange(0, std::max(0, m_grid->m_rowCount - window));
        verticalScrollBar()->setPageStep(std::max(1, window));
        verticalScrollBar()->setSingleStep(1);
        verticalScrollBar()->setValue(m_model->Offset());
        --m_syncing;
    }

    // Rows that fit the viewport whole.
    int FittingRows() const
    {
        const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
        return std::max(1, viewport()->height() / rowHeight);
    }

    // Qt scrolls to a cell by its place in the window, which is not the scroll bar's place;
    // only the horizontal part of that may stand.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        ++m_syncing;
        QTableView::scrollTo(index, hint);
        --m_syncing;
        SyncScrollBar();
    }

protected:
    void updateGeometries() override
    {
        // The base sets the scroll bar for the window's rows; that passing value is not a scroll.
        ++m_syncing;
        QTableView::updateGeometries();
        --m_syncing;
        SyncScrollBar();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, 0);
        if (dy != 0 && m_syncing == 0 && m_grid) {
            TCustomGrid* grid = m_grid;
            const int top = verticalScrollBar()->value();
            RunGuarded([grid, top] { grid->ScrollToTop(top); });
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        if (m_grid) {
            TCustomGrid* grid = m_grid;
            RunGuarded([grid] { grid->UpdateWindow(); });
        }
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        TGridProvider* provider = m_grid ? m_grid->Provider() : nullptr;
        if (!provider) {
            return QTableView::moveCursor(action, modifiers);
        }
        const bool control = modifiers.testFlag(Qt::ControlModifier);
        const int page = std::max(1, m_grid->VisibleRowCount());
        bool handled = true;
        RunGuarded([&] {
            switch (action) {
            case MoveUp:
                provider->GridMoveBy(-1);
                break;
            case MoveDown:
                provider->GridMoveBy(1);
                break;
            case MovePageUp:
                provider->GridMoveBy(-page);
                break;
            case MovePageDown:
                provider->GridMoveBy(page);
                break;
            case MoveHome:
                if (control) {
                    provider->GridMoveToFirst();
                } else {
                    handled = false;
                }
                break;
            case MoveEnd:
                if (control) {
                    provider->GridMoveToLast();
                } else {
                    handled = false;
                }
                break;
            default:
                handled = false;
                break;
            }
        });
        const int row = std::max(0, m_grid->CurrentRow() - m_model->Offset());
        if (!handled) {
            const QModelIndex next = QTableView::moveCursor(action, modifiers);
            // Left, right, Home, End and Tab move between the cells of the current row only.
            return next.isValid() ? m_model->index(row, next.column()) : next;
        }
        return m_model->index(row, std::max(0, m_grid->CurrentColumn()));
    }

private:
    void CurrentChanged(const QModelIndex& current)
    {
        if (!m_grid || m_grid->m_programChange > 0 || !current.isValid()) {
            return;
        }
        m_grid->m_currentColumn = current.column();
        const int row = m_model->Offset() + current.row();
        if (row != m_grid->CurrentRow() && m_grid->Provider()) {
            TCustomGrid* grid = m_grid;
            RunGuarded([grid, row] { grid->Provider()->GridMoveTo(row); });
            // The provider answers with the row it really moved to; without an answer the
            // cell cursor returns to the current row.
            grid->SetCurrentRow(grid->CurrentRow());
        }
    }

    void SectionResized(int section, int size)
    {
        if (!m_grid || m_grid->m_programChange > 0) {
            return;
        }
        TCustomGrid* grid = m_grid;
        RunGuarded([grid, section, size] { grid->ColumnResizedByUser(section, size); });
    }

    TCustomGrid* m_grid{nullptr};
    GridModel* m_model;
    IndicatorHeader* m_indicator;
    CellDelegate* m_delegate;
    int m_syncing{0};
};

TCustomGrid::TCustomGrid(TComponent* owner) : TWinControl(owner, new GridView())
{
    View()->Attach(this);
    ForwardEventsFrom(View()->viewport());
    SetTabStop(true);
    SetColor(clWindow);
    m_titleFont.OnChange = [this](TObject*) {
        ApplyTitleFont();
        GridFontsChanged();
    };
    ApplyTitleFont();
    ApplyHeaderOptions();
    View()->verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid()
{
    m_titleFont.OnChange = nullptr;
    m_provider = nullptr;
    View()->Detach();
}

GridView* TCustomGrid::View() const
{
    return static_cast<GridView*>(Widget());
}

void TCustomGrid::SetProvider(TGridProvider* provider)
{
    m_provider = provider;
    RowsChanged();
}

void TCustomGrid::SetColumns(const std::vector<TGridColumn>& columns)
{
    m_columns = columns;
    m_rowCount = m_provider ? std::max(0, m_provider->GridRowCount()) : 0;
    ++m_programChange;
    ApplyWindow(View()->Model().Offset());
    View()->Model().ContentsChanged();
    for (int c = 0; c < ColumnCount(); ++c) {
        View()->horizontalHeader()->resizeSection(c, m_columns[static_cast<std::size_t>(c)].Width);
    }
    --m_programChange;
    m_currentColumn = std::clamp(m_currentColumn, 0, std::max(0, ColumnCount() - 1));
    SetCurrentRow(m_currentRow);
}

int TCustomGrid::ColumnWidth(int column) const
{
    return Column(column).Width;
}

void TCustomGrid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    m_columns[static_cast<std::size_t>(column)].Width = width;
    ++m_programChange;
    View()->horizontalHeader()->resizeSection(column, width);
    --m_programChange;
}

void TCustomGrid::ColumnResizedByUser(int column, int width)
{
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    m_columns[static_cast<std::size_t>(column)].Width = width;
    if (m_provider) {
        m_provider->GridColumnResized(column, width);
    }
}

void TCustomGrid::RowsChanged()
{
    const int rows = m_provider ? std::max(0, m_provider->GridRowCount()) : 0;
    if (rows != m_rowCount || View()->Model().columnCount() != ColumnCount()) {
        SetColumns(m_columns);
    } else {
        View()->Model().ContentsChanged();
        SetCurrentRow(m_currentRow);
    }
}

void TCustomGrid::ApplyWindow(int top)
{

    GridView* view = View();
    const int window = std::min(m_rowCount, view->FittingRows());
    view->Model().SetShape(window, ColumnCount());
    view->Model().SetOffset(std::clamp(top, 0, std::max(0, m_rowCount - window)));
    view->SyncScrollBar();
}

void TCustomGrid::UpdateWindow()
{
    ++m_programChange;
    ApplyWindow(View()->Model().Offset());
    --m_programChange;
    SetCurrentRow(m_currentRow);
}

void TCustomGrid::ScrollToTop(int top)
{

    ++m_programChange;
    ApplyWindow(top);
    --m_programChange;
    ShowCurrentCell();
}

void TCustomGrid::ShowCurrentCell()
{
    GridView* view = View();
    const int row = m_currentRow - view->Model().Offset();
    ++m_programChange;
    if (m_currentRow >= 0 && row >= 0 && row < view->Model().Rows() && ColumnCount() > 0) {
        const QModelIndex index = view->Model().index(row, std::clamp(m_currentColumn, 0, ColumnCount() - 1));
        const QModelIndex previous = view->currentIndex();
        // Qt repaints the cells that lose and gain the cursor; a highlighted row needs the
        // rest of both rows repainted too.
        if (m_rowSelect && previous.isValid() && previous.row() != row) {
            view->UpdateRow(previous.row());
            view->UpdateRow(row);
        }
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view->scrollTo(index);
    } else {
        view->selectionModel()->clear();
    }
    --m_programChange;
    view->RepaintIndicator();
}

void TCustomGrid::SetCurrentRow(int row)
{
    GridView* view = View();
    m_currentRow = row >= 0 && row < m_rowCount ? row : -1;

    if (m_currentRow >= 0) {
        // The window moves just far enough to show the row.
        const int top = view->Model().Offset();
        const int window = view->Model().Rows();
        if (m_currentRow < top || m_currentRow >= top + window) {
            ++m_programChange;
            ApplyWindow(m_currentRow < top ? m_currentRow : m_currentRow - window + 1);
            --m_programChange;
        }
    }
    ShowCurrentCell();
}

void TCustomGrid::SetCurrentColumn(int column)
{
    m_currentColumn = std::clamp(column, 0, std::max(0, ColumnCount() - 1));
    SetCurrentRow(m_currentRow);
}

int TCustomGrid::TopRow() const
{
    return View()->Model().Offset();
}

int TCustomGrid::VisibleRowCount() const
{
    return View()->FittingRows();
}

int TCustomGrid::RowAt(int y) const
{
    const QPoint inViewport = View()->viewport()->mapFrom(View(), QPoint(0, y));
    const int row = View()->rowAt(inViewport.y());
    return row < 0 ? -1 : row + TopRow();
}

void TCustomGrid::SetIndicator(TGridIndicator indicator)
{
    if (indicator != m_indicator) {
        m_indicator = indicator;
        View()->RepaintIndicator();
    }
}

void TCustomGrid::SetShowTitles(bool value)
{
    if (value != m_showTitles) {
        m_showTitles = value;
        ApplyHeaderOptions();
    }
}

void TCustomGrid::SetShowIndicator(bool value)
{
    if (value != m_showIndicator) {
        m_showIndicator = value;
        ApplyHeaderOptions();
    }
}

void TCustomGrid::SetColLines(bool value)
{
    if (value != m_colLines) {
        m_colLines = value;
        View()->viewport()->update();
    }
}

void TCustomGrid::SetRowLines(bool value)
{
    if (value != m_rowLines) {
        m_rowLines = value;
        View()->viewport()->update();
    }
}

void TCustomGrid::SetColumnResize(bool value)
{
    if (value != m_columnResize) {
        m_columnResize = value;
        ApplyHeaderOptions();
    }
}

void TCustomGrid::SetRowSelect(bool value)
{
    if (value != m_rowSelect) {
        m_rowSelect = value;
        View()->viewport()->update();
        SetCurrentRow(m_currentRow);
    }
}

void TCustomGrid::SetBorderStyle(TBorderStyle style)
{
    if (style != m_borderStyle) {
        m_borderStyle = style;
        View()->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
}

void TCustomGrid::ApplyHeaderOptions()
{
    GridView* view = View();
    view->horizontalHeader()->setVisible(m_showTitles);
    view->verticalHeader()->setVisible(m_showIndicator);
    view->horizontalHeader()->setSectionResizeMode(m_columnResize ? QHeaderView::Interactive
                                                                  : QHeaderView::Fixed);
}

void TCustomGrid::ApplyTitleFont()
{
    View()->horizontalHeader()->setFont(ToQFont(m_titleFont));
}

int TCustomGrid::DefaultRowHeight() const
{
    return QFontMetrics(View()->font()).height() + 3;
}

int TCustomGrid::TextWidth(const String& text) const
{
    return QFontMetrics(View()->font()).horizontalAdvance(text);
}

int TCustomGrid::TitleTextWidth(const String& text) const
{
    return QFontMetrics(ToQFont(m_titleFont)).horizontalAdvance(text);
}

void TCustomGrid::FontChanged()
{
    TWinControl::FontChanged();
    View()->verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    UpdateWindow();
    GridFontsChanged();
}

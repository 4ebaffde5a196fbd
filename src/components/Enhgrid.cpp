/*
 * Ties a dataset, a data source of the panel's own and an optional status header together. A data
 * change in the source reaches SourceDataChange, which has the source rebuild its texts and copies
 * the chosen ones into the header; closing the dataset blanks the header through the AfterClose
 * hook. Dataset, header and grid may belong to other owners, so Watch registers for their removal
 * and Notification clears the matching pointer. The hook must come off a dataset before the panel
 * lets go of it, which SetDataset and the destructor both see to.
 */
#include "components/Enhgrid.h"

#include "components/Enhds.h"
#include "components/Nav.h"
#include "data/DBGrid.h"
#include "data/DataSet.h"
#include "toolkit/Header.h"

// The panel's handler in a dataset's AfterClose. It is a named type so that the panel can
// tell its own hook from a handler someone assigned since, and take only its own away.
struct TDBEnhancedGrid::AfterCloseHook
{
    TDBEnhancedGrid* Grid;
    void operator()(TDataSet* dataset) const { Grid->DatasetAfterClose(dataset); }
};

TDBEnhancedGrid::TDBEnhancedGrid(TComponent* owner) : TPanel(owner)
{
    SetHeight(120);
    SetWidth(100);
    SetBevelInner(bvLowered);
    SetBevelOuter(bvRaised);
    SetBorderStyle(bsSingle);
    SetBevelWidth(1);
    SetBorderWidth(1);
    // A plain dataset stands in until one is assigned; it is never opened.
    m_dataset = new TDataSet(this);
    HookAfterClose(m_dataset);
    m_source = new TEnhancedSource(this);
    // Set before the dataset is bound. A call during construction does no harm, since
    // SourceDataChange returns while there is no status header.
    m_source->OnDataChange = [this](TObject* sender, TField* field) { SourceDataChange(sender, field); };
    m_source->SetDataSet(m_dataset);
}

TDBEnhancedGrid::~TDBEnhancedGrid()
{
    // A dataset outliving the panel must not call back into it.
    if (m_dataset) {
        UnhookAfterClose(m_dataset);
    }
    // The source goes before the children, so their links let go of a whole source.
    TEnhancedSource* source = m_source;
    // Cleared before the delete, so a data change raised while the source is being destroyed finds
    // null in SourceDataChange and returns.
    m_source = nullptr;
    delete source;
}

void TDBEnhancedGrid::HookAfterClose(TDataSet* dataset)
{
    dataset->AfterClose = AfterCloseHook{this};
}

void TDBEnhancedGrid::UnhookAfterClose(TDataSet* dataset)
{
    // target answers null unless the event holds exactly this hook type. The Grid comparison then
    // spares the hook of another panel that has taken over the same dataset.
    const AfterCloseHook* hook = dataset->AfterClose.target<AfterCloseHook>();
    if (hook && hook->Grid == this) {
        dataset->AfterClose = nullptr;
    }
}

void TDBEnhancedGrid::Watch(TComponent* previous, TComponent* next)
{
    // References into other owners are let go of when those components are freed.
    if (previous && previous != next && previous->Owner() != this) {
        RemoveFreeNotification(previous);
    }
    if (next) {
        FreeNotification(next);
    }
}

void TDBEnhancedGrid::SetDataset(TDataSet* dataset)
{
    // Assigning the current dataset again does nothing, so it does not reopen one that was closed
    // in the meantime.
    if (dataset == m_dataset) {
        return;
    }
    TDataSet* previous = m_dataset;
    if (previous) {
        UnhookAfterClose(previous);
    }
    Watch(previous, dataset);
    m_dataset = dataset;
    // Opened before the source is bound, so the source meets an active dataset. Null skips both
    // opening and hooking and merely detaches the source.
    if (dataset && !dataset->Active()) {
        dataset->Open();
    }
    m_source->SetDataSet(dataset);
    if (dataset) {
        HookAfterClose(dataset);
    }
}

void TDBEnhancedGrid::SetStatusPanel(THeader* header)
{
    Watch(m_statusPanel, header);
    // Only stores the header; its sections are filled by the next data change or by
    // SetStatusSections.
    m_statusPanel = header;
}

void TDBEnhancedGrid::SetGrid(TDBGrid* grid)
{
    Watch(m_grid, grid);
    m_grid = grid;
}

void TDBEnhancedGrid::SetStatusSections(TStatusSections sections)
{
    m_statusSections = sections;
    if (m_statusPanel) {
        ShowBlankStatus();
    }
    SourceDataChange(this, nullptr);
}

void TDBEnhancedGrid::ShowBlankStatus()
{
    // Callers must have checked m_statusPanel; it is used here without a test.
    TStrings& sections = m_statusPanel->Sections();
    sections.BeginUpdate();
    sections.Clear();
    sections.Add(QStringLiteral(" "));
    sections.EndUpdate();
}

void TDBEnhancedGrid::SourceDataChange(TObject*, TField*)
{
    if (!m_statusPanel || !m_source) {
        return;
    }
    m_source->UpdateTexts();
    TStrings& sections = m_statusPanel->Sections();
    sections.BeginUpdate();
    try {
        sections.Clear();
        // The order of this table is the order in the header. The pairs refer to the source's own
        // strings, so UpdateTexts must not run while they are in use.
        const std::pair<TStatusTypes, const String&> shown[] = {
            {ssTable, m_source->TableText()},   {ssRows, m_source->RowsText()},
            {ssAccess, m_source->AccessText()}, {ssState, m_source->StateText()},
            {ssEof, m_source->EofText()},
        };
        for (const auto& [type, text] : shown) {
            // A section that is not chosen takes no place: with only ssRows and ssEof set, the
            // rows are section 0 and the end mark is section 1. A chosen but empty text still adds
            // a section.
            if (m_statusSections.Contains(type)) {
                sections.Add(text);
            }
        }
    } catch (...) {
        // BeginUpdate needs its EndUpdate on this path as well, or the header would stay in its
        // updating state.
        sections.EndUpdate();
        throw;
    }
    sections.EndUpdate();
}

void TDBEnhancedGrid::DatasetAfterClose(TDataSet*)
{
    // UpdateTexts leaves the old texts in place for a closed dataset, so the header has to be
    // blanked here.
    if (m_statusPanel) {
        ShowBlankStatus();
    }
}

String TDBEnhancedGrid::UniqueChildName(const String& className) const
{
    const String base = className.mid(1);
    for (int number = 1; number <= 9999; ++number) {
        const String name = base + String::number(number);
        // Without an owner there is nothing to clash with, and number 1 is taken at once.
        if (!Owner() || !Owner()->FindComponent(name)) {
            return name;
        }
    }
    return String();
}

void TDBEnhancedGrid::CreateDefaultChildren()
{
    TComponent* owner = Owner();
    auto place = [this](TControl* child) {
        // The name is set before the next child is created, so each search sees the names given so
        // far. A second call on a panel with an owner would add another set of children under the
        // next free numbers.
        child->SetName(UniqueChildName(child->ClassName()));
        child->SetParent(this);
        child->SetVisible(true);
    };

    auto* header = new THeader(owner);
    place(header);
    header->SetHeight(25);
    header->SetBorderStyle(bsSingle);
    header->SetAlign(alBottom);
    SetStatusPanel(header);

    auto* heading = new TPanel(owner);
    place(heading);
    heading->SetBounds(1, 1, heading->Width(), 25);
    heading->SetBorderStyle(bsSingle);
    heading->SetCaption(QStringLiteral("Database Heading"));
    heading->SetAlign(alTop);

    auto* navigator = new TDBNavigatorSpec(owner);
    place(navigator);
    navigator->SetHeight(20);
    navigator->SetShowHint(true);
    navigator->SetAlign(alBottom);
    navigator->SetDataSource(m_source);

    auto* grid = new TDBGrid(owner);
    place(grid);
    grid->SetParentColor(true);
    grid->SetParentCtl3D(true);
    grid->SetHeight(100);
    grid->SetBorderStyle(bsSingle);
    grid->SetAlign(alClient);
    grid->SetDataSource(m_source);
    SetGrid(grid);
}

void TDBEnhancedGrid::Loaded()
{
    TPanel::Loaded();
    // Only direct children are reached, and whatever data source they had is replaced. m_grid and
    // m_statusPanel are not set here.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (auto* navigator = dynamic_cast<TDBNavigatorSpec*>(child)) {
            navigator->SetDataSource(m_source);
        } else if (auto* grid = dynamic_cast<TDBGrid*>(child)) {
            grid->SetDataSource(m_source);
        }
    }
}

void TDBEnhancedGrid::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation != opRemove) {
        return;
    }
    // The pointers are only compared, never followed, as the component is on its way out. With
    // m_dataset cleared, the destructor skips the unhooking.
    if (component == m_dataset) {
        m_dataset = nullptr;
    }
    if (component == m_statusPanel) {
        m_statusPanel = nullptr;
    }
    if (component == m_grid) {
        m_grid = nullptr;
    }
}

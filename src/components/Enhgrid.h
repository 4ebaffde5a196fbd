#pragma once

#include "system/String.h"
#include "toolkit/Panel.h"
#include "toolkit/Set.h"

class TDataSet;
class TDBGrid;
class TEnhancedSource;
class TField;
class THeader;

// What the status header may show, in the order it shows it.
enum TStatusTypes
{
    ssTable,
    ssRows,
    ssAccess,
    ssState,
    ssEof
};
using TStatusSections = TSet<TStatusTypes>;

// A panel framing a data grid: a heading along the top, the grid in the middle, and below
// it optionally a navigator and a status header. The panel's own TEnhancedSource follows
// Dataset and feeds the grid and navigator among its children; with a status header it
// rebuilds the header's sections from the source on every data change.
class TDBEnhancedGrid : public TPanel
{
public:
    explicit TDBEnhancedGrid(TComponent* owner);
    ~TDBEnhancedGrid() override;

    TDataSet* Dataset() const { return m_dataset; }
    // Opens a closed dataset, binds the source to it and takes over its AfterClose event.
    void SetDataset(TDataSet* dataset);
    THeader* StatusPanel() const { return m_statusPanel; }
    void SetStatusPanel(THeader* header);
    TDBGrid* Grid() const { return m_grid; }
    void SetGrid(TDBGrid* grid);
    TStatusSections StatusSections() const { return m_statusSections; }
    void SetStatusSections(TStatusSections sections);

    TEnhancedSource* Source() const { return m_source; }

    // The default layout for a panel placed by code: a status header and a navigator along
    // the bottom, a heading along the top and a grid filling the rest, all owned by the
    // panel's owner and named after their classes. A panel read from a form description
    // gets its children from there instead, so the constructor never makes these.
    void CreateDefaultChildren();
    // The class name without its leading letter, numbered from 1 up to the first name the
    // owner does not use yet ("TDBGrid" gives "DBGrid1"); empty when all 9999 are taken.
    String UniqueChildName(const String& className) const;

    void SourceDataChange(TObject* Sender, TField* Field);
    void DatasetAfterClose(TDataSet* DataSet);

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    struct AfterCloseHook;
    void HookAfterClose(TDataSet* dataset);
    void UnhookAfterClose(TDataSet* dataset);
    void ShowBlankStatus();
    void Watch(TComponent* previous, TComponent* next);

    THeader* m_statusPanel{nullptr};
    TDBGrid* m_grid{nullptr};
    // Owned by the panel as a component, freed first by its destructor.
    TEnhancedSource* m_source{nullptr};
    TDataSet* m_dataset{nullptr};
    TStatusSections m_statusSections;
};

/*
 * Declares the adapter between a dataset's notifications and a grid, which it calls directly and
 * keeps no data about.
 */
#pragma once

#include "data/DataLink.h"

class TDBGrid;

// The data-aware grid's link: every notification goes to the grid.
class TGridDataLink : public TDataLink
{
public:
    explicit TGridDataLink(TDBGrid& grid) : m_grid(grid) {}
    ~TGridDataLink() override;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void LayoutChanged() override;
    void DataSetOpened() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void FocusControl(TField* field) override;

private:
    // Not owned; the grid must outlive the link, whose notifications use it unchecked.
    TDBGrid& m_grid;
};

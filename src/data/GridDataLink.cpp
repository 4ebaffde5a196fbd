/*
 * Forwards each dataset notification to the grid, dropping the scroll distance and the changed
 * field.
 */
#include "data/GridDataLink.h"

#include "data/DBGrid.h"

TGridDataLink::~TGridDataLink()
{
    // Detaches while these overrides still exist; in the base destructor virtual calls would no
    // longer reach them.
    SetDataSource(nullptr);
}

void TGridDataLink::ActiveChanged()
{
    m_grid.LinkActiveChanged();
}

void TGridDataLink::DataSetChanged()
{
    m_grid.DataSetChanged();
}

void TGridDataLink::DataSetScrolled(int)
{
    m_grid.DataSetScrolled();
}

void TGridDataLink::LayoutChanged()
{
    m_grid.LayoutChanged();
}

void TGridDataLink::DataSetOpened()
{
    m_grid.LinkOpened();
}

void TGridDataLink::EditingChanged()
{
    m_grid.EditingChanged();
}

void TGridDataLink::RecordChanged(TField*)
{
    m_grid.RecordChanged();
}

void TGridDataLink::FocusControl(TField* field)
{
    m_grid.FocusField(field);
}

/*
 * Passes activity, data and editing notifications straight to the navigator.
 */
#include "data/NavigatorDataLink.h"

#include "data/DBNavigator.h"

TNavigatorDataLink::~TNavigatorDataLink()
{
    // Detaches while the overrides can still be called.
    SetDataSource(nullptr);
}

void TNavigatorDataLink::ActiveChanged()
{
    m_navigator.ActiveChanged();
}

void TNavigatorDataLink::DataSetChanged()
{
    m_navigator.DataChanged();
}

void TNavigatorDataLink::EditingChanged()
{
    m_navigator.EditingChanged();
}

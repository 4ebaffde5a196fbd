#pragma once

#include "data/DataLink.h"

class TDBNavigator;

// The navigator's link: position, editing and activity changes re-enable its buttons.
class TNavigatorDataLink : public TDataLink
{
public:
    explicit TNavigatorDataLink(TDBNavigator& navigator) : m_navigator(navigator) {}
    ~TNavigatorDataLink() override;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TDBNavigator& m_navigator;
};

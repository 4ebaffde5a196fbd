/*
 * Keeps a bar's buttons in slots by index and gives them their hints. Slots start empty, and a
 * derived bar fills them through SetBarButton, which assigns no hint, so AssignHints must run
 * afterwards.
 */
#include "data/NavigatorBar.h"

#include "data/DataSource.h"
#include "data/NavigatorButtons.h"
#include "toolkit/SpeedButton.h"

TNavigatorBar::TNavigatorBar(TComponent* owner, const char* const* standardHints, int buttonCount)
    : TCustomPanel(owner), m_standardHints(standardHints),
      m_barButtons(static_cast<std::size_t>(buttonCount), nullptr)
{
}

void TNavigatorBar::SetHints(const TStrings& hints)
{
    m_hints.Assign(hints);
    AssignHints();
}

void TNavigatorBar::AssignHints()
{
    for (std::size_t i = 0; i < m_barButtons.size(); ++i) {
        // Buttons not made yet are skipped.
        if (m_barButtons[i]) {
            m_barButtons[i]->SetHint(NavigatorHint(m_hints, static_cast<int>(i), m_standardHints[i]));
        }
    }
}

void TNavigatorBar::SetBarButton(int index, TSpeedButton* button)
{
    // The index is not checked; it must be below the constructor's buttonCount.
    m_barButtons[static_cast<std::size_t>(index)] = button;
}

TDataSet* TNavigatorBar::ActionDataSet(const TDataSource* source)
{
    TDataSet* set = source ? source->DataSet() : nullptr;
    return set && source->State() != dsInactive ? set : nullptr;
}

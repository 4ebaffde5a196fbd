#pragma once

#include "toolkit/Panel.h"
#include "toolkit/Strings.h"

#include <vector>

class TDataSet;
class TDataSource;
class TSpeedButton;

// What the platform's navigator and the program's extended one are both: a bar of buttons by
// index, each with the hint the bar's Hints give at its index or else its standard one, and
// the question asked before a delete.
class TNavigatorBar : public TCustomPanel
{
public:
    // One hint per button by index; an empty entry keeps the button's standard hint.
    const TStringList& Hints() const { return m_hints; }
    void SetHints(const TStrings& hints);
    // Ask before deleting (the platform's "delete record?" box).
    bool ConfirmDelete() const { return m_confirmDelete; }
    void SetConfirmDelete(bool value) { m_confirmDelete = value; }
    // Gives every button made so far its hint.
    void AssignHints();

protected:
    // `standardHints` holds one entry per button (nullptr: none) and lives as long as the bar.
    TNavigatorBar(TComponent* owner, const char* const* standardHints, int buttonCount);

    // The derived bar hands over each button it makes, by index.
    void SetBarButton(int index, TSpeedButton* button);
    TStringList& HintList() { return m_hints; }
    // The data source's dataset when the buttons may act on it: there is one, and it is open.
    static TDataSet* ActionDataSet(const TDataSource* source);

private:
    TStringList m_hints;
    bool m_confirmDelete{true};
    const char* const* m_standardHints;
    std::vector<TSpeedButton*> m_barButtons;
};

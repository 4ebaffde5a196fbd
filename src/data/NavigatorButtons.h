#pragma once

#include "system/String.h"
#include "toolkit/Set.h"

#include <vector>

class TDataSet;
class TStrings;

// What the platform's navigator and the program's extended one share: how a row of equal
// buttons fills its bar, what the buttons they both have do and when they are enabled, and
// the buttons' hints.

struct TNavigatorCell
{
    int Left{0};
    int Width{0};
};

struct TNavigatorLayout
{
    // The common width of the buttons; neighbours overlap by one pixel so their borders meet.
    int CellWidth{0};
    // One cell per button, by index; a hidden button's cell is empty and the bar places it.
    std::vector<TNavigatorCell> Cells;
};

// Fits the buttons marked in `visible` into a bar of `width` × `height`. Both grow to at least
// one cell of `minWidth` × `minHeight` per visible button (one cell even with none visible);
// an unaligned bar then shrinks to its cells, and an aligned one gives its spare pixels one
// each to the visible buttons, spread evenly by accumulating the error.
TNavigatorLayout FitNavigatorButtons(const std::vector<bool>& visible, bool aligned, int minWidth,
                                     int minHeight, int& width, int& height);

// Deletes the dataset's record; with `confirm` only once the platform's delete question
// (OK and Cancel) is answered with anything but Cancel. Answers whether it deleted.
bool DeleteRecordConfirmed(TDataSet& dataSet, bool confirm);

// Which of a bar's `count` buttons `visible` holds, by index.
template <typename Button> std::vector<bool> NavigatorVisibility(TSet<Button> visible, int count)
{
    std::vector<bool> flags(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        flags[static_cast<std::size_t>(i)] = visible.Contains(static_cast<Button>(i));
    }
    return flags;
}

// The dataset actions of the buttons both navigators have.
enum class TNavigatorAction
{
    First,
    Prior,
    Next,
    Last,
    Insert,
    Delete,
    Edit,
    Post,
    Cancel,
    Refresh
};

// Runs the action on the dataset; a delete asks first when `confirmDelete` says so.
void RunNavigatorAction(TDataSet& dataSet, TNavigatorAction action, bool confirmDelete);

// The moving buttons and delete, enabled from the dataset's position: `active` is the bar
// enabled with its link active on a dataset.
struct TNavigatorMoves
{
    bool First{false};
    bool Prior{false};
    bool Next{false};
    bool Last{false};
    bool Delete{false};
};
TNavigatorMoves NavigatorMoves(bool active, const TDataSet* dataSet);

// The editing buttons, enabled from whether the dataset can be changed and is being edited.
struct TNavigatorEdits
{
    bool Insert{false};
    bool Edit{false};
    bool Post{false};
    bool Cancel{false};
};
TNavigatorEdits NavigatorEdits(bool canModify, bool editing);

// Button `index`'s hint: the bar's own entry at that index when it is not empty, otherwise
// the standard hint (none when `standard` is nullptr).
String NavigatorHint(const TStrings& hints, int index, const char* standard);

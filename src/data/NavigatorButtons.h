#pragma once

#include <vector>

class TDataSet;

// What the platform's navigator and the program's extended one share: how a row of equal
// buttons fills its bar, and the confirmed delete.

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

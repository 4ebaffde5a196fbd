#pragma once

// The roles assistive technologies (screen readers, the desktop's accessibility bus) are told
// a control plays.

enum TAccessibleRole
{
    arClient, // a plain area with no role of its own
    arWindow, // a main window (a frame)
    arDialog,
    arPane,
    arToolBar,
    arStatusBar,
    arPushButton,
    arCheckBox,
    arPageTabList,
    arPageTab,
    arProgressBar,
    arEditableText,
    arStaticText,
    arTable
};

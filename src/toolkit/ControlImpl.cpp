/*
 * Translates between Qt's input values and the platform's: key codes in both directions, modifier
 * and button state, and cursor shapes. The two key functions handle digits, letters and F1 to F12
 * by range, then search one shared table for the rest. Nothing here keeps state, and a value
 * without a counterpart gives 0 for a key and the arrow for a cursor.
 */
#include "toolkit/ControlImpl.h"

#include <utility>

namespace {

// Qt keys and the platform's virtual-key codes that differ from the key's ASCII capital.
constexpr std::pair<int, Word> kKeyMap[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},     {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},     {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL},  {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},         {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},   {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Help, VK_HELP},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},        {Qt::Key_Minus, VK_SUBTRACT},    {Qt::Key_Slash, VK_DIVIDE},
};

} // namespace

Word VirtualKeyFromQt(int qtKey)
{
    // Both sides number digits and letters by their ASCII capitals, so the code passes unchanged:
    // Qt::Key_A and the virtual key 'A' are both 0x41.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return static_cast<Word>(qtKey);
    }
    // The function keys are consecutive on both sides, so the offset carries over: Qt::Key_F3 is
    // two past Qt::Key_F1 and gives VK_F1 + 2. F13 and above fall through and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return static_cast<Word>(VK_F1 + (qtKey - Qt::Key_F1));
    }
    for (const auto& [qt, vk] : kKeyMap) {
        if (qt == qtKey) {
            return vk;
        }
    }
    return 0;
}

int QtKeyFromVirtualKey(Word key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return key;
    }
    if (key >= VK_F1 && key <= VK_F12) {
        return Qt::Key_F1 + (key - VK_F1);
    }
    // The first match wins, so the order of kKeyMap matters where two Qt keys share a code: VK_TAB
    // gives Key_Tab, not Key_Backtab, and VK_RETURN gives Key_Return, not Key_Enter.
    for (const auto& [qt, vk] : kKeyMap) {
        if (vk == key) {
            return qt;
        }
    }
    return 0;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Other modifiers, such as Meta or the keypad flag, and extra mouse buttons are dropped.
    TShiftState shift;
    shift.Set(ssShift, modifiers & Qt::ShiftModifier);
    shift.Set(ssCtrl, modifiers & Qt::ControlModifier);
    shift.Set(ssAlt, modifiers & Qt::AltModifier);
    shift.Set(ssLeft, buttons & Qt::LeftButton);
    shift.Set(ssRight, buttons & Qt::RightButton);
    shift.Set(ssMiddle, buttons & Qt::MiddleButton);
    return shift;
}

Qt::CursorShape ToQtCursor(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    // Qt names the diagonals by their slant: BDiag is the rising one (/), FDiag the falling one
    // (\).
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNoDrop:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Qt key events as the Windows virtual-key codes and shift state that every
// key-combination table of the program is written in.
#pragma once

#include <Qt>

class QKeyEvent;

namespace vorn::ui {

// Shift 1, Ctrl 2, Alt 4.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a key; 0 for keys the tables never name.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// ShiftState x 256 + virtual-key code.
int KeyCombinationOf(const QKeyEvent& event);

}  // namespace vorn::ui

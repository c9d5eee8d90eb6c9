/*
 * Translates a Qt key event into the single number that key tables compare. KeyCombinationOf
 * passes the event's key and modifiers to the other two functions and joins their results; nothing
 * is stored between calls. Characters typed with Shift lead back to the key that carries them on a
 * US keyboard, while the Shift itself is reported in the state.
 */
#include "app/ui/key_map.h"

#include <QKeyEvent>

#include "app/key_combination.h"

namespace vorn::ui {

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= shift_state::Shift;
  if (modifiers & Qt::ControlModifier) state |= shift_state::Ctrl;
  if (modifiers & Qt::AltModifier) state |= shift_state::Alt;
  return state;
}

int VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::LetterA + (key - Qt::Key_A);
  // Qt gives both digit blocks the same key codes, so only the keypad modifier tells them apart: 5
  // becomes Numpad0 + 5 on the keypad and Digit0 + 5 elsewhere.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, with Shift left to the
    // state.
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    // Off the keypad the star is Shift+8, hence the code of digit 8.
    case Qt::Key_Asterisk: return keypad ? vk::Multiply : vk::Digit0 + 8;
    case Qt::Key_Plus: return keypad ? vk::Add : vk::OemPlus;
    case Qt::Key_Minus: return keypad ? vk::Subtract : vk::OemMinus;
    case Qt::Key_Slash: return keypad ? vk::Divide : vk::OemSlash;
    case Qt::Key_Period: return keypad ? vk::Decimal : vk::OemPeriod;
    case Qt::Key_Comma: return keypad ? vk::Decimal : vk::OemComma;
    case Qt::Key_Equal: return vk::OemPlus;
    case Qt::Key_Underscore: return vk::OemMinus;
    case Qt::Key_Less: return vk::OemComma;
    case Qt::Key_Greater: return vk::OemPeriod;
    case Qt::Key_Question: return vk::OemSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return vk::OemGrave;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return vk::OemSemicolon;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return vk::OemOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return vk::OemBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return vk::OemCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vk::OemQuote;
    // Shifted digits of the main block name the digit key.
    case Qt::Key_Exclam: return vk::Digit0 + 1;
    case Qt::Key_At: return vk::Digit0 + 2;
    case Qt::Key_NumberSign: return vk::Digit0 + 3;
    case Qt::Key_Dollar: return vk::Digit0 + 4;
    case Qt::Key_Percent: return vk::Digit0 + 5;
    case Qt::Key_AsciiCircum: return vk::Digit0 + 6;
    case Qt::Key_Ampersand: return vk::Digit0 + 7;
    case Qt::Key_ParenLeft: return vk::Digit0 + 9;
    case Qt::Key_ParenRight: return vk::Digit0;
    // Such a key still yields a combination, made of the shift state and code 0.
    default: return 0;
  }
}

int KeyCombinationOf(const QKeyEvent& event) {
  // Ctrl+O has state 2 and code 79, giving 2 x 256 + 79 = 591.
  return KeyCombination(ShiftStateOf(event.modifiers()), VirtualKeyOf(event.key(), event.modifiers()));
}

}  // namespace vorn::ui

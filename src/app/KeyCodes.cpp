// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyCodes.h"

#include <QKeyEvent>
#include <QKeySequence>

#include "ui/core/CommandTable.h"

namespace hibiki::app {

// Translates between Qt key events and Windows virtual-key codes, and turns those codes into key
// names for display. WindowsKeyCode() goes from an event to a code and QtKeyOfWindowsCode() goes
// back; both use 0 for a key without a counterpart. The naming functions build on the way back and
// let Qt write the name, falling back to KeyName() where there is no Qt key. The two directions
// are not exact mirrors, since several Qt keys share one code, so a change to one table should be
// checked against the other.
uint16_t WindowsKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  // Qt reports the same key value for a letter with or without Shift, so one range covers both
  // cases.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Keypad digits have codes of their own: 5 on the keypad gives 96 + 5 = 101, while the 5 in
    // the top row gives '5', which is 53.
    if (event.modifiers() & Qt::KeypadModifier) return static_cast<uint16_t>(96 + key - Qt::Key_0);
    return static_cast<uint16_t>('0' + key - Qt::Key_0);
  }
  // F1 to F24 become 112 to 135, so F5 is 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(112 + key - Qt::Key_F1);
  switch (key) {
    // Shifted digits of the US and Japanese layouts: the key under the finger.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_QuoteDbl: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    // With Shift this is the 6 key of the US layout; without it, it is the separate ^ key of the
    // Japanese layout.
    case Qt::Key_AsciiCircum: return event.modifiers() & Qt::ShiftModifier ? '6' : 222;
    case Qt::Key_Ampersand: return event.modifiers() & Qt::ShiftModifier ? '7' : '6';
    case Qt::Key_Apostrophe: return '7';
    // The asterisk is a key of its own on the keypad and Shift+8 on the US layout.
    case Qt::Key_Asterisk: return event.modifiers() & Qt::KeypadModifier ? 106 : '8';
    case Qt::Key_ParenLeft: return event.modifiers() & Qt::ShiftModifier ? '9' : '8';
    case Qt::Key_ParenRight: return event.modifiers() & Qt::ShiftModifier ? '0' : '9';
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Clear: return 12;
    // Both Enter keys give 13, so the keypad one cannot be told apart afterwards.
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    case Qt::Key_Menu: return 93;
    case Qt::Key_Plus: return 107;
    // The keypad minus and the one in the main block have different codes, and the keypad flag
    // decides; the slash below works the same way.
    case Qt::Key_Minus: return event.modifiers() & Qt::KeypadModifier ? 109 : 189;
    case Qt::Key_Slash: return event.modifiers() & Qt::KeypadModifier ? 111 : 191;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_BracketLeft: return 219;
    // Backslash and yen share a code, and the way back returns the backslash for it.
    case Qt::Key_Backslash:
    case Qt::Key_yen: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Underscore: return 226;
    // The media keys under their Windows codes, as the key file keeps them.
    case Qt::Key_VolumeMute: return 0xAD;
    case Qt::Key_VolumeDown: return 0xAE;
    case Qt::Key_VolumeUp: return 0xAF;
    case Qt::Key_MediaNext: return 0xB0;
    case Qt::Key_MediaPrevious: return 0xB1;
    case Qt::Key_MediaStop: return 0xB2;
    // Play, pause and the toggle all become the one play/pause code, which QtKeyOfWindowsCode()
    // turns into the toggle.
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause: return 0xB3;
    default: return 0;
  }
}

// The result is a Qt key with the keypad flag mixed in where it applies, packed into one int.
// Callers have to unpack it with QKeyCombination::fromCombined() and should not compare it with a
// bare Qt key.
int QtKeyOfWindowsCode(uint16_t code) {
  if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
  if (code >= '0' && code <= '9') return Qt::Key_0 + (code - '0');
  // 101 becomes the keypad flag plus Key_0 + 5, the reverse of the keypad case in
  // WindowsKeyCode().
  if (code >= 96 && code <= 105) return Qt::KeypadModifier | (Qt::Key_0 + (code - 96));
  if (code >= 112 && code <= 135) return Qt::Key_F1 + (code - 112);
  switch (code) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 12: return Qt::Key_Clear;
    case 13: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 44: return Qt::Key_Print;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    case 47: return Qt::Key_Help;
    case 91: return Qt::Key_Super_L;
    case 92: return Qt::Key_Super_R;
    case 93: return Qt::Key_Menu;
    // toCombined() packs key and keypad flag into the int that is returned; without the flag the
    // result would be the same as for the character in the main block.
    case 106: return (Qt::KeypadModifier | Qt::Key_Asterisk).toCombined();
    case 107: return (Qt::KeypadModifier | Qt::Key_Plus).toCombined();
    case 109: return (Qt::KeypadModifier | Qt::Key_Minus).toCombined();
    case 110: return (Qt::KeypadModifier | Qt::Key_Period).toCombined();
    case 111: return (Qt::KeypadModifier | Qt::Key_Slash).toCombined();
    case 144: return Qt::Key_NumLock;
    case 145: return Qt::Key_ScrollLock;
    case 0xAD: return Qt::Key_VolumeMute;
    case 0xAE: return Qt::Key_VolumeDown;
    case 0xAF: return Qt::Key_VolumeUp;
    case 0xB0: return Qt::Key_MediaNext;
    case 0xB1: return Qt::Key_MediaPrevious;
    case 0xB2: return Qt::Key_MediaStop;
    case 0xB3: return Qt::Key_MediaTogglePlayPause;
    // The punctuation keys of the US layout under their Windows codes.
    case 186: return Qt::Key_Semicolon;
    case 187: return Qt::Key_Equal;
    case 188: return Qt::Key_Comma;
    case 189: return Qt::Key_Minus;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    case 192: return Qt::Key_QuoteLeft;
    case 219: return Qt::Key_BracketLeft;
    case 220: return Qt::Key_Backslash;
    case 221: return Qt::Key_BracketRight;
    // The US name is used here, although WindowsKeyCode() also gives 222 for the unshifted ^ key
    // of the Japanese layout.
    case 222: return Qt::Key_Apostrophe;
    case 226: return Qt::Key_Underscore;
    default: return 0;
  }
}

// Code 0 and codes without a Qt key get their text from KeyName(); the rest are written by Qt in
// the platform's native style.
QString PlatformKeyName(uint16_t code) {
  if (code == 0) return QString::fromStdString(KeyName(0));
  const int key = QtKeyOfWindowsCode(code);
  if (key == 0) return QString::fromStdString(KeyName(code));
  return QKeySequence(QKeyCombination::fromCombined(key)).toString(QKeySequence::NativeText);
}

QString PlatformKeyText(uint16_t code, bool shift, bool ctrl, bool alt) {
  const int key = QtKeyOfWindowsCode(code);
  // Qt cannot write a combination without a key, so the modifiers are spelled out in front of the
  // fallback name, in the order Shift, Ctrl, Alt.
  if (code == 0 || key == 0) {
    QString text;
    if (shift) text += QStringLiteral("Shift+");
    if (ctrl) text += QStringLiteral("Ctrl+");
    if (alt) text += QStringLiteral("Alt+");
    return text + PlatformKeyName(code);
  }
  int modifiers = 0;
  if (shift) modifiers |= Qt::ShiftModifier;
  if (ctrl) modifiers |= Qt::ControlModifier;
  if (alt) modifiers |= Qt::AltModifier;
  // key may already carry the keypad flag; combining with | keeps it beside the modifiers.
  return QKeySequence(QKeyCombination::fromCombined(key | modifiers))
      .toString(QKeySequence::NativeText);
}

// Packs the modifiers as Shift 1, Alt 2 and Ctrl 4, so Shift+Ctrl gives 5. Other flags, such as
// the keypad one, are dropped, so a keypad key has the same bits as a key in the main block.
uint32_t ModifierBits(Qt::KeyboardModifiers modifiers) {
  uint32_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= 1;
  if (modifiers & Qt::AltModifier) bits |= 2;
  if (modifiers & Qt::ControlModifier) bits |= 4;
  return bits;
}

}  // namespace hibiki::app

#pragma once
// Menu action keys: the action names of the menu definitions and the numbers
// the windows dispatch on, and "URL:" keys that open an entry of the URL table.
#include <QString>

class TLMRMenuActionTranslate {
 public:
  // The number of "URL:" keys.
  static constexpr int cURLAction = -10001;
  // Size of the name table; entry 0 is empty and means no action.
  static constexpr int cActionCount = 150;

  // The action number of a name (letter case ignored, no trimming); -10001 for
  // "URL:" keys, otherwise 0.
  static int ActionFromString(const QString& pText);
  // "URL:" for -10001, the name of 0 to 149, otherwise empty.
  static QString StringFromAction(int pAction);
  // What follows the action name in pText when pText names pAction; else empty.
  static QString ParamFromActionString(int pAction, const QString& pText);
};

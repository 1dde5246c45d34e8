#pragma once
// Which entries of a cart's row menu are enabled for a selection: the rules
// of the position tree list's pop-up menu, kept apart from the menu itself.
#include <QString>
#include <utility>
#include <vector>

class TSCPosition;

class tTreeListViewPopupRulesLMR {
 public:
  using TEntryStates = std::vector<std::pair<QString, bool>>;

  // Every switched entry with its state, by action name. A cart that is
  // read only allows no change; paste needs positions on the clipboard.
  static TEntryStates Entries(bool pReadOnly, const std::vector<TSCPosition*>& pSelected,
                              const QString& pClipboardText);
  // The clipboard holds copied positions: the declaration, a line break
  // and the root "<clipboard>" exactly as they are written.
  static bool ClipboardHasPositions(const QString& pClipboardText);
};

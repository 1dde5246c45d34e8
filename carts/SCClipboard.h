#pragma once
// Positions on the clipboard as text: the XML declaration, a line break
// and the root "clipboard" holding exactly one group (a root group of
// quantity 1) whose children are the copied positions in the cart file's
// own form. The reader is the cart file's position reader, so a pasted
// position is read exactly as a saved one.
#include <QString>
#include <memory>
#include <vector>

class TSCPosition;
class TSCPositionGroup;

class TSCClipboard {
 public:
  // What the text starts with.
  static QString Header();
  // Copies of the positions in the order given (a group with its whole
  // subtree); empty without positions or when one could not be copied or
  // written.
  static QString PositionsToText(const std::vector<TSCPosition*>& pPositions);
  // The group the text holds; none for a text of any other form.
  static std::unique_ptr<TSCPositionGroup> GroupFromText(const QString& pText);
  // An empty root group of quantity 1 as the clipboard holds it.
  static std::unique_ptr<TSCPositionGroup> CreateClipGroup();
};

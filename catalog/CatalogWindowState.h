#pragma once
// Where a catalogue window opens: the stored window state with the defaults
// of a first start, kept on the screen.
#include <QRect>
#include <QSize>
#include <QString>

#include "articles/TreeKey.h"
#include "foundation/settings/SettingsHookFunc.h"

struct TLMRCatalogWindowState {
  static constexpr int cMissing = -9999;

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int State = 0;  // 0 normal, 1 minimised, 2 maximised
  int TreeWidth = 0;
  int TreeState = 1;  // 1 tree panel open, 0 collapsed
  // The stored node to show again; unset when none is to be restored.
  bool RestoreNode = false;
  TLMRTreeKey Node;
  int Tab = 2;

  // Reads the state through pRead; pScreen is the screen's size, pWorkArea
  // its work area and pDesktop the whole desktop's size.
  static TLMRCatalogWindowState Load(const TGetSettingsHookFunc& pRead, QSize pScreen, QSize pWorkArea,
                                     QSize pDesktop);
  // Writes it at the user level; the node keys only when pHasNode.
  bool Save(const TSetSettingsHookFunc& pWrite, bool pHasNode) const;
};

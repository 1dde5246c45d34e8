/*
 * Climbs the parent widgets until one is a window.
 */
#include "foundation/ui/ToolFunctionsUi.h"

#include <QWidget>

QWidget* FindOwningForm(QWidget* pControl) {
  for (QWidget* w = pControl; w; w = w->parentWidget()) {
    if (w->isWindow()) return w;
  }
  return nullptr;
}

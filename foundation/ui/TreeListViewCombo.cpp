#include "foundation/ui/TreeListViewCombo.h"

#include <QComboBox>
#include <QVariant>

#include "foundation/catalog/TreeListViews.h"

bool FillTreeListViewCombo(const tTreeListViews& pViews, QComboBox* pCombo, const QString& pDefaultKey) {
  if (!pCombo) return false;
  pCombo->setProperty("tag", -1);
  pCombo->clear();
  int selected = -1;
  for (int i = 0; i < pViews.Count(); ++i) {
    tTreeListViewData* view = pViews.Items(i);
    pCombo->addItem(pViews.ShownDisplayName(*view), QVariant::fromValue(view));
    if (selected < 0 && view->Key() == pDefaultKey) selected = pCombo->count() - 1;
  }
  // The box would select its first item by itself; a key no view has
  // leaves nothing chosen.
  pCombo->setCurrentIndex(selected);
  pCombo->setProperty("tag", 0);
  return true;
}

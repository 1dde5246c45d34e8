#include "foundation/ui/TreeListViewCombo.h"

#include <QComboBox>
#include <QVariant>

#include "foundation/catalog/TreeListViews.h"

bool FillTreeListViewCombo(const tTreeListViews& pViews, QComboBox* pCombo, const QString& pDefaultKey) {
  if (!pCombo) return false;
  pCombo->setProperty("tag", -1);
  pCombo->clear();
  for (int i = 0; i < pViews.Count(); ++i) {
    tTreeListViewData* view = pViews.Items(i);
    pCombo->addItem(pViews.ShownDisplayName(*view), QVariant::fromValue(view));
    if (view->Key() == pDefaultKey) pCombo->setCurrentIndex(pCombo->count() - 1);
  }
  pCombo->setProperty("tag", 0);
  return true;
}

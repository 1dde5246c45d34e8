/*
 * Fills a combo box from the state list and maps the choice back through the entry index kept as
 * item data, so both functions must be given the same, unchanged list.
 */
#include "customers/ui/StateListCombo.h"

#include <QComboBox>

bool LoadStatesToCombo(const TAddressStateListLoader& pStates, QComboBox* pCombo, const QString& pPreset) {
  if (!pCombo) return false;
  pCombo->clear();
  // Without a match this clears the selection that adding the first item makes.
  int selected = -1;
  for (int i = 0; i < pStates.Count(); ++i) {
    const TAdddressStateEntry* entry = pStates.Entry(i);
    pCombo->addItem(entry->Text(), i);
    if (entry->UsedEntryText() == pPreset) selected = i;
  }
  pCombo->setCurrentIndex(selected);
  return true;
}

QString SelectedStateText(const TAddressStateListLoader& pStates, const QComboBox* pCombo) {
  if (!pCombo || pCombo->currentIndex() < 0) return {};
  const TAdddressStateEntry* entry = pStates.Entry(pCombo->currentData().toInt());
  return entry ? entry->UsedEntryText() : QString();
}

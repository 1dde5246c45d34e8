#pragma once
// Offers the state list in a combo box.
#include <QString>

#include "customers/StateListLoader.h"

class QComboBox;

// Lists the entries' texts, each carrying its entry (item data: the
// entry's index); the last entry whose used text equals pPreset exactly is
// selected. False on an error.
bool LoadStatesToCombo(const TAddressStateListLoader& pStates, QComboBox* pCombo, const QString& pPreset);
// The used text of the selected entry; empty without a selection.
QString SelectedStateText(const TAddressStateListLoader& pStates, const QComboBox* pCombo);

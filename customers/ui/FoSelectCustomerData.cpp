/*
 * Lets the user pick one of a set of texts and gives back either the text or the object attached
 * to it. Entries are first gathered in vList, which AddEntry keeps sorted; ShowSelection then
 * copies the texts to the list widget in the same order, so a widget row is also an index into
 * vList. Entries stay after the dialog closes, until Clear is called.
 */
#include "customers/ui/FoSelectCustomerData.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "customers/ui/DialogParts.h"
#include "foundation/ui/FormTools.h"
#include "foundation/files/HelpController.h"

TFoSelectCustomerData::TFoSelectCustomerData(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoSelectCustomerData"));
  SetWhiteBackground(this);
  resize(494, 174);

  vLiData = new QListWidget(this);
  vLiData->setObjectName(QStringLiteral("LiData"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(vLiData);
  const TDialogButtons buttons = AddDialogButtons(this, layout, QStringLiteral("Auswählen"), QStringLiteral("btSelect"));
  vBtSelect = buttons.vOK;
  vBtCancel = buttons.vCancel;
  vBtHelp = buttons.vHelp;

  connect(vLiData, &QListWidget::itemSelectionChanged, this, [this] {
    // A row can be current without being selected, so both are checked.
    vBtSelect->setEnabled(vLiData->currentRow() >= 0 && !vLiData->selectedItems().isEmpty());
  });
  connect(vLiData, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(vBtHelp, &QPushButton::clicked, this, [this] { tHelpController::ShowHelp(vHelpContext); });
}

void TFoSelectCustomerData::AddEntry(const QString& pText, const QVariant& pData) {
  const auto less = [](const auto& pItem, const QString& pKey) {
    return pItem.first.compare(pKey, Qt::CaseInsensitive) < 0;
  };
  // Finds the first entry not less than pText. With "Adler" and "Berg" listed, "Bach" goes between
  // them, while "BERG" meets "Berg" and is dropped together with its pData.
  auto it = std::lower_bound(vList.begin(), vList.end(), pText, less);
  if (it != vList.end() && it->first.compare(pText, Qt::CaseInsensitive) == 0) return;
  vList.insert(it, {pText, pData});
}

int TFoSelectCustomerData::ShowSelection(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                                         const QString& pCancelButton, int pHelpContext) {
  setWindowTitle(pTitle);
  vHelpContext = pHelpContext;
  vBtSelect->setText(pSelButton);
  vBtCancel->setText(pCancelButton);
  move(pX, pY);
  // Refilled on each call, without sorting in the widget, because a different order would break
  // the match between row and index.
  vLiData->clear();
  for (const auto& [text, data] : vList) vLiData->addItem(text);
  vBtSelect->setEnabled(false);
  return exec() == QDialog::Accepted ? vLiData->currentRow() : -1;
}

QString TFoSelectCustomerData::GO2(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                                   const QString& pCancelButton, int pHelpContext) {
  const int index = ShowSelection(pX, pY, pTitle, pSelButton, pCancelButton, pHelpContext);
  // The range check also covers the -1 of a cancelled dialog.
  return index >= 0 && index < int(vList.size()) ? vList[size_t(index)].first : QString();
}

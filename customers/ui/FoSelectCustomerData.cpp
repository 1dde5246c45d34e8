#include "customers/ui/FoSelectCustomerData.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ui/FormTools.h"
#include "foundation/HelpController.h"

TFoSelectCustomerData::TFoSelectCustomerData(QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FoSelectCustomerData"));
  SetWhiteBackground(this);
  resize(494, 174);

  vLiData = new QListWidget(this);
  vLiData->setObjectName(QStringLiteral("LiData"));
  vBtSelect = new QPushButton(QStringLiteral("Auswählen"), this);
  vBtSelect->setObjectName(QStringLiteral("btSelect"));
  vBtSelect->setDefault(true);
  vBtSelect->setEnabled(false);
  vBtCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  vBtCancel->setObjectName(QStringLiteral("btCancel"));
  vBtHelp = new QPushButton(QStringLiteral("?"), this);
  vBtHelp->setObjectName(QStringLiteral("btHelp"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(vBtSelect);
  buttons->addWidget(vBtCancel);
  buttons->addWidget(vBtHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(vLiData);
  layout->addLayout(buttons);

  connect(vLiData, &QListWidget::itemSelectionChanged, this, [this] {
    vBtSelect->setEnabled(vLiData->currentRow() >= 0 && !vLiData->selectedItems().isEmpty());
  });
  connect(vLiData, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(vBtSelect, &QPushButton::clicked, this, &QDialog::accept);
  connect(vBtCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(vBtHelp, &QPushButton::clicked, this, [this] { tHelpController::ShowHelp(vHelpContext); });
}

void TFoSelectCustomerData::Add(const QString& pText, const void* pData) {
  const auto less = [](const auto& pItem, const QString& pKey) {
    return pItem.first.compare(pKey, Qt::CaseInsensitive) < 0;
  };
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
  vLiData->clear();
  for (const auto& [text, data] : vList) vLiData->addItem(text);
  vBtSelect->setEnabled(false);
  return exec() == QDialog::Accepted ? vLiData->currentRow() : -1;
}

const void* TFoSelectCustomerData::GO1(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                                       const QString& pCancelButton, int pHelpContext) {
  const int index = ShowSelection(pX, pY, pTitle, pSelButton, pCancelButton, pHelpContext);
  return index >= 0 && index < int(vList.size()) ? vList[size_t(index)].second : nullptr;
}

QString TFoSelectCustomerData::GO2(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                                   const QString& pCancelButton, int pHelpContext) {
  const int index = ShowSelection(pX, pY, pTitle, pSelButton, pCancelButton, pHelpContext);
  return index >= 0 && index < int(vList.size()) ? vList[size_t(index)].first : QString();
}

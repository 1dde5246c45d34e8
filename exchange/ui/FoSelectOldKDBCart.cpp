/*
 * Shows a list of carts and returns the one picked. FillList has to run before GO: it fills the
 * list widget and vItems in step, and GO uses the selected row as an index into vItems. The result
 * is a pointer into the caller's data, not a copy.
 */
#include "exchange/ui/FoSelectOldKDBCart.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"

TFoSelectOldKDBCart::TFoSelectOldKDBCart(QWidget* pParent, TLangStringHookFunc pOnGetLString)
    : QDialog(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FOnGetLString(std::move(pOnGetLString)) {
  setModal(true);
  resize(420, 360);
  auto* lLayout = new QVBoxLayout(this);
  LiSelectCart = new QListWidget(this);
  lLayout->addWidget(LiSelectCart, 1);
  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton(this);
  btImport = new QPushButton(this);
  btCancel = new QPushButton(this);
  btImport->setDefault(true);
  lButtons->addWidget(btHelp);
  lButtons->addStretch();
  lButtons->addWidget(btImport);
  lButtons->addWidget(btCancel);
  lLayout->addLayout(lButtons);
  connect(btImport, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // Double-clicking a cart equals pressing import, and is held to the same condition.
  connect(LiSelectCart, &QListWidget::itemDoubleClicked, this, [this] {
    if (btImport->isEnabled()) accept();
  });
  SetLangStrings();
}

void TFoSelectOldKDBCart::SetLangStrings() {
  setWindowTitle(HookText(FOnGetLString, QStringLiteral("IDMIGRATE_SelectOldCart_Title"),
                          QStringLiteral("Wählen Sie einen zu importierenden Warenkorb")));
  btImport->setText(HookText(FOnGetLString, QStringLiteral("IDMIGRATE_SelectOldCart_ButtonImport"),
                             QStringLiteral("Importiere")));
  btCancel->setText(HookText(FOnGetLString, QStringLiteral("IDBUTTON_CANCEL"), QStringLiteral("Abbrechen")));
  btHelp->setText(HookText(FOnGetLString, QStringLiteral("IDBUTTON_HELP"), QStringLiteral("Hilfe")));
}

// Replaces any earlier content. Null entries are skipped in both lists, so rows and vItems stay
// aligned: from A, null, B come rows 0 and 1, and vItems[1] is B. Adding to only one of them would
// make GO return the wrong cart.
bool TFoSelectOldKDBCart::FillList(const TMigrationCartList& pData) {
  LiSelectCart->clear();
  vItems.clear();
  for (const auto& lItem : pData) {
    if (!lItem) continue;
    LiSelectCart->addItem(lItem->CartName);
    vItems.push_back(lItem.get());
  }
  if (!vItems.empty()) LiSelectCart->setCurrentRow(0);
  btImport->setEnabled(!vItems.empty());
  return !vItems.empty();
}

const TMigrationShoppingCartItem* TFoSelectOldKDBCart::GO() {
  if (exec() != QDialog::Accepted) return nullptr;
  // The row is -1 when nothing is selected. The range check turns that into null, so an accepted
  // dialog can also yield no cart.
  const int lRow = LiSelectCart->currentRow();
  return lRow >= 0 && size_t(lRow) < vItems.size() ? vItems[size_t(lRow)] : nullptr;
}

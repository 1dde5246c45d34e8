#pragma once
// The choice of one cart of an old customer database: its carts by name,
// import enabled only when there is one, the first preselected.
#include <QDialog>

#include "exchange/olddata/MigrationKDBLoader.h"
#include "foundation/text/LangStringHook.h"

class QListWidget;
class QPushButton;

class TFoSelectOldKDBCart : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3060;

  explicit TFoSelectOldKDBCart(QWidget* pParent = nullptr, TLangStringHookFunc pOnGetLString = nullptr);

  // Lists the carts (not owned; they must outlive GO); false when there is
  // none.
  bool FillList(const TMigrationCartList& pData);
  // The chosen cart, none when cancelled.
  const TMigrationShoppingCartItem* GO();
  void SetLangStrings();

  QListWidget* LiSelectCart;
  QPushButton* btImport;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  TLangStringHookFunc FOnGetLString;
  std::vector<const TMigrationShoppingCartItem*> vItems;
};

#pragma once
// The quick order's window: a grid of number, kind, quantity and action
// over the lines of a TQuickorder, with "Neu", "Schließen", "in den
// Warenkorb" and the paste from the clipboard. Its own top-level window.
#include <QAbstractTableModel>
#include <QWidget>

#include "carts/Quickorder.h"
#include "foundation/text/LangStringHook.h"

class QPushButton;
class QTableView;

// The visible columns of the lines.
class TQuickorderModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum TColumn { colPartNo, colPartNoType, colQty, colAction, kColumnCount };

  TQuickorderModel(TQuickorder* pQuickorder, TLangStringHookFunc pOnGetLString, QObject* pParent = nullptr);

  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;

  QString ActionText(int pAction) const;
  // The lines changed as a whole.
  void Reload();

 private:
  TQuickorder* vQuickorder;
  TLangStringHookFunc FOnGetLString;
};

class TFoQuickorder : public QWidget {
  Q_OBJECT
 public:
  TFoQuickorder(TQuickorder* pQuickorder, TLangStringHookFunc pOnGetLString, QWidget* pParent = nullptr);
  ~TFoQuickorder() override { vQuickorder->OnChanged = nullptr; }

  // Shown (or activated when visible), centred over pParent when given.
  bool ShowQuickorder(QWidget* pParent);
  void LoadFromClipboard();
  void ClearLines();
  void IntoCart();
  QTableView* Grid() const { return vGrid; }
  TQuickorderModel* Model() const { return vModel; }

 protected:
  bool event(QEvent* pEvent) override;

 private:
  void SetLangStrings();
  void FocusLastLine();

  TQuickorder* vQuickorder;
  TLangStringHookFunc FOnGetLString;
  TQuickorderModel* vModel;
  QTableView* vGrid;
  QPushButton* btnClear;
  QPushButton* btnClose;
  QPushButton* btnIntoCart;
  QPushButton* btnInsertClipboard;
  QPushButton* btnHelp;
};

#pragma once
// The embeddable frame of an export's choice list: a description line above
// a checkable tree over a TExportTreeListModel. The tree shows the model's
// visible columns, fitted to the frame's width, each row with its check box
// and its image (closed group, open group, field), and follows the model's
// expanded state both ways. The selection passes through as one text.
#include <QStyledItemDelegate>
#include <QWidget>

#include "exchange/cart/ExportTreeListModel.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QTreeView;

// Draws the image of a row from the model's image index.
class TExportTreeListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static QIcon ImageOf(int pImageIndex);

 protected:
  void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& pIndex) const override;
};

class TFraExportTreeListBase : public QWidget {
  Q_OBJECT

 public:
  // pModel is not owned; a frame that makes its own gives it the frame as
  // parent.
  TFraExportTreeListBase(TExportTreeListModel* pModel, QWidget* pParent = nullptr);
  ~TFraExportTreeListBase() override;

  TExportTreeListModel* Model() const { return vModel; }

  void SetCheckedItems(const QString& pCheckedItems) { vModel->SetCheckedItems(pCheckedItems); }
  QString GetCheckedItems() const { return vModel->GetCheckedItems(); }
  int GetCheckedItemsCount() const { return vModel->GetCheckedItemsCount(); }
  // Nothing here; a frame with texts sets them.
  virtual void SetLangStrings() {}

  // Also the model's text lookup.
  const TLangStringHookFunc& OnGetLString() const { return FOnGetLString; }
  void SetOnGetLString(const TLangStringHookFunc& pHook);

  QLabel* lblDescrText;
  QTreeView* tlItems;

 protected:
  QString LString(const char* pKey, const char* pDefault) const;
  // Hides the columns the model hides and expands as the model says.
  void ApplyModelLayout();

 private:
  void ApplyExpanded();

  TExportTreeListModel* vModel;
  TLangStringHookFunc FOnGetLString;
};

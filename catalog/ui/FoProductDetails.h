#pragma once
// The details window of one article: its master data and prices as two
// grouped lists laid out by the article details view, its technical data,
// its picture with subtitle, and a quantity with a button that puts the
// article into the current cart. One non-modal window per article, kept by
// the details-window controller.
#include <QDialog>
#include <QImage>
#include <QStandardItemModel>
#include <functional>
#include <memory>

#include "catalog/ProductDetailsRows.h"
#include "catalog/ProductDetailsWindowController.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeView;
class QTreeWidget;
class QWidget;
class TDataViewFormatter;
class TLMRBaseDataController;
class TLMRMenuController;

// The rows of one list grouped by the view column that made them.
class TProductDetailsModel : public QStandardItemModel {
 public:
  explicit TProductDetailsModel(QObject* pParent) : QStandardItemModel(pParent) {}
  void SetRows(const QList<TProductDetailsRow>& pRows, const std::function<QString(int)>& pGroupCaption);
  // The rows in their order, groups left out.
  QList<TProductDetailsRow> Rows() const;
};

class TFoProductDetails : public QDialog, public IProductDetailsWindow {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 5000;
  // The file to save the picture to (empty: cancelled); none: the platform's dialog.
  using TSaveFileFunc = std::function<QString(QWidget* pParent, const QString& pFilter)>;
  static void SetSaveFileFunction(TSaveFileFunc pFunc);

  // The root is not owned and outlives the window.
  TFoProductDetails(TLMRBaseDataController* pRoot, QWidget* pParent = nullptr);
  ~TFoProductDetails() override;

  bool Init() override;
  bool LoadData(const tPartNoPMDRawDataLMR& pData) override;
  bool ShowData(QPoint pPosition, const tPartNoPMDRawDataLMR* pData, bool pShowModal) override;
  QString Key() const override;
  const tPartNoPMDRawDataLMR* Data() const override { return vData.get(); }
  void Focus() override;
  QRect FrameGeometry() const override { return frameGeometry(); }
  void CopyToClipboard() override;
  void CopyImageToClipboard() override;
  bool SaveImageToFile() override;

  // "caption\tvalue\r\n" per row, base data before prices, line breaks as blanks.
  QString DetailsText() const;
  const QImage& Picture() const { return vPicture; }
  int MinimumQuantity() const { return vMinimumQuantity; }
  // The window's pop-up actions by their key; every one counts as handled.
  void DoMenuAction(const QString& pAction);

  QTreeView* gtvProductDetails;
  QTreeView* gtvPriceData;
  TProductDetailsModel* vBaseModel;
  TProductDetailsModel* vPriceModel;
  QWidget* paTecData;
  QLabel* elLaTechDataTitle;
  QTreeWidget* cxTreeListTechData;
  QLabel* ImgProduct;
  QPlainTextEdit* cxMemoPartNoImgDescription;
  QWidget* paOrder;
  QPushButton* btIntoShoppingCart;
  QLabel* LaIntoShoppingCart;
  QSpinBox* edQuantity;
  QLabel* LaQtyError;
  QLabel* LaPartNo;
  QLabel* LaPartNoOptions;
  QPushButton* btClose;
  QPushButton* btHelp;

 protected:
  bool event(QEvent* pEvent) override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  QString ParseText(const QString& pText) const;
  bool FillGrids();
  bool FillTecData();
  void LoadPicture();
  void QuantityChanged();
  void AttachPopup(const char* pName, QWidget* pWidget);

  TLMRBaseDataController* vRoot;
  std::unique_ptr<tPartNoPMDRawDataLMR> vData;
  std::unique_ptr<TDataViewFormatter> vFormatter;
  std::unique_ptr<TLMRMenuController> vMenus;
  int vMinimumQuantity = 1;
  QImage vPicture;
};

#pragma once
// The cart selection dialog: creates a new cart (order, offer, template) in
// a folder below the cart folders, loads a saved cart file, or picks one of
// the open carts. Cart files show their state (new, finished or in use, open
// here), looked at read-only only when shown; the chosen file is previewed;
// the expanded folders of each tree are kept between runs.
#include <QDialog>
#include <QHash>
#include <QSortFilterProxyModel>
#include <memory>

#include "carts/SCDialogs.h"
#include "carts/SCFileStates.h"
#include "carts/SCOpenNodes.h"

class QButtonGroup;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;
class TDataViewFormatter;
class TFraSCDataAreaPreview;
class TSCTemplate;

// One tree of folders and cart files below a root folder: the root itself
// as the only top node under its title, cart files by their name without
// extension and with their state's icon. Folders may be renamed where
// allowed, never to a name leaving their folder.
class TSCCartTreeModel : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  // The index of a cart file's icon (type plus 3 times state).
  static constexpr int kIconIndexRole = Qt::UserRole + 1;

  TSCCartTreeModel(TSCFileStates* pStates, bool pEditable, QObject* pParent = nullptr);

  QFileSystemModel* Files() const { return vFiles; }
  // Shows pRoot titled pTitle; the index of the top node.
  QModelIndex SetRoot(const QString& pRoot, const QString& pTitle);
  const QString& RootPath() const { return vRoot; }
  QString FilePath(const QModelIndex& pIndex) const;
  bool IsFile(const QModelIndex& pIndex) const;
  QModelIndex IndexOf(const QString& pPath) const;
  QModelIndex RootIndex() const { return IndexOf(vRoot); }
  // Set by a refused rename: why.
  std::function<void(const QString& pName, const QString& pFolder)> OnRenameRefused;

  QVariant data(const QModelIndex& pIndex, int pRole) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;

 protected:
  bool filterAcceptsRow(int pSourceRow, const QModelIndex& pSourceParent) const override;

 private:
  QFileSystemModel* vFiles;
  TSCFileStates* vStates;
  bool vEditable;
  QString vRoot;
  QString vTitle;
};

class TFoSelectShoppingCart : public QDialog, public ISCSelectionDialog {
  Q_OBJECT
 public:
  enum TPage { tsSelectionType, tsCreateCart, tsLoadCart, tsSelectOpenCart };
  static constexpr int kRootKeyLoad = 0;

  explicit TFoSelectShoppingCart(TLangStringHookFunc pOnGetLString, QWidget* pParent = nullptr);
  ~TFoSelectShoppingCart() override;

  // The dialog the cart controllers and the archive create (process-wide).
  static void Register();

  void ClearActiveShoppingCartList() override;
  void AddToActiveShoppingCartList(TShoppingCartViewer* pSCViewer) override;
  void RemoveFromActiveShoppingCartList(TShoppingCartViewer* pSCViewer) override;
  void SetCaptions(const QString& pTitle, const QString& pLoadCaption, const QString& pLoadButton) override;
  void SetFolders(const QString& pRoot, const QString& pOrders, const QString& pOffers,
                  const QString& pTemplates) override;
  bool Init(TSCSelectionTypes pPossibleSelections, const TSCOrderTypes& pPossibleCartTypes,
            TLMRBaseDataController* pBasedataController) override;
  bool SelectShoppingCartDialog(QObject* pParent, TSCSelection& pSelection) override;

  TShoppingCartViewer* CartIsActive(const QString& pName) const;
  bool CartNameAlreadyLoaded(const QString& pName) const;

  // What the pages show, for the program's checks.
  int CurrentPage() const;
  QStackedWidget* Pages() const { return pgSelectShoppingCart; }
  QTreeView* LoadTree() const { return stvLoadCart; }
  QTreeView* TargetTree() const { return stvTargetpath; }
  TSCCartTreeModel* LoadModel() const { return vLoadModel; }
  TSCCartTreeModel* TargetModel() const { return vTargetModel; }
  TFraSCDataAreaPreview* Preview() const { return FraSCDataAreaPreview; }
  TSCFileStates& FileStates() { return vStates; }
  // Selects pPath in the load tree (or the target tree) as a click does.
  bool SelectLoadFile(const QString& pPath);
  bool SelectTargetFolder(const QString& pPath);
  // "Neuer Ordner" below the selected folder; the new folder's path.
  QString NewFolder();
  // The folder trees' expansion and selection restored (tests wait on the
  // file model filling in the background).
  bool RestorePending() const {
    return !vPendingLoad.Expanded.isEmpty() || !vPendingLoad.Selected.isEmpty() ||
           !vPendingTarget.Expanded.isEmpty() || !vPendingTarget.Selected.isEmpty();
  }

 protected:
  void showEvent(QShowEvent* pEvent) override;

 private:
  QString LString(const char* pKey, const char* pDefault) const;
  void SetLangStrings();
  void ShowPage(TPage pPage, bool pWithBack);
  void StartSelected();
  qint32 SelectedType() const;
  QString TypeFolder(qint32 pType) const;
  QString TypeKey(qint32 pType) const;
  void TypeClicked(qint32 pType);
  void ValidateCreate();
  void ValidateLoad();
  QString TargetFolder() const;
  void SetupLoadTree();
  void ToggleViewMode();
  TSCTemplate* PreviewDocument(const QString& pFile);
  // The tree's expanded folders and selection as stored text, and back.
  TSCOpenNodes OpenNodes(QTreeView* pTree, TSCCartTreeModel* pModel) const;
  void StoreOpenNodes(QTreeView* pTree, TSCCartTreeModel* pModel, const QString& pKey);
  void RestoreOpenNodes(QTreeView* pTree, TSCCartTreeModel* pModel, TSCOpenNodes& pPending);
  void CollapseOthers(QTreeView* pTree, const QModelIndex& pExpanded);
  void RenameRefused(const QString& pName, const QString& pFolder);

  TLangStringHookFunc FOnGetLString;
  TLMRBaseDataController* vBasedataController = nullptr;
  QString SCRootpath, SCOrderPath, SCOfferPath, SCTemplatePath;
  bool vFoldersGiven = false;
  bool vNameChanged = false;
  bool vLoadAdvancedViewMode = false;
  bool vRestoring = false;
  TSCSelectionTypes vPossibleSelections;
  TSCOrderTypes vPossibleCartTypes;
  qint32 vCurrentCreationType = 0;
  QString vTitle, vLoadCaption, vLoadButton;
  QList<TShoppingCartViewer*> vActive;
  TSCFileStates vStates;
  QHash<QString, std::shared_ptr<TSCTemplate>> vCartList;
  TSCTemplate* vCurrentCart = nullptr;
  std::unique_ptr<TDataViewFormatter> vDataViewFormatter;
  TSCOpenNodes vPendingLoad, vPendingTarget;

  QStackedWidget* pgSelectShoppingCart;
  QPushButton* btnHelp;
  // choice page
  QRadioButton* rbSelectNewCart;
  QRadioButton* rbSelectLoadCart;
  QRadioButton* rbSelectActiveCart;
  QLabel* laTargetCaption;
  QPushButton* btnNext;
  QPushButton* btnSelectionCancel;
  // create page
  QLabel* laSCName;
  QLineEdit* edSCName;
  QLabel* laSaveIn;
  QTreeView* stvTargetpath;
  TSCCartTreeModel* vTargetModel;
  QPushButton* btnNewFolder;
  QLabel* laSCType;
  QRadioButton* rbSCTypeOrder;
  QRadioButton* rbSCTypeOffer;
  QRadioButton* rbSCTypeTemplate;
  QButtonGroup* vTypeButtons;
  QLabel* laCreateError;
  QPushButton* btnCreateStart;
  QPushButton* btnCreateBack;
  QPushButton* btnCreateCancel;
  // load page
  QLabel* laLoadCaption;
  QTreeView* stvLoadCart;
  TSCCartTreeModel* vLoadModel;
  QPushButton* btnViewMode;
  QLabel* laLoadError;
  TFraSCDataAreaPreview* FraSCDataAreaPreview;
  QPushButton* btnLoadStart;
  QPushButton* btnLoadBack;
  QPushButton* btnLoadCancel;
  // open carts page
  QLabel* laSelectCaption;
  QListWidget* LiActiveShoppingCarts;
  QPushButton* btnSelectOpenStart;
  QPushButton* btnSelectOpenBack;
  QPushButton* btnSelectOpenCancel;
};

/*
 * Lets the user pick the cart to work with: a new one, a cart file to load, or one that is already
 * open. A stacked widget holds a page for each way, plus a first page that asks which. Two trees
 * show a file system model cut down to one root folder and its cart files. The caller fills the
 * list of open carts, calls Init for the allowed choices and the start page, and then
 * SelectShoppingCartDialog, which runs the dialog and turns the page on show into the result.
 * Validation after edits and selections enables the start buttons, and expanded folders are saved
 * and restored through the setting hooks.
 */
#include "carts/ui/FoSelectShoppingCart.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <pugixml.hpp>

#include "carts/SCCartLock.h"
#include "carts/SCSelectionNames.h"
#include "carts/SCTemplate.h"
#include "carts/ShoppingCartViewer.h"
#include "carts/ui/FraSCDataAreaPreview.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Common prefix of the setting keys. TypeKey appends the cart type or Load, so the tree state of
// one root does not overwrite that of another.
const QString kOpenNodesKey = QStringLiteral("Shoppingcart/SelectionDialog/OpenNodes/");

// Help contexts of the pages.
constexpr int kHelpContexts[] = {3047, 3015, 3016, 3048};

// The icons of cart files: type (order, offer, template) plus 3 times the
// state (new, other, open here).
QIcon CartIcon(int pIndex) {
  // Drawn on the first call and then kept. It cannot be filled during static initialisation,
  // because a QPixmap needs a running QGuiApplication.
  static QList<QIcon> sIcons;
  if (sIcons.isEmpty()) {
    const QColor lTypeColours[] = {QColor(0x2f, 0x6f, 0xb5), QColor(0x3a, 0x8f, 0x3a),
                                   QColor(0xc0, 0x7a, 0x1a)};
    // The state is the outer loop and the type the inner one, which gives the index order: index 4
    // is state 1 with the second colour (1 * 3 + 1).
    for (int lState = 0; lState < 3; ++lState)
      for (const QColor& lColour : lTypeColours) {
        QPixmap lPixmap(16, 16);
        lPixmap.fill(Qt::transparent);
        QPainter lPainter(&lPixmap);
        lPainter.setRenderHint(QPainter::Antialiasing);
        // State 1 gets a pale fill and a tick, state 2 the full colour with a thick black border,
        // and state 0 the full colour with a thin border.
        lPainter.setBrush(lState == 1 ? lColour.lighter(170) : lColour);
        lPainter.setPen(lState == 2 ? QPen(Qt::black, 2) : QPen(lColour.darker(130)));
        lPainter.drawRoundedRect(QRectF(2, 1, 12, 14), 2, 2);
        if (lState == 1) {
          lPainter.setPen(QPen(Qt::darkGray, 2));
          lPainter.drawLine(5, 8, 7, 11);
          lPainter.drawLine(7, 11, 11, 5);
        }
        // Painting ends before the pixmap is copied into the icon, so the icon holds the finished
        // drawing.
        lPainter.end();
        sIcons << QIcon(lPixmap);
      }
  }
  // Valid indexes are 0 to 8. Others give an empty icon, including the -1 the tree model reports
  // for rows that are not files.
  return pIndex >= 0 && pIndex < sIcons.size() ? sIcons[pIndex] : QIcon();
}

// The slash added to the folder makes the prefix test stop at a folder border: /carts/orders2 is
// not below /carts/orders, although the text begins alike. Case counts.
bool IsSameOrBelow(const QString& pPath, const QString& pFolder) {
  return pPath.compare(pFolder, Qt::CaseSensitive) == 0 || pPath.startsWith(WithTrailingSlash(pFolder));
}

// An empty path stays empty, which the tree filter takes as "no root" and shows nothing. Other
// paths become absolute and lose "..", double separators and a trailing slash, so
// /carts/a/../orders/ turns into /carts/orders. The filter and the title check compare paths as
// text and depend on this form.
QString CleanFolder(const QString& pPath) {
  if (pPath.isEmpty()) return QString();
  return QDir::cleanPath(QFileInfo(pPath).absoluteFilePath());
}

}  // namespace

// ---- TSCCartTreeModel -----------------------------------------------------------

TSCCartTreeModel::TSCCartTreeModel(TSCFileStates* pStates, bool pEditable, QObject* pParent)
    : QSortFilterProxyModel(pParent), vStates(pStates), vEditable(pEditable) {
  vFiles = new QFileSystemModel(this);
  vFiles->setReadOnly(!pEditable);
  // AllDirs exempts folders from the name filters below. Without it a folder would have to be
  // called something.order to appear.
  vFiles->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  vFiles->setNameFilters(
      {QStringLiteral("*.order"), QStringLiteral("*.offer"), QStringLiteral("*.template")});
  // By default the file model shows files that do not match the filters greyed out; this hides
  // them.
  vFiles->setNameFilterDisables(false);
  // Nothing outside the model asks for file icons: cart files get theirs
  // from their state, so listing never reads a file.
  vFiles->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
  setSourceModel(vFiles);
  // A folder is judged by itself and not by its content, so folders without any cart stay visible
  // and can be chosen as a target.
  setRecursiveFilteringEnabled(false);
}

// Sets the root before invalidateFilter, because the filter reads vRoot. The title replaces the
// root folder's own name in the tree. The returned index is invalid when the root is empty or does
// not exist.
QModelIndex TSCCartTreeModel::SetRoot(const QString& pRoot, const QString& pTitle) {
  vRoot = CleanFolder(pRoot);
  vTitle = pTitle;
  vFiles->setRootPath(vRoot);
  invalidateFilter();
  return IndexOf(vRoot);
}

// Expects an index of this model, not of the file model beneath it. An invalid index gives an
// empty path.
QString TSCCartTreeModel::FilePath(const QModelIndex& pIndex) const {
  return pIndex.isValid() ? vFiles->filePath(mapToSource(pIndex)) : QString();
}

// False for an invalid index too, so callers can pass the current index of a tree without a
// selection.
bool TSCCartTreeModel::IsFile(const QModelIndex& pIndex) const {
  return pIndex.isValid() && !vFiles->isDir(mapToSource(pIndex));
}

// The result is invalid when the path is empty, unknown to the file model or filtered out, so
// callers have to test it before use.
QModelIndex TSCCartTreeModel::IndexOf(const QString& pPath) const {
  if (pPath.isEmpty()) return {};
  return mapFromSource(vFiles->index(pPath));
}

// A proxy model hides everything below a refused row, so the folders leading to the root have to
// pass as well. With the root /home/u/Carts, the rows /, /home and /home/u are accepted, /home/x
// is not, and below the root all folders pass but only files whose name gives a cart type.
bool TSCCartTreeModel::filterAcceptsRow(int pSourceRow, const QModelIndex& pSourceParent) const {
  if (vRoot.isEmpty()) return false;
  const QString lPath = vFiles->filePath(vFiles->index(pSourceRow, 0, pSourceParent));
  // The root's ancestors carry it; their other entries are not shown.
  if (lPath == QLatin1String("/") || vRoot.startsWith(WithTrailingSlash(lPath))) return true;
  if (!IsSameOrBelow(lPath, vRoot)) return false;
  if (vFiles->isDir(vFiles->index(pSourceRow, 0, pSourceParent))) return true;
  return GetCartTypeFromFilename(lPath) > 0;
}

// Only the icon index role and the text and icon of the first column are handled here; the rest
// comes from the base class. The edit role is among that rest, so a rename starts from the real
// folder name.
QVariant TSCCartTreeModel::data(const QModelIndex& pIndex, int pRole) const {
  if (pRole == kIconIndexRole) {
    const QString lPath = FilePath(pIndex);
    return IsFile(pIndex) ? TSCFileStates::IconIndex(lPath, vStates->Look(lPath).State) : -1;
  }
  if (pIndex.column() == 0 && (pRole == Qt::DisplayRole || pRole == Qt::DecorationRole)) {
    const QString lPath = FilePath(pIndex);
    // Only the shown text of the root is replaced. Its path and its icon stay those of the folder.
    if (lPath == vRoot && pRole == Qt::DisplayRole) return vTitle;
    if (IsFile(pIndex)) {
      if (pRole == Qt::DisplayRole) {
        const QString lName = QFileInfo(lPath).fileName();
        // Cuts at the last dot, so "May.2.order" is shown as "May.2".
        return lName.left(lName.lastIndexOf(QLatin1Char('.')));
      }
      // Looked at only now, when the file is drawn.
      return CartIcon(TSCFileStates::IconIndex(lPath, vStates->Look(lPath).State));
    }
  }
  return QSortFilterProxyModel::data(pIndex, pRole);
}

// Renames a folder once the editor is closed. A true result means that the file model has accepted
// the new name.
bool TSCCartTreeModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (pRole != Qt::EditRole || !vEditable) return false;
  const QString lPath = FilePath(pIndex);
  const QString lParent = QFileInfo(lPath).absolutePath();
  const QString lName = pValue.toString();
  // An unchanged name ends here before the check, so closing the editor without typing neither
  // renames anything nor reports an error.
  if (lName == QFileInfo(lPath).fileName()) return false;
  if (!IsAcceptableFolderName(lName, lParent)) {
    TLogInfo::AddLog(QStringLiteral("Cart selection: folder name refused: ") + lName);
    // The model only reports the refusal and keeps the old name; the dialog works out the message
    // in RenameRefused.
    if (OnRenameRefused) OnRenameRefused(lName, lParent);
    return false;
  }
  // The base class passes the value on to the file model, which renames the folder on disk.
  return QSortFilterProxyModel::setData(pIndex, lName, pRole);
}

// Takes the edit flag away from all rows and gives it back to folders other than the root in an
// editable tree. Renaming the root would leave vRoot pointing to a folder that no longer exists.
// The Rename entry of the context menu is enabled by this flag.
Qt::ItemFlags TSCCartTreeModel::flags(const QModelIndex& pIndex) const {
  Qt::ItemFlags lFlags = QSortFilterProxyModel::flags(pIndex) & ~Qt::ItemIsEditable;
  if (vEditable && pIndex.isValid() && !IsFile(pIndex) && FilePath(pIndex) != vRoot)
    lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

// ---- TFoSelectShoppingCart ------------------------------------------------------

void TFoSelectShoppingCart::Register() {
  // Installs the factory through which other code gets this dialog as an ISCSelectionDialog,
  // without depending on the class. It has to run before the first dialog is requested.
  SetSCSelectionDialogFactory([](TLangStringHookFunc pOnGetLString) -> std::unique_ptr<ISCSelectionDialog> {
    return std::make_unique<TFoSelectShoppingCart>(std::move(pOnGetLString));
  });
}

// Builds all four pages and the connections. The pages must be added in the order of TPage,
// because its values serve as stack indexes and also select the entry in kHelpContexts. Nothing is
// chosen or loaded yet; that is left to Init and SelectShoppingCartDialog.
TFoSelectShoppingCart::TFoSelectShoppingCart(TLangStringHookFunc pOnGetLString, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FOnGetLString(std::move(pOnGetLString)) {
  setObjectName(QStringLiteral("FoSelectShoppingCart"));
  resize(720, 480);
  // Without a text lookup the formatter would show keys.
  vDataViewFormatter = std::make_unique<TDataViewFormatter>(
      FOnGetLString ? FOnGetLString
                    : TLangStringHookFunc(
                          [](const QString&, const QString&, const QString& pDefault) { return pDefault; }));
  // The helpers create widgets as children of the dialog; the page layouts then move them to their
  // page. The object names let style sheets and findChild address them.
  auto lButton = [this](const char* pName) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(pName));
    return b;
  };
  auto lLabel = [this](const char* pName) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(pName));
    return l;
  };
  auto lRadio = [this](const char* pName) {
    auto* r = new QRadioButton(this);
    r->setObjectName(QString::fromLatin1(pName));
    return r;
  };
  // The stretch comes first and pushes the buttons to the right edge.
  auto lButtonRow = [](QVBoxLayout* pLayout, std::initializer_list<QPushButton*> pButtons) {
    auto* lRow = new QHBoxLayout;
    lRow->addStretch();
    for (QPushButton* b : pButtons) lRow->addWidget(b);
    pLayout->addLayout(lRow);
  };
  pgSelectShoppingCart = new QStackedWidget(this);
  pgSelectShoppingCart->setObjectName(QStringLiteral("pgSelectShoppingCart"));
  auto* lMain = new QVBoxLayout(this);
  lMain->addWidget(pgSelectShoppingCart);
  btnHelp = lButton("btnHelp");
  lMain->addWidget(btnHelp, 0, Qt::AlignLeft);
  // The bounds keep the index within the four help contexts, even for the -1 a stack without a
  // page reports.
  connect(btnHelp, &QPushButton::clicked, this,
          [this] { tHelpController::ShowHelp(kHelpContexts[qBound(0, CurrentPage(), 3)]); });

  // The choice.
  auto* lChoice = new QWidget;
  lChoice->setObjectName(QStringLiteral("tsSelectionType"));
  auto* lChoiceLayout = new QVBoxLayout(lChoice);
  laTargetCaption = lLabel("laTargetCaption");
  rbSelectNewCart = lRadio("rbSelectNewCart");
  rbSelectLoadCart = lRadio("rbSelectLoadCart");
  rbSelectActiveCart = lRadio("rbSelectActiveCart");
  btnNext = lButton("btnNext");
  btnSelectionCancel = lButton("btnSelectionCancel");
  lChoiceLayout->addWidget(laTargetCaption);
  for (QRadioButton* r : {rbSelectNewCart, rbSelectLoadCart, rbSelectActiveCart}) lChoiceLayout->addWidget(r);
  lChoiceLayout->addStretch();
  lButtonRow(lChoiceLayout, {btnNext, btnSelectionCancel});
  pgSelectShoppingCart->addWidget(lChoice);

  // Looks into the current list of open carts on each call, so carts added after construction
  // count as well. Both tree models use this one state object.
  vStates.IsOpenHere = [this](const QString& pFile) { return CartIsActive(pFile) != nullptr; };

  // Creating a cart.
  auto* lCreate = new QWidget;
  lCreate->setObjectName(QStringLiteral("tsCreateCart"));
  auto* lCreateLayout = new QVBoxLayout(lCreate);
  laSCName = lLabel("laSCName");
  edSCName = new QLineEdit(this);
  edSCName->setObjectName(QStringLiteral("edSCName"));
  laSaveIn = lLabel("laSaveIn");
  stvTargetpath = new QTreeView(this);
  stvTargetpath->setObjectName(QStringLiteral("stvTargetpath"));
  // The target tree is editable, so its folders can be renamed; the load tree further down is
  // created read-only.
  vTargetModel = new TSCCartTreeModel(&vStates, true, this);
  stvTargetpath->setModel(vTargetModel);
  btnNewFolder = lButton("btnNewFolder");
  laSCType = lLabel("laSCType");
  rbSCTypeOrder = lRadio("rbSCTypeOrder");
  rbSCTypeOffer = lRadio("rbSCTypeOffer");
  rbSCTypeTemplate = lRadio("rbSCTypeTemplate");
  vTypeButtons = new QButtonGroup(this);
  // The button ids are the cart type values themselves, so SelectedType can return the checked id
  // without a translation.
  vTypeButtons->addButton(rbSCTypeOrder, kSCTypeOrder);
  vTypeButtons->addButton(rbSCTypeOffer, kSCTypeOffer);
  vTypeButtons->addButton(rbSCTypeTemplate, kSCTypeTemplate);
  laCreateError = lLabel("laCreateError");
  laCreateError->setStyleSheet(QStringLiteral("color: #c00000"));
  btnCreateStart = lButton("btnCreateStart");
  btnCreateBack = lButton("btnCreateBack");
  btnCreateCancel = lButton("btnCreateCancel");
  auto* lNameRow = new QHBoxLayout;
  lNameRow->addWidget(laSCName);
  lNameRow->addWidget(edSCName, 1);
  lCreateLayout->addLayout(lNameRow);
  lCreateLayout->addWidget(laSaveIn);
  auto* lTreeRow = new QHBoxLayout;
  lTreeRow->addWidget(stvTargetpath, 1);
  auto* lTypeColumn = new QVBoxLayout;
  lTypeColumn->addWidget(btnNewFolder);
  lTypeColumn->addSpacing(12);
  lTypeColumn->addWidget(laSCType);
  for (QRadioButton* r : {rbSCTypeOrder, rbSCTypeOffer, rbSCTypeTemplate}) lTypeColumn->addWidget(r);
  lTypeColumn->addStretch();
  lTreeRow->addLayout(lTypeColumn);
  lCreateLayout->addLayout(lTreeRow, 1);
  lCreateLayout->addWidget(laCreateError);
  lButtonRow(lCreateLayout, {btnCreateBack, btnCreateStart, btnCreateCancel});
  pgSelectShoppingCart->addWidget(lCreate);

  // Loading a cart file.
  auto* lLoad = new QWidget;
  lLoad->setObjectName(QStringLiteral("tsLoadCart"));
  auto* lLoadLayout = new QVBoxLayout(lLoad);
  laLoadCaption = lLabel("laLoadCaption");
  stvLoadCart = new QTreeView(this);
  stvLoadCart->setObjectName(QStringLiteral("stvLoadCart"));
  vLoadModel = new TSCCartTreeModel(&vStates, false, this);
  stvLoadCart->setModel(vLoadModel);
  stvLoadCart->setEditTriggers(QAbstractItemView::NoEditTriggers);
  btnViewMode = lButton("btnViewMode");
  laLoadError = lLabel("laLoadError");
  laLoadError->setStyleSheet(QStringLiteral("color: #c00000"));
  FraSCDataAreaPreview = new TFraSCDataAreaPreview(this);
  btnLoadStart = lButton("btnLoadStart");
  btnLoadBack = lButton("btnLoadBack");
  btnLoadCancel = lButton("btnLoadCancel");
  lLoadLayout->addWidget(laLoadCaption);
  auto* lLoadRow = new QHBoxLayout;
  auto* lLoadTreeColumn = new QVBoxLayout;
  lLoadTreeColumn->addWidget(stvLoadCart, 1);
  lLoadTreeColumn->addWidget(btnViewMode, 0, Qt::AlignLeft);
  lLoadRow->addLayout(lLoadTreeColumn, 1);
  lLoadRow->addWidget(FraSCDataAreaPreview);
  lLoadLayout->addLayout(lLoadRow, 1);
  lLoadLayout->addWidget(laLoadError);
  lButtonRow(lLoadLayout, {btnLoadBack, btnLoadStart, btnLoadCancel});
  pgSelectShoppingCart->addWidget(lLoad);

  // An open cart.
  auto* lOpen = new QWidget;
  lOpen->setObjectName(QStringLiteral("tsSelectOpenCart"));
  auto* lOpenLayout = new QVBoxLayout(lOpen);
  laSelectCaption = lLabel("laSelectCaption");
  LiActiveShoppingCarts = new QListWidget(this);
  LiActiveShoppingCarts->setObjectName(QStringLiteral("LiActiveShoppingCarts"));
  btnSelectOpenStart = lButton("btnSelectOpenStart");
  btnSelectOpenBack = lButton("btnSelectOpenBack");
  btnSelectOpenCancel = lButton("btnSelectOpenCancel");
  lOpenLayout->addWidget(laSelectCaption);
  lOpenLayout->addWidget(LiActiveShoppingCarts, 1);
  lButtonRow(lOpenLayout, {btnSelectOpenBack, btnSelectOpenStart, btnSelectOpenCancel});
  pgSelectShoppingCart->addWidget(lOpen);

  // Has to follow setModel, which brings the columns. Only the name column stays; the loop hides
  // size, type and date.
  for (QTreeView* lTree : {stvTargetpath, stvLoadCart}) {
    lTree->setHeaderHidden(true);
    for (int c = 1; c < 4; ++c) lTree->hideColumn(c);
    connect(lTree, &QTreeView::expanded, this,
            [this, lTree](const QModelIndex& p) { CollapseOthers(lTree, p); });
  }

  // Wiring.
  for (QRadioButton* r : {rbSelectNewCart, rbSelectLoadCart, rbSelectActiveCart})
    connect(r, &QRadioButton::toggled, this, [this] {
      btnNext->setEnabled(rbSelectNewCart->isChecked() || rbSelectLoadCart->isChecked() ||
                          rbSelectActiveCart->isChecked());
    });
  // Pages reached from here get a Back button in place of Cancel.
  connect(btnNext, &QPushButton::clicked, this, [this] {
    if (rbSelectNewCart->isChecked())
      ShowPage(tsCreateCart, true);
    else if (rbSelectLoadCart->isChecked())
      ShowPage(tsLoadCart, true);
    else if (rbSelectActiveCart->isChecked())
      ShowPage(tsSelectOpenCart, true);
  });
  for (QPushButton* b : {btnCreateBack, btnLoadBack, btnSelectOpenBack})
    connect(b, &QPushButton::clicked, this, [this] { ShowPage(tsSelectionType, false); });
  for (QPushButton* b : {btnSelectionCancel, btnCreateCancel, btnLoadCancel, btnSelectOpenCancel})
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
  // These buttons accept without a further check. Whether the input is valid rests on their
  // enabled state alone, which ValidateCreate, ValidateLoad and the list of open carts keep up to
  // date.
  for (QPushButton* b : {btnCreateStart, btnLoadStart, btnSelectOpenStart})
    connect(b, &QPushButton::clicked, this, &QDialog::accept);

  // textEdited comes only from typing, textChanged also from setText. A name set by the dialog is
  // therefore validated but does not count as changed by the user, and choosing another type may
  // still replace it.
  connect(edSCName, &QLineEdit::textEdited, this, [this] { vNameChanged = true; });
  connect(edSCName, &QLineEdit::textChanged, this, &TFoSelectShoppingCart::ValidateCreate);
  connect(vTypeButtons, &QButtonGroup::idClicked, this, &TFoSelectShoppingCart::TypeClicked);
  // Connected after setModel, because that call gives the view a new selection model. The folder
  // matters to the check, since the same name can be free in one folder and taken in another.
  connect(stvTargetpath->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFoSelectShoppingCart::ValidateCreate);
  connect(btnNewFolder, &QPushButton::clicked, this, &TFoSelectShoppingCart::NewFolder);
  vTargetModel->OnRenameRefused = [this](const QString& pName, const QString& pFolder) {
    RenameRefused(pName, pFolder);
  };
  stvTargetpath->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu works on the current row, not on the position of the click. Rename is disabled for
  // files and for the root.
  connect(stvTargetpath, &QWidget::customContextMenuRequested, this, [this](const QPoint& pPos) {
    QMenu lMenu(this);
    lMenu.addAction(LString("IDSCCREATION_POPNEWFOLDER", "Neuer Ordner"), this,
                    &TFoSelectShoppingCart::NewFolder);
    QAction* lRename = lMenu.addAction(LString("IDSCCREATION_POPRENAMEFOLDER", "Umbenennen"), this,
                                       [this] { stvTargetpath->edit(stvTargetpath->currentIndex()); });
    lRename->setEnabled(vTargetModel->flags(stvTargetpath->currentIndex()) & Qt::ItemIsEditable);
    lMenu.exec(stvTargetpath->viewport()->mapToGlobal(pPos));
  });

  connect(stvLoadCart->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFoSelectShoppingCart::ValidateLoad);
  // A double click on a folder only opens or closes it. On a file it does the same as the start
  // button, and nothing while that button is disabled.
  connect(stvLoadCart, &QTreeView::doubleClicked, this, [this](const QModelIndex& pIndex) {
    if (vLoadModel->IsFile(pIndex) && btnLoadStart->isEnabled()) accept();
  });
  connect(btnViewMode, &QPushButton::clicked, this, &TFoSelectShoppingCart::ToggleViewMode);
  // The file model reads folders in the background, so each finished folder gives the waiting
  // nodes another try.
  connect(vLoadModel->Files(), &QFileSystemModel::directoryLoaded, this,
          [this] { RestoreOpenNodes(stvLoadCart, vLoadModel, vPendingLoad); });
  connect(vTargetModel->Files(), &QFileSystemModel::directoryLoaded, this,
          [this] { RestoreOpenNodes(stvTargetpath, vTargetModel, vPendingTarget); });
  connect(LiActiveShoppingCarts, &QListWidget::currentRowChanged, this,
          [this](int pRow) { btnSelectOpenStart->setEnabled(pRow >= 0); });
  connect(LiActiveShoppingCarts, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Moves the default button along with the page, so that Enter starts the action on show. The
  // texts are set again because the window title depends on the page.
  connect(pgSelectShoppingCart, &QStackedWidget::currentChanged, this, [this](int pPage) {
    btnCreateStart->setDefault(pPage == tsCreateCart);
    btnLoadStart->setDefault(pPage == tsLoadCart);
    btnSelectOpenStart->setDefault(pPage == tsSelectOpenCart);
    btnNext->setDefault(pPage == tsSelectionType);
    SetLangStrings();
  });
  SetLangStrings();
}

TFoSelectShoppingCart::~TFoSelectShoppingCart() = default;

QString TFoSelectShoppingCart::LString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

// Runs again after a change of page, captions or view mode, since some texts depend on these.
// Captions from SetCaptions affect only the load page; empty ones fall back to the standard text.
void TFoSelectShoppingCart::SetLangStrings() {
  switch (CurrentPage()) {
    case tsCreateCart:
      setWindowTitle(LString("IDSCCREATE_TITLE_Create", "Warenkorb neu"));
      break;
    case tsLoadCart:
      setWindowTitle(vTitle.isEmpty() ? LString("IDSCCREATE_TITLE_Load", "Warenkorb öffnen") : vTitle);
      break;
    case tsSelectOpenCart:
      setWindowTitle(LString("IDSCCREATE_TITLE_Select", "Warenkorb auswählen"));
      break;
    default:
      setWindowTitle(LString("IDSCCREATE_TITLE_StartSel", "Warenkorb öffnen"));
      break;
  }
  btnHelp->setText(LString("IDBUTTON_HELP", "Hilfe"));
  btnNext->setText(LString("IDSCSELECTION_NEXT", "Weiter"));
  btnSelectionCancel->setText(LString("IDSCSELECTION_CANCEL", "Abbrechen"));
  btnCreateStart->setText(LString("IDSCCREATION_START", "Warenkorb anlegen"));
  btnCreateCancel->setText(LString("IDSCCREATION_CANCEL", "Abbrechen"));
  btnCreateBack->setText(LString("IDSCCREATION_BACK", "Zurück"));
  btnLoadCancel->setText(LString("IDSCLOAD_CANCEL", "Abbrechen"));
  btnLoadStart->setText(vLoadButton.isEmpty() ? LString("IDSCLOAD_START", "Warenkorb öffnen") : vLoadButton);
  btnLoadBack->setText(LString("IDSCLOAD_BACK", "Zurück"));
  laLoadCaption->setText(vLoadCaption.isEmpty() ? LString("IDSCLOAD_CAPTION", "Warenkorb auswählen")
                                                : vLoadCaption);
  laTargetCaption->setText(LString("IDSCINSERT_TARGETCAPTION", "Auswahl eines..."));
  rbSelectNewCart->setText(LString("IDSCINSERT_NEWCART", "neuen Warenkorb"));
  rbSelectLoadCart->setText(LString("IDSCINSERT_LOADCART", "gespeicherten Warenkorb (Lade Warenkorb)"));
  rbSelectActiveCart->setText(LString("IDSCINSERT_ACTIVE", "aktiven Warenkorb"));
  laSCName->setText(LString("IDSCCREATION_SCNAME", "Name"));
  laSaveIn->setText(LString("IDSCCREATION_SAVEIN", "Speichern in"));
  laSCType->setText(LString("IDSCCREATION_SCTYPECAPTION", "Typ"));
  rbSCTypeOrder->setText(LString("IDSCCREATION_SCTYPE_ORDER", "Bestellung"));
  rbSCTypeOffer->setText(LString("IDSCCREATION_SCTYPE_OFFER", "Angebot"));
  rbSCTypeTemplate->setText(LString("IDSCCREATION_SCTYPE_TEMPLATE", "Vorlage"));
  laSelectCaption->setText(LString("IDSCSELECT_Caption", "geöffneten Warenkorb auswählen"));
  btnSelectOpenStart->setText(LString("IDSCSELECTOPEN_START", "Auswählen"));
  btnSelectOpenBack->setText(LString("IDSCSELECTOPEN_BACK", "Zurück"));
  btnSelectOpenCancel->setText(LString("IDSCSELECTOPEN_CANCEL", "Abbrechen"));
  btnNewFolder->setText(LString("IDSCCREATION_POPNEWFOLDER", "Neuer Ordner"));
  // Names the view a click leads to, not the one on show.
  btnViewMode->setText(vLoadAdvancedViewMode ? LString("IDSCLOAD_VIEWCARTS", "Warenkörbe")
                                             : LString("IDSCLOAD_VIEWDESKTOP", "Persönlicher Ordner"));
}

int TFoSelectShoppingCart::CurrentPage() const { return pgSelectShoppingCart->currentIndex(); }

// Shows either Back or Cancel: Back when the user came from the choice page, Cancel when the
// dialog started on this page. The page is validated anew, since its data may have changed while
// it was hidden.
void TFoSelectShoppingCart::ShowPage(TPage pPage, bool pWithBack) {
  pgSelectShoppingCart->setCurrentIndex(pPage);
  for (QPushButton* b : {btnCreateBack, btnLoadBack, btnSelectOpenBack}) b->setVisible(pWithBack);
  for (QPushButton* b : {btnCreateCancel, btnLoadCancel, btnSelectOpenCancel}) b->setVisible(!pWithBack);
  if (pPage == tsCreateCart) ValidateCreate();
  if (pPage == tsLoadCart) ValidateLoad();
  if (pPage == tsSelectOpenCart) btnSelectOpenStart->setEnabled(LiActiveShoppingCarts->currentRow() >= 0);
}

void TFoSelectShoppingCart::ClearActiveShoppingCartList() {
  vActive.clear();
  LiActiveShoppingCarts->clear();
}

// Keeps vActive and the visible list in step. The item carries the viewer's pointer, from which
// the result is read later; the dialog does not own the viewer. Null is ignored.
void TFoSelectShoppingCart::AddToActiveShoppingCartList(TShoppingCartViewer* pSCViewer) {
  if (!pSCViewer) return;
  vActive << pSCViewer;
  auto* lItem = new QListWidgetItem(pSCViewer->Name(), LiActiveShoppingCarts);
  lItem->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(pSCViewer)));
}

// Has to be called before a viewer is destroyed, because CartIsActive and ValidateCreate call
// methods on every viewer in the list. A viewer that is not listed changes nothing.
void TFoSelectShoppingCart::RemoveFromActiveShoppingCartList(TShoppingCartViewer* pSCViewer) {
  if (!vActive.removeAll(pSCViewer)) return;
  // Runs from the end, so that removing a row does not shift the ones still to be checked.
  // takeItem hands the item over, hence the delete.
  for (int i = LiActiveShoppingCarts->count() - 1; i >= 0; --i)
    if (LiActiveShoppingCarts->item(i)->data(Qt::UserRole).value<void*>() == pSCViewer)
      delete LiActiveShoppingCarts->takeItem(i);
  if (pgSelectShoppingCart->currentIndex() == tsSelectOpenCart)
    btnSelectOpenStart->setEnabled(LiActiveShoppingCarts->currentRow() >= 0);
}

void TFoSelectShoppingCart::SetCaptions(const QString& pTitle, const QString& pLoadCaption,
                                        const QString& pLoadButton) {
  vTitle = pTitle;
  vLoadCaption = pLoadCaption;
  vLoadButton = pLoadButton;
  SetLangStrings();
}

// Folders given here take precedence: the flag stops Init from reading them from the path
// controller. It therefore has to be called before Init.
void TFoSelectShoppingCart::SetFolders(const QString& pRoot, const QString& pOrders, const QString& pOffers,
                                       const QString& pTemplates) {
  SCRootpath = CleanFolder(pRoot);
  SCOrderPath = CleanFolder(pOrders);
  SCOfferPath = CleanFolder(pOffers);
  SCTemplatePath = CleanFolder(pTemplates);
  vFoldersGiven = true;
}

// Finds the open viewer of a file, or null. The plain paths are compared first; the canonical ones
// then catch another spelling of the same file. Case is ignored in both.
TShoppingCartViewer* TFoSelectShoppingCart::CartIsActive(const QString& pName) const {
  if (pName.isEmpty()) return nullptr;
  for (TShoppingCartViewer* lViewer : vActive)
    if (lViewer->Filepath().compare(pName, Qt::CaseInsensitive) == 0 ||
        CanonicalCartPath(lViewer->Filepath()).compare(CanonicalCartPath(pName), Qt::CaseInsensitive) == 0)
      return lViewer;
  return nullptr;
}

// Compares file names without their folders and without regard to case: /a/May.order and
// /b/may.order count as the same name.
bool TFoSelectShoppingCart::CartNameAlreadyLoaded(const QString& pName) const {
  const QString lName = QFileInfo(pName).fileName();
  for (TShoppingCartViewer* lViewer : vActive)
    if (QFileInfo(lViewer->Filepath()).fileName().compare(lName, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Prepares the dialog for one use and has to run before SelectShoppingCartDialog. An exception on
// the way is logged and turned into false.
bool TFoSelectShoppingCart::Init(TSCSelectionTypes pPossibleSelections,
                                 const TSCOrderTypes& pPossibleCartTypes,
                                 TLMRBaseDataController* pBasedataController) {
  try {
    vPossibleSelections = pPossibleSelections;
    vPossibleCartTypes = pPossibleCartTypes;
    vBasedataController = pBasedataController;
    if (!vFoldersGiven && vBasedataController && vBasedataController->PathController()) {
      TLMRPathController* lPaths = vBasedataController->PathController();
      SCRootpath = CleanFolder(lPaths->ShoppingCartsBasePath());
      SCOrderPath = CleanFolder(lPaths->ShoppingCartsOrderPath());
      SCOfferPath = CleanFolder(lPaths->ShoppingCartsOfferPath());
      SCTemplatePath = CleanFolder(lPaths->ShoppingCartsTemplatePath());
    }
    rbSCTypeOrder->setEnabled(vPossibleCartTypes.OrderTypeAllowed(kSCTypeOrder));
    rbSCTypeOffer->setEnabled(vPossibleCartTypes.OrderTypeAllowed(kSCTypeOffer));
    rbSCTypeTemplate->setEnabled(vPossibleCartTypes.OrderTypeAllowed(kSCTypeTemplate));
    // Checks the first allowed type. setChecked does not emit idClicked, so TypeClicked is called
    // by hand; it creates the folder, fills the tree and proposes a name. Without stNew this is
    // skipped, and no folder is created.
    if (vPossibleSelections.Contains(stNew))
      for (QRadioButton* r : {rbSCTypeOrder, rbSCTypeOffer, rbSCTypeTemplate})
        if (r->isEnabled()) {
          r->setChecked(true);
          TypeClicked(vTypeButtons->id(r));
          break;
        }
    rbSelectNewCart->setEnabled(vPossibleSelections.Contains(stNew));
    rbSelectLoadCart->setEnabled(vPossibleSelections.Contains(stLoad));
    rbSelectActiveCart->setEnabled(vPossibleSelections.Contains(stActivate));
    for (QRadioButton* r : {rbSelectNewCart, rbSelectLoadCart, rbSelectActiveCart})
      if (r->isEnabled()) {
        r->setChecked(true);
        break;
      }
    btnNext->setEnabled(rbSelectNewCart->isChecked() || rbSelectLoadCart->isChecked() ||
                        rbSelectActiveCart->isChecked());
    // With exactly one allowed selection the choice page is skipped: only stLoad gives a count of
    // 1 and opens the load page at once. None or several lead to the choice page.
    int lCount = 0;
    TPage lSingle = tsSelectionType;
    for (auto [lType, lPage] : {std::pair{stNew, tsCreateCart}, std::pair{stLoad, tsLoadCart},
                                std::pair{stActivate, tsSelectOpenCart}})
      if (vPossibleSelections.Contains(lType)) {
        ++lCount;
        lSingle = lPage;
      }
    ShowPage(lCount == 1 ? lSingle : tsSelectionType, false);
    return true;
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Cart selection dialog: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

// Values other than the three cart types, 0 included, give the common root folder.
QString TFoSelectShoppingCart::TypeFolder(qint32 pType) const {
  switch (pType) {
    case kSCTypeOrder:
      return SCOrderPath;
    case kSCTypeOffer:
      return SCOfferPath;
    case kSCTypeTemplate:
      return SCTemplatePath;
    default:
      return SCRootpath;
  }
}

QString TFoSelectShoppingCart::TypeKey(qint32 pType) const {
  switch (pType) {
    case kSCTypeOrder:
      return kOpenNodesKey + QStringLiteral("Order");
    case kSCTypeOffer:
      return kOpenNodesKey + QStringLiteral("Offer");
    case kSCTypeTemplate:
      return kOpenNodesKey + QStringLiteral("Template");
    default:
      return kOpenNodesKey + QStringLiteral("Load");
  }
}

// The group reports -1 when nothing is checked; this becomes 0, which ValidateCreate treats as "no
// type yet".
qint32 TFoSelectShoppingCart::SelectedType() const {
  const int lId = vTypeButtons->checkedId();
  return lId < 0 ? 0 : lId;
}

// Switches the create page to another cart type. The open folders of the old type are stored
// first, because SetRoot replaces the tree they are read from. On the first call
// vCurrentCreationType is 0 and there is nothing to store.
void TFoSelectShoppingCart::TypeClicked(qint32 pType) {
  if (vCurrentCreationType != 0) StoreOpenNodes(stvTargetpath, vTargetModel, TypeKey(vCurrentCreationType));
  const QString lFolder = TypeFolder(pType);
  // Creates the folder if needed, so that the tree has a root to show.
  QDir().mkpath(lFolder);
  // Proposes a name only while the user has not typed one. The arrays are indexed by the type,
  // their first entry is a filler, and the range test keeps other values out.
  if (SelectedType() == pType && !vNameChanged) {
    const char* lDefaults[] = {"", "Neue Bestellung", "Neues Angebot", "Neues Template"};
    const char* lKeys[] = {"", "IDSCCREATE_NAME_ORDER", "IDSCCREATE_NAME_OFFER", "IDSCCREATE_NAME_TEMPLATE"};
    if (pType >= kSCTypeOrder && pType <= kSCTypeTemplate)
      edSCName->setText(ProposeCartName(LString(lKeys[pType], lDefaults[pType]), lFolder, pType));
  }
  const QModelIndex lRoot = vTargetModel->SetRoot(lFolder, QFileInfo(lFolder).fileName());
  // The view starts at the parent so that the root folder itself appears as the top row and can be
  // selected. The filter keeps the root's siblings out of sight.
  stvTargetpath->setRootIndex(lRoot.parent());
  vCurrentCreationType = pType;
  stvTargetpath->expand(lRoot);
  stvTargetpath->setCurrentIndex(lRoot);
  // Restores what the file model already knows. The rest stays in vPendingTarget until
  // directoryLoaded reports further folders.
  vPendingTarget = TSCOpenNodes::FromText(OnReadSetting ? OnReadSetting(TypeKey(pType)) : QString());
  RestoreOpenNodes(stvTargetpath, vTargetModel, vPendingTarget);
  ValidateCreate();
}

// The folder a new cart would go to: the selected folder, the folder of a selected file, or the
// root when nothing is selected.
QString TFoSelectShoppingCart::TargetFolder() const {
  const QModelIndex lCurrent = stvTargetpath->currentIndex();
  QString lPath = vTargetModel->FilePath(lCurrent);
  if (lPath.isEmpty()) return vTargetModel->RootPath();
  if (vTargetModel->IsFile(lCurrent)) lPath = QFileInfo(lPath).absolutePath();
  return lPath;
}

// Runs after changes of name, type or folder. Start is enabled only when the check finds no error.
// A missing type counts as an empty name, which disables the button without a message, as the
// default branch clears the text.
void TFoSelectShoppingCart::ValidateCreate() {
  const qint32 lType = SelectedType();
  const QString lName = edSCName->text();
  QStringList lOpen;
  // Only the file names of open carts are passed, so an open cart blocks its name in other folders
  // too.
  for (TShoppingCartViewer* lViewer : vActive) lOpen << QFileInfo(lViewer->Filepath()).fileName();
  const TSCCreateNameError lError =
      lType == 0 ? cneEmpty : CheckNewCartName(lName, TargetFolder(), lType, lOpen);
  btnCreateStart->setEnabled(lError == cneNone);
  switch (lError) {
    case cneIllegalChars:
      laCreateError->setText(
          LString("IDSCCREATE_ERROR_ILLEGALCHARSINFILENAME", "Unerlaubte Zeichen im Namen!"));
      break;
    case cneAlreadyOpen:
      laCreateError->setText(
          LString("IDSCOPEN_ERROR_ALREADYOPEN", "Ein Warenkorb dieses Namens ist bereits geöffnet!"));
      break;
    case cneAlreadyExists:
      laCreateError->setText(LString("IDSCCREATE_ERROR_ALREADYEXISTS",
                                     "Ein Warenkorb dieses Namens existiert schon im Zielverzeichnis!"));
      break;
    default:
      laCreateError->clear();
      break;
  }
}

// The model does not say why it refused a name, so the reason is worked out here: a well-formed
// name that already exists in the folder, ignoring case, is taken; anything else, an empty name
// included, gets the message about illegal characters. The text stays until ValidateCreate runs
// again.
void TFoSelectShoppingCart::RenameRefused(const QString& pName, const QString& pFolder) {
  const bool lTaken = !pName.trimmed().isEmpty() && IsValidFilename(pName) && IsPlainName(pName) &&
                      !ResolveFileNoCase(WithTrailingSlash(pFolder), pName).isEmpty();
  if (lTaken)
    laCreateError->setText(
        LString("IDSCCREATION_ERROR_FOLDEREXISTS", "Ein Ordner dieses Namens existiert schon!"));
  else
    laCreateError->setText(
        LString("IDSCCREATE_ERROR_ILLEGALCHARSINFILENAME", "Unerlaubte Zeichen im Namen!"));
}

// Creates a folder with a proposed free name below the target folder. Returns its path, or an
// empty string when there is no target or mkdir fails.
QString TFoSelectShoppingCart::NewFolder() {
  const QString lParent = TargetFolder();
  if (lParent.isEmpty()) return QString();
  const QString lName = ProposeFolderName(LString("IDSCCREATION_POPNEWFOLDER", "Neuer Ordner"), lParent);
  const QString lPath = QDir(lParent).filePath(lName);
  if (!QDir(lParent).mkdir(lName)) {
    TLogInfo::AddLog(QStringLiteral("Cart selection: cannot create the folder ") + lPath);
    return QString();
  }
  const QModelIndex lIndex = vTargetModel->IndexOf(lPath);
  // The folder exists even if the tree has no index for it, so the path is returned in both cases.
  // The name editor is opened only in a visible dialog.
  if (lIndex.isValid()) {
    stvTargetpath->setCurrentIndex(lIndex);
    stvTargetpath->scrollTo(lIndex);
    if (isVisible()) stvTargetpath->edit(lIndex);
  }
  return lPath;
}

// Selecting the row also triggers ValidateCreate through currentChanged. False means the tree does
// not show that path, and the selection stays as it was.
bool TFoSelectShoppingCart::SelectTargetFolder(const QString& pPath) {
  const QModelIndex lIndex = vTargetModel->IndexOf(pPath);
  if (!lIndex.isValid()) return false;
  stvTargetpath->scrollTo(lIndex);
  stvTargetpath->setCurrentIndex(lIndex);
  return true;
}

// Fills the load tree for the current view mode: the home folder in the advanced view, otherwise
// the cart folders. It is called at the start and after each change of mode.
void TFoSelectShoppingCart::SetupLoadTree() {
  QString lRoot;
  QString lTitle;
  if (vLoadAdvancedViewMode) {
    // The whole desktop: the user's home folder.
    lRoot = QDir::homePath();
    lTitle = QFileInfo(lRoot).fileName();
  } else {
    lRoot = SCRootpath;
    std::vector<qint32> lTypes = vPossibleCartTypes.vAllowedCartType;
    // When loading is the only choice and one type is allowed, the tree starts in the folder of
    // that type: stLoad with only offers shows SCOfferPath instead of the common root.
    if (vPossibleSelections == TSCSelectionTypes{stLoad} && lTypes.size() == 1) lRoot = TypeFolder(lTypes[0]);
    lTitle = QStringLiteral("Carts");
  }
  const QModelIndex lIndex = vLoadModel->SetRoot(lRoot, lTitle);
  stvLoadCart->setRootIndex(lIndex.parent());
  stvLoadCart->expand(lIndex);
  // The stored nodes are relative to the cart folder, so they are read only in that view.
  if (!vLoadAdvancedViewMode) {
    vPendingLoad = TSCOpenNodes::FromText(OnReadSetting ? OnReadSetting(TypeKey(kRootKeyLoad)) : QString());
    RestoreOpenNodes(stvLoadCart, vLoadModel, vPendingLoad);
  }
  SetLangStrings();
  ValidateLoad();
}

void TFoSelectShoppingCart::ToggleViewMode() {
  // Stored before the mode changes, while the tree still shows the cart folder. The home folder
  // view is not stored.
  if (!vLoadAdvancedViewMode) StoreOpenNodes(stvLoadCart, vLoadModel, TypeKey(kRootKeyLoad));
  vLoadAdvancedViewMode = !vLoadAdvancedViewMode;
  SetupLoadTree();
}

bool TFoSelectShoppingCart::SelectLoadFile(const QString& pPath) {
  const QModelIndex lIndex = vLoadModel->IndexOf(pPath);
  if (!lIndex.isValid()) return false;
  stvLoadCart->scrollTo(lIndex);
  stvLoadCart->setCurrentIndex(lIndex);
  return true;
}

// Gets the document for the preview from one of three places: an open cart gives its live data, a
// file read before comes from vCartList, and any other is built from the XML that vStates has
// read. The pointer is not the caller's to delete; it belongs to the viewer or to vCartList. Null
// means no preview.
TSCTemplate* TFoSelectShoppingCart::PreviewDocument(const QString& pFile) {
  if (TShoppingCartViewer* lViewer = CartIsActive(pFile)) return lViewer->SCData();
  auto lCached = vCartList.find(pFile);
  if (lCached != vCartList.end()) return lCached->get();
  const TSCFileLook lLook = vStates.Look(pFile);
  if (!lLook.XML) return nullptr;
  try {
    std::shared_ptr<TSCTemplate> lDocument = CreateSCDocument(GetCartTypeFromFilename(pFile));
    if (!lDocument) return nullptr;
    // Catalogue and text hook are set before LoadFrom, so that they are available while the
    // document is read.
    lDocument->CurrentCatID = vBasedataController ? vBasedataController->XDSCatalogID() : QString();
    lDocument->OnGetLString = FOnGetLString;
    if (!lDocument->LoadFrom(*lLook.XML)) return nullptr;
    // Only a document that was read completely is kept; after a failure the next selection tries
    // again.
    vCartList.insert(pFile, lDocument);
    return lDocument.get();
  } catch (...) {
    // A file that cannot be read only costs the preview. Whether it can be loaded is decided in
    // ValidateLoad.
    return nullptr;
  }
}

// Runs after a change of selection, page or root. It sets the start button, the error text and the
// preview together, after first clearing the old error and document.
void TFoSelectShoppingCart::ValidateLoad() {
  const QModelIndex lCurrent = stvLoadCart->currentIndex();
  laLoadError->clear();
  vCurrentCart = nullptr;
  if (!vLoadModel->IsFile(lCurrent)) {
    btnLoadStart->setEnabled(false);
  } else {
    const QString lFile = vLoadModel->FilePath(lCurrent);
    // A cart open in this program can be chosen without the lock test, because the result then
    // activates its viewer instead of loading the file.
    if (CartIsActive(lFile)) {
      btnLoadStart->setEnabled(true);
    } else {
      const bool lFree = QFileInfo(lFile).isFile() && !IsCartInUse(lFile);
      btnLoadStart->setEnabled(lFree);
      // The message is limited to files that exist; one deleted in the meantime only disables the
      // button.
      if (!lFree && QFileInfo::exists(lFile))
        laLoadError->setText(LString("IDSCLOAD_ERROR_FILELOCKED", "Die Datei ist gesperrt."));
    }
    // Set before FillData, because the preview fetches the document through the callback given to
    // its Init.
    vCurrentCart = PreviewDocument(lFile);
  }
  FraSCDataAreaPreview->setVisible(vCurrentCart != nullptr);
  if (vCurrentCart) FraSCDataAreaPreview->FillData();
}

// Collects the expanded folders from the top down, each parent before its children, as paths
// relative to the root. A collapsed folder ends its branch, so expanded folders hidden inside it
// are not recorded.
TSCOpenNodes TFoSelectShoppingCart::OpenNodes(QTreeView* pTree, TSCCartTreeModel* pModel) const {
  TSCOpenNodes lNodes;
  const QString lRoot = pModel->RootPath();
  std::function<void(const QModelIndex&)> lWalk = [&](const QModelIndex& pParent) {
    for (int lRow = 0; lRow < pModel->rowCount(pParent); ++lRow) {
      const QModelIndex lIndex = pModel->index(lRow, 0, pParent);
      if (!pTree->isExpanded(lIndex)) continue;
      lNodes.Expanded << TSCOpenNodes::RelativePath(lRoot, pModel->FilePath(lIndex));
      lWalk(lIndex);
    }
  };
  lWalk(pModel->RootIndex());
  lNodes.Selected = TSCOpenNodes::RelativePath(lRoot, pModel->FilePath(pTree->currentIndex()));
  return lNodes;
}

void TFoSelectShoppingCart::StoreOpenNodes(QTreeView* pTree, TSCCartTreeModel* pModel, const QString& pKey) {
  if (!OnWriteSetting || pModel->RootPath().isEmpty()) return;
  OnWriteSetting(pKey, OpenNodes(pTree, pModel).ToSetting());
}

// pPending is also the result: nodes that were found are removed and the others stay for the next
// call. Once it is empty, later calls return at once.
void TFoSelectShoppingCart::RestoreOpenNodes(QTreeView* pTree, TSCCartTreeModel* pModel,
                                             TSCOpenNodes& pPending) {
  // The file model fills folders in the background: each pass expands what
  // is there by now, the rest waits for its folder to be loaded.
  if (pPending.Expanded.isEmpty() && pPending.Selected.isEmpty()) return;
  // Keeps CollapseOthers quiet. Without it, expanding one stored folder would close the ones
  // restored just before.
  vRestoring = true;
  QStringList lLeft;
  for (const QString& lRelative : pPending.Expanded) {
    const QString lPath = TSCOpenNodes::AbsolutePath(pModel->RootPath(), lRelative);
    // A stored entry that gives no path below this root is dropped, as waiting would not help.
    if (lPath.isEmpty()) continue;
    const QModelIndex lIndex = pModel->IndexOf(lPath);
    if (lIndex.isValid())
      pTree->expand(lIndex);
    else
      lLeft << lRelative;
  }
  pPending.Expanded = lLeft;
  if (!pPending.Selected.isEmpty()) {
    const QString lPath = TSCOpenNodes::AbsolutePath(pModel->RootPath(), pPending.Selected);
    const QModelIndex lIndex = lPath.isEmpty() ? QModelIndex() : pModel->IndexOf(lPath);
    // The selection is cleared once it is set or when it has no usable path; otherwise it waits
    // for its folder to be loaded.
    if (lIndex.isValid() || lPath.isEmpty()) {
      if (lIndex.isValid()) pTree->setCurrentIndex(lIndex);
      pPending.Selected.clear();
    }
  }
  vRestoring = false;
}

// Keeps the tree tidy: of the expanded folders only those leading to the newly expanded one or to
// the current row stay open. With an invalid pExpanded just the path to the current row remains.
void TFoSelectShoppingCart::CollapseOthers(QTreeView* pTree, const QModelIndex& pExpanded) {
  if (vRestoring) return;
  auto lModel = static_cast<TSCCartTreeModel*>(pTree->model());
  auto lOnPath = [](QModelIndex pNode, const QModelIndex& pTarget) {
    for (QModelIndex i = pTarget; i.isValid(); i = i.parent())
      if (i == pNode) return true;
    return false;
  };
  std::function<void(const QModelIndex&)> lWalk = [&](const QModelIndex& pParent) {
    for (int lRow = 0; lRow < lModel->rowCount(pParent); ++lRow) {
      const QModelIndex lIndex = lModel->index(lRow, 0, pParent);
      if (!pTree->isExpanded(lIndex)) continue;
      // A folder on one of the two paths stays open and its children are checked in turn. If the
      // current row is in A and the user expands B, both stay open and an expanded C is closed.
      if (lOnPath(lIndex, pExpanded) || lOnPath(lIndex, pTree->currentIndex()))
        lWalk(lIndex);
      else
        pTree->collapse(lIndex);
    }
  };
  lWalk(lModel->RootIndex());
}

void TFoSelectShoppingCart::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  if (CurrentPage() == tsCreateCart) edSCName->setFocus();
}

// Runs the dialog and writes the choice to pSelection, which stays as it was after a cancel. Init
// has to come first, since it sets the folders, the allowed types and the start page.
bool TFoSelectShoppingCart::SelectShoppingCartDialog(QObject* pParent, TSCSelection& pSelection) {
  // Comes before SetupLoadTree, whose validation may already fill the preview. The callback reads
  // vCurrentCart anew each time, so a new selection needs no further call to Init.
  FraSCDataAreaPreview->Init(
      vBasedataController, vDataViewFormatter.get(), [this] { return vCurrentCart; }, FOnGetLString);
  // Without an existing cart folder the load tree starts in the home folder instead of empty.
  vLoadAdvancedViewMode = !QFileInfo(SCRootpath).isDir();
  // A name given by the caller counts as typed, so choosing another type does not replace it with
  // a proposal.
  if (!pSelection.Name.isEmpty()) {
    edSCName->setText(pSelection.Name);
    vNameChanged = true;
  }
  SetupLoadTree();
  auto* lParent = qobject_cast<QWidget*>(pParent);
  if (lParent && lParent->isVisible()) {
    const QRect lFrame = lParent->frameGeometry();
    // Centres the dialog on its parent: a frame at 100 with a width of 1000 and a dialog 720 wide
    // give 100 + 140 = 240. Without a visible parent the primary screen is used.
    move(lFrame.left() + (lFrame.width() - width()) / 2, lFrame.top() + (lFrame.height() - height()) / 2);
  } else if (QScreen* lScreen = QGuiApplication::primaryScreen()) {
    move(lScreen->availableGeometry().center() - rect().center());
  }
  const bool lOk = exec() == QDialog::Accepted;
  if (lOk) {
    // The page on show at OK decides the kind of result.
    switch (CurrentPage()) {
      case tsCreateCart:
        pSelection.SelectionType = stNew;
        pSelection.SCType = SelectedType();
        pSelection.Name = edSCName->text();
        pSelection.Path = TargetFolder();
        pSelection.SCViewer = nullptr;
        break;
      case tsLoadCart: {
        const QString lFile = vLoadModel->FilePath(stvLoadCart->currentIndex());
        // A file that is already open becomes an activation of its viewer. Name, path and type
        // then keep the values passed in.
        if (TShoppingCartViewer* lViewer = CartIsActive(lFile)) {
          pSelection.SelectionType = stActivate;
          pSelection.SCViewer = lViewer;
        } else {
          pSelection.SelectionType = stLoad;
          // The type stays 0 here; the name keeps its extension, from which the type can be told.
          pSelection.SCType = 0;
          pSelection.Name = QFileInfo(lFile).fileName();
          pSelection.Path = QFileInfo(lFile).absolutePath();
          pSelection.SCViewer = nullptr;
        }
        break;
      }
      case tsSelectOpenCart: {
        QListWidgetItem* lItem = LiActiveShoppingCarts->currentItem();
        pSelection.SelectionType = stActivate;
        pSelection.SCType = 0;
        pSelection.Name.clear();
        pSelection.Path.clear();
        // The pointer was stored as void* from this same class, so it has to be cast back to
        // exactly that. No current item gives null, which makes the result false below.
        pSelection.SCViewer =
            lItem ? static_cast<TShoppingCartViewer*>(lItem->data(Qt::UserRole).value<void*>()) : nullptr;
        break;
      }
      default:
        break;
    }
  }
  // Also done after a cancel. Folders off the path to the current row are closed before storing,
  // so the next dialog opens with just the last used branch.
  CollapseOthers(stvLoadCart, QModelIndex());
  CollapseOthers(stvTargetpath, QModelIndex());
  if (!vLoadAdvancedViewMode) StoreOpenNodes(stvLoadCart, vLoadModel, TypeKey(kRootKeyLoad));
  if (vCurrentCreationType != 0) StoreOpenNodes(stvTargetpath, vTargetModel, TypeKey(vCurrentCreationType));
  // An activation without a viewer counts as no choice, even after OK.
  return lOk && (pSelection.SelectionType != stActivate || pSelection.SCViewer);
}

/*
 * Shows one article's record in its own window and lets the user copy parts of it, save its
 * picture or send a quantity to the cart. Init must run first, because it creates the formatter
 * and the menus that later steps use. ShowData then sets the button texts and calls LoadData for a
 * new article, which copies the record into vData and fills the lists, technical data and picture
 * from that copy. The quantity check, clipboard methods and menu actions afterwards work on this
 * stored state. Texts, view layout, currencies and file paths come from the root object.
 */
#include "catalog/ui/FoProductDetails.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "articles/LMRCountryCurrencyController.h"
#include "articles/PartNoPMDDataLMR.h"
#include "catalog/grid/DataViewFormatter.h"
#include "catalog/grid/LMRGridRowPrices.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/files/HelpController.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/MenuController.h"

namespace {

// One function shared by all windows of this class, since its setter is static. While it is empty,
// SaveImageToFile opens the ordinary file dialog.
TFoProductDetails::TSaveFileFunc gSaveFile;
constexpr int kPictureSize = 260;

// A JPEG picture that is whole: its start and end markers and a decodable body.
bool LoadJpeg(const QByteArray& pBytes, QImage& pImage) {
  // The start and end markers take two bytes each, so anything under four bytes cannot hold both.
  if (pBytes.size() < 4 || !pBytes.startsWith("\xFF\xD8")) return false;
  // Zero bytes after the picture are dropped from a copy before the end marker is tested. Data
  // ending in FF D9 00 00 therefore passes, while a picture cut off in the middle fails.
  QByteArray lBody = pBytes;
  while (lBody.endsWith('\0')) lBody.chop(1);
  if (!lBody.endsWith("\xFF\xD9")) return false;
  // Decoding goes into a local image, so pImage keeps its old content when this fails.
  QImage lImage;
  if (!lImage.loadFromData(lBody, "JPG") || lImage.isNull()) return false;
  pImage = lImage;
  return true;
}

// The pair \r\n has to be replaced before the single characters: "a\r\nb" becomes "a b", whereas
// the other order would leave two blanks.
QString OneLine(QString pText) {
  return pText.replace(QLatin1String("\r\n"), QLatin1String(" "))
      .replace(QLatin1Char('\n'), QLatin1Char(' '))
      .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

}  // namespace

// Builds a two-level tree with a new group wherever the group number differs from that of the row
// before. Rows of one group must therefore stand together: the numbers 0, 0, 2, 0 give three
// groups, the last one again captioned for 0.
void TProductDetailsModel::SetRows(const QList<TProductDetailsRow>& pRows,
                                   const std::function<QString(int)>& pGroupCaption) {
  clear();
  // clear() also drops the columns, so their number is set again on every fill.
  setColumnCount(2);
  QStandardItem* lGroup = nullptr;
  int lGroupIndex = -1;
  for (const TProductDetailsRow& r : pRows) {
    if (!lGroup || r.Group != lGroupIndex) {
      lGroupIndex = r.Group;
      lGroup = new QStandardItem(pGroupCaption ? pGroupCaption(r.Group) : QString::number(r.Group));
      // The number is kept on the group item because Rows() needs it to rebuild the records; the
      // caption alone would not give it back.
      lGroup->setData(r.Group, Qt::UserRole);
      lGroup->setEditable(false);
      // The empty second item gives the group line the same two columns as its children.
      appendRow({lGroup, new QStandardItem()});
    }
    auto* lCaption = new QStandardItem(r.Caption);
    auto* lValue = new QStandardItem(r.Value);
    lCaption->setEditable(false);
    lValue->setEditable(false);
    lValue->setData(r.Group, Qt::UserRole);
    lGroup->appendRow({lCaption, lValue});
  }
}

// Reads the records back from the items rather than from a stored list, so it returns what the
// list shows. An empty model gives an empty list.
QList<TProductDetailsRow> TProductDetailsModel::Rows() const {
  QList<TProductDetailsRow> lRows;
  for (int g = 0; g < rowCount(); ++g) {
    const QStandardItem* lGroup = item(g);
    for (int i = 0; i < lGroup->rowCount(); ++i)
      lRows.append(
          {lGroup->child(i, 0)->text(), lGroup->child(i, 1)->text(), lGroup->data(Qt::UserRole).toInt()});
  }
  return lRows;
}

void TFoProductDetails::SetSaveFileFunction(TSaveFileFunc pFunc) { gSaveFile = std::move(pFunc); }

// Only builds the widgets and their connections. pRoot is stored but not used here, so a null root
// shows up first in Init; most visible texts stay empty until ShowData or LoadData sets them.
TFoProductDetails::TFoProductDetails(TLMRBaseDataController* pRoot, QWidget* pParent)
    : QDialog(pParent, Qt::Window), vRoot(pRoot) {
  setObjectName(QStringLiteral("FoProductDetails"));
  setModal(false);
  resize(820, 560);
  auto* lMain = new QVBoxLayout(this);
  auto* lSplitter = new QSplitter(Qt::Horizontal, this);
  lMain->addWidget(lSplitter, 1);

  // Left: order numbers, base data, technical data, order panel.
  auto* lLeft = new QWidget(lSplitter);
  auto* lLeftLayout = new QVBoxLayout(lLeft);
  lLeftLayout->setContentsMargins(0, 0, 0, 0);
  LaPartNo = new QLabel(lLeft);
  LaPartNo->setObjectName(QStringLiteral("LaPartNo"));
  QFont lBold = LaPartNo->font();
  lBold.setBold(true);
  lBold.setPointSizeF(lBold.pointSizeF() * 1.3);
  LaPartNo->setFont(lBold);
  LaPartNo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LaPartNoOptions = new QLabel(lLeft);
  LaPartNoOptions->setObjectName(QStringLiteral("LaPartNoOptions"));
  lLeftLayout->addWidget(LaPartNo);
  lLeftLayout->addWidget(LaPartNoOptions);
  // Creates a two-column list together with its model and hands the model out through pModel. A
  // view does not own its model, so the dialog is made the parent and deletes it.
  const auto MakeList = [this](QWidget* pOwner, const char* pName, TProductDetailsModel*& pModel) {
    auto* lView = new QTreeView(pOwner);
    lView->setObjectName(QLatin1String(pName));
    pModel = new TProductDetailsModel(this);
    lView->setModel(pModel);
    lView->setHeaderHidden(true);
    lView->setRootIsDecorated(false);
    lView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lView->setSelectionBehavior(QAbstractItemView::SelectRows);
    lView->setWordWrap(true);
    lView->setUniformRowHeights(false);
    lView->header()->setStretchLastSection(true);
    return lView;
  };
  gtvProductDetails = MakeList(lLeft, "gtvProductDetails", vBaseModel);
  lLeftLayout->addWidget(gtvProductDetails, 2);
  paTecData = new QWidget(lLeft);
  paTecData->setObjectName(QStringLiteral("paTecData"));
  auto* lTecLayout = new QVBoxLayout(paTecData);
  lTecLayout->setContentsMargins(0, 0, 0, 0);
  elLaTechDataTitle = new QLabel(paTecData);
  elLaTechDataTitle->setObjectName(QStringLiteral("elLaTechDataTitle"));
  cxTreeListTechData = new QTreeWidget(paTecData);
  cxTreeListTechData->setObjectName(QStringLiteral("cxTreeListTechData"));
  cxTreeListTechData->setColumnCount(2);
  cxTreeListTechData->setHeaderHidden(true);
  cxTreeListTechData->setRootIsDecorated(false);
  lTecLayout->addWidget(elLaTechDataTitle);
  lTecLayout->addWidget(cxTreeListTechData);
  lLeftLayout->addWidget(paTecData, 1);
  paOrder = new QWidget(lLeft);
  paOrder->setObjectName(QStringLiteral("paOrder"));
  auto* lOrder = new QHBoxLayout(paOrder);
  lOrder->setContentsMargins(0, 0, 0, 0);
  edQuantity = new QSpinBox(paOrder);
  edQuantity->setObjectName(QStringLiteral("edQuantity"));
  // The lower bound of 0 holds only until LoadData raises it to the article's minimum quantity.
  edQuantity->setRange(0, 99999);
  LaIntoShoppingCart = new QLabel(paOrder);
  LaIntoShoppingCart->setObjectName(QStringLiteral("LaIntoShoppingCart"));
  btIntoShoppingCart = new QPushButton(paOrder);
  btIntoShoppingCart->setObjectName(QStringLiteral("btIntoShoppingCart"));
  btIntoShoppingCart->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  LaQtyError = new QLabel(paOrder);
  LaQtyError->setObjectName(QStringLiteral("LaQtyError"));
  LaQtyError->setStyleSheet(QStringLiteral("color: #bb0000;"));
  LaQtyError->setWordWrap(true);
  lOrder->addWidget(edQuantity);
  lOrder->addWidget(btIntoShoppingCart);
  lOrder->addWidget(LaIntoShoppingCart);
  lOrder->addWidget(LaQtyError, 1);
  lLeftLayout->addWidget(paOrder);

  // Right: picture, subtitle, prices.
  auto* lRight = new QWidget(lSplitter);
  auto* lRightLayout = new QVBoxLayout(lRight);
  lRightLayout->setContentsMargins(0, 0, 0, 0);
  ImgProduct = new QLabel(lRight);
  ImgProduct->setObjectName(QStringLiteral("ImgProduct"));
  ImgProduct->setAlignment(Qt::AlignCenter);
  ImgProduct->setMinimumSize(kPictureSize, kPictureSize);
  cxMemoPartNoImgDescription = new QPlainTextEdit(lRight);
  cxMemoPartNoImgDescription->setObjectName(QStringLiteral("cxMemoPartNoImgDescription"));
  cxMemoPartNoImgDescription->setReadOnly(true);
  // Room for two lines of text plus 12 pixels: a line spacing of 15 gives a height of 42.
  cxMemoPartNoImgDescription->setFixedHeight(cxMemoPartNoImgDescription->fontMetrics().lineSpacing() * 2 +
                                             12);
  gtvPriceData = MakeList(lRight, "gtvPriceData", vPriceModel);
  lRightLayout->addWidget(ImgProduct);
  lRightLayout->addWidget(cxMemoPartNoImgDescription);
  lRightLayout->addWidget(gtvPriceData, 1);
  lSplitter->setStretchFactor(0, 3);
  lSplitter->setStretchFactor(1, 2);

  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton(this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btClose = new QPushButton(this);
  btClose->setObjectName(QStringLiteral("btClose"));
  lButtons->addWidget(btHelp);
  lButtons->addStretch(1);
  lButtons->addWidget(btClose);
  lMain->addLayout(lButtons);

  connect(btClose, &QPushButton::clicked, this, &QDialog::close);
  connect(btHelp, &QPushButton::clicked, this, [] {
    if (!tHelpController::ShowHelp(kHelpContext))
      TLogInfo::AddLog(QStringLiteral("Article details: help %1 could not be shown").arg(kHelpContext));
  });
  // vMinimumQuantity is read at the moment of the click, so the handler follows the article loaded
  // last. Without a receiver the click does nothing.
  connect(btIntoShoppingCart, &QPushButton::clicked, this, [this] {
    if (OnIntoShoppingCart)
      OnIntoShoppingCart(ProductDetailsOrderQuantity(edQuantity->text(), vMinimumQuantity));
  });
  connect(edQuantity, &QSpinBox::textChanged, this, [this] { QuantityChanged(); });
  // Also closed by Escape, which hides without a close event.
  connect(this, &QDialog::finished, this, [this] {
    if (OnClose) OnClose();
  });
}

TFoProductDetails::~TFoProductDetails() = default;

QString TFoProductDetails::Text(const char* pKey, const char* pDefault) const {
  return LookupText(vRoot->LStringHook(), pKey, pDefault);
}

// Without a parser the text comes back unchanged.
QString TFoProductDetails::ParseText(const QString& pText) const {
  return OnParse ? OnParse(pText, sweNone) : pText;
}

// Needs vMenus, so Init creates the menus first. If no menu comes back for the name, the widget
// keeps its default context menu behaviour.
void TFoProductDetails::AttachPopup(const char* pName, QWidget* pWidget) {
  QMenu* lMenu = vMenus->CreatePopup(QLatin1String(pName), this);
  if (!lMenu) return;
  pWidget->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is the context object of the connection, which therefore ends with the menu. The
  // point arrives in widget coordinates and must be mapped to the screen before the menu opens.
  connect(pWidget, &QWidget::customContextMenuRequested, lMenu,
          [pWidget, lMenu](const QPoint& pAt) { lMenu->popup(pWidget->mapToGlobal(pAt)); });
}

// Prepares what the other methods rely on: FillGrids takes vFormatter from here and AttachPopup
// takes vMenus. The language hook and the action handler are set before the four menus are
// created. Returns false without a root.
bool TFoProductDetails::Init() {
  if (!vRoot) return false;
  vFormatter = std::make_unique<TDataViewFormatter>(vRoot->LStringHook());
  vMenus = std::make_unique<TLMRMenuController>(vRoot->MenuData());
  vMenus->SetONLangISOHook(vRoot->LStringHook());
  vMenus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
    DoMenuAction(pKey);
    pDone = true;
  });
  AttachPopup("ARTICLEDETAILS_CONTEXT", gtvProductDetails);
  AttachPopup("ARTICLEDETAILS_PRICECONTEXT", gtvPriceData);
  AttachPopup("ARTICLEDETAILS_TECDATACONTEXT", cxTreeListTechData);
  AttachPopup("ARTICLEDETAILS_IMAGE", ImgProduct);
  return true;
}

// Empty until a record is loaded; ShowData compares it to decide whether loading is needed.
QString TFoProductDetails::Key() const { return vData ? vData->PartNo.GetCompleteNumber() : QString(); }

// Replaces the whole content of the window. The record is copied first, since the steps below read
// vData and the caller's object may go away afterwards. The order fields and part number are
// filled before the view definition is checked, so they already belong to the new article when
// that check returns false.
bool TFoProductDetails::LoadData(const tPartNoPMDRawDataLMR& pData) {
  vData = std::make_unique<tPartNoPMDRawDataLMR>(pData);
  paOrder->setVisible(vData->CanOrder);
  LaPartNo->setText(vData->PartNo.Value());
  LaPartNoOptions->setText(vData->PartNo.Options());
  vMinimumQuantity = ProductDetailsMinimumQuantity(*vData);
  vBaseModel->clear();
  vPriceModel->clear();
  {
    // The three setters would each trigger QuantityChanged in a half-changed state. Their signals
    // are held back and the check runs once below.
    const QSignalBlocker lBlock(edQuantity);
    edQuantity->setMinimum(vMinimumQuantity);
    // The arrows move in whole minimum quantities: a minimum of 10 offers 10, 20, 30 and so on.
    edQuantity->setSingleStep(vMinimumQuantity);
    edQuantity->setValue(vMinimumQuantity);
  }
  QuantityChanged();
  const tLMRViewDefinition* lView = vRoot->ArticleDetailsView();
  if (!lView || lView->ColCount() == 0) {
    TLogInfo::AddLog(QStringLiteral("Article details: no article details view definition"));
    return false;
  }
  // Technical data is filled only if the grids succeed. The title and picture are set whatever the
  // result, so they match the record in vData.
  const bool lResult = FillGrids() && FillTecData();
  setWindowTitle(ProductDetailsTitle(*vData, vRoot->LStringHook()));
  LoadPicture();
  return lResult;
}

// Lets a row builder turn the view definition and the record into base and price rows, then puts
// them into the two models. The callbacks given to the builder supply parsing, currency conversion
// and calculated values. LoadData has already made sure that the view definition exists.
bool TFoProductDetails::FillGrids() {
  const tLMRViewDefinition& lView = *vRoot->ArticleDetailsView();
  TLMRCountryCurrencyController* lCurrencies = vRoot->LMRCountryCurrencyController();
  // The article's own currency, converted here without changing the shared controller's source.
  const tPartNoPriceTypes& lPrices = vData->Sales().PriceTypes();
  // The first price type decides the source currency for the whole article. Without a price type
  // or an assigned currency lSource stays empty.
  const tPartNoPriceType* lFirst = lPrices.PriceTypeCount() > 0 ? lPrices.GetPartNoPriceTypeNr(0) : nullptr;
  const QString lSource = lFirst && lFirst->PCur.vAssigned ? lFirst->PCur.vValue : QString();
  // There are three cases: no currency controller leaves the amount as it is, an empty source uses
  // the controller's own conversion, and otherwise the article's currency is converted to the
  // shown one.
  const auto lToShown = [lCurrencies, lSource](const TAtomarCurrency& pAmount) {
    if (!lCurrencies) return pAmount;
    return lSource.isEmpty() ? lCurrencies->CurrencyConvert(pAmount)
                             : lCurrencies->CurrencyConvert(pAmount, lSource, lCurrencies->ShownCurrency());
  };
  TLMRGridCalcEnv lEnv;
  lEnv.Formatter = vFormatter.get();
  lEnv.Lang = vRoot->LStringHook();
  lEnv.Parser = [this](const QString& pText) { return ParseText(pText); };
  // Calculated values name their source currency with each call, so this conversion does not use
  // lSource.
  lEnv.ToShown = [lCurrencies](const TAtomarCurrency& pAmount, const QString& pFrom) {
    return lCurrencies ? lCurrencies->CurrencyConvert(pAmount, pFrom, lCurrencies->ShownCurrency()) : pAmount;
  };
  if (lCurrencies) {
    const TLMRCurrencyEntry* lShown = lCurrencies->GetCurrencyData(lCurrencies->ShownCurrency());
    // A shown currency without an entry is displayed by the controller's own currency text instead
    // of a sign.
    lEnv.ShownCurrencySign = lShown ? lShown->CurrencyStr() : lCurrencies->ShownCurrency();
  }
  TProductDetailsRowBuilder lBuilder;
  lBuilder.OnParse = [this](const QString& pText) { return ParseText(pText); };
  lBuilder.Lang = vRoot->LStringHook();
  lBuilder.Formatter = vFormatter.get();
  lBuilder.ToShown = lToShown;
  const QString lKey = Key();
  const tPartNoPMDRawDataLMR* lRecord = vData.get();
  // lEnv is captured by reference, which holds because the builder is a local too and Build
  // finishes before this method returns. Keep the builder from outliving lEnv.
  lBuilder.OnCalcValue = [&lEnv, lKey, lRecord](const QString& pName) {
    return GetCalcValue(pName, lKey, lRecord->GetValueFromPMDName(QStringLiteral("DELIVERYCLASS")), lRecord,
                        lEnv);
  };
  const TProductDetailsRows lRows = lBuilder.Build(lView, *vData);
  const auto lGroup = [&lBuilder, &lView](int pGroup) { return lBuilder.GroupCaption(lView, pGroup); };
  vBaseModel->SetRows(lRows.BaseData, lGroup);
  vPriceModel->SetRows(lRows.PriceData, lGroup);
  for (QTreeView* lList : {gtvProductDetails, gtvPriceData}) {
    lList->expandAll();
    lList->resizeColumnToContents(0);
  }
  // Lets group captions run across both columns. A span belongs to an existing row, so it has to
  // be set again after each fill.
  for (QTreeView* lList : {gtvProductDetails, gtvPriceData})
    for (int g = 0; g < lList->model()->rowCount(); ++g) lList->setFirstColumnSpanned(g, QModelIndex(), true);
  return true;
}

// Fills the list of titles and values and names the tree type in its heading. An article without
// technical data hides the whole panel and still counts as success.
bool TFoProductDetails::FillTecData() {
  cxTreeListTechData->clear();
  const tPartNoTecDataList& lTec = vData->TecData();
  if (lTec.Count() == 0) {
    paTecData->hide();
    return true;
  }
  paTecData->setVisible(true);
  // "type version", the version in the user's notation or, as the data
  // holds it, with a point.
  const QStringList lType = lTec.Items(0)->TDType().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const TLMRTreeData* lTrees = vRoot->LMRTreeData();
  const TLMRTreeType* lTree = nullptr;
  // The user's number format is tried before the C format. With a decimal comma set, "7,0"
  // converts in the first round. The loop ends only when a tree is found, so a version that
  // converts but matches nothing still gets the second try.
  for (const QLocale& lLocale : {QLocale(), QLocale::c()}) {
    bool lOK = false;
    const float lVersion = lLocale.toFloat(lType.value(1), &lOK);
    if (lOK && lTrees && (lTree = lTrees->GetTreeType(lType.value(0).toInt(), lVersion))) break;
  }
  const TLangText* lName = lTree ? lTree->Name().GetAsLangText(vRoot->CurrentDataLanguage()) : nullptr;
  // With no tree or no name in the data language the placeholder is replaced by nothing.
  elLaTechDataTitle->setText(Text("IDPOSDETAILS_Group_TecData", "Technische Daten (%s)")
                                 .replace(QLatin1String("%s"), lName ? lName->Text().vValue : QString()));
  for (int i = 0; i < lTec.Count(); ++i)
    new QTreeWidgetItem(cxTreeListTechData, {lTec.Items(i)->Title(), lTec.Items(i)->Value()});
  cxTreeListTechData->expandAll();
  cxTreeListTechData->resizeColumnToContents(0);
  return true;
}

// Tries the large picture file first and falls back to the small picture held in the record. The
// old picture and subtitle are dropped at the start, so an article without a picture does not keep
// those of the one before.
void TFoProductDetails::LoadPicture() {
  cxMemoPartNoImgDescription->clear();
  vPicture = QImage();
  bool lTaken = false;
  if (!vData->ImageLinkLarge.vValue.isEmpty()) {
    const QString lPath = vRoot->LMRDataController()->GetFilepath(vData->ImageLinkLarge.vValue);
    QFile lFile(lPath);
    if (!lPath.isEmpty() && lFile.open(QIODevice::ReadOnly)) lTaken = LoadJpeg(lFile.readAll(), vPicture);
    // Logged only when a path was found but gave no usable picture; the fallback may still succeed
    // after this.
    if (!lPath.isEmpty() && !lTaken)
      TLogInfo::AddLog(QStringLiteral("Article details: the picture %1 could not be loaded").arg(lPath));
  }
  if (!lTaken && !vData->ImageLink.vValue.isEmpty() && !vData->ImageSmall().DataString.isEmpty())
    lTaken = LoadJpeg(vData->ImageSmall().DataString, vPicture);
  if (lTaken) {
    // The subtitle is shown only together with a picture.
    const TLangText* lSubtitle = vData->ImageSubtitle().GetAsLangText(vRoot->CurrentDataLanguage());
    if (lSubtitle) cxMemoPartNoImgDescription->setPlainText(lSubtitle->Text().vValue);
    // Only the displayed copy is scaled, an image of 800 x 400 to 260 x 130 for example. vPicture
    // keeps its full size for copying and saving.
    ImgProduct->setPixmap(QPixmap::fromImage(
        vPicture.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } else {
    ImgProduct->clear();
  }
}

// Runs on every change of the quantity and once after loading. The shared check decides both the
// state of the cart button and the message, and the same text and minimum go into the order when
// the button is clicked.
void TFoProductDetails::QuantityChanged() {
  const TProductDetailsQuantity q = CheckProductDetailsQuantity(edQuantity->text(), vMinimumQuantity);
  btIntoShoppingCart->setEnabled(q.CanOrder);
  switch (q.Error) {
    case TProductDetailsQuantity::qeNotMultiple:
      LaQtyError->setText(Text("IDORDER_ERROR_QTYERROR",
                               "Die Bestellmenge muss ein Vielfaches der Mindestbestellmenge sein!"));
      break;
    case TProductDetailsQuantity::qeRange: {
      QString lText = Text("IDSCPOSEDITERR_POSQTYWRONG", "Die Bestellmenge muß zwischen %s und %s liegen!");
      // Each round fills the first placeholder still left, so the first becomes 1 and the second
      // 9999. A translation with fewer placeholders just leaves out the rest.
      for (const char* lBound : {"1", "9999"}) {
        const qsizetype lAt = lText.indexOf(QLatin1String("%s"));
        if (lAt >= 0) lText.replace(lAt, 2, QLatin1String(lBound));
      }
      LaQtyError->setText(lText);
      break;
    }
    default:
      LaQtyError->clear();
  }
}

// Returns false for a null record or a failed load, and then the window is not shown by this call.
// A modal call blocks until the dialog closes and returns true however it was closed.
bool TFoProductDetails::ShowData(QPoint pPosition, const tPartNoPMDRawDataLMR* pData, bool pShowModal) {
  if (!pData) return false;
  LaIntoShoppingCart->setText(Text("IDARTDET_IntoCart", "in den Warenkorb"));
  btClose->setText(Text("IDBUTTON_Close", "Schließen"));
  btHelp->setText(Text("IDBUTTON_Help", "Hilfe"));
  move(pPosition);
  // Loading is skipped when the article is already the current one, which keeps the quantity the
  // user has entered.
  if (Key() != pData->PartNo.GetCompleteNumber() && !LoadData(*pData)) return false;
  // The title names the article; the generic title shows until one is loaded.
  if (windowTitle().isEmpty()) setWindowTitle(Text("IDARTDET_Title", "Produktdetails"));
  if (pShowModal) {
    exec();
    return true;
  }
  show();
  return isVisible();
}

void TFoProductDetails::Focus() {
  // Raising does not restore a minimized window, so that comes first.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

bool TFoProductDetails::event(QEvent* pEvent) {
  // The callback only observes the activation; the event still goes to the base class, which needs
  // it for its own handling.
  if (pEvent->type() == QEvent::WindowActivate && OnActivate) OnActivate();
  return QDialog::event(pEvent);
}

QString TFoProductDetails::DetailsText() const {
  QString lText;
  // Line breaks inside a caption or value become blanks, because each row must stay on one line of
  // the text.
  for (const TProductDetailsModel* lModel : {vBaseModel, vPriceModel})
    for (const TProductDetailsRow& r : lModel->Rows())
      lText += OneLine(r.Caption) + QLatin1Char('\t') + OneLine(r.Value) + QStringLiteral("\r\n");
  return lText;
}

void TFoProductDetails::CopyToClipboard() {
  QGuiApplication::clipboard()->clear();
  QGuiApplication::clipboard()->setText(DetailsText());
}

void TFoProductDetails::CopyImageToClipboard() { QGuiApplication::clipboard()->setImage(vPicture); }

// Returns true only when the file is completely written. Cancelling gives false without a message;
// a failed save gives false after a log entry and a message box.
bool TFoProductDetails::SaveImageToFile() {
  const QString lFilter = QStringLiteral("JPG (*.jpg)");
  QString lFile = gSaveFile ? gSaveFile(this, lFilter)
                            : QFileDialog::getSaveFileName(this, QString(), QString(), lFilter);
  if (lFile.isEmpty()) return false;
  // Only a name without a suffix is extended: "photo" becomes "photo.JPG", while "photo.jpeg"
  // stays.
  if (QFileInfo(lFile).suffix().isEmpty()) lFile += QStringLiteral(".JPG");
  QSaveFile lOut(lFile);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was. The order matters: without a picture nothing is opened at
  // all.
  const bool lOK =
      !vPicture.isNull() && lOut.open(QIODevice::WriteOnly) && vPicture.save(&lOut, "JPG") && lOut.commit();
  if (lOK) return true;
  TLogInfo::AddLog(QStringLiteral("Article details: the picture could not be saved to %1").arg(lFile));
  TFoMessageBox lBox(this);
  lBox.GO(Text("IDARTDET_ImageNotSaved", "Das Bild konnte nicht gespeichert werden:") +
              QStringLiteral("\r\n") + lFile,
          windowTitle(), mbtOK, {Text("IDBUTTON_OK", "OK")});
  return false;
}

// Keys are compared without regard to case, and an unknown key does nothing.
void TFoProductDetails::DoMenuAction(const QString& pAction) {
  const auto Is = [&](const char* pName) {
    return pAction.compare(QLatin1String(pName), Qt::CaseInsensitive) == 0;
  };
  // Gives the value column of the current row whichever column is current. Group lines have no
  // parent and give an empty text, which the two list actions then put on the clipboard.
  const auto Focused = [](QTreeView* pView) {
    const QModelIndex lIndex = pView->currentIndex();
    return lIndex.isValid() && lIndex.parent().isValid() ? lIndex.siblingAtColumn(1).data().toString()
                                                         : QString();
  };
  if (Is("MNUPOP_ARTDET_DataToClipboard")) {
    QGuiApplication::clipboard()->setText(Focused(gtvProductDetails));
  } else if (Is("MNUPOP_ARTDET_PriceDataToClipboard")) {
    QGuiApplication::clipboard()->setText(Focused(gtvPriceData));
  } else if (Is("MNUPOP_ARTDET_TecDataToClipboard")) {
    // Without a current row the clipboard keeps its content, unlike the two actions above.
    if (const QTreeWidgetItem* lItem = cxTreeListTechData->currentItem())
      QGuiApplication::clipboard()->setText(lItem->text(1));
  } else if (Is("MNUPOP_DGS_PartNoImageToClipboard")) {
    CopyImageToClipboard();
  } else if (Is("MNUPOP_DGS_PartNoImageToFile")) {
    SaveImageToFile();
  }
}

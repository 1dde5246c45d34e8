/*
 * Loads an order number into a part number controller and hands the resulting record to the
 * details controller, which shows it in a window or copies its data or picture. The record loaded
 * last is shared state: the copy commands take no number and work on whatever LoadArticle or
 * ShowArticle left there. The constructor ties the details controller back to the catalogue window
 * for text parsing, the window list menu, the cart and the usable screen area.
 */
#include "catalog/ui/LMRCatalogDetails.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "articles/PartNoControllerLMR.h"
#include "articles/XDSDataController.h"
#include "catalog/ProductDetailsWindowController.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoProductDetails.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"

TLMRCatalogDetails::TLMRCatalogDetails(TLMRCatalogWindow* pWindow) : vWindow(pWindow) {
  // The window factory below keeps this pointer, so the root has to outlive the details
  // controller.
  TLMRBaseDataController* lRoot = vWindow->BaseDataController();
  vXDSController = NewXDSDataControllerLMR(*lRoot);
  // It is given a plain pointer to the XDS controller. Members are destroyed in reverse order of
  // declaration, so the XDS controller goes after it.
  vPartNoController = std::make_unique<TPartNoControllerLMR>(lRoot, vXDSController.get());
  vController = std::make_unique<TProductDetailsWindowController>(
      [lRoot] { return std::make_unique<TFoProductDetails>(lRoot); });
  vController->OnParse = [this](const QString& pText, TSWVarEncodeType pEncode) {
    return vWindow->Parse(pText, pEncode);
  };
  vController->OnWindowListChanged = [this] { vWindow->UpdateWindowListMenu(); };
  vController->OnArticleIntoShoppingCart =
      [this](IProductDetailsWindow* pWindow, const tPartNoPMDRawDataLMR& pData, int pQuantity, bool pQuiet) {
        return IntoCart(pWindow, pData, pQuantity, pQuiet);
      };
  const int lTitleBar = vWindow->Form()->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  vController->TitleButton = QSize(lTitleBar, lTitleBar);
  vController->OnWorkArea = [this] {
    const QScreen* lScreen = vWindow->Form()->screen();
    if (!lScreen) lScreen = QGuiApplication::primaryScreen();
    // With no screen at all, a fixed area of 1920 by 1040 at the origin stands in.
    return lScreen ? lScreen->availableGeometry() : QRect(0, 0, 1920, 1040);
  };
}

// Defaulted here and not in the header, because the unique_ptr members need the complete
// controller types to delete them.
TLMRCatalogDetails::~TLMRCatalogDetails() = default;

const tPartNoPMDRawDataLMR& TLMRCatalogDetails::Data() const { return vPartNoController->Data(); }

bool TLMRCatalogDetails::LoadArticle(const QString& pPartNo, bool pWithDialog, QString& pCompletePartNo) {
  pCompletePartNo.clear();
  const bool lOK = pWithDialog ? vPartNoController->LoadPartNoWithDialog(pPartNo, vWindow->Form())
                               : vPartNoController->LoadPartNo(tPartNoRec::Create(pPartNo), QString());
  // A load that reports success still counts as failed unless the record is marked LOADED. The
  // output number was cleared at the start, so it stays empty on this path.
  if (!lOK || !Data().LOADED) {
    TLogInfo::AddLog(QStringLiteral("Article details: %1 could not be loaded").arg(pPartNo));
    return false;
  }
  pCompletePartNo = Data().PartNo.GetCompleteNumber();
  return true;
}

bool TLMRCatalogDetails::ShowArticle(const QString& pPartNo) {
  QString lComplete;
  // The && keeps a failed load from showing the record of an earlier article.
  return LoadArticle(pPartNo, false, lComplete) && vController->ShowArticleDetails(Data());
}

void TLMRCatalogDetails::ArticleDataToClipboard() {
  if (!vController->CopyArticleDetailsToClipboard(Data()))
    TLogInfo::AddLog(QStringLiteral("Article details: nothing copied"));
}

void TLMRCatalogDetails::ArticleImageToClipboard() { vController->CopyArticleImageTo(false, Data()); }

void TLMRCatalogDetails::ArticleImageToFile() { vController->CopyArticleImageTo(true, Data()); }

QStringList TLMRCatalogDetails::WindowList() const { return vController->WindowKeys(); }

void TLMRCatalogDetails::ActivateWindow(int pIndex) {
  // An index that yields no window is ignored.
  if (IProductDetailsWindow* lWindow = vController->GetArticleDetailsWindow(pIndex)) lWindow->Focus();
}

void TLMRCatalogDetails::ConditionsChanged() {
  // The prices of the active customer, then the window reads its copy again.
  vController->ReloadAll([this](tPartNoPMDRawDataLMR& pData) { vPartNoController->CalculatePrices(pData); });
}

bool TLMRCatalogDetails::IntoCart(IProductDetailsWindow*, const tPartNoPMDRawDataLMR& pData, int pQuantity,
                                  bool pQuiet) {
  return vWindow->Handle()->PutArticleIntoShoppingCart(pData.PartNo.GetCompleteNumber(), pQuiet, pQuantity);
}

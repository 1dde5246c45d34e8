/*
 * Keeps the list of open article windows and drives each one through callbacks. Opening an article
 * first looks for a window with the same complete order number and focuses it; otherwise a window
 * is built, wired to the controller, shown and appended to the list. The copy functions build a
 * window the same way but neither show nor list it, so it is released when they return. The window
 * activated last is held as a bare pointer that sets the cascade position, and closing that window
 * clears it.
 */
#include "catalog/ProductDetailsWindowController.h"

#include <QTimer>

#include "articles/PartNoPMDDataLMR.h"
#include "catalog/ProductDetailsRows.h"
#include "foundation/log/LogInfo.h"

TProductDetailsWindowController::TProductDetailsWindowController(TFactory pFactory)
    : vFactory(std::move(pFactory)) {}

TProductDetailsWindowController::~TProductDetailsWindowController() {
  vLastActivated = nullptr;
  // A window that closes while it is freed must not reach back.
  for (auto& lWindow : vWindows) lWindow->OnClose = nullptr;
  // Released here and not by the member destructors, so a callback that is still set finds the
  // controller's other members alive.
  vWindows.clear();
}

// Gives the caller a loaded window that is neither shown nor listed. Null when there is no
// factory, when it makes nothing, or when Init or LoadData fails.
std::unique_ptr<IProductDetailsWindow> TProductDetailsWindowController::NewWindow(
    const tPartNoPMDRawDataLMR& pData) {
  std::unique_ptr<IProductDetailsWindow> lWindow = vFactory ? vFactory() : nullptr;
  if (!lWindow) return nullptr;
  // Set before Init and LoadData so that both can already parse texts. The controller's hook is
  // looked up at each call, so one assigned later works too.
  lWindow->OnParse = [this](const QString& pText, TSWVarEncodeType pEncode) {
    return OnParse ? OnParse(pText, pEncode) : pText;
  };
  if (!lWindow->Init() || !lWindow->LoadData(pData)) {
    TLogInfo::AddLog(
        QStringLiteral("Article details: no window for %1").arg(pData.PartNo.GetCompleteNumber()));
    return nullptr;
  }
  return lWindow;
}

bool TProductDetailsWindowController::ShowArticleDetails(const tPartNoPMDRawDataLMR& pData,
                                                         std::optional<QPoint> pPosition) {
  if (!pData.LOADED) return false;
  if (IProductDetailsWindow* lOpen = GetArticleDetailsWindowFromKey(pData.PartNo.GetCompleteNumber())) {
    lOpen->Focus();
    return true;
  }
  std::unique_ptr<IProductDetailsWindow> lWindow = NewWindow(pData);
  if (!lWindow) return false;
  IProductDetailsWindow* lRaw = lWindow.get();
  // The callbacks hold the bare pointer because ownership moves into vWindows below; the window's
  // address stays the same.
  lRaw->OnClose = [this, lRaw] { WindowClosed(lRaw); };
  lRaw->OnActivate = [this, lRaw] { vLastActivated = lRaw; };
  // The record is read when the cart button is used, so after ReloadAll the cart gets the
  // refreshed data and not the pData of the opening call.
  lRaw->OnIntoShoppingCart = [this, lRaw](int pQuantity) {
    if (OnArticleIntoShoppingCart && lRaw->Data())
      OnArticleIntoShoppingCart(lRaw, *lRaw->Data(), pQuantity, false);
  };
  if (!lRaw->ShowData(pPosition.value_or(GetNextPartNoWindowPoint()), &pData, false)) return false;
  // Listed only once it is shown; a window that fails to show is released without a list change
  // being reported.
  vWindows.push_back(std::move(lWindow));
  if (OnWindowListChanged) OnWindowListChanged();
  return true;
}

QPoint TProductDetailsWindowController::GetNextPartNoWindowPoint() const {
  std::optional<QRect> lLast;
  if (vLastActivated) lLast = vLastActivated->FrameGeometry();
  return NextProductDetailsPoint(lLast, TitleButton, OnWorkArea ? OnWorkArea() : QRect(0, 0, 1920, 1040));
}

IProductDetailsWindow* TProductDetailsWindowController::GetArticleDetailsWindow(int pIndex) const {
  return pIndex >= 0 && pIndex < PartNoWindowCount() ? vWindows[size_t(pIndex)].get() : nullptr;
}

IProductDetailsWindow* TProductDetailsWindowController::GetArticleDetailsWindowFromKey(
    const QString& pKey) const {
  for (const auto& lWindow : vWindows)
    if (lWindow->Key() == pKey) return lWindow.get();
  return nullptr;
}

QStringList TProductDetailsWindowController::WindowKeys() const {
  QStringList lKeys;
  for (const auto& lWindow : vWindows) lKeys << lWindow->Key();
  return lKeys;
}

void TProductDetailsWindowController::ActivateWindowFromMenu(const QString& pCaption) {
  QString lKey = pCaption;
  if (IProductDetailsWindow* lWindow = GetArticleDetailsWindowFromKey(lKey.remove(QLatin1Char('&'))))
    lWindow->Focus();
}

void TProductDetailsWindowController::WindowClosed(IProductDetailsWindow* pWindow) {
  if (vLastActivated == pWindow) vLastActivated = nullptr;
  for (auto it = vWindows.begin(); it != vWindows.end(); ++it) {
    if (it->get() != pWindow) continue;
    // Freed once its closing has finished.
    std::shared_ptr<IProductDetailsWindow> lClosing(std::move(*it));
    vWindows.erase(it);
    lClosing->OnClose = nullptr;
    // The empty lambda holds the last reference, so the window outlives the call it is closing in.
    // With the controller as context, the timer is dropped if the controller goes first.
    QTimer::singleShot(0, this, [lClosing] {});
    break;
  }
  if (OnWindowListChanged) OnWindowListChanged();
}

bool TProductDetailsWindowController::CopyArticleDetailsToClipboard(const tPartNoPMDRawDataLMR& pData) {
  std::unique_ptr<IProductDetailsWindow> lWindow = NewWindow(pData);
  if (!lWindow) return false;
  lWindow->CopyToClipboard();
  return true;
}

bool TProductDetailsWindowController::CopyArticleImageTo(bool pToFile, const tPartNoPMDRawDataLMR& pData) {
  std::unique_ptr<IProductDetailsWindow> lWindow = NewWindow(pData);
  if (!lWindow) return false;
  // Only the file branch reports the outcome of the copy; the clipboard branch returns true once
  // the window was built.
  if (pToFile) return lWindow->SaveImageToFile();
  lWindow->CopyImageToClipboard();
  return true;
}

void TProductDetailsWindowController::ReloadAll(const std::function<void(tPartNoPMDRawDataLMR&)>& pRefresh) {
  for (const auto& lWindow : vWindows) {
    if (!lWindow->Data()) continue;
    // The window's own record is replaced while it is read: reload from a copy.
    tPartNoPMDRawDataLMR lCopy(*lWindow->Data());
    if (pRefresh) pRefresh(lCopy);
    lWindow->LoadData(lCopy);
  }
}

#pragma once
// The open article details windows of one catalogue window: one window per
// article (its complete order number is the key), placed in a cascade,
// found again by key or from the window-list menu, and built unseen to
// copy an article's details or picture. The windows themselves are made by
// the factory the catalogue window hands in, so this list needs no widgets.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text/SWVarsController.h"

class tPartNoPMDRawDataLMR;

// One details window as the controller drives it.
class IProductDetailsWindow {
 public:
  virtual ~IProductDetailsWindow() = default;
  virtual bool Init() = 0;
  virtual bool LoadData(const tPartNoPMDRawDataLMR& pData) = 0;
  // Moves the window and shows it (modal or not); loads pData unless it
  // already shows that article.
  virtual bool ShowData(QPoint pPosition, const tPartNoPMDRawDataLMR* pData, bool pShowModal) = 0;
  // The complete order number of the article shown; empty before LoadData.
  virtual QString Key() const = 0;
  virtual const tPartNoPMDRawDataLMR* Data() const = 0;
  // Brought back from the minimised state and focused when it can be.
  virtual void Focus() = 0;
  virtual QRect FrameGeometry() const = 0;
  virtual void CopyToClipboard() = 0;
  virtual void CopyImageToClipboard() = 0;
  // False when the picture could not be saved (the user was told).
  virtual bool SaveImageToFile() = 0;

  // Set by the controller.
  std::function<void()> OnClose;
  std::function<void()> OnActivate;
  std::function<void(int pQuantity)> OnIntoShoppingCart;
  std::function<QString(const QString&, TSWVarEncodeType)> OnParse;
};

class TProductDetailsWindowController : public QObject {
  Q_OBJECT

 public:
  using TFactory = std::function<std::unique_ptr<IProductDetailsWindow>()>;
  using TIntoCart = std::function<bool(IProductDetailsWindow* pWindow, const tPartNoPMDRawDataLMR& pData,
                                       int pQuantity, bool pQuiet)>;

  explicit TProductDetailsWindowController(TFactory pFactory);
  ~TProductDetailsWindowController() override;

  // Opens the article's window or focuses the open one; only loaded articles.
  bool ShowArticleDetails(const tPartNoPMDRawDataLMR& pData, std::optional<QPoint> pPosition = {});
  QPoint GetNextPartNoWindowPoint() const;
  IProductDetailsWindow* GetArticleDetailsWindow(int pIndex) const;
  IProductDetailsWindow* GetArticleDetailsWindowFromKey(const QString& pKey) const;
  int PartNoWindowCount() const { return int(vWindows.size()); }
  // The keys of the open windows in opening order.
  QStringList WindowKeys() const;
  // A window-list menu caption ("&" removed) is the key of the window to focus.
  void ActivateWindowFromMenu(const QString& pCaption);
  // Built unseen for pData and released again; false when none could be built.
  bool CopyArticleDetailsToClipboard(const tPartNoPMDRawDataLMR& pData);
  bool CopyArticleImageTo(bool pToFile, const tPartNoPMDRawDataLMR& pData);
  // Every open window loads its own article again (conditions changed),
  // after pRefresh (new prices) had its copy.
  void ReloadAll(const std::function<void(tPartNoPMDRawDataLMR&)>& pRefresh = {});

  std::function<void()> OnWindowListChanged;
  std::function<QString(const QString&, TSWVarEncodeType)> OnParse;
  TIntoCart OnArticleIntoShoppingCart;
  // The work area and the title-bar button size the cascade follows.
  std::function<QRect()> OnWorkArea;
  QSize TitleButton = QSize(24, 24);

 private:
  std::unique_ptr<IProductDetailsWindow> NewWindow(const tPartNoPMDRawDataLMR& pData);
  void WindowClosed(IProductDetailsWindow* pWindow);

  TFactory vFactory;
  std::vector<std::unique_ptr<IProductDetailsWindow>> vWindows;
  IProductDetailsWindow* vLastActivated = nullptr;
};

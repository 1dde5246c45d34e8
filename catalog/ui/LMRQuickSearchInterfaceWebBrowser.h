#pragma once
// The quick-search target of the product page: every hit of the key in the
// page's text is wrapped in a highlighting span and the first is scrolled
// into view. The same key twice in a row passes on (false), so that the
// grids get their turn; a third time highlights again.
#include <QDeadlineTimer>
#include <QPointer>

#include "catalog/search/LMRQuickSearchInterface.h"

class QWebEngineView;

class TLMRQuickSearchInterfaceWebBrowser : public QObject, public TLMRQuickSearchInterface {
  Q_OBJECT

 public:
  static constexpr int kWaitMs = 3000;
  static inline const QString kHighlightStyle =
      QStringLiteral("background-color: Lime; font-weight: bolder;");

  // The browser is not owned.
  TLMRQuickSearchInterfaceWebBrowser(const QString& pID, QWebEngineView* pWebBrowser);

  bool Init() override { return !vWebBrowser.isNull(); }
  // The browser is there, shown and enabled.
  bool GetActive() const override;
  bool Search(const QString& pKey, const QString& pLangISO) override;
  const QString& LastSearchKey() const { return vLastSearchKey; }
  // The script that highlights the key and gives the number of hits.
  static QString HighlightScript(const QString& pKey);

 private:
  // Waits for a page still loading, up to the deadline; false when it did not finish.
  bool WaitForPage(const QDeadlineTimer& pDeadline);

  QPointer<QWebEngineView> vWebBrowser;
  QString vLastSearchKey;
  bool vLoading = false;
};

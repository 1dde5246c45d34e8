/*
 * Shows the results of a search in a window with one tab per result type, plus a waiting text and
 * progress display while the search runs. The search itself is driven from outside: Start resets
 * the state, StartProgress and StopProgress frame the work, SetResultArea reports the hits of a
 * type, and Stop shows a text if there were none. The tab table vTabs links a type to its page,
 * grid and labels, and the lookups go through it. The window around it sets language and allowed
 * types, and closing only hides it.
 */
#include "catalog/ui/FoSearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraSearchTreeResult.h"
#include "foundation/ui/FraProgress.h"

// The first three fields come from the table in the constructor, the pointers from the loop after
// it. Grid is null for the tree tab, and Section is set only for the two article tabs. The widgets
// belong to their Qt parents, not to this entry.
struct TFraSearchResult::TTab {
  TSearchResultType Type;
  const char* Key;
  const char* Default;
  QWidget* Page = nullptr;
  QLabel* Count = nullptr;
  TFraLMRGrid* Grid = nullptr;
  TFraSearchResultTreeSection* Section = nullptr;
};

TFraSearchResult::TFraSearchResult(QWidget* pParent) : QWidget(pParent) {
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  paSearchResults = new QLabel(QStringLiteral("Keine Suchergebnisse vorhanden"), this);
  paSearchResults->setAlignment(Qt::AlignCenter);
  apcData = new QTabWidget(this);
  lLayout->addWidget(paSearchResults);
  lLayout->addWidget(apcData, 1);
  FraSearchTree = nullptr;
  // The order here is the order of the tabs. A page is built for every entry; SetResultTypes later
  // hides those not wanted.
  vTabs = {{rtArticles, "IDSRT_ArticleNumber", "Artikelnummer"},
           {rtArticlesDescriptions, "IDSRT_ArticleDescription", "Artikelbeschreibung"},
           {rtTreeNodes, "IDSRT_TreeNames", "Produktbaum"},
           {rtDocuments, "IDSRT_Documents", "Dokumente"},
           {rtArticlesOld, "IDSRT_OldData", "Altdaten"},
           {rtCustomerArticles, "IDSRT_CustomerArticles", "Kundenartikel"}};
  for (TTab& t : vTabs) {
    t.Page = new QWidget(apcData);
    auto* lPage = new QVBoxLayout(t.Page);
    t.Count = new QLabel(QStringLiteral("XY Ergebnisse für"), t.Page);
    lPage->addWidget(t.Count);
    if (t.Type == rtTreeNodes) {
      FraSearchTree = new TFraSearchTreeResult(t.Page);
      lPage->addWidget(FraSearchTree, 1);
    } else if (t.Type == rtArticles || t.Type == rtArticlesDescriptions) {
      // The nodes of the focused article below its grid.
      auto* lSplitter = new QSplitter(Qt::Vertical, t.Page);
      t.Grid = new TFraLMRGrid(lSplitter);
      t.Section = new TFraSearchResultTreeSection(lSplitter);
      lSplitter->addWidget(t.Grid);
      lSplitter->addWidget(t.Section);
      lSplitter->setStretchFactor(0, 3);
      lSplitter->setStretchFactor(1, 1);
      lPage->addWidget(lSplitter, 1);
    } else {
      t.Grid = new TFraLMRGrid(t.Page);
      lPage->addWidget(t.Grid, 1);
    }
    apcData->addTab(t.Page, QString::fromUtf8(t.Default));
  }
  fraProgress = new TfraProgress(this);
  // The pages stay hidden until a type reports hits.
  apcData->hide();
}

// The override cursor belongs to the whole application, so it must be taken back if this widget
// goes away while a search is still in progress.
TFraSearchResult::~TFraSearchResult() {
  if (vCursorSaved) QApplication::restoreOverrideCursor();
}

QString TFraSearchResult::Text(const QString& pKey, const QString& pDefault) const {
  // The current interface language; the default shows in brackets without a text.
  return FONLangISOHook ? HookText(FONLangISOHook, pKey, pDefault) : pDefault;
}

// The language hook has to be set before this call, because the tab captions are looked up here.
bool TFraSearchResult::Init() {
  SetLangStrings();
  vResultCount = 0;
  return true;
}

void TFraSearchResult::SetLangStrings() {
  for (const TTab& t : vTabs)
    apcData->setTabText(apcData->indexOf(t.Page),
                        Text(QString::fromLatin1(t.Key), QString::fromUtf8(t.Default)));
}

// Returns null for a type without a tab, which the accessors below pass on. The cast is needed
// because vTabs is const inside this method.
TFraSearchResult::TTab* TFraSearchResult::TabEntry(TSearchResultType pType) const {
  for (const TTab& t : vTabs)
    if (t.Type == pType) return const_cast<TTab*>(&t);
  return nullptr;
}

void TFraSearchResult::SetResultTypes(TSearchResultTypes pTypes) {
  vResultTypes = pTypes;
  // Tabs are hidden, not removed, so pages keep their index.
  for (const TTab& t : vTabs) apcData->setTabVisible(apcData->indexOf(t.Page), ResultTypeOK(t.Type));
}

bool TFraSearchResult::ResultTypeOK(TSearchResultType pType) const {
  // Values above 7 are refused before a bit is formed from them.
  return int(pType) <= 7 && (vResultTypes & ResultTypeBit(pType)) != 0;
}

// Null for an unknown type and also for the tree tab, which has no grid; callers must test the
// result.
TFraLMRGrid* TFraSearchResult::GridFrame(TSearchResultType pType) const {
  const TTab* t = TabEntry(pType);
  return t ? t->Grid : nullptr;
}

TFraSearchResultTreeSection* TFraSearchResult::TreeSectionOf(TSearchResultType pType) const {
  const TTab* t = TabEntry(pType);
  return t ? t->Section : nullptr;
}

QWidget* TFraSearchResult::TabOf(TSearchResultType pType) const {
  const TTab* t = TabEntry(pType);
  return t ? t->Page : nullptr;
}

QLabel* TFraSearchResult::CountLabelOf(TSearchResultType pType) const {
  const TTab* t = TabEntry(pType);
  return t ? t->Count : nullptr;
}

// Answers from the flag instead of the widget, whose own visibility also depends on the window
// around it.
bool TFraSearchResult::PagesVisible() const { return vPagesShown; }

void TFraSearchResult::StartProgress() {
  vPagesShown = false;
  apcData->hide();
  paSearchResults->setText(Text(QStringLiteral("IDSEARCH_WAIT"), QStringLiteral("Suche läuft")));
  // Painted at once, since a search that keeps the thread busy would hold back an ordinary update.
  paSearchResults->repaint();
  fraProgress->StartProgress();
  // Moved up by its own height but not above the top edge: y 200 with height 50 gives 150, y 30
  // gives 0.
  fraProgress->move(fraProgress->x(), std::max(0, fraProgress->y() - fraProgress->height()));
  fraProgress->SetAutomatic(true);
  // Override cursors are stacked. The flag makes sure that repeated starts push only one, which a
  // single StopProgress can remove.
  if (!vCursorSaved) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    vCursorSaved = true;
  }
  repaint();
}

// Also clears the message line, so Stop has to come after this for its "no results" text to
// remain.
void TFraSearchResult::StopProgress() {
  paSearchResults->clear();
  fraProgress->ProgressPercent(0);
  fraProgress->StopProgress();
  if (vCursorSaved) {
    QApplication::restoreOverrideCursor();
    vCursorSaved = false;
  }
}

void TFraSearchResult::ProgressStep(int pPercent) { fraProgress->ProgressPercent(pPercent); }

void TFraSearchResult::Start() {
  // -1 means that no tab has been chosen yet, which lets the first type with hits in the new
  // search take the front.
  vTabToActivate = -1;
  vPagesShown = false;
  apcData->hide();
}

void TFraSearchResult::Stop() {
  if (!vPagesShown)
    paSearchResults->setText(
        Text(QStringLiteral("IDSEARCH_NoResults"), QStringLiteral("Keine Ergebnisse gefunden.")));
}

void TFraSearchResult::SetTabsSearching(bool pSearching) {
  const QIcon lIcon = pSearching ? style()->standardIcon(QStyle::SP_BrowserReload) : QIcon();
  for (const TTab& t : vTabs) apcData->setTabIcon(apcData->indexOf(t.Page), lIcon);
}

// Reports the number of hits for one type, or with rtNONE the total, which alone decides whether
// the pages show. Returns whether they are shown. A type without a tab changes nothing.
bool TFraSearchResult::SetResultArea(TSearchResultType pType, const QString& pSearchText, int pCount) {
  if (pType == rtNONE) {
    vResultCount = pCount;
    vPagesShown = pCount > 0;
    apcData->setVisible(vPagesShown);
    return vPagesShown;
  }
  const TTab* t = TabEntry(pType);
  if (!t) return vPagesShown;
  const int lIndex = apcData->indexOf(t->Page);
  if (ResultTypeOK(pType)) {
    QString lLine =
        Text(QStringLiteral("IDSEARCH_ResultCountHeader"), QStringLiteral("%s Ergebnisse für %s"));
    // Count and search text go into the placeholders in this order, such as "12 Ergebnisse für
    // abc". The search text comes last, so a "%s" typed by the user is not replaced.
    for (const QString& lValue : {QString::number(pCount), pSearchText}) {
      const qsizetype lAt = lLine.indexOf(QStringLiteral("%s"));
      if (lAt >= 0) lLine.replace(lAt, 2, lValue);
    }
    t->Count->setText(lLine);
    // While a search clears and runs the tab is marked as searching.
    apcData->setTabIcon(lIndex,
                        pSearchText.isEmpty() ? style()->standardIcon(QStyle::SP_BrowserReload) : QIcon());
    apcData->setTabEnabled(lIndex, pCount > 0);
  }
  // Only the first allowed type with hits brings its tab to the front. Later types fill their tabs
  // without moving the user away from it.
  if (pCount > 0 && vTabToActivate < 0 && ResultTypeOK(pType)) {
    apcData->setCurrentIndex(lIndex);
    vTabToActivate = lIndex;
    vPagesShown = true;
    apcData->show();
  }
  return vPagesShown;
}

TFoSearch::TFoSearch(QWidget* pParent)
    : QWidget(pParent,
              Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
  resize(800, 500);
  setMinimumSize(600, 400);
  setAutoFillBackground(true);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);
  auto* lLayout = new QVBoxLayout(this);
  FraSearchResult = new TFraSearchResult(this);
  lLayout->addWidget(FraSearchResult, 1);
  auto* lButtons = new QHBoxLayout;
  btHelp = new QPushButton(QStringLiteral("Hilfe"), this);
  btClose = new QPushButton(QStringLiteral("Schließen"), this);
  lButtons->addWidget(btHelp);
  lButtons->addStretch(1);
  lButtons->addWidget(btClose);
  lLayout->addLayout(lButtons);
  connect(btClose, &QPushButton::clicked, this, &QWidget::close);
  connect(btHelp, &QPushButton::clicked, this, [this] {
    if (OnShowHelp) OnShowHelp(kHelpTopic);
  });
}

// The order matters: the hook is used for the window's own texts before it is moved away, and the
// result frame needs hook and types before its Init. Customer articles and old data get a tab only
// on request.
bool TFoSearch::Init(TLangStringHookFunc pHook, bool pWithCustomerArticles, bool pWithOldData) {
  setWindowTitle(HookText(pHook, QStringLiteral("IDSRT_TITLE"), QStringLiteral("gefunden in")));
  btClose->setText(HookText(pHook, QStringLiteral("IDBUTTON_CLOSE"), QStringLiteral("Schließen")));
  FraSearchResult->SetONLangISOHook(std::move(pHook));
  TSearchResultTypes lTypes = ResultTypeBit(rtArticles) | ResultTypeBit(rtArticlesDescriptions) |
                              ResultTypeBit(rtDocuments) | ResultTypeBit(rtTreeNodes);
  if (pWithCustomerArticles) lTypes |= ResultTypeBit(rtCustomerArticles);
  if (pWithOldData) lTypes |= ResultTypeBit(rtArticlesOld);
  FraSearchResult->SetResultTypes(lTypes);
  return FraSearchResult->Init();
}

// The Close button ends here as well, because it calls close().
void TFoSearch::closeEvent(QCloseEvent* pEvent) {
  // Only hidden: the search and its results stay.
  pEvent->ignore();
  hide();
}

// The catalogue window's commands against recording fakes of the window,
// tree, search, carts, quick order, customers and details windows.
#include "catalog/LMRCatalog.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/db/URLController.h"

namespace {

// Every target in one recorder: each call leaves a line in vCalls.
class TFakeTargets : public ILMRCatalogWindow,
                     public ILMRCatalogNavigation,
                     public ILMRCatalogSearch,
                     public ILMRCatalogCarts,
                     public ILMRCatalogQuickorder,
                     public ILMRCatalogCustomers,
                     public ILMRCatalogDetails,
                     public ILMRCatalogDialogs,
                     public ILMRMenuStates {
 public:
  // Tests compare these lines literally and in order, so the format of a line is part of the
  // expectations. Changing one means changing the tests that quote it.
  QStringList vCalls;
  // window
  bool vVisible = true;
  bool vOpenOk = true;
  bool vImageSaveOk = true;
  QString vImageFile = QStringLiteral("/tmp/node.jpg");
  // Answer of ShowTextFile: whether the user ticked the box under the text.
  bool vTick = false;
  void CloseForm() override { vCalls << "close"; }
  bool IsFormVisible() const override { return vVisible; }
  void ShowMessage(const QString& t, const QString& b) override { vCalls << "message:" + t + "|" + b; }
  // Writes duration, warning flag and text, as in "timed:2000:1:..." for a warning shown two
  // seconds.
  void ShowTimedInfo(const QString& t, int ms, bool w) override {
    vCalls << QStringLiteral("timed:%1:%2:%3").arg(ms).arg(w).arg(t);
  }
  // Records only the file name, since the folder is a temporary one that differs from run to run.
  // An empty last field means that no tick box text was passed.
  bool ShowTextFile(const QString& f, const QString& t, const QString&, const QString& c) override {
    vCalls << "textfile:" + QFileInfo(f).fileName() + ":" + t + ":" + c;
    return vTick;
  }
  bool OpenPath(const QString& p) override {
    vCalls << "open:" + QFileInfo(p).fileName();
    return vOpenOk;
  }
  bool StartDetached(const QString& p, const QStringList& a) override {
    vCalls << "start:" + QFileInfo(p).fileName() + (a.isEmpty() ? QString() : " " + a.join(' '));
    return true;
  }
  void ShowHelpTopic(int c) override { vCalls << QStringLiteral("help:%1").arg(c); }
  void DatasheetPrint() override { vCalls << "print"; }
  void DatasheetClipboard() override { vCalls << "copy"; }
  void DatasheetSave() override { vCalls << "save"; }
  void NodeImageToClipboard() override { vCalls << "imageclip"; }
  // Two separate answers: an empty path stands for a cancelled dialog, false for a failed save.
  // Nothing is recorded, so a successful save leaves vCalls empty.
  bool NodeImageToFile(QString& f) override {
    f = vImageFile;
    return vImageSaveOk;
  }
  // navigation
  QList<QPair<int, float>> vTrees{{1, 1.0f}, {0, 1.0f}};
  QStringList vNodes{"N1", "M1"};
  bool vHasNode = true;
  bool vCustomerTree = false;
  // Tab 1 is missing by default; a test that needs it must add it.
  QList<int> vTabs{0, 2};
  int vTab = 2;
  QString vRowKey;
  QStringList vGridRows;
  bool TreeExists(int t, float v) const override { return vTrees.contains({t, v}); }
  // The attempt is recorded even when the node is unknown, so tests can tell a node that wasn't
  // found from one that was never tried.
  bool GotoNode(const TLMRTreeKey& k) override {
    vCalls << "goto:" + k.GetKeyStr();
    return vNodes.contains(k.NodeID);
  }
  bool GotoCustomerArticles() override {
    vCalls << "customertree";
    return true;
  }
  bool HasCurrentNode() const override { return vHasNode; }
  bool CurrentNodeIsCustomerArticles() const override { return vCustomerTree; }
  bool TabExists(int t) const override { return vTabs.contains(t); }
  int CurrentTab() const override { return vTab; }
  // Remembers the tab, because GridMoveTo looks for the row in the tab that is current at that
  // moment.
  void SetCurrentTab(int t) override {
    vCalls << QStringLiteral("tab:%1").arg(t);
    vTab = t;
  }
  // Rows are listed as "tab:part number". An entry "1:A1" is found while tab 1 is current and
  // missed on tab 0.
  bool GridMoveTo(const QString& p) override {
    vCalls << QStringLiteral("move:%1:%2").arg(vTab).arg(p);
    return vGridRows.contains(QStringLiteral("%1:%2").arg(vTab).arg(p));
  }
  // An empty key means that no row is selected.
  bool CurrentRowKey(QString& k) const override {
    k = vRowKey;
    return !k.isEmpty();
  }
  void RefreshGrid() override { vCalls << "refresh"; }
  // search
  QString vSearch;
  bool vResults = false;
  QString SearchText() const override { return vSearch; }
  void QuickAndCompleteSearch(const QString& t) override { vCalls << "quicksearch:" + t; }
  void CompleteSearch() override { vCalls << "completesearch"; }
  bool HasResults() const override { return vResults; }
  void ShowResultList() override { vCalls << "results"; }
  // carts
  QStringList vFailing;
  TAddError vError = aaeOther;
  int vCartChosen = 7;
  bool vReadOnly = false;
  bool PutArticle(const QString& p, int q, const QString& g, const QString& t, TLMRCartRef& c,
                  TAddError& e) override {
    // Recorded before the reference is changed, so the last number shows the cart the caller
    // passed in. A 0 there means it had none yet.
    vCalls << QStringLiteral("put:%1:%2:%3:%4:%5").arg(p).arg(q).arg(g, t).arg(c.Id);
    // A failure sets the error and leaves the cart reference as it came.
    if (vFailing.contains(p)) {
      e = vError;
      return false;
    }
    // Plays the choice of a cart: a reference without one comes back as cart 7, and a reference
    // that already has one is kept.
    if (c.Id == 0) c.Id = vCartChosen;
    return true;
  }
  QString CartName(TLMRCartRef c) const override { return QStringLiteral("Cart%1").arg(c.Id); }
  bool CartReadOnly(TLMRCartRef) const override { return vReadOnly; }
  // The caller has to replace "%s" with the part number, which gives "failed: A1".
  QString ErrorText(TAddError e) const override {
    return e == aaeCartApproved ? QStringLiteral("approved: %s") : QStringLiteral("failed: %s");
  }
  void CartDialog(bool n, const QList<int>& types) override {
    vCalls << QStringLiteral("cartdialog:%1:%2").arg(n).arg(types.size());
  }
  QString CartsFolder() override { return QStringLiteral("/carts/"); }
  void Import(int a) override { vCalls << QStringLiteral("import:%1").arg(a); }
  void CartFromArchive() override { vCalls << "archive"; }
  bool ArchiveActive() const override { return true; }
  // quick order
  QList<TLMRQuickorderLine> vLines;
  int vCaller = 0;
  int LineCount() const override { return int(vLines.size()); }
  TLMRQuickorderLine Line(int i) const override { return vLines[i]; }
  // Later lines move up by one, as in a real list, so a caller that removes while looping must
  // allow for the shifted index.
  void RemoveLine(int i) override { vLines.removeAt(i); }
  void Clear() override { vLines.clear(); }
  // The default 0 means that the quick order wasn't opened from a cart.
  TLMRCartRef CallerCart() const override { return {vCaller}; }
  bool Show() override {
    vCalls << "quickorder";
    return true;
  }
  void AddPartNo(const QString& p) override { vCalls << "qo:" + p; }
  // customers
  QString ActiveCustomerNumber() const override { return QStringLiteral("K-100"); }
  QString ActiveCustomerPriceGroup() const override { return QStringLiteral("PG2"); }
  QString ActivePricingType() const override { return QStringLiteral("LP1"); }
  QString CurrentProjectId() const override { return QStringLiteral("P-9"); }
  bool RunCustomerAction(int a, const QStringList& p) override {
    vCalls << QStringLiteral("customer:%1:%2").arg(a).arg(p.join(','));
    return vCustomerRunOk;
  }
  bool vCustomerRunOk = true;
  // details
  bool LoadArticle(const QString& p, bool d, QString& c) override {
    // The returned number gets the ending "-C", which shows whether a caller goes on with the
    // loaded number or with the one it was given. Numbers starting with X count as unknown.
    vCalls << QStringLiteral("load:%1:%2").arg(p).arg(d);
    c = p + "-C";
    return !p.startsWith('X');
  }
  bool ShowArticle(const QString& p) override {
    vCalls << "show:" + p;
    return true;
  }
  void ArticleDataToClipboard() override { vCalls << "dataclip"; }
  void ArticleImageToClipboard() override { vCalls << "artimageclip"; }
  void ArticleImageToFile() override { vCalls << "artimagefile"; }
  // dialogs
  bool CanAddBookmark() const override { return true; }
  bool IPCTransferFileExists() const override { return false; }
  void RunDialog(int a) override { vCalls << QStringLiteral("dialog:%1").arg(a); }
  // menus
  QMap<QString, bool> vEnabled, vShown;
  void SetMenueEnabled(const QString& k, bool v) override { vEnabled[k] = v; }
  void SetMenueVisible(const QString& k, bool v) override { vShown[k] = v; }
};

class LMRCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // These three are the known keys; any other key has to end in a log line instead of an opened
    // page.
    urls.AddURL(QStringLiteral("OnlineImageDBURL"), QStringLiteral("http://127.0.0.1/img"));
    urls.AddURL(QStringLiteral("ServiceSupportURL"), QStringLiteral("http://127.0.0.1/support"));
    urls.AddURL(QStringLiteral("MkInternetKorvaneHome"), QStringLiteral("http://127.0.0.1/home"));
    // The open function is shared by the whole class, not kept per object, and the lambda holds
    // this fixture's pointer. TearDown has to take it out again, or a later test would call into a
    // destroyed fixture.
    TURLController::SetOpenURLFunction([this](const QUrl& u) {
      opened << u.toString();
      return true;
    });
    // The same recorder serves as all nine targets, which puts calls to different targets into one
    // common order.
    TLMRCatalogTargets t{&f, &f, &f, &f, &f, &f, &f, &f, &f};
    handle = std::make_unique<TLMRCatalogFormHandle>(
        t, &urlController, [this](const QString& k, const QString& d) { return settings.value(k, d); },
        [this](const QString& k, const QString& v, TSettingsHookContent c) {
          // Keeps key, value and content type of each write, as in "Info/HideOne=1@4".
          written << QStringLiteral("%1=%2@%3").arg(k, v).arg(int(c));
          // Storing the value as well lets a later read see it, as it would with real settings.
          // The info file test relies on this.
          settings[k] = v;
          return true;
        });
    // The folders are passed with their trailing slash; the Crossfold test expects the program
    // folder back in exactly this form.
    handle->SetDataFolder(dir.path() + "/");
    handle->SetProgramFolder(dir.path() + "/");
    handle->SetUserName(QStringLiteral("tester"));
  }
  void TearDown() override { TURLController::SetOpenURLFunction({}); }

  QTemporaryDir dir;
  TFakeTargets f;
  TURLData urls;
  TURLController urlController{&urls, nullptr};
  QMap<QString, QString> settings;
  QStringList written;
  QStringList opened;
  // Declared last and so destroyed first, while the recorder, the URL controller and the settings
  // used by its hooks still exist.
  std::unique_ptr<TLMRCatalogFormHandle> handle;
};

TEST_F(LMRCatalogTest, MenuActionsByNameInAnyCase) {
  // Names match in any case but aren't trimmed. "cartdialog:1:3" means a new cart with three order
  // types on offer. The explorer entry records "open:" with no name, because the carts folder ends
  // in a slash and the part after it is empty.
  struct Case {
    const char* action;
    QStringList calls;
  } cases[] = {
      {"mnusearch_complete", {"completesearch"}},
      {"MNUMAIN_Quit", {"close"}},
      {"mnumain_datasheetprint", {"print"}},
      {"MNUMAIN_DatasheetClipboard", {"copy"}},
      {"MNUSHOPPINGCART_NEW", {"cartdialog:1:3"}},
      {"MNUSHOPPINGCART_OPEN", {"cartdialog:0:3"}},
      {"MNUSHOPPINGCART_EXPLORER", {"open:"}},
      {"MNUSCM_CART_Import_VSR", {"import:113"}},
      {"MNUMAIN_CustomerArticles_Show", {"customertree"}},
      {"MNUMAIN_CustomerArticles_Delete", {"customer:47:", "refresh"}},
      {"MNUMAIN_Extras_Settings", {"dialog:14"}},
      {"MNUMAIN_CartFromArchive", {"archive"}},
      {"MNUMAIN_Catalog", {}},  // a menu heading: nothing
      {"MNUMAIN_Quit ", {}},    // trailing blank: no action
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    f.vCalls.clear();
    handle->DoMenuAction(QString::fromLatin1(c.action));
    EXPECT_EQ(f.vCalls, c.calls);
  }
}

TEST_F(LMRCatalogTest, QuickSearchFallsBackToTheCompleteSearchWithoutText) {
  // The search text is still empty here, so the quick search has nothing to look for and the
  // complete one runs.
  handle->DoMenuAction(QStringLiteral("MNUSEARCH_Quick"));
  f.vSearch = QStringLiteral("7QX2*");
  handle->DoMenuAction(QStringLiteral("MNUSEARCH_Quick"));
  handle->DoMenuAction(QStringLiteral("MNUSEARCH_Resultlist"));  // no results: nothing
  EXPECT_EQ(f.vCalls, (QStringList{"completesearch", "quicksearch:7QX2*"}));
}

TEST_F(LMRCatalogTest, URLKeysOpenOnlyKnownURLs) {
  TLogCapture log;
  // The prefix is accepted in capitals and small letters, and the menu name in the third call
  // leads to a registered key of its own.
  handle->DoMenuAction(QStringLiteral("URL:OnlineImageDBURL"));
  handle->DoMenuAction(QStringLiteral("url:NoSuchKey"));
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Internet_KorvaneHome"));
  EXPECT_EQ(opened, (QStringList{"http://127.0.0.1/img", "http://127.0.0.1/home"}));
  EXPECT_TRUE(log.Contains(QStringLiteral("no URL for the key NoSuchKey")));
}

TEST_F(LMRCatalogTest, ConditionsChangeFollowsTheConditionWindows) {
  int changes = 0;
  handle->SetOnConditionsChange([&] { ++changes; });
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Customer_Masterdata"));
  // The master data window runs through the same customer target but doesn't count as a change of
  // conditions.
  EXPECT_EQ(changes, 0);
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Customer_Conditions"));
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Customer_Numbers"));
  EXPECT_EQ(changes, 2);
  // The personalisation's callers refresh whatever the run gave.
  f.vCustomerRunOk = false;
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Customer_Personalize"));
  EXPECT_EQ(changes, 3);
  // The run still fails here. Unlike the personalisation, the conditions window reports a change
  // only after a successful run, so the count stays at 3.
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Customer_Conditions"));
  EXPECT_EQ(changes, 3);
}

TEST_F(LMRCatalogTest, TermsOfSaleFallBackToTheTextWhenThePDFDoesNotOpen) {
  TLogCapture log;
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Extras_VUL"));
  EXPECT_EQ(f.vCalls, QStringList{"open:VuL.PDF"});
  f.vCalls.clear();
  f.vOpenOk = false;
  // The PDF is tried first again, and the text version follows only because opening it failed. The
  // empty end of the line shows that no tick box is offered.
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Extras_VUL"));
  EXPECT_EQ(f.vCalls, (QStringList{"open:VuL.PDF", "textfile:VuL.HTM:Verkaufs- und Lieferbedingungen:"}));
  EXPECT_TRUE(log.Contains(QStringLiteral("VuL.PDF could not be opened")));
}

TEST_F(LMRCatalogTest, CrossfoldStartsOnlyWhenItIsThere) {
  TLogCapture log;
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Extras_ImportOldKDB"));
  EXPECT_TRUE(f.vCalls.isEmpty());
  EXPECT_TRUE(log.Contains(QStringLiteral("Crossfold is missing")));
  // The same handle finds the file afterwards, so its presence is checked at each call and not
  // once at the start.
  ASSERT_TRUE(testsupport::writeFile(dir.path() + "/Crossfold", "#!/bin/sh\n"));
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Extras_ImportOldKDB"));
  // Crossfold gets Lumora's program folder.
  EXPECT_EQ(f.vCalls, QStringList{"start:Crossfold PATH=" + dir.path() + "/"});
}

TEST_F(LMRCatalogTest, AFailedNodePictureSaveIsToldAndLogged) {
  TLogCapture log;
  handle->DoMenuAction(QStringLiteral("MNUPOP_NodeImageToFile"));
  // A saved picture needs no message, so nothing is recorded.
  EXPECT_TRUE(f.vCalls.isEmpty());
  f.vImageSaveOk = false;
  handle->DoMenuAction(QStringLiteral("MNUPOP_NodeImageToFile"));
  ASSERT_EQ(f.vCalls.size(), 1);
  EXPECT_TRUE(f.vCalls[0].startsWith("message:") && f.vCalls[0].contains("/tmp/node.jpg"));
  EXPECT_TRUE(log.Contains(QStringLiteral("node picture could not be saved to /tmp/node.jpg")));
  // Cancelled dialog: no file, nothing to tell.
  f.vCalls.clear();
  // The save flag is still false at this point. The empty path has to win, or a cancelled dialog
  // would be reported as an error.
  f.vImageFile.clear();
  handle->DoMenuAction(QStringLiteral("MNUPOP_NodeImageToFile"));
  EXPECT_TRUE(f.vCalls.isEmpty());
}

TEST_F(LMRCatalogTest, GotoNodeNeedsExactlyThreeParameters) {
  // In the node key the tree type takes two digits and the version is multiplied by 1000 and
  // padded to six: 1 and 1.0 give "KEY_01_001000_". With the wrong number of parameters or an
  // unknown tree nothing is tried at all. A missing node is tried, but no tab is set after it.
  struct Case {
    QStringList params;
    bool result;
    QStringList calls;
  } cases[] = {
      {{"1", "1.0"}, false, {}},
      {{"1", "1.0", "N1", "x"}, false, {}},
      {{"1", "1.0", "N1"}, true, {"goto:KEY_01_001000_N1", "tab:2"}},
      {{"abc", "", "N1"}, true, {"goto:KEY_01_001000_N1", "tab:2"}},  // defaults type 1, version 1.0
      {{"5", "1.0", "N1"}, false, {}},                                // no such tree
      {{"1", "1.0", "GONE"}, false, {"goto:KEY_01_001000_GONE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.join(',').toStdString());
    f.vCalls.clear();
    EXPECT_EQ(handle->DoParamMenuAction(26, c.params), c.result);
    EXPECT_EQ(f.vCalls, c.calls);
  }
}

TEST_F(LMRCatalogTest, MasternodeTriesOrderDataThenAccessories) {
  f.vTabs = {0, 1, 2};
  // The article is present in tab 1 only. Tab 0 is therefore searched first without success, and
  // the second search must follow the change of tab.
  f.vGridRows = {"1:7QX2 214-1KG40-0XB0"};
  EXPECT_TRUE(handle->DoParamMenuAction(25, {"7QX2 214-1KG40-0XB0", "M1"}));
  EXPECT_EQ(f.vCalls, (QStringList{"goto:KEY_00_001000_M1", "tab:0", "move:0:7QX2 214-1KG40-0XB0", "tab:1",
                                   "move:1:7QX2 214-1KG40-0XB0"}));
  f.vCalls.clear();
  // When the node isn't found the action ends there, with no tab changed and no row searched.
  EXPECT_FALSE(handle->DoParamMenuAction(25, {"7QX2", "GONE"}));
  EXPECT_EQ(f.vCalls, QStringList{"goto:KEY_00_001000_GONE"});
}

TEST_F(LMRCatalogTest, ArticleActionsWithParameters) {
  // The number given back by the load, with its "-C", is the one put into the cart and named in
  // the message. The quantity is 1, and the 0 at the end means that no cart was known beforehand.
  EXPECT_TRUE(handle->DoParamMenuAction(93, {"7QX2 100"}));
  EXPECT_EQ(f.vCalls,
            (QStringList{"load:7QX2 100:1", "put:7QX2 100-C:1:::0",
                         "timed:2000:0:Der Artikel 7QX2 100-C wurde in den Warenkorb [Cart7] gelegt."}));
  f.vCalls.clear();
  // An article that can't be loaded is never put, and no timed message appears.
  EXPECT_FALSE(handle->DoParamMenuAction(93, {"X-unknown"}));
  EXPECT_EQ(f.vCalls, QStringList{"load:X-unknown:1"});
  f.vCalls.clear();
  // This action takes several numbers and adds them as they are, without loading them, before it
  // opens the quick order.
  EXPECT_TRUE(handle->DoParamMenuAction(91, {"A1", "B2"}));
  EXPECT_EQ(f.vCalls, (QStringList{"qo:A1", "qo:B2", "quickorder"}));
  f.vCalls.clear();
  // Here the order is reversed: load, open the quick order, then add the loaded number.
  EXPECT_TRUE(handle->DoParamMenuAction(128, {"A1"}));
  EXPECT_EQ(f.vCalls, (QStringList{"load:A1:1", "quickorder", "qo:A1-C"}));
  f.vCalls.clear();
  // An empty part number is refused although the count of parameters is right.
  EXPECT_FALSE(handle->DoParamMenuAction(143, {""}));
  EXPECT_TRUE(handle->DoParamMenuAction(144, {"A1"}));
  EXPECT_EQ(f.vCalls, (QStringList{"load:A1:0", "artimagefile"}));
  EXPECT_FALSE(handle->DoParamMenuAction(121, {"A1"}));
}

TEST_F(LMRCatalogTest, AFailedArticleIsAWarning) {
  f.vFailing = {"A1"};
  EXPECT_FALSE(handle->PutArticleIntoShoppingCart(QStringLiteral("A1"), false, 2));
  // The flag 1 after the duration marks the window as a warning; the success message above has 0.
  EXPECT_EQ(f.vCalls.last(), "timed:2000:1:Der Artikel A1 konnte NICHT in den Warenkorb gelegt werden!");
  f.vCalls.clear();
  // With the second argument true the failure shows only in the return value, and no window
  // appears.
  EXPECT_FALSE(handle->PutArticleIntoShoppingCart(QStringLiteral("A1"), true, 2));
  EXPECT_EQ(f.vCalls, QStringList{"put:A1:2:::0"});
}

// Quantity 2, text "t" and "g" are fixed, so a put of such a line reads "put:A1:2:g:t:" and the
// cart. State 1 marks a line that may be ordered.
TLMRQuickorderLine line(const char* p, int state = 1) { return {2, state, QString::fromLatin1(p), "t", "g"}; }

TEST_F(LMRCatalogTest, QuickOrderMessages) {
  const QString info = QStringLiteral("Folgende Artikel wurden in den Warenkorb Cart7 gelegt: \r\n");
  // Lines with another state are neither put nor named, as B2 shows in the first case. Processing
  // stops at the first failure, so D4 stays untried. Lines already put are gone from the quick
  // order and are listed in the timed window, which is left out if there were none. An approved
  // cart gets its error text alone, without the list in front.
  struct Case {
    const char* name;
    QList<TLMRQuickorderLine> lines;
    QStringList failing;
    ILMRCatalogCarts::TAddError error;
    bool result;
    QStringList shown;  // messages and timed windows, in order
    QStringList left;   // order numbers left in the quick order
  } cases[] = {
      {"all put",
       {line("A1"), line("B2", 0), line("C3")},
       {},
       ILMRCatalogCarts::aaeOther,
       true,
       {"timed:3000:0:" + info + "A1\r\nC3\r\n"},
       {}},
      {"first line fails",
       {line("A1"), line("B2")},
       {"A1"},
       ILMRCatalogCarts::aaeOther,
       false,
       {"message:failed: A1|Schließen"},
       {"A1", "B2"}},
      {"third line fails",
       {line("A1"), line("B2"), line("C3"), line("D4")},
       {"C3"},
       ILMRCatalogCarts::aaeOther,
       false,
       {"message:Es konnten nicht alle Artikel in den Warenkorb gelegt werden.\r\n" + info +
            "A1\r\nB2\r\n\r\nfailed: C3|Schließen",
        "timed:3000:0:" + info + "A1\r\nB2\r\n"},
       {"C3", "D4"}},
      {"approved cart",
       {line("A1"), line("B2")},
       {"B2"},
       ILMRCatalogCarts::aaeCartApproved,
       false,
       {"message:approved: B2|Schließen", "timed:3000:0:" + info + "A1\r\n"},
       {"B2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.vCalls.clear();
    f.vLines = c.lines;
    f.vFailing = c.failing;
    f.vError = c.error;
    EXPECT_EQ(handle->PutQuickorderIntoShoppingCart(), c.result);
    // Leaves out the put lines but keeps the remaining ones in their order, so the error has to
    // come before the timed window.
    QStringList shown = f.vCalls.filter(QRegularExpression("^(message|timed):"));
    EXPECT_EQ(shown, c.shown);
    QStringList left;
    for (const auto& l : f.vLines)
      if (l.State == 1) left << l.PartNo;
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(LMRCatalogTest, ARetriedQuickOrderPutsNoLineTwice) {
  f.vLines = {line("A1"), line("B2"), line("C3")};
  // The first call puts A1 and removes it, then stops at B2. B2 and C3 remain for the second call.
  f.vFailing = {"B2"};
  EXPECT_FALSE(handle->PutQuickorderIntoShoppingCart());
  f.vFailing.clear();
  EXPECT_TRUE(handle->PutQuickorderIntoShoppingCart());
  EXPECT_EQ(f.vCalls.filter("put:").size(), 4);  // A1, B2 failed, B2, C3
  EXPECT_EQ(f.vCalls.filter("put:A1").size(), 1);
  EXPECT_TRUE(f.vLines.isEmpty());
  // The target found by the first put serves the following lines.
  EXPECT_EQ(f.vCalls.filter("put:C3").first(), "put:C3:2:g:t:7");
}

TEST_F(LMRCatalogTest, AReadOnlyCallerCartIsNoTarget) {
  f.vLines = {line("A1")};
  f.vCaller = 3;
  // A read-only caller cart is passed over: the put starts with cart 0 and a cart is chosen. Once
  // it is writable again, its id 3 is handed on directly.
  f.vReadOnly = true;
  EXPECT_TRUE(handle->PutQuickorderIntoShoppingCart());
  EXPECT_EQ(f.vCalls.first(), "put:A1:2:g:t:0");
  f.vLines = {line("A1")};
  f.vReadOnly = false;
  EXPECT_TRUE(handle->PutQuickorderIntoShoppingCart());
  EXPECT_EQ(f.vCalls.filter("put:").last(), "put:A1:2:g:t:3");
}

TEST_F(LMRCatalogTest, DefaultCartDataPerOrderType) {
  // The decimal comma has to be understood, giving 2.5. Only type 1 takes the rebate over; for
  // types 2 and 3 it stays 0 although the setting is present.
  settings["ShoppingCarts/OrderRebate"] = "2,5";
  struct Case {
    int type;
    bool result, addresses, rebate;
    double amount;
  } cases[] = {{1, true, true, true, 2.5},
               {2, true, true, false, 0},
               {3, true, false, false, 0},
               {0, false, false, false, 0},
               {4, false, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TLMRCartDefaults d;
    ASSERT_EQ(handle->SetDefaultShoppingCartData(c.type, d), c.result);
    // For types 0 and 4 the return value is all that is checked.
    if (!c.result) continue;
    EXPECT_EQ(d.CreatedBy, "tester");
    EXPECT_TRUE(d.CreatedAt.isValid());
    EXPECT_EQ(d.ListPriceTag, "LP1");
    EXPECT_EQ(d.ProjectId, "P-9");
    EXPECT_EQ(d.CustomerNumber, "K-100");
    EXPECT_EQ(d.CustomerPriceGroup, "PG2");
    EXPECT_EQ(d.WithAddresses, c.addresses);
    EXPECT_EQ(d.WithRebate, c.rebate);
    EXPECT_DOUBLE_EQ(d.ProjectRebate, c.amount);
  }
  // An unreadable rebate is 0 with a log line.
  TLogCapture log;
  settings["ShoppingCarts/OrderRebate"] = "abc";
  TLMRCartDefaults d;
  EXPECT_TRUE(handle->SetDefaultShoppingCartData(1, d));
  EXPECT_DOUBLE_EQ(d.ProjectRebate, 0);
  EXPECT_TRUE(log.Contains("OrderRebate"));
}

TEST_F(LMRCatalogTest, MenuStates) {
  const QString show = "MNUMAIN_CustomerArticles_Show", edit = "MNUMAIN_CustomerArticles_Edit",
                neu = "MNUMAIN_CustomerArticles_New", home = "MNUMAIN_Internet_KorvaneHome",
                sheet = "MNUMAIN_Datasheet";
  // Show and New are opposites: one is for normal nodes, the other for the customer articles. Edit
  // needs the customer articles and a selected row, so "A1" on a normal node isn't enough. The
  // entries that open pages follow the connection alone.
  struct Case {
    const char* name;
    bool internet, customerTree;
    QString row;
    bool show, neu, edit, home;
  } cases[] = {
      {"normal node online", true, false, "A1", true, false, false, true},
      {"normal node offline", false, false, "", true, false, false, false},
      {"customer articles with a row", true, true, "A1", false, true, true, true},
      {"customer articles without a row", false, true, "", false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle->SetInternetHook([&] { return c.internet; });
    f.vCustomerTree = c.customerTree;
    f.vRowKey = c.row;
    // Cleared so that a state set in the previous case can't pass for one set in this case.
    f.vEnabled.clear();
    handle->SetMenues();
    EXPECT_EQ(f.vEnabled.value(show), c.show);
    EXPECT_EQ(f.vEnabled.value(neu), c.neu);
    EXPECT_EQ(f.vEnabled.value(edit), c.edit);
    EXPECT_EQ(f.vEnabled.value(home), c.home);
    EXPECT_EQ(f.vEnabled.value("MNUMAIN_VEXEL_ONLINE"), c.internet);
    // Holds in all four cases, because the recorder always has a current node here.
    EXPECT_TRUE(f.vEnabled.value(sheet));
    EXPECT_TRUE(f.vShown.value("MNUMAIN_CartFromArchive"));
  }
  // Nothing while the window is built.
  f.vEnabled.clear();
  handle->SetInitializing(true);
  handle->SetMenues();
  EXPECT_TRUE(f.vEnabled.isEmpty());
}

TEST_F(LMRCatalogTest, InfoFilesStopAtTheFirstEmptyEntry) {
  ASSERT_TRUE(testsupport::writeFile(dir.path() + "/Info/One.txt", "one"));
  ASSERT_TRUE(testsupport::writeFile(dir.path() + "/Info/Two.txt", "two"));
  // An entry is the file name and, after the comma, the settings key that hides the file once it
  // is ticked.
  settings["Info/Text1"] = "One.txt,Info/HideOne";
  // A file that doesn't exist is passed over, and the reading goes on with the next entry. An
  // empty entry, by contrast, ends it.
  settings["Info/Text2"] = "Missing.txt,Info/HideMissing";
  settings["Info/Text3"] = "Two.txt,Info/HideTwo";
  settings["Info/Text5"] = "Two.txt,Info/HideTwo";  // after the gap: never read
  // The user ticks the box under every file shown, so a hide key is written for both existing
  // files.
  f.vTick = true;
  handle->ShowExternalInfoFile(false);
  EXPECT_EQ(f.vCalls, (QStringList{"textfile:One.txt:Information:Diesen Dialog nicht mehr anzeigen",
                                   "textfile:Two.txt:Information:Diesen Dialog nicht mehr anzeigen"}));
  EXPECT_EQ(written, (QStringList{"Info/HideOne=1@4", "Info/HideTwo=1@4"}));
  // Ticked files stay away, unless all are asked for from the menu.
  f.vCalls.clear();
  // Nothing appears because the write hook has stored the hide keys, and they are read again on
  // this call.
  handle->ShowExternalInfoFile(false);
  EXPECT_TRUE(f.vCalls.isEmpty());
  handle->DoMenuAction(QStringLiteral("MNUMAIN_Extras_Info"));
  EXPECT_EQ(f.vCalls, (QStringList{"textfile:One.txt:Information:", "textfile:Two.txt:Information:"}));
  // An empty first entry shows nothing at all.
  f.vCalls.clear();
  // Even the request for all files stops at an empty first entry, although Text2 and Text3 are
  // still set.
  settings["Info/Text1"] = "";
  handle->ShowExternalInfoFile(true);
  EXPECT_TRUE(f.vCalls.isEmpty());
}

}  // namespace

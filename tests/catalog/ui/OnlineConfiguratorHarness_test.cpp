// The online configurator in its dialog against the demo configurator page,
// served on 127.0.0.1: the posted result reaches the quick order through
// the loopback listener; leaving, closing by hand and look-alike addresses
// give nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebEngineView>

#include "../../foundation/ui/WebEngineAsan.h"
#include "../../foundation/ui/WebWait.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "TestServers.h"
#include "articles/IPCConfiguratorController.h"
#include "catalog/LMRCatalogTargets.h"
#include "catalog/ui/FoIPCOnlineDialog.h"
#include "catalog/ui/LMRCatalogConfigurators.h"
#include "demo/DemoConfigurators.h"
#include "foundation/db/URLController.h"

namespace {

// One online configurator, without a database.
class TOneConfigurator : public TIPCConfiguratorLoader {
 public:
  bool LoadMasterlist() override {
    // The tests depend on both values: KM-7QX2 is the key that Run starts, and 4711 has to come
    // back as id=4711 in the expanded address.
    vMasterList->AddConfigurator("KM-7QX2", 4711, true, false, "DE", "Schütz", QString());
    return true;
  }
  std::unique_ptr<TIPCConfigurators> Load(const TLMRTreeKey& pKey) override {
    return std::make_unique<TIPCConfigurators>(pKey, false);
  }
  void LoadConfiguratorNodelist(const QString&, QStringList* pList) override { pList->clear(); }
};

// The quick order as far as a configurator reaches it.
class TRecordingQuickorder : public ILMRCatalogQuickorder {
 public:
  int LineCount() const override { return 0; }
  TLMRQuickorderLine Line(int) const override { return {}; }
  void RemoveLine(int) override {}
  // Calls are recorded as short strings in one list, so a test can compare what was called, with
  // which text and in which order.
  void Clear() override { Calls << "clear"; }
  TLMRCartRef CallerCart() const override { return {}; }
  bool Show() override {
    Calls << "show";
    return true;
  }
  void AddPartNo(const QString& p) override { Calls << "add " + p; }
  bool PasteText(const QString& pText) override {
    Calls << "paste " + pText;
    // Empty text counts as a failed paste, yet the call is recorded first, so even an empty paste
    // would show up in Calls.
    return !pText.isEmpty();
  }
  QStringList Calls;
};

// Waits until the page shows its form; false when it never does.
bool PageReady(QWebEnginePage* pPage) {
  // The deadline covers the whole load. Until the form exists the script yields 0, so the loop
  // keeps asking.
  QDeadlineTimer lDeadline(20000);
  while (!lDeadline.hasExpired()) {
    if (RunScript(pPage, "document.getElementById('take') ? 1 : 0").toInt() == 1) return true;
    // The page loads through this thread's event loop, so without this the polling could wait for
    // a page that makes no progress.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return false;
}

class OnlineConfiguratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only targets beginning with /configurator/? get the demo page. The hook, the return address
    // and its look-alike lack the question mark there and get the "elsewhere" page, which has no
    // form and no result.
    server = std::make_unique<testsupport::TTestHttpServer>([](const testsupport::THttpRequest& pRequest) {
      if (pRequest.vTarget.rfind("/configurator/?", 0) != 0)
        return testsupport::THttpReply::Text(200, "OK", "<html><body>elsewhere</body></html>");
      // Part number, quantity 2 and two options with their texts; the first test expects exactly
      // these again in the pasted line.
      const QByteArray lPage = DemoConfiguratorPage(
          DemoConfiguratorResult("7QX2 214-1KG40", 2, {{"A12", "Flansch B5"}, {"K03", "Bremse"}}));
      testsupport::THttpReply lReply = testsupport::THttpReply::Text(200, "OK", lPage.toStdString());
      lReply.vHeaders.push_back({"Content-Type", "text/html; charset=utf-8"});
      return lReply;
    });
    // The addresses below are built from the running server, so a failed start ends the set-up
    // here.
    ASSERT_TRUE(server->Start());
    const QString lBase = QString::fromStdString(server->Url("/configurator/"));
    urls.AddURL("IPCOnline", lBase + "?kmat=[*CONFIGKMAT*]&lang=[*DATALANG*]");
    // This part starts with & because it continues the query of IPCOnline; the first test looks
    // for kmat and id in the same expanded address.
    urls.AddURL("IPCOnlineParams2", "&id=[*CONFIGID*]&hook=[*CONFIGHOOKURL*]&return=[*CONFIGRETURNURL*]");
    urls.AddURL("CONFIGHOOKURL", QString::fromStdString(server->Url("/configurator/hook")));
    urls.AddURL("CONFIGRETURNURL", QString::fromStdString(server->Url("/configurator/return")));
    ipc = std::make_unique<TIPCConfiguratorController>(std::make_unique<TOneConfigurator>());
    ASSERT_TRUE(ipc->InitVEXELBase("DE", "DE"));
    form.resize(900, 600);
    // The context gets plain pointers and lambdas into this fixture, so the members it refers to
    // must outlive the object that receives it.
    TLMRConfiguratorContext c;
    c.Form = &form;
    c.IPC = ipc.get();
    c.URLs = &urls;
    c.Quickorder = [this] { return &quickorder; };
    c.DataLanguage = [] { return QStringLiteral("DE"); };
    c.Region = [] { return QStringLiteral("DE"); };
    // Returns the default text for whatever is asked, so no string table is needed.
    c.Text = [](const char*, const char* pDefault) { return QString::fromUtf8(pDefault); };
    starts = std::make_unique<TLMRCatalogConfigurators>(std::move(c));
  }
  void TearDown() override { server->Stop(); }

  // Runs the configurator with pAction on its dialog once the page shows.
  bool Run(const std::function<void(TFoIPCOnlineDialog*)>& pAction) {
    // Must be set up before the start below, which blocks while the dialog is open; the action
    // then runs from inside the dialog's event loop.
    WhenModal<TFoIPCOnlineDialog>(
        [pAction](TFoIPCOnlineDialog* pDialog) {
          // Not a fatal failure, so the action still runs and can end the dialog instead of
          // leaving Run blocked.
          if (!PageReady(pDialog->Browser()->page())) ADD_FAILURE() << "the configurator page did not show";
          pAction(pDialog);
        },
        20000);
    return starts->StartOnlineConfigurator("KM-7QX2");
  }

  std::unique_ptr<testsupport::TTestHttpServer> server;
  TURLData urls;
  std::unique_ptr<TIPCConfiguratorController> ipc;
  QWidget form;
  TRecordingQuickorder quickorder;
  // Declared last and therefore destroyed first, while the form, address table, controller and
  // quick order it points to still exist.
  std::unique_ptr<TLMRCatalogConfigurators> starts;
};

}  // namespace

TEST_F(OnlineConfiguratorTest, ThePostedResultBecomesQuickOrderLines) {
  TLogCapture lLog;
  QString lHook;
  EXPECT_TRUE(Run([&](TFoIPCOnlineDialog* pDialog) {
    // Copied out because the port is needed again after the dialog has gone.
    lHook = pDialog->HookURL();
    // The page got our listener's address, not the table's.
    EXPECT_TRUE(pDialog->ExpandedURL().contains("kmat=KM-7QX2"));
    EXPECT_TRUE(pDialog->ExpandedURL().contains("id=4711"));
    // The hook is itself an address inside a query, so it appears percent-encoded, with : as %3A
    // and / as %2F.
    EXPECT_TRUE(pDialog->ExpandedURL().contains(QUrl::toPercentEncoding(lHook)));
    RunScript(pDialog->Browser()->page(), "document.getElementById('take').click(); 1");
  }));
  ASSERT_EQ(quickorder.Calls.size(), 2);
  // The options follow the part number after -Z, joined by +: A12 and K03 give -ZA12+K03. Then
  // come a tab, the quantity 2, a tab and the code:text pairs.
  EXPECT_EQ(quickorder.Calls[0], "paste 7QX2 214-1KG40-ZA12+K03\t2\tA12:Flansch B5 K03:Bremse\r\n");
  EXPECT_EQ(quickorder.Calls[1], "show");
  EXPECT_TRUE(lLog.Has("End VEXEL Online: 1"));
  EXPECT_TRUE(lLog.Has("VEXEL Online: Std Encoding Found"));
  // Once the dialog closed, nobody takes a post any more.
  QTcpSocket lLate;
  lLate.connectToHost("127.0.0.1", quint16(QUrl(lHook).port()));
  EXPECT_FALSE(lLate.waitForConnected(2000));
}

TEST_F(OnlineConfiguratorTest, WaysOutWithoutAResult) {
  const QString lReturn = urls.GetURL("CONFIGRETURNURL");
  struct TCase {
    const char* Name;
    // Some actions capture lReturn by reference, which works because the cases run within this
    // test.
    std::function<void(TFoIPCOnlineDialog*)> Action;
    const char* Log;
  } kCases[] = {
      {"return link",
       [](TFoIPCOnlineDialog* d) {
         RunScript(d->Browser()->page(), "document.getElementById('leave').click(); 1");
       },
       "Navigate VEXEL Online: RETURN Found"},
      {"return address in other letter case",
       [&](TFoIPCOnlineDialog* d) {
         // The whole address is upper-cased and only the scheme put back, so the path becomes
         // /CONFIGURATOR/RETURN and must still count as the return address.
         RunScript(d->Browser()->page(),
                   "location.href = '" + lReturn.toUpper().replace("HTTP://", "http://") + "'; 1");
       },
       "Navigate VEXEL Online: RETURN Found"},
      {"closed by hand", [](TFoIPCOnlineDialog* d) { d->close(); }, "End VEXEL Online: 0"},
      {"an address that only begins with the return address",
       [&](TFoIPCOnlineDialog* d) {
         // Gives /configurator/returnx, which a mere prefix comparison would take for the return
         // address.
         RunScript(d->Browser()->page(), "location.href = '" + lReturn + "x'; 1");
         // Keeps events running for 1.5 seconds, so that a dialog wrongly reacting to this address
         // has time to close before the check.
         QDeadlineTimer lWait(1500);
         while (!lWait.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
         EXPECT_TRUE(d->isVisible());
         // Nothing else ends the dialog in this case, and Run returns only after it closes.
         d->close();
       },
       "End VEXEL Online: 0"},
  };
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TLogCapture lLog;
    // The recorder is shared by the cases, so calls from an earlier one must not count here.
    quickorder.Calls.clear();
    EXPECT_FALSE(Run(c.Action));
    EXPECT_TRUE(quickorder.Calls.isEmpty());
    EXPECT_TRUE(lLog.Has(QString::fromLatin1(c.Log))) << lLog.Lines().join("|").toStdString();
    EXPECT_TRUE(lLog.Has("End VEXEL Online: 0"));
  }
}

TEST_F(OnlineConfiguratorTest, AnUnknownConfiguratorStartsNothing) {
  // No modal action is set up here, because no dialog may open for a key the master list lacks.
  EXPECT_FALSE(starts->StartOnlineConfigurator("KM-NONE"));
  EXPECT_FALSE(starts->StartConfigurator("KM-NONE", true));
  EXPECT_TRUE(quickorder.Calls.isEmpty());
}

TEST_F(OnlineConfiguratorTest, TransferFileLinesGoStraightToTheQuickOrder) {
  struct TCase {
    QString Text;
    QStringList Calls;
    bool Result;
  } kCases[] = {
      {"7QX2 100-0AA00\t3\r\n", {"paste 7QX2 100-0AA00\t3\r\n", "show"}, true},
      {"  \r\n", {}, false},
      {"", {}, false},
  };
  // The first text must arrive unchanged, line end included. The blank line is not empty, so the
  // recorder would accept it; the empty list shows that it was turned away before any paste.
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Text.toStdString());
    quickorder.Calls.clear();
    EXPECT_EQ(starts->LinesIntoQuickorder(c.Text), c.Result);
    EXPECT_EQ(quickorder.Calls, c.Calls);
  }
}

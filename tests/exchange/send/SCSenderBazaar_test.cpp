/*
 * Checks the ways an order goes to the shop or to paper: as a shop file, as an upload page opened
 * in a browser and as a printout. Derived senders and a recording printer supply the data and note
 * the calls, so Send runs its real steps although it is given a null order. The file and the page
 * are compared byte for byte with golden files, which are written anew first if
 * LUMORA_WRITE_GOLDEN is set. Refused sends are judged by their status and by what was not opened
 * or printed.
 */
#include "exchange/send/SCSenderBazaar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "exchange/send/SCSenderPrinter.h"
#include "foundation/text/Codepage.h"

namespace {

// Blanks, reserved and control characters become percent codes, such as %2B for a plus and %09 for
// a tab. Letters beyond ASCII stay as they are, and so do the tilde, quotation mark, angle
// brackets and braces of the last row.
TEST(ShopFileEncodeText, ReservedAndControlCharactersOnly) {
  struct TCase {
    QString vText;
    QString vExpected;
  } lCases[] = {
      {"50% Rabatt", "50%25%20Rabatt"},
      {"A12+B34", "A12%2BB34"},
      {" !#$%&'()*+,/:;=?@[]", "%20%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
      {"Kühler ß-Größe", "K\u00FChler%20\u00DF-Gr\u00F6\u00DFe"},
      {"a\tb\r\nc", "a%09b%0D%0Ac"},
      {"~\"<>{}", "~\"<>{}"},
  };
  for (const TCase& lCase : lCases) EXPECT_EQ(ShopFileEncodeText(lCase.vText), lCase.vExpected);
}

// Holds one plain position with price and description and one configured position with options, so
// the golden file covers both kinds. The date is fixed, as the file could not be compared
// otherwise.
TBazaarFileData FixtureShopData() {
  TBazaarFileData lData;
  lData.vProgramVersion = QStringLiteral("9.2.0.117");
  lData.vServiceName = QStringLiteral("QX");
  lData.vLanguage = QStringLiteral("DE");
  lData.vCurrency = QStringLiteral("EUR");
  lData.vToday = QDate(2026, 3, 5);
  TBazaarFilePosition lPlain;
  lPlain.vProdId = QStringLiteral("3VR9 001-0AA00");
  lPlain.vLPrice = 1234.5;
  lPlain.vQty = 2;
  lPlain.vDescription = QStringLiteral("Schütz 50% Rabatt");
  TBazaarFilePosition lConfigured;
  lConfigured.vProdId = QStringLiteral("7QX2 214-1KG40-0XB0");
  lConfigured.vQty = 1;
  lConfigured.vConfigured = true;
  lConfigured.vOptions = QStringLiteral("A12+B34");
  lData.vPositions << lPlain << lConfigured;
  return lData;
}

// Replaces just the reading of the cart; encoding and writing remain those of the base class.
class TFakeShopFileSender : public TSCSenderBazaarFile {
 protected:
  bool ReadShopData(TBazaarFileData& pData) const override {
    pData = FixtureShopData();
    return true;
  }
};

TEST(SCSenderBazaarFile, WritesTheGoldenShopFile) {
  QTemporaryDir lDir;
  TFakeShopFileSender lSender;
  EXPECT_EQ(lSender.Send(nullptr), scsSendError);  // no file name
  // The folder neu does not exist yet, so success also shows that the sender creates it.
  lSender.SetFilename(lDir.filePath(QStringLiteral("neu/Mein Korb.BZR")));
  ASSERT_EQ(lSender.Send(nullptr), scsSendOK);
  const QByteArray lBytes = testsupport::readFile(lSender.Filename());
  const QString lGolden = testsupport::testDataDir() + QStringLiteral("/exchange/send/shop-file.bzr");
  // With the variable set, the comparison below reads back what was just written, so such a run
  // renews the golden file but cannot find a change in it.
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) testsupport::writeFile(lGolden, lBytes);
  EXPECT_EQ(lBytes, testsupport::readFile(lGolden));
  // The file uses one byte per character: ü is the byte FC and not a percent code, while the blank
  // and the percent sign become %20 and %25.
  EXPECT_TRUE(lBytes.contains("Beschreibung=Sch\xFCtz%2050%25%20Rabatt\r\n"));
  EXPECT_TRUE(lBytes.contains("Prod_Id=7QX2%20214-1KG40-0XB0\r\nQuantity=1\r\nSKU=A12%2BB34\r\nKMAT=1\r\n"));
  // The last position is also followed by an empty line.
  EXPECT_TRUE(lBytes.endsWith("KMAT=1\r\n\r\n"));
  // A folder in the way of the file: an error, nothing else written.
  lSender.SetFilename(lDir.path());
  EXPECT_EQ(lSender.Send(nullptr), scsSendError);
}

// Holds ü once as UTF-8 bytes and once as a character reference, next to escaped characters, so
// the page has to carry text that already contains escapes.
const QByteArray kUploadXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cart region=\"DE\"><item text=\"K\xC3\xBChler &amp; "
    "L&#252;fter &lt;3\"/>"
    "</cart>";

// The overrides read the public fields when they are called, so a test can change URL and document
// up to the call of Send.
class TFakeUploadSender : public TSCSenderBazaarUpload {
 public:
  QString vURL = QStringLiteral("https://127.0.0.1:8443/shop/upload?x=1&y=2");
  QByteArray vXml = kUploadXml;

 protected:
  QString UploadURL() const override { return vURL; }
  QByteArray UploadXML() const override { return vXml; }
  QString Caption() const override { return QStringLiteral("In den Warenkorb legen."); }
};

TEST(SCSenderBazaarUpload, WritesTheGoldenPageAndOpensIt) {
  QTemporaryDir lDir;
  TFakeUploadSender lSender;
  lSender.SetPageFolder(lDir.filePath(QStringLiteral("cache/BazaarUpload")));
  QStringList lOpened;
  lSender.SetOpenFile([&](const QString& pFile) {
    lOpened << pFile;
    return true;
  });
  ASSERT_EQ(lSender.Send(nullptr), scsSendOK);
  // Comparing the whole list also proves that the page was opened just once.
  EXPECT_EQ(lOpened, QStringList(lSender.PageFile()));
  // Only the owner may enter the folder or list it.
  EXPECT_EQ(testsupport::fileMode(lDir.filePath(QStringLiteral("cache/BazaarUpload"))), 0700);
  const QByteArray lPage = testsupport::readFile(lSender.PageFile());
  const QString lGolden = testsupport::testDataDir() + QStringLiteral("/exchange/send/upload-page.htm");
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) testsupport::writeFile(lGolden, lPage);
  EXPECT_EQ(lPage, testsupport::readFile(lGolden));
  // The document sits in a textarea, so its markup is escaped once more. The DOCTYPE is not in
  // kUploadXml; the sender puts it between the XML declaration and the cart element.
  EXPECT_TRUE(
      lPage.contains("?&gt;&lt;!DOCTYPE cart SYSTEM &quot;cart_V2.dtd&quot;&gt;\r\n&lt;cart region="));
  // The ampersand of the query has to be escaped inside the attribute; the browser turns it back.
  EXPECT_TRUE(lPage.contains("action=\"https://127.0.0.1:8443/shop/upload?x=1&amp;y=2\""));
  EXPECT_TRUE(lPage.contains("charset=UTF-8"));
  EXPECT_TRUE(lPage.contains("&lt;/cart&gt;</textarea>\r\n      </SPAN>"));
}

// Each row spoils one condition of an upload that would otherwise work, and none of them may reach
// the browser.
TEST(SCSenderBazaarUpload, RefusesWithoutOpeningTheBrowser) {
  struct TCase {
    const char* vName;
    QString vURL;
    QByteArray vXml;
    bool vBlockFolder;
  } lCases[] = {
      {"http action", "http://127.0.0.1/shop", kUploadXml, false},
      {"no URL", "", kUploadXml, false},
      {"no cart element", "https://127.0.0.1/shop", "<?xml version=\"1.0\"?><basket/>", false},
      {"no document", "https://127.0.0.1/shop", "", false},
      {"page not written", "https://127.0.0.1/shop", kUploadXml, true},
  };
  for (const TCase& lCase : lCases) {
    QTemporaryDir lDir;
    TFakeUploadSender lSender;
    lSender.vURL = lCase.vURL;
    lSender.vXml = lCase.vXml;
    const QString lFolder = lDir.filePath(QStringLiteral("pages"));
    lSender.SetPageFolder(lFolder);
    // A plain file under the folder's name keeps the folder from being created, even for a user
    // whom missing permissions would not stop.
    if (lCase.vBlockFolder) ASSERT_TRUE(testsupport::writeFile(lFolder, "a file where the folder goes"));
    int lOpened = 0;
    lSender.SetOpenFile([&](const QString&) { return ++lOpened > 0; });
    EXPECT_EQ(lSender.Send(nullptr), scsSendError) << lCase.vName;
    EXPECT_EQ(lOpened, 0) << lCase.vName;
  }
}

// A printer that records what it was asked.
struct TPrinterLog {
  QList<int> vKinds;
  int vPrinted = 0;
  // Printers created less printers destroyed; 0 means that none is left.
  int vAlive = 0;
};

// Writes to a log owned by the test, because the sender creates and destroys the printer itself
// and the record must outlive it.
class TFakePrinter : public TSCOrderPrinter {
 public:
  TFakePrinter(TPrinterLog& pLog, bool pPrints) : vLog(pLog), vPrints(pPrints) { ++vLog.vAlive; }
  ~TFakePrinter() override { --vLog.vAlive; }
  bool Fill(TSCPrintKind pKind, TSCOrder*, TLMRBaseDataController*) override {
    vLog.vKinds << pKind;
    return true;
  }
  bool Print() override {
    // The flag adds 1 or 0, so a cancelled print is not counted.
    vLog.vPrinted += vPrints;
    return vPrints;
  }

 private:
  TPrinterLog& vLog;
  bool vPrints;
};

// Terms are asked for an order fax alone, and before the printer is filled: when they are
// declined, vKinds stays empty. Test prints and confirmations never count as sent, even if
// printing works, and a test goes before a confirmation.
TEST(SCSenderPrinter, OnlyAPrintedOrderFaxCountsAsSent) {
  struct TCase {
    const char* vName;
    bool vTest;
    bool vConfirmation;
    bool vAcceptTerms;
    bool vPrints;
    TSCSenderStatus vExpected;
    int vTermsShown;
    QList<int> vKinds;
  } lCases[] = {
      {"order fax", false, false, true, true, scsSendOK, 1, {spkOrderFax}},
      {"terms declined", false, false, false, true, scsNotSent, 1, {}},
      {"print cancelled", false, false, true, false, scsNotSent, 1, {spkOrderFax}},
      {"test print", true, false, false, true, scsNotSent, 0, {spkTest}},
      {"confirmation", false, true, false, true, scsNotSent, 0, {spkConfirmation}},
      {"test before confirmation", true, true, false, true, scsNotSent, 0, {spkTest}},
  };
  for (const TCase& lCase : lCases) {
    TPrinterLog lLog;
    int lTermsShown = 0;
    // Both callbacks hold references to lLog and lTermsShown, which therefore have to be declared
    // before the sender.
    TSCSenderPrinter lSender([&] { return std::make_unique<TFakePrinter>(lLog, lCase.vPrints); },
                             [&] {
                               ++lTermsShown;
                               return lCase.vAcceptTerms;
                             });
    EXPECT_TRUE(lSender.vAsTest);  // a new sender prints a test
    lSender.Init(nullptr, nullptr, lCase.vTest, lCase.vConfirmation);
    EXPECT_EQ(lSender.Send(nullptr), lCase.vExpected) << lCase.vName;
    EXPECT_EQ(lTermsShown, lCase.vTermsShown) << lCase.vName;
    EXPECT_EQ(lLog.vKinds, lCase.vKinds) << lCase.vName;
    // The sender still exists at this point, so Send itself must have released the printer.
    EXPECT_EQ(lLog.vAlive, 0) << lCase.vName;
  }
}

}  // namespace

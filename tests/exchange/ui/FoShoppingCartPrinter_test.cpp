// The order and offer print forms printed into PDF files through QPrinter
// and read back with pdftotext: the demo order as each print kind, lines
// left out, prices on request, totals, weight, a cart of two pages with the
// grid header on each, the offer's columns; the print preview offscreen;
// a cart that cannot be read printing nothing; the fax channel's printer.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "exchange/send/SCSenderPrinter.h"
#include "exchange/ui/FoShoppingCartBillPrinter.h"
#include "exchange/ui/FoShoppingCartOfferPrinter.h"
#include "exchange/ui/SCCartPrint.h"
#include "print/PrintTestSupport.h"

using namespace printtest;

namespace {

// The second member converts amounts from another currency; the null here leaves it out, as these
// carts are priced in euros.
TSCPrintCurrency Euro() { return {QStringLiteral("EUR"), nullptr}; }

// A printer writing a PDF file on A4 with the forms' margins.
struct TPdfPrinter {
  QPrinter Printer{QPrinter::HighResolution};
  explicit TPdfPrinter(const QString& pFile) {
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(pFile);
    // The page is set up last, on a printer already switched to PDF, with the same call the forms'
    // layout offers.
    TSCPrintLayout::SetupPage(Printer);
  }
};

// pdftotext reads the prints back and pdftoppm draws the sample page; without either the fixture
// skips the test instead of failing it.
bool HavePoppler() {
  return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
         !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// The text of the PDF, or of one page of it.
QString PdfText(const QString& pFile, int pPage = 0) {
  // The layout mode keeps what stands side by side on the paper in one line of text, so a label
  // and its amount can be looked up as one string.
  QStringList lArgs{"-layout"};
  // Page 0 stands for the whole file; a page from 1 on is given as both first and last page.
  if (pPage > 0) lArgs << "-f" << QString::number(pPage) << "-l" << QString::number(pPage);
  lArgs << pFile << "-";
  QProcess lProcess;
  lProcess.start("pdftotext", lArgs);
  // A run that fails or takes over 30 seconds gives a marker text, in which none of the expected
  // strings is found.
  if (!lProcess.waitForFinished(30000) || lProcess.exitCode() != 0)
    return QStringLiteral("<pdftotext failed>");
  return QString::fromUtf8(lProcess.readAllStandardOutput());
}

// Loads the demo order into a real cart for each test and prints forms into the test's own folder.
// The usual path is FillData() on a form, then Print(), which paints the PDF and returns its text
// for the checks.
struct CartPrintTest : ::testing::Test {
  QTemporaryDir Dir;
  TDemoCarts Demo;
  std::unique_ptr<TShoppingCart> Cart;

  void SetUp() override {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm) are not installed";
    // The expected strings are in German format, such as 60,00 and 14.04.2025, and must not depend
    // on the machine's locale.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(Demo.Write()) << Demo.Error.toStdString();
    Cart = std::make_unique<TShoppingCart>(Services());
    ASSERT_TRUE(Cart->LoadCart(Demo.OrderFile()));
  }
  void TearDown() override {
    // TearDown() runs even when SetUp() has skipped the test, and then there is no cart yet.
    if (Cart) Cart->CloseCart();
  }
  // The cast holds because SetUp() loads an order file; a cart with other data must not go through
  // here.
  TSCOrder* Order() const { return static_cast<TSCOrder*>(Cart->SCData()); }

  // Prints the filled form into pName.pdf and gives its text.
  QString Print(TFoShoppingCartPrinterBase& pForm, const QString& pName, int* pPages = nullptr) {
    const QString lFile = Dir.filePath(pName + ".pdf");
    TPdfPrinter lPdf(lFile);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(pForm.PaintOn(&lPdf.Printer)) << pName.toStdString();
    TSCPrintLayout lLayout(pForm.Content());
    if (pPages) {
      // The page count is known only after painting, so the same content is laid out once more on
      // a second file, leaving the one under test untouched.
      TPdfPrinter lCount(Dir.filePath(pName + "-count.pdf"));
      lLayout.Paint(&lCount.Printer);
      *pPages = lLayout.PageCount();
    }
    return PdfText(lFile);
  }
  QString PrintBill(TSCPrintKind pKind, TSCOrder* pOrder, const QString& pName) {
    TFoShoppingCartBillPrinter lForm;
    // The currency has to be set before FillData(), which already converts the positions' amounts
    // and can fail on them.
    lForm.OnGetCurrency = Euro;
    EXPECT_TRUE(lForm.FillData(pKind, pOrder, nullptr));
    return Print(lForm, pName);
  }
};

}  // namespace

TEST_F(CartPrintTest, TheDemoOrderAsEachKind) {
  const struct {
    TSCPrintKind Kind;
    const char* Title;
    bool Fax;
  } kCases[] = {
      {spkOrderFax, "Bestellung", true},
      {spkConfirmation, "Bestellbestätigung", false},
      {spkOrder, "Bestellung", false},
      {spkTest, "Testdruck", false},
  };
  for (const auto& c : kCases) {
    // The kind's number goes into the file name, so the four prints do not overwrite one another.
    const QString lText = PrintBill(c.Kind, Order(), QStringLiteral("kind%1").arg(int(c.Kind)));
    EXPECT_TRUE(lText.contains(QString::fromUtf8(c.Title))) << lText.toStdString();
    // Compared with the flag in both directions: the fax line must be on the fax order and on none
    // of the other kinds.
    EXPECT_EQ(lText.contains("Fax an +49 40 5550199"), c.Fax) << c.Title;
    EXPECT_TRUE(lText.contains("Kundennummer: 10001"));
    EXPECT_TRUE(lText.contains("Wunschliefertermin: 14.04.2025"));
    EXPECT_TRUE(lText.contains("Projektkennzeichen Halle Süd"));
    EXPECT_TRUE(lText.contains("7QX2 214-1KG40-0XB0"));
    EXPECT_TRUE(lText.contains("auf Anfrage"));
    EXPECT_TRUE(lText.contains("Gesamtauftragswert: [EUR]"));
    EXPECT_TRUE(lText.contains("Gesamtpreis [EUR]:"));
    EXPECT_TRUE(lText.contains("Seite 1 von 1"));
  }
}

TEST_F(CartPrintTest, TheCartWindowsKindByState) {
  // The state is set to match, but the kind is passed by the test itself: the title follows the
  // kind, and neither of these two carries the fax line.
  Order()->Header()->State->SetValue(osNew);
  const QString lNew = PrintBill(spkTest, Order(), "new");
  EXPECT_TRUE(lNew.contains("Testdruck"));
  Order()->Header()->State->SetValue(osApproved);
  const QString lApproved = PrintBill(spkOrder, Order(), "approved");
  EXPECT_TRUE(lApproved.contains("Bestellung"));
  EXPECT_FALSE(lApproved.contains("Testdruck"));
  EXPECT_FALSE(lApproved.contains("Fax an"));
}

TEST_F(CartPrintTest, UnsetRequestedDateAndProjectPrintNoLine) {
  // Default-constructed values count as unset. The caption has to go along with the value, while
  // the order date shows that the rest of the head is still printed.
  Order()->OrderHeader()->ReqDeliveryDate = TAtomarDateTime();
  Order()->OrderHeader()->ProjectID = TAtomarString();
  const QString lText = PrintBill(spkOrder, Order(), "unset");
  EXPECT_FALSE(lText.contains("Wunschliefertermin"));
  EXPECT_FALSE(lText.contains("Projektkennzeichen"));
  EXPECT_TRUE(lText.contains("Auftragsdatum: 10.03.2025"));
}

TEST_F(CartPrintTest, TotalsAndTheWeightLineOfAPricedCart) {
  // Three positions at 20,00 each make 60,00. The weight of 1,500 is 0.25 taken six times, or
  // 0,500 for each position.
  auto lWeighed = SmallCart<TSCOrder>("Umbau", osApproved, 3, 0.25);
  const QString lText = PrintBill(spkOrder, lWeighed.get(), "weighed");
  EXPECT_TRUE(lText.contains("Gesamtauftragswert: [EUR] 60,00"));
  EXPECT_TRUE(lText.contains("Gesamtpreis [EUR]: 60,00 (*)"));
  EXPECT_TRUE(lText.contains("Gesamtgewicht (KG): 1,500 (**)"));
  EXPECT_TRUE(lText.contains("**: außer Positionen"));
  // Without weights both the weight line and its "**" footnote disappear, but the tax footnote
  // with the single star stays.
  auto lUnweighed = SmallCart<TSCOrder>("Umbau", osApproved, 3);
  const QString lPlain = PrintBill(spkOrder, lUnweighed.get(), "unweighed");
  EXPECT_FALSE(lPlain.contains("Gesamtgewicht"));
  EXPECT_FALSE(lPlain.contains("**:"));
  EXPECT_TRUE(lPlain.contains("*: zzgl. gesetzlicher USt."));
}

TEST_F(CartPrintTest, ALongCartRepeatsTheGridHeaderOnEveryPage) {
  auto lLong = SmallCart<TSCOrder>("Großauftrag", osApproved, 14);
  TFoShoppingCartBillPrinter lForm;
  lForm.OnGetCurrency = Euro;
  ASSERT_TRUE(lForm.FillData(spkOrder, lLong.get(), nullptr));
  int lPages = 0;
  // Called for the file and the page count; the text of the whole file is of no use here, as a
  // header found in it could come from either page.
  Print(lForm, "long", &lPages);
  ASSERT_EQ(lPages, 2);
  const QString lFile = Dir.filePath("long.pdf");
  // Each page is read on its own, so the grid header and the cart's name must be found on both.
  for (int p = 1; p <= 2; ++p) {
    const QString lPage = PdfText(lFile, p);
    EXPECT_TRUE(lPage.contains(QStringLiteral("Seite %1 von 2").arg(p))) << lPage.toStdString();
    EXPECT_TRUE(lPage.contains("Pos.-Nr.")) << p;
    EXPECT_TRUE(lPage.contains("Großauftrag")) << p;
  }
  EXPECT_TRUE(PdfText(lFile, 2).contains("7QX5 300-1013-0AA0"));
  // A page for the eye.
  const QString lPng = testsupport::artefactDir() + "/cart_order_print";
  QProcess lToPng;
  // With -singlefile the picture is named without a page number, so the check below can rely on
  // the plain name with .png.
  lToPng.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", lFile, lPng});
  ASSERT_TRUE(lToPng.waitForFinished(30000));
  EXPECT_EQ(lToPng.exitCode(), 0);
  EXPECT_GT(QFileInfo(lPng + ".png").size(), 0);
}

TEST_F(CartPrintTest, AFinishedOfferHidesListPriceAndRebate) {
  // The state decides: a new offer shows unit price and rebate and is titled as a test print, a
  // complete one has neither. The position price and the total of 40,00 for two positions are
  // printed in both cases.
  const struct {
    TSCCartStateType State;
    bool Columns;
  } kCases[] = {{osNew, true}, {osComplete, false}};
  for (const auto& c : kCases) {
    auto lOffer = SmallCart<TSCOffer>("Pumpwerk", c.State, 2);
    TFoShoppingCartOfferPrinter lForm;
    lForm.OnGetCurrency = Euro;
    ASSERT_TRUE(lForm.FillData(lOffer.get(), nullptr));
    const QString lText = Print(lForm, QStringLiteral("offer%1").arg(int(c.State)));
    EXPECT_EQ(lText.contains("Anlage zum Angebot: Pumpwerk - Testdruck"), c.Columns) << lText.toStdString();
    EXPECT_TRUE(lText.contains("Anlage zum Angebot: Pumpwerk"));
    EXPECT_EQ(lText.contains("Einzelpreis"), c.Columns);
    EXPECT_EQ(lText.contains("Rabatt"), c.Columns);
    EXPECT_TRUE(lText.contains("Pos.-Preis (EUR)"));
    EXPECT_TRUE(lText.contains("Gesamtpreis [EUR]: 40,00 (*)"));
    EXPECT_FALSE(lText.contains("Bestelleradresse"));
  }
}

TEST_F(CartPrintTest, ThePreviewsPrintEndsInTheFile) {
  TFoShoppingCartBillPrinter lForm;
  lForm.OnGetCurrency = Euro;
  ASSERT_TRUE(lForm.FillData(spkOrder, Order(), nullptr));
  const QString lFile = Dir.filePath("preview.pdf");
  // The form's own printer is switched to PDF beforehand, so accepting the print dialog writes the
  // file and needs no real printer.
  lForm.Printer().setOutputFormat(QPrinter::PdfFormat);
  lForm.Printer().setOutputFileName(lFile);
  bool lPrintFound = false;
  WhenModal<QPrintPreviewDialog>([&lPrintFound](QPrintPreviewDialog* pDialog) {
    // The preview offers no access to its print button, so the action is searched by its text. If
    // none matches, the dialog is rejected, which lets the test fail instead of hang.
    for (QAction* lAction : pDialog->findChildren<QAction*>())
      if (lAction->text() == "Print") {
        lPrintFound = true;
        lAction->trigger();
        return;
      }
    pDialog->reject();
  });
  // Printing from the preview opens this second dialog inside the first handler's trigger(), so
  // its handler has to be armed before the preview starts.
  WhenModal<QPrintDialog>([](QPrintDialog* pDialog) { pDialog->accept(); });
  EXPECT_TRUE(lForm.LetsDoDaPrint(nullptr));
  EXPECT_TRUE(lPrintFound);
  EXPECT_TRUE(lForm.vPrinted);
  EXPECT_TRUE(PdfText(lFile).contains("Bestellung"));
}

TEST_F(CartPrintTest, ThePreviewClosedPrintsNothing) {
  TFoShoppingCartBillPrinter lBill;
  lBill.OnGetCurrency = Euro;
  ASSERT_TRUE(lBill.FillData(spkTest, Order(), nullptr));
  const QString lFile = Dir.filePath("closed.pdf");
  lBill.Printer().setOutputFormat(QPrinter::PdfFormat);
  lBill.Printer().setOutputFileName(lFile);
  WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* pDialog) { pDialog->reject(); });
  EXPECT_FALSE(lBill.LetsDoDaPrint(nullptr));
  // vPrinted tells whether something was really printed, which for a bill agrees with the answer
  // of LetsDoDaPrint().
  EXPECT_FALSE(lBill.vPrinted);
  // The offer's print answers true either way.
  auto lOffer = SmallCart<TSCOffer>("Pumpwerk", osNew, 1);
  TFoShoppingCartOfferPrinter lOfferForm;
  ASSERT_TRUE(lOfferForm.FillData(lOffer.get(), nullptr));
  WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* pDialog) { pDialog->reject(); });
  EXPECT_TRUE(lOfferForm.LetsDoDaPrint(nullptr));
}

TEST_F(CartPrintTest, APositionThatCannotBeReadPrintsNothing) {
  // The position is priced in XQZ, a currency the converter below does not know.
  Order()->Positions()->Append(Position("7QX9 100-0AA00", "Sonderteil", 1, "9.00", "8.00", 0, "XQZ"));
  TFoShoppingCartBillPrinter lForm;
  // Euro amounts pass unchanged; any other currency comes back marked as on request. Here that
  // makes FillData() refuse the whole order instead of printing it with a position lacking its
  // price.
  lForm.OnGetCurrency = [] {
    return TSCPrintCurrency{QStringLiteral("EUR"), [](const TAtomarCurrency& pAmount, const QString& pFrom) {
                              if (pFrom == "EUR") return pAmount;
                              TAtomarCurrency lResult;
                              lResult.vOnRequest = true;
                              return lResult;
                            }};
  };
  EXPECT_FALSE(lForm.FillData(spkOrderFax, Order(), nullptr));
  const QString lFile = Dir.filePath("unread.pdf");
  TPdfPrinter lPdf(lFile);
  // After the failed filling both ways out are closed: painting on a given printer answers false,
  // and so does the modal print.
  EXPECT_FALSE(lForm.PaintOn(&lPdf.Printer));
  bool lOpened = false;
  // Watches for 300 ms for a modal dialog and records in lOpened whether one appeared, so that an
  // unexpected preview cannot block the test.
  const auto lWatch = CloseIfModal(lOpened, 300);
  EXPECT_FALSE(lForm.LetsDoDaPrint(nullptr));
  // The guard ends within its limit; it must not reach a later test's dialog.
  QTest::qWait(400);
  EXPECT_FALSE(lOpened);
  EXPECT_FALSE(QFileInfo::exists(lFile));
}

TEST_F(CartPrintTest, TheFaxChannelPrintsThroughTheBillPrinter) {
  TSCSenderPrinter lSender(SCOrderPrinterFactory(), [] { return true; });
  lSender.Init(nullptr, Order(), false, false);
  bool lPreviewed = false;
  WhenModal<QPrintPreviewDialog>([&lPreviewed](QPrintPreviewDialog* pDialog) {
    lPreviewed = true;
    pDialog->reject();
  });
  // Closing the preview prints nothing, and the sender passes that on as not sent, so a cancelled
  // fax is not taken for a sent order.
  EXPECT_EQ(lSender.Send(nullptr), scsNotSent);
  EXPECT_TRUE(lPreviewed);
}

namespace {

TEST_F(CartPrintTest, TheCartWindowsPrinterFollowsTheViewersKind) {
  // Registration sets a factory shared by the whole process. The test takes it and clears the
  // global at once, before the first assertion that could end the test, so later tests do not find
  // it set.
  RegisterSCCartPrinters();
  const TSCPrinterFactory lFactory = SCPrinterFactory();
  SetSCPrinterFactory(nullptr);
  ASSERT_TRUE(lFactory);
  // An order as the bill: a closed preview prints nothing.
  for (TSCCartPrintKind lKind : {cpkOrderTest, cpkOrderRequest}) {
    // A new printer for each kind, made and filled with the same kind, as the cases further down
    // show that any mismatch is refused.
    std::unique_ptr<ISCCartPrinter> lPrinter = lFactory(nullptr, lKind, nullptr);
    ASSERT_TRUE(lPrinter->FillData(Order(), lKind)) << int(lKind);
    bool lPreviewed = false;
    WhenModal<QPrintPreviewDialog>([&lPreviewed](QPrintPreviewDialog* pDialog) {
      lPreviewed = true;
      pDialog->reject();
    });
    EXPECT_FALSE(lPrinter->LetsDoDaPrint());
    EXPECT_TRUE(lPreviewed);
  }
  // A printer fills only the kind it was made for; a bill needs an order.
  auto lOffer = SmallCart<TSCOffer>("Pumpwerk", osNew, 1);
  // The first two rows fill a printer with another kind than it was made for, the third does so
  // with an offer. The fourth matches the kinds but gives a bill an offer, and the last two have
  // no cart at all.
  const struct {
    TSCCartPrintKind Made, Filled;
    TSCTemplate* Cart;
  } kRefused[] = {{cpkOrderTest, cpkOffer, Order()},           {cpkOffer, cpkOrderTest, Order()},
                  {cpkOffer, cpkOrderRequest, lOffer.get()},   {cpkOrderTest, cpkOrderTest, lOffer.get()},
                  {cpkOrderRequest, cpkOrderRequest, nullptr}, {cpkOffer, cpkOffer, nullptr}};
  for (const auto& c : kRefused)
    EXPECT_FALSE(lFactory(nullptr, c.Made, nullptr)->FillData(c.Cart, c.Filled))
        << int(c.Made) << " " << int(c.Filled);
  // An offer with the offer printer, which answers true.
  std::unique_ptr<ISCCartPrinter> lPrinter = lFactory(nullptr, cpkOffer, nullptr);
  ASSERT_TRUE(lPrinter->FillData(lOffer.get(), cpkOffer));
  WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* pDialog) { pDialog->reject(); });
  // The preview is closed here too; true from an offer printer therefore does not mean that
  // something was printed.
  EXPECT_TRUE(lPrinter->LetsDoDaPrint());
}

}  // namespace

// The cart imports on a cart controller over scratch folders: the rows of
// list files and position lists, the sheet choice of workbooks, the VSR
// sheet, whole cart documents, the configurator's transfer file and an old
// customer database's cart; the round trip of an order through the cart
// exports. Numbers and texts are invented.
#include "exchange/cart/SCImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "../../carts/CartControllerSupport.h"
#include "CommonExportFakes.h"
#include "ExportReaders.h"
#include "LogCapture.h"
#include "OldKDBTestSupport.h"
#include "TestSupport.h"
#include "articles/PartNoNormalizer.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"
#include "exchange/cart/SCExport.h"
#include "foundation/db/DBBackend.h"

using namespace carttest;
using FT = TCommonImportSourceFileType;
using R = TCommonImportResultType;

namespace {

// Knows a few numbers in a lower-case, unspaced spelling.
class TFakeNormalizer : public tPartNoNormalizerTemplate {
 public:
  tPartNoRec NormalizedNumber() const override { return vReadable; }
  tPartNoRec ReadableNumber() const override { return vReadable; }
  // Drops blanks and upper-cases before the lookup: " 7qx2214-1kg40-0xb0 " becomes
  // 7QX2214-1KG40-0XB0 and is found as "7QX2 214-1KG40-0XB0". The options of the given number are
  // carried over into the result.
  bool LoadNumber(const tPartNoRec& pPartNo) override {
    static const std::map<QString, QString> kKnown = {{"7QX2214-1KG40-0XB0", "7QX2 214-1KG40-0XB0"},
                                                      {"7QX5500-2AB00", "7QX5 500-2AB00"},
                                                      {"7QX2214-1KG40-0XB0-Z", "7QX2 214-1KG40-0XB0-Z"}};
    // Cleared first, so that after an unknown number the getters do not return the previous one.
    vReadable = {};
    QString lKey = pPartNo.Value();
    lKey.remove(QLatin1Char(' '));
    const auto lFound = kKnown.find(lKey.toUpper());
    if (lFound == kKnown.end()) return false;
    vReadable = tPartNoRec::Create(lFound->second, pPartNo.Options(), QStringLiteral("S1"));
    return true;
  }

 private:
  tPartNoRec vReadable;
};

// Swaps the normalizer of any import class T for the fake, so the expected spellings depend on the
// small table above and not on real article data.
template <class T>
class TTestImport : public T {
 protected:
  std::unique_ptr<tPartNoNormalizerTemplate> CreateNormalizer() const override {
    return std::make_unique<TFakeNormalizer>();
  }
};

// Answers the open dialog with vPath, or cancels when it is empty. The filter is stored before
// that choice, so an empty vFilter after a run shows that no dialog was opened.
class TFakeImportUi : public TCommonImportUi {
 public:
  bool AskOpenFile(const QString& pFilter, QString& pPath, int& pFilterIndex) override {
    vFilter = pFilter;
    if (vPath.isEmpty()) return false;
    pPath = vPath;
    pFilterIndex = 1;
    return true;
  }
  void ShowMessage(const QString& pMessage, const QString&) override { vMessages << pMessage; }
  QString vPath;
  QString vFilter;
  QStringList vMessages;
};

// Rows of texts; the row at vFailAt fails to read.
class TFakeReader : public TImportSourceFormatConverter {
 public:
  std::vector<QStringList> vRows;
  // The reading position starts at 0, so -1 matches no row and nothing fails.
  int vFailAt = -1;
  int GetRecordCount() override { return int(vRows.size()); }
  bool StartImport() override {
    ClearRow();
    vAt = 0;
    return true;
  }
  bool EndImport() override { return true; }
  bool ReadColData() override {
    // Cleared before each row, so a row with fewer texts than columns does not keep values of the
    // row before.
    ClearRow();
    // Fails without moving on: Eof stays false and another read would fail on the same row. The
    // import has to stop at the first false.
    if (vAt == vFailAt) return false;
    const QStringList& lRow = vRows[size_t(vAt++)];
    // Texts beyond the reader's column count are dropped, which keeps the index inside vData.
    for (int i = 0; i < lRow.size() && i < ColCount(); ++i) vData[size_t(i)] = lRow[i];
    return true;
  }
  bool Eof() override { return vAt >= int(vRows.size()); }

 private:
  int vAt = 0;
};

// A list file import whose rows come from memory. The file type is ignored and the file's content
// is never read, but a path is still needed to get past the open dialog.
class TFakeReaderListfile : public TTestImport<TSCImportListfile> {
 public:
  std::vector<QStringList> vRows;
  int vFailAt = -1;

 protected:
  // The reader gets its own copy of the rows, so they must be set before GO is called.
  std::unique_ptr<TImportSourceFormatConverter> CreateImportBuilder(FT) override {
    auto lReader = std::make_unique<TFakeReader>();
    lReader->vRows = vRows;
    lReader->vFailAt = vFailAt;
    return lReader;
  }
};

// A position as "number|qty|free text|group of its parent".
QStringList Listing(TShoppingCartViewer* pViewer) {
  QStringList lLines;
  // A missing viewer or document gives an empty list, so a test fails on the comparison and not on
  // a null pointer.
  if (!pViewer || !pViewer->SCData()) return lLines;
  for (TSCPosition* lItem : pViewer->SCData()->Positions()->FlatList().AsVector()) {
    auto* lArticle = dynamic_cast<TSCPositionArticle*>(lItem);
    // Groups are left out of the lines and show up only as the parent's name of their articles.
    if (!lArticle) continue;
    // An article directly in the root ends in a bare "|", because the root's name is empty. "?"
    // would mean a parent that is no group.
    auto* lParent = dynamic_cast<TSCPositionGroup*>(lArticle->Parent());
    lLines << QStringLiteral("%1|%2|%3|%4")
                  .arg(lArticle->PartNo().GetCompleteNumber())
                  .arg(lArticle->PosQty())
                  .arg(lArticle->FreeText().vValue, lParent ? lParent->Name() : QStringLiteral("?"));
  }
  return lLines;
}

class SCImportTest : public TCartControllerFixture {
 protected:
  void SetUp() override {
    TCartControllerFixture::SetUp();
    // Fixes the number format to German, where "2,5" is a decimal number, so the results do not
    // depend on the machine's locale.
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    vFiles = vScratch + QStringLiteral("files/");
    ASSERT_TRUE(QDir().mkpath(vFiles));
  }

  // Runs the import on the file; a new cart "Import" of pType unless the
  // import is given a viewer.
  bool Run(TSCImport& pImport, const QString& pFile, qint32 pType = kSCTypeOrder) {
    // Queued whether or not the import will ask for a cart. With a given viewer, or after an early
    // failure, the answer stays in the queue, so tests that loop clear it themselves.
    vSelection.vAnswers.push_back(
        New(pType, QStringLiteral("Import"), vController->GetShoppingcartBasePath(pType)));
    pImport.SetSCC(vController.get());
    // An empty path makes the open dialog count as cancelled. The configurator import uses this,
    // as it must not open one.
    vUi.vPath = pFile;
    return pImport.GO(vUi);
  }

  QString File(const QString& pName, const QByteArray& pBytes) {
    const QString lPath = vFiles + pName;
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }

  // Writes an .xls with python3-xlwt: sheets of rows of texts.
  QString Xls(const QString& pName, const QString& pSheets) {
    const QString lPython = exportreaders::PythonWith("xlwt");
    // An empty path tells the caller that no Python with xlwt was found. The workbook test checks
    // this itself beforehand and skips.
    if (lPython.isEmpty()) return {};
    const QString lPath = vFiles + pName;
    const QString lScript = QStringLiteral(
                                "import sys, xlwt\n"
                                "wb = xlwt.Workbook(encoding='utf-8')\n"
                                "for name, rows in %1:\n"
                                "    ws = wb.add_sheet(name)\n"
                                "    for r, row in enumerate(rows):\n"
                                "        for c, v in enumerate(row):\n"
                                "            ws.write(r, c, v)\n"
                                "wb.save(sys.argv[1])\n")
                                .arg(pSheets);
    const auto lRun = exportreaders::RunTool(lPython, {"-c", lScript, lPath});
    EXPECT_EQ(lRun.ExitCode, 0) << lRun.Errors.toStdString();
    return lPath;
  }

  QString vFiles;
  TFakeImportUi vUi;
};

}  // namespace

// ---- list file ---------------------------------------------------------------

TEST_F(SCImportTest, ListFileRowsIntoANewCart) {
  // Five data rows are read and four added: the row with an empty number is passed over without
  // counting as an error. The other rows cover a number to normalise, unusable quantities and a
  // group name that differs only in case.
  const QString lFile = File("liste.csv",
                             "\"MLFB\";\"Qty\";\"Freetext\";\"Grouping\"\r\n"
                             "\"\";5;\"leer\";\"\"\r\n"
                             "\" 7qx2214-1kg40-0xb0 \";abc;\"Montage\";\"Motor\"\r\n"
                             "\"X100-200\";4;\"\";\"MOTOR\"\r\n"
                             "\"7QX9 900-0RQ00\";0;;\r\n"
                             "\"7QX9 901-0RQ00\";2,5;\"\";\"Halle\"\r\n");
  TTestImport<TSCImportListfile> lImport;
  ASSERT_TRUE(Run(lImport, lFile));
  EXPECT_EQ(lImport.ImportResult(), R::cirOK);
  EXPECT_EQ(lImport.LinesRead(), 5);
  EXPECT_EQ(lImport.LinesAdded(), 4);
  EXPECT_EQ(lImport.LinesError(), 0);
  ASSERT_EQ(vController->ShoppingcartCount(), 1);
  TShoppingCartViewer* lCart = vController->GetSCVFromIndex(0);
  EXPECT_EQ(lImport.ShoppingCart(), lCart);
  // Success includes saving: the new cart must already be a file in the order folder.
  EXPECT_TRUE(QFileInfo::exists(lCart->Filepath()));
  EXPECT_EQ(QFileInfo(lCart->Filepath()).absolutePath(), QDir::cleanPath(OrderFolder()));
  EXPECT_EQ(lCart->SCData()->DataMode(), cdmWork);
  // The normalised number; quantities "abc", 0 and 2,5 give one piece;
  // Motor and MOTOR share the first group's name.
  EXPECT_EQ(Listing(lCart), QStringList({"7QX2 214-1KG40-0XB0|1|Montage|Motor", "X100-200|4||Motor",
                                         "7QX9 900-0RQ00|1||", "7QX9 901-0RQ00|1||Halle"}));
  // The lookup ignores case, which is why the row with MOTOR joined the group Motor instead of
  // opening a second one.
  TSCPositionGroup* lMotor = lCart->SCData()->Positions()->FindGroupFromName("motor");
  ASSERT_NE(lMotor, nullptr);
  EXPECT_EQ(lMotor->PosCount(), 2);
  QList<qint32> lNumbers;
  for (TSCPosition* lItem : lCart->SCData()->Positions()->FlatList().AsVector())
    if (dynamic_cast<TSCPositionArticle*>(lItem)) lNumbers << lItem->PosNumber();
  EXPECT_EQ(QSet<qint32>(lNumbers.begin(), lNumbers.end()).size(), 4) << "numbers are unique";
}

// A lone LF, a lone CR and a CRLF pair each count as one break. In "a\r\n\r\nb\n" the two pairs
// stay two breaks and the last LF becomes a third, so a pair is never doubled.
TEST_F(SCImportTest, FreeTextLineBreaksBecomeOneCRLF) {
  const struct {
    const char* vIn;
    const char* vOut;
  } kCases[] = {{"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"},
                {"a\rb", "a\r\nb"}, {"a\r\n\r\nb\n", "a\r\n\r\nb\r\n"},
                {"", ""},           {"ohne", "ohne"}};
  for (const auto& c : kCases)
    EXPECT_EQ(TSCImportListfile::WithCRLF(QString::fromLatin1(c.vIn)), QString::fromLatin1(c.vOut)) << c.vIn;
}

// The cases rank the sheet names: Positions is taken before Tabelle1, Auftragspositionen before
// Positions, and data before Auftragspositionen. The winner stands second in each two-sheet
// workbook, so taking the first sheet would not pass. Tabelle1 alone is still read.
TEST_F(SCImportTest, WorkbookSheetChoiceAndCellLineBreaks) {
  if (exportreaders::PythonWith("xlwt").isEmpty()) GTEST_SKIP() << "python3-xlwt is not installed";
  const char* kHead = "['MLFB','Qty','Freetext','Grouping']";
  const struct {
    const char* vName;
    QString vSheets;
    const char* vExpected;
  } kCases[] = {
      {"positions.xls",
       QStringLiteral(
           "[('Tabelle1', [%1, ['X-1', 1, '', '']]), ('Positions', [%1, ['P-1', 2, 'a\\r\\nb', '']])]")
           .arg(kHead),
       "P-1|2|a\r\nb|"},
      {"tabelle.xls", QStringLiteral("[('Tabelle1', [%1, ['T-1', 3, 'c\\nd', '']])]").arg(kHead),
       "T-1|3|c\r\nd|"},
      {"auftrag.xls",
       QStringLiteral(
           "[('Positions', [%1, ['P-1', 1, '', '']]), ('Auftragspositionen', [%1, ['A-1', 4, '', '']])]")
           .arg(kHead),
       "A-1|4||"},
      {"data.xls",
       QStringLiteral(
           "[('Auftragspositionen', [%1, ['A-1', 1, '', '']]), ('data', [%1, ['D-1', 5, '', '']])]")
           .arg(kHead),
       "D-1|5||"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.vName);
    const QString lFile = Xls(QString::fromLatin1(c.vName), c.vSheets);
    // The cart is named after the file without its ending, such as "positions" for positions.xls,
    // so every case has a cart of its own.
    TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QString::fromLatin1(c.vName).section('.', 0, 0));
    TTestImport<TSCImportListfile> lImport;
    // With a cart given, the import adds to it and the answer queued by Run goes unused.
    lImport.SetShoppingCart(lCart);
    ASSERT_TRUE(Run(lImport, lFile));
    EXPECT_EQ(Listing(lCart), QStringList({QString::fromLatin1(c.vExpected)}));
  }
}

// ---- position list -------------------------------------------------------------

TEST_F(SCImportTest, PositionListNumbersAndQuantities) {
  // A position list keeps its own numbers where it can. A-3 and A-4 keep 70 and 90. A-1 asks for
  // 10, which the cart already uses, A-2 has 0, and A-5 repeats 70, so these three get new
  // numbers.
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QStringLiteral("Halle 3"));
  lCart->SCData()->Positions()->Append(Article(10, 1));
  const QString lFile = File("pos.csv",
                             "\"MLFB\";\"Qty\";\"Freetext\";\"Grouping\";\"PosNo\"\r\n"
                             "\"A-1\";2;\"t\";\"G\";10\r\n"
                             "\"A-2\";;\"\";\"\";0\r\n"
                             "\"A-3\";2,5;\"\";\"\";70\r\n"
                             "\"A-4\";0;\"\";\"\";90\r\n"
                             "\"A-5\";7;\"\";\"\";70\r\n");
  TTestImport<TSCImportPosList> lImport;
  lImport.SetShoppingCart(lCart);
  ASSERT_TRUE(Run(lImport, lFile));
  EXPECT_EQ(vSelection.vRuns.size(), 0u) << "no new cart for a given one";
  TSCPositionGroup* lRoot = lCart->SCData()->Positions();
  // The position already there plus the five imported ones. The Grouping column opens no group
  // here.
  EXPECT_EQ(lRoot->PosCount(), 6) << "every position in the root";
  struct TExpected {
    const char* vNumber;
    qint32 vQty;
    qint32 vPosNo;  // 0: a new number
  } kExpected[] = {{"A-1", 2, 0}, {"A-2", 1, 0}, {"A-3", 1, 70}, {"A-4", 1, 90}, {"A-5", 7, 0}};
  // Starts with the number of the existing position, so an imported one that also took 10 would be
  // caught.
  QSet<qint32> lSeen = {10};
  for (const TExpected& e : kExpected) {
    SCOPED_TRACE(e.vNumber);
    TSCPositionArticle* lFound = nullptr;
    for (int i = 0; i < lRoot->PosCount(); ++i)
      if (auto* a = dynamic_cast<TSCPositionArticle*>(lRoot->GetPositionByIndex(i));
          a && a->PartNo().GetCompleteNumber() == QLatin1String(e.vNumber))
        lFound = a;
    ASSERT_NE(lFound, nullptr);
    EXPECT_EQ(lFound->PosQty(), e.vQty);
    // A zero stands for a number chosen by the import. It is then checked only for being positive
    // and not used before.
    if (e.vPosNo) EXPECT_EQ(lFound->PosNumber(), e.vPosNo);
    EXPECT_GT(lFound->PosNumber(), 0);
    EXPECT_FALSE(lSeen.contains(lFound->PosNumber()));
    lSeen.insert(lFound->PosNumber());
  }
  // Index 0 is the position the cart had before, so the first imported row is at 1. Its Grouping
  // text ends up as group info on the position.
  auto* lFirst = dynamic_cast<TSCPositionArticle*>(lRoot->GetPositionByIndex(1));
  ASSERT_NE(lFirst, nullptr);
  EXPECT_EQ(lFirst->GroupInfo().vValue, "G");
  EXPECT_EQ(lFirst->FreeText().vValue, "t");
}

// ---- failures --------------------------------------------------------------------

TEST_F(SCImportTest, AFailingRowKeepsEarlierPositionsAndSavesNothing) {
  // The same broken source is run into a given cart and into a new one. The given cart keeps the
  // rows read so far in memory while its file stays untouched. The new cart disappears altogether.
  for (const bool lGiven : {true, false}) {
    SCOPED_TRACE(lGiven ? "given cart" : "new cart");
    TShoppingCartViewer* lCart = lGiven ? NewCart(kSCTypeOrder, QStringLiteral("Given")) : nullptr;
    const QByteArray lBefore = lGiven ? testsupport::readFile(lCart->Filepath()) : QByteArray();
    // Counted after the given cart was made. In the second round the cart from the first is still
    // open, so the test compares with this count and not with zero.
    const int lOpen = vController->ShoppingcartCount();
    TFakeReaderListfile lImport;
    lImport.vRows = {{"R-1", "1"}, {"R-2", "2"}, {"R-3", "3"}, {"R-4", "4"}};
    // Counted from 0, so R-3 is the row that fails: R-1 and R-2 are added and R-4 is never
    // reached.
    lImport.vFailAt = 2;
    lImport.SetShoppingCart(lCart);
    EXPECT_FALSE(Run(lImport, File("rows.csv", "x")));
    EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
    EXPECT_EQ(lImport.LinesAdded(), 2);
    if (lGiven) {
      EXPECT_EQ(Listing(lCart), QStringList({"R-1|1||", "R-2|2||"}));
      EXPECT_FALSE(lBefore.isEmpty());
      EXPECT_EQ(testsupport::readFile(lCart->Filepath()), lBefore);
      // The kept positions do not mark the cart as modified.
      EXPECT_EQ(lCart->SCData()->ModifiedCount(), 0);
    } else {
      // Neither an open viewer nor a file may remain of the new cart, and the import must not hold
      // on to a viewer that is gone.
      EXPECT_EQ(vController->ShoppingcartCount(), lOpen);
      EXPECT_EQ(QDir(OrderFolder()).entryList({"Import*"}, QDir::Files), QStringList());
      EXPECT_EQ(lImport.ShoppingCart(), nullptr);
    }
    // The round with the given cart never asked for one, so its answer is still queued.
    vSelection.vAnswers.clear();
  }
}

// Run is not used here because it would queue an answer. Without one the cart dialog ends as
// cancelled, after the file was chosen but before any row is read.
TEST_F(SCImportTest, CancelledCartDialogMakesNoCart) {
  const QString lFile = File("liste.csv", "\"MLFB\";\"Qty\"\r\n\"X-1\";1\r\n");
  TTestImport<TSCImportListfile> lImport;
  lImport.SetSCC(vController.get());
  vUi.vPath = lFile;
  EXPECT_FALSE(lImport.GO(vUi));
  EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
  ASSERT_EQ(vSelection.vRuns.size(), 1u);
  EXPECT_EQ(vSelection.vRuns[0].Selections.Contains(stNew), true);
  // A list file has no cart type of its own, so the dialog offers all three.
  EXPECT_EQ(vSelection.vRuns[0].CartTypes,
            (std::vector<qint32>{kSCTypeOrder, kSCTypeOffer, kSCTypeTemplate}));
  EXPECT_EQ(vController->ShoppingcartCount(), 0);
  EXPECT_EQ(lImport.LinesRead(), 0);
}

TEST_F(SCImportTest, BadSourcesChangeNoCart) {
  // Starts like a zip archive, as an .xlsx does, but has no readable content. The length is given
  // explicitly, so the array is taken as bytes.
  const QByteArray kZip("PK\x03\x04garbage", 11);
  const struct {
    const char* vName;
    QByteArray vBytes;
  } kCases[] = {{"damaged.xlsx", kZip}, {"empty.xls", QByteArray()}, {"text.mdb", "not a database"}};
  // One cart serves all the sources, so a position left by any of them would show in the count of
  // the later ones too.
  TShoppingCartViewer* lCart = NewCart(kSCTypeOrder, QStringLiteral("Unchanged"));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.vName);
    TTestImport<TSCImportListfile> lImport;
    lImport.SetShoppingCart(lCart);
    EXPECT_FALSE(Run(lImport, File(QString::fromLatin1(c.vName), c.vBytes)));
    EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
    EXPECT_EQ(lCart->SCData()->Positions()->PosCount(), 0);
    vSelection.vAnswers.clear();
  }
}

// ---- VSR sheet and round trip ------------------------------------------------------

namespace {

// An order as the cart exports see it: position 10 with options, a group
// with 20 and 30.
void FillOrder(TSCPositionGroup& pRoot) {
  // Built from the plain number first and then given the -Z number with its options, which appear
  // behind the number as "A01+C12".
  auto lFirst = Article(*PlainRecord("7QX2 214-1KG40-0XB0"), 10, 2);
  lFirst->SetPartNo(tPartNoRec::Create("7QX2 214-1KG40-0XB0-Z", "A01+C12", "S1"));
  lFirst->SetFreeText(TAtomarString::Create(QStringLiteral("Montage oben")));
  pRoot.Append(std::move(lFirst));
  TSCPositionGroup* lGroup = pRoot.CreatePositionGroup("Schrank A");
  lGroup->Append(Article(*PlainRecord("7QX5 500-2AB00"), 20, 1));
  auto lThird = Article(*PlainRecord("X100-200"), 30, 12);
  lThird->SetFreeText(TAtomarString::Create(QStringLiteral("Tür links")));
  lGroup->Append(std::move(lThird));
}

}  // namespace

// Writes the same order through each export and format, reads it back with the matching import and
// compares number, quantity and free text. This ties the column names and cell formats of both
// sides together, so a change to one side alone fails here.
TEST_F(SCImportTest, RoundTripOfAnOrderThroughTheCartExports) {
  TRootHooks lHooks;
  std::unique_ptr<TSCPositionGroup> lOrder = lHooks.MakeRoot();
  FillOrder(*lOrder);
  TSCExportCartHead lHead;
  lHead.CartName = QStringLiteral("Halle 3");
  const QStringList kExpected = {"7QX2 214-1KG40-0XB0-Z A01+C12|2|Montage oben", "7QX5 500-2AB00|1|",
                                 "X100-200|12|Tür links"};
  struct TCase {
    const char* vKind;
    // Counts from 0 through CSV, TXT, XLSX and MDB for lists and positions. The VSR sheet is tried
    // with 0 as XLSX.
    int vFilter;
    const char* vName;
  } kCases[] = {{"list", 0, "l.CSV"}, {"list", 1, "l.TXT"}, {"list", 2, "l.XLSX"},
                {"list", 3, "l.MDB"}, {"pos", 0, "p.CSV"},  {"pos", 1, "p.TXT"},
                {"pos", 2, "p.XLSX"}, {"pos", 3, "p.MDB"},  {"vsr", 0, "v.XLSX"}};
  int lRun = 0;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.vName);
    const QString lKind = QString::fromLatin1(c.vKind);
    std::unique_ptr<TSCExport> lExport;
    std::unique_ptr<TSCImport> lImport;
    if (lKind == "list") {
      lExport = std::make_unique<TSCExportListFile>();
      lImport = std::make_unique<TTestImport<TSCImportListfile>>();
    } else if (lKind == "pos") {
      lExport = std::make_unique<TSCExportPosList>();
      lImport = std::make_unique<TTestImport<TSCImportPosList>>();
    } else {
      lExport = std::make_unique<TSCExportVSR>();
      lImport = std::make_unique<TTestImport<TSCImportVSR>>();
    }
    TFakeExportUi lExportUi;
    lExportUi.Folder = vFiles;
    lExportUi.ChosenName = QString::fromLatin1(c.vName);
    lExportUi.ChosenFilter = c.vFilter;
    lExport->SetCart(lOrder.get(), lHead);
    ASSERT_TRUE(lExport->GO(lExportUi));
    // A fresh name for every run, Rund1 to Rund9, since the carts of earlier runs stay open.
    vSelection.vAnswers.push_back(New(kSCTypeOrder, QStringLiteral("Rund%1").arg(++lRun), OrderFolder()));
    lImport->SetSCC(vController.get());
    vUi.vPath = vFiles + QString::fromLatin1(c.vName);
    ASSERT_TRUE(lImport->GO(vUi)) << lImport->LinesRead();
    TShoppingCartViewer* lCart = lImport->ShoppingCart();
    ASSERT_NE(lCart, nullptr);
    QStringList lGot;
    for (const QString& lLine : Listing(lCart)) {
      // A trailing "|" means an empty parent name. The group "Schrank A" does not survive the
      // trip, so its two articles come back in the root.
      EXPECT_TRUE(lLine.endsWith(QLatin1Char('|'))) << "every position in the root: " << lLine.toStdString();
      // Cuts the parent off: "X100-200|12|Tür links|" becomes "X100-200|12|Tür links".
      lGot << lLine.section(QLatin1Char('|'), 0, 2);
    }
    EXPECT_EQ(lGot, kExpected);
    // For pos and vsr the numbers 10, 20 and 30 must also come back, in that order. For the list
    // file they are not compared.
    if (lKind != "list") {
      QList<qint32> lNumbers;
      for (TSCPosition* p : lCart->SCData()->Positions()->FlatList().AsVector())
        if (dynamic_cast<TSCPositionArticle*>(p)) lNumbers << p->PosNumber();
      EXPECT_EQ(lNumbers, QList<qint32>({10, 20, 30}));
    }
  }
}

// A sheet without positions is a valid source: the import succeeds and opens a cart with nothing
// in it. Head rows do not count as lines read.
TEST_F(SCImportTest, VSRSheetOfHeadRowsOnlyGivesAnEmptyCart) {
  TRootHooks lHooks;
  std::unique_ptr<TSCPositionGroup> lEmpty = lHooks.MakeRoot();
  TSCExportVSR lExport;
  TFakeExportUi lExportUi;
  lExportUi.Folder = vFiles;
  lExportUi.ChosenName = QStringLiteral("leer.XLSX");
  lExport.SetCart(lEmpty.get(), {});
  ASSERT_TRUE(lExport.GO(lExportUi));
  TTestImport<TSCImportVSR> lImport;
  ASSERT_TRUE(Run(lImport, vFiles + QStringLiteral("leer.XLSX")));
  ASSERT_NE(lImport.ShoppingCart(), nullptr);
  EXPECT_EQ(lImport.ShoppingCart()->SCData()->Positions()->PosCount(), 0);
  EXPECT_EQ(lImport.LinesRead(), 0);
  EXPECT_EQ(vController->ShoppingcartCount(), 1);
}

// ---- whole cart document ------------------------------------------------------------

TEST_F(SCImportTest, CompleteCartTakesTheDocumentsType) {
  // The type comes from the document, the name from the cart dialog: "Angebot alt" is replaced by
  // "Import".
  std::unique_ptr<TSCTemplate> lOffer = CreateSCDocument(kSCTypeOffer);
  lOffer->Name = TAtomarString::Create(QStringLiteral("Angebot alt"));
  lOffer->Positions()->Append(Article(*PlainRecord("7QX5 500-2AB00"), 10, 3));
  std::unique_ptr<pugi::xml_document> lXML = lOffer->SaveToXML();
  ASSERT_NE(lXML, nullptr);
  const QString lFile = vFiles + QStringLiteral("angebot.XML");
  ASSERT_TRUE(lXML->save_file(QFile::encodeName(lFile).constData()));

  TTestImport<TSCImportComplete> lImport;
  ASSERT_TRUE(Run(lImport, lFile, kSCTypeOffer));
  EXPECT_EQ(lImport.ImportResult(), R::cirOK);
  ASSERT_EQ(vSelection.vRuns.size(), 1u);
  // Unlike a list file, the document fixes the type, so the dialog may offer nothing but offers.
  EXPECT_EQ(vSelection.vRuns[0].CartTypes, std::vector<qint32>{kSCTypeOffer});
  TShoppingCartViewer* lCart = lImport.ShoppingCart();
  ASSERT_NE(lCart, nullptr);
  EXPECT_EQ(lCart->SCData()->OrderType(), kSCTypeOffer);
  EXPECT_EQ(lCart->Name(), QStringLiteral("Import"));
  EXPECT_EQ(Listing(lCart), QStringList({"7QX5 500-2AB00|3||"}));
  EXPECT_TRUE(QFileInfo::exists(lCart->Filepath()));
  EXPECT_EQ(QFileInfo(lCart->Filepath()).absolutePath(),
            QDir::cleanPath(vController->GetShoppingcartBasePath(kSCTypeOffer)));
}

// One file is well-formed XML without a cart in it, the other breaks off inside a tag. Both must
// end as not OK and leave no cart open.
TEST_F(SCImportTest, FailedCompleteCartEndsNotOK) {
  const struct {
    const char* vName;
    QByteArray vBytes;
  } kCases[] = {{"kein.XML", "<?xml version=\"1.0\"?><nichts/>"}, {"kaputt.XML", "<Data><entry"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.vName);
    TTestImport<TSCImportComplete> lImport;
    EXPECT_FALSE(Run(lImport, File(QString::fromLatin1(c.vName), c.vBytes)));
    EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
    EXPECT_EQ(vController->ShoppingcartCount(), 0);
    vSelection.vAnswers.clear();
  }
}

// Groups nested past the limit of cart documents are refused before a cart
// is asked for: the position tree is read recursively.
TEST_F(SCImportTest, ACompleteCartNestedTooDeeplyIsRefused) {
  std::unique_ptr<TSCTemplate> lOffer = CreateSCDocument(kSCTypeOffer);
  lOffer->Positions()->Append(Article(*PlainRecord("7QX5 500-2AB00"), 10, 3));
  std::unique_ptr<pugi::xml_document> lXML = lOffer->SaveToXML();
  ASSERT_NE(lXML, nullptr);
  // Relies on the element names SaveToXML writes. If one changed, pugixml would return an empty
  // node, the appends below would do nothing and the file would not become deep.
  pugi::xml_node lPositions = lXML->document_element().child("position").child("positions");
  // Each round adds two levels, a position and its positions element. 200 rounds give 400 levels,
  // well past the limit of 256.
  for (int i = 0; i < 200; ++i) {
    pugi::xml_node lGroup = lPositions.append_child("position");
    lGroup.append_attribute("type") = "group";
    lPositions = lGroup.append_child("positions");
  }
  const QString lFile = vFiles + QStringLiteral("tief.XML");
  ASSERT_TRUE(lXML->save_file(QFile::encodeName(lFile).constData()));

  // Must exist before the import runs, as the refusal is checked in the log.
  TLogCapture lLog;
  TTestImport<TSCImportComplete> lImport;
  EXPECT_FALSE(Run(lImport, lFile, kSCTypeOffer));
  EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
  // Run has queued an answer, so an empty list of runs proves that the refusal came before the
  // dialog and not from a cancel.
  EXPECT_TRUE(vSelection.vRuns.empty());
  EXPECT_EQ(vController->ShoppingcartCount(), 0);
  EXPECT_TRUE(lLog.Contains(QStringLiteral("tief.XML is nested deeper than 256 levels; not imported")));
}

// ---- configurator transfer file -------------------------------------------------------

TEST_F(SCImportTest, ConfiguratorTransferLine) {
  // One line of tab-separated number, quantity, free text and group, without a head row. The
  // umlaut is given as UTF-8 bytes and must arrive as one character.
  const QString lFile = File("TQ55.lst", "7qx2214-1kg40-0xb0\t3\tF\xC3\xBCr Halle 2\tAntriebe\r\n");
  TTestImport<TSCImportConfigurator> lImport;
  lImport.SetTransferFile(lFile);
  ASSERT_TRUE(Run(lImport, QString()));
  // The ending .lst plays no part in the type: a transfer file is read as text.
  EXPECT_EQ(lImport.SourceFileType(), FT::esfTXT);
  EXPECT_TRUE(vUi.vFilter.isEmpty()) << "no file dialog";
  EXPECT_EQ(Listing(lImport.ShoppingCart()), QStringList({"7QX2 214-1KG40-0XB0|3|Für Halle 2|Antriebe"}));

  TTestImport<TSCImportConfigurator> lMissing;
  // A transfer file that does not exist ends as not OK. The import does not fall back to the open
  // dialog to find another.
  lMissing.SetTransferFile(vFiles + QStringLiteral("fehlt.lst"));
  EXPECT_FALSE(Run(lMissing, QString()));
  EXPECT_EQ(lMissing.ImportResult(), R::cirNOK);
}

// ---- old customer database ------------------------------------------------------------

namespace {

// Gives the loader a real database backend and cart writer. The loader receives plain pointers to
// both, so they are members of the import and must live as long as the loader is used.
class TTestOldKDBImport : public TSCImportOldKDB {
 protected:
  std::unique_ptr<TMigrationKDBLoader> CreateLoader() override {
    TMigrationKDBEnvironment lEnv;
    lEnv.CustomerDBBackend = &vBackend;
    lEnv.OnGetDataLangISO = [] { return QStringLiteral("de"); };
    // Takes the language hook set just above, so that line has to come first.
    lEnv.OnCreateCart = MigrationSCDocumentFactory(lEnv.OnGetDataLangISO);
    lEnv.CartWriter = &vWriter;
    auto lLoader = std::make_unique<TMigrationKDBLoader>();
    // A loader that could not be initialised is not handed out; the import gets null instead.
    return lLoader->Init(lEnv) ? std::move(lLoader) : nullptr;
  }

 private:
  tDBBackend vBackend;
  TMigrationSCWriter vWriter;
};

}  // namespace

// Imports the cart Grp, cancels, then imports Grp again. The carts stay open across the rounds, so
// the last one meets a name that is already taken.
TEST_F(SCImportTest, OldCartIsSavedAndOpened) {
  const QString lFile = vFiles + QStringLiteral("kdb.mdb");
  QString lError;
  ASSERT_TRUE(WriteOldKDB(lFile, kdbtest::CartDatabase(), &lError)) << lError.toStdString();
  struct TCase {
    const char* vChoice;  // none: cancelled
    bool vResult;
  } kCases[] = {{"Grp", true}, {nullptr, false}, {"Grp", true}};
  int lOpen = 0;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.vChoice ? c.vChoice : "cancelled");
    TTestOldKDBImport lImport;
    QStringList lListed;
    // Called with the carts found in the database. The returned pointer belongs to that list, and
    // null means the user cancelled. The names are noted so the test can check the list even in
    // the cancelled round.
    lImport.OnSelectCart = [&](QObject*,
                               const TMigrationCartList& pCarts) -> const TMigrationShoppingCartItem* {
      const TMigrationShoppingCartItem* lChosen = nullptr;
      for (const auto& lItem : pCarts) {
        lListed << lItem->CartName;
        if (c.vChoice && lItem->CartName == QLatin1String(c.vChoice)) lChosen = lItem.get();
      }
      return lChosen;
    };
    // No answer is queued for the cart dialog, so the successful rounds show that this import does
    // without one.
    lImport.SetSCC(vController.get());
    vUi.vPath = lFile;
    EXPECT_EQ(lImport.GO(vUi), c.vResult);
    EXPECT_TRUE(lListed.contains("Grp"));
    EXPECT_TRUE(lListed.contains("T1"));
    // Counts expected open carts: 1 after the first round, still 1 after the cancel, 2 at the end.
    // It also tells the first import from the repeated one further down.
    if (c.vResult) ++lOpen;
    EXPECT_EQ(vController->ShoppingcartCount(), lOpen);
    if (!c.vResult) {
      EXPECT_EQ(lImport.ImportResult(), R::cirNOK);
      continue;
    }
    TShoppingCartViewer* lCart = lImport.ShoppingCart();
    ASSERT_NE(lCart, nullptr);
    EXPECT_EQ(lCart->SCData()->OrderType(), kSCTypeOrder);
    // The second import of the same cart gets a free name.
    if (lOpen == 1)
      EXPECT_EQ(lCart->Name(), QStringLiteral("Grp"));
    else
      EXPECT_TRUE(lCart->Name() != QLatin1String("Grp") && lCart->Name().startsWith("Grp"))
          << lCart->Name().toStdString();
    EXPECT_EQ(QFileInfo(lCart->Filepath()).absolutePath(), QDir::cleanPath(OrderFolder()));
    // Three articles in the whole cart, whichever group they are in; the group X of the old cart
    // is kept and holds two positions.
    EXPECT_EQ(Listing(lCart).size(), 3);
    ASSERT_NE(lCart->SCData()->Positions()->FindGroupFromName("X"), nullptr);
    EXPECT_EQ(lCart->SCData()->Positions()->FindGroupFromName("X")->PosCount(), 2);
  }
}

// The condition import controller on a copy of the customer database
// template: the rows it writes, one transaction per import, the result
// message, and workbooks read through the table import's reader.
#include "customers/admin/LMRConditionsImportController.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstring>

#include "TestSupport.h"
#include "articles/PartNoNormalizer.h"
#include "customers/admin/ConditionWorkbookSheet.h"
#include "foundation/db/DBHandler.h"

// Runs the condition import against a fresh copy of the customer database template, with services
// such as the message box replaced by lambdas. SetUp opens the copy and fills vServices; a test
// then calls Controller(), feeds it single conditions or a file from vDir, and compares Rows(),
// vMessages and vProgress with literal text. The QString printer stands in the global namespace,
// where GoogleTest finds it by argument-dependent lookup. German number formats hold from SetUp to
// TearDown, and writing a workbook switches the thread to the C number format for a moment.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace {

// The readable form is the number upper-cased.
class TUpperNormalizer : public tPartNoNormalizerTemplate {
 public:
  tPartNoRec NormalizedNumber() const override { return vNumber; }
  tPartNoRec ReadableNumber() const override { return vNumber; }
  // Stores the upper-cased number even when it is empty, but returns false then, so the caller can
  // tell that there was nothing to load.
  bool LoadNumber(const tPartNoRec& pPartNo) override {
    vNumber = tPartNoRec::Create(pPartNo.Value().toUpper());
    return !pPartNo.Value().isEmpty();
  }

 private:
  tPartNoRec vNumber;
};

class TRecordingProgress : public ILMRImportProgress {
 public:
  void Start() override { ++vStarts; }
  void Step() override { ++vSteps; }
  void Repaint() override { ++vRepaints; }
  void Stop() override { ++vStops; }
  int vStarts = 0, vSteps = 0, vRepaints = 0, vStops = 0;
};

class LMRConditionsImportController : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(vDir.isValid());
    vPath = vDir.filePath(QStringLiteral("CustomerData.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMORA_CUSTOMER_TEMPLATE), vPath));
    // QFile::copy takes over the permissions of the source, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(vPath, QFile::ReadOwner | QFile::WriteOwner);
    vDB = std::make_unique<tDBHandler>(vPath, dtADOACC);
    ASSERT_TRUE(vDB->OpenDatabase());
    // Looks into vSettings at the time of the call, so a test may insert a setting after it has
    // made the controller.
    vServices.ReadSetting = [this](const QString& pKey, const QString& pDefault) {
      return vSettings.value(pKey, pDefault);
    };
    vServices.CurrentRegion = [] { return QStringLiteral("DE"); };
    // The comparison is case-sensitive, so a 7qx2 number from a file is known only after the
    // normalizer has upper-cased it.
    vServices.PartNoExists = [](const QString& pPartNo) { return pPartNo.startsWith(QLatin1String("7QX2")); };
    vServices.AddCustomerArticle = [this](const QString& pPartNo) {
      vNewArticles << pPartNo;
      return true;
    };
    vServices.AddCustomerPartNo = [](const QString&, const QString&) { return true; };
    vServices.PartNoFromEAN = [](const QString&) { return QString(); };
    vServices.ShowMessage = [this](const QString& pText, const QString& pTitle, const QString& pButton) {
      vMessages << pTitle + QLatin1Char('|') + pButton + QLatin1Char('|') + pText;
    };
    vServices.OpenWorkbookSheet = OpenConditionWorkbookSheet;
    vServices.CreateNormalizer = [] { return std::make_unique<TUpperNormalizer>(); };
  }
  void TearDown() override { InitFormatSettings(QLocale::system()); }

  std::unique_ptr<TLMRConditionsImportController> Controller(
      const QString& pTable = QStringLiteral("Conditions")) {
    return std::make_unique<TLMRConditionsImportController>(vDB.get(), pTable, false, vServices, &vProgress);
  }

  QString Write(const QString& pName, const QByteArray& pBytes) {
    const QString lPath = vDir.filePath(pName);
    EXPECT_TRUE(testsupport::writeFile(lPath, pBytes));
    return lPath;
  }

  // Every row of the table as text, in insertion order.
  QStringList Rows(const QString& pTable = QStringLiteral("Conditions")) {
    QStringList lRows;
    auto lDS = vDB->GetDataset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(pTable), dsSQL);
    // A marker row keeps a failed query from looking like an empty table, which some tests expect.
    if (!lDS) return {QStringLiteral("<no data set>")};
    for (; !lDS->Eof(); lDS->Next()) {
      QStringList lFields;
      for (int i = 0; i < lDS->FieldCount(); ++i) {
        const QVariant v = lDS->Value(i);
        // NULL columns are left out, so expected rows name just the columns that were filled, and
        // a name missing there is a check too. A blob appears as x followed by its hex digits.
        if (v.isNull())
          continue;
        else if (v.typeId() == QMetaType::QByteArray)
          lFields << lDS->FieldName(i) + QStringLiteral("=x") + v.toByteArray().toHex();
        else
          lFields << lDS->FieldName(i) + QLatin1Char('=') + v.toString();
      }
      lRows << lFields.join(QLatin1Char(' '));
    }
    return lRows;
  }

  QTemporaryDir vDir;
  QString vPath;
  std::unique_ptr<tDBHandler> vDB;
  TLMRConditionsImportServices vServices;
  QHash<QString, QString> vSettings;
  QStringList vNewArticles;
  QStringList vMessages;
  TRecordingProgress vProgress;
};

TLMRConditionData Condition(const char* pCustomer, const char* pPartNo, const char* pBasePart,
                            const char* pListCode) {
  TLMRConditionData lData;
  // An empty argument leaves the field unset instead of setting an empty text, so its column stays
  // NULL.
  if (*pCustomer) lData.CustomerNumber = TAtomarString::Create(pCustomer);
  if (*pPartNo) lData.PartNo = TAtomarString::Create(pPartNo);
  if (*pBasePart) lData.PartNoBasePart = TAtomarString::Create(pBasePart);
  if (*pListCode) lData.ListCode = TAtomarString::Create(pListCode);
  return lData;
}

TEST_F(LMRConditionsImportController, AddConditionWritesWhatPricingReads) {
  // A NaN bit pattern: any trip through a double could change it.
  const QByteArray lCipher("\x01\x00\x00\x00\x00\x00\xF8\x7F", 8);
  TLMRConditionData lHidden = Condition("4711", "", "3RT", "");
  // Condition1 is set as well, but a hidden condition must store just the cipher, in Condition3;
  // the 12.5 may not appear in the row.
  lHidden.IsHidden = true;
  lHidden.Condition1 = TAtomarFloat::Create(12.5);
  lHidden.HiddenRebate = lCipher;
  TLMRConditionData lVisible = Condition("4711", "7QX2 214-1KG40", "", "");
  lVisible.ScaleNo = TAtomarInteger::Create(qint32(2));
  lVisible.ScaleQty = TAtomarInteger::Create(qint32(10));
  // FromScaled counts ten-thousandths: 123456 is 12.3456.
  lVisible.NetPrice = TAtomarCurrency::Create(Currency::FromScaled(123456));
  lVisible.CurrencyISO = TAtomarString::Create("EUR");
  lVisible.Condition1 = TAtomarFloat::Create(5.0);
  TLMRConditionData lNetZero = Condition("", "7QX2", "", "");
  lNetZero.CustomerPriceGroup = TAtomarString::Create("PG1");
  lNetZero.ProjectNumber = TAtomarString::Create("P-9");
  // This price is set to zero, not missing, and the row must still come out without Netprice.
  lNetZero.NetPrice = TAtomarCurrency::Create(Currency());
  struct TCase {
    const char* vName;
    TLMRConditionData vData;
    bool vStored;
    const char* vRow;
  } const lCases[] = {
      {"hidden: only the cipher bytes", lHidden, true,
       "CustomerNumber=4711 PartNoBasePart=3RT ScaleNo=0 ScaleQty=0 Condition3=x010000000000f87f IsHidden=1"},
      {"visible", lVisible, true,
       "CustomerNumber=4711 PartNo=7QX2 214-1KG40 ScaleNo=2 ScaleQty=10 Netprice=12.3456 CurrencyISO=EUR "
       "Condition1=5 IsHidden=0"},
      {"net price 0 is none", lNetZero, true,
       "ProjectNumber=P-9 CustomerPriceGroup=PG1 PartNo=7QX2 ScaleNo=0 ScaleQty=0 IsHidden=0"},
      {"a trailing * is dropped", Condition("4711", "", "3RT*", "A*"), true,
       "CustomerNumber=4711 PartNoBasePart=3RT LKZ=A ScaleNo=0 ScaleQty=0 IsHidden=0"},
      {"? is refused", Condition("4711", "", "3R?1", ""), false, nullptr},
      {"an inner * is refused", Condition("4711", "", "3*1", ""), false, nullptr},
      {"in the list code too", Condition("4711", "", "", "A?"), false, nullptr},
  };
  auto lController = Controller();
  QStringList lExpected;
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(lController->AddCondition(c.vData), c.vStored);
    // The expected rows grow with each stored case and the whole table is compared each time, so a
    // refused condition that left a row behind would show up.
    if (c.vRow) lExpected << QString::fromUtf8(c.vRow);
    EXPECT_EQ(Rows(), lExpected);
  }
  // The bytes come back bit for bit.
  auto lDS = vDB->GetDataset(QStringLiteral("SELECT Condition3 FROM Conditions WHERE IsHidden = 1"), dsSQL);
  ASSERT_TRUE(lDS && !lDS->Eof());
  EXPECT_EQ(lDS->AsBytes(0).value_or(QByteArray()), lCipher);
}

TEST_F(LMRConditionsImportController, TableWithoutIsHidden) {
  // This table has the columns the controller fills except IsHidden; the insert must then do
  // without that column.
  ASSERT_TRUE(
      vDB->SQLExecute(QStringLiteral("CREATE TABLE OldConditions (CustomerNumber TEXT, PartNo TEXT, "
                                     "PartNoBasePart TEXT, ProjectNumber TEXT, CustomerPriceGroup TEXT, "
                                     "PGR TEXT, LKZ TEXT, FAGR TEXT, ScaleNo INTEGER, ScaleQty INTEGER, "
                                     "Netprice REAL, CurrencyISO TEXT, Condition1 REAL, Condition2 REAL, "
                                     "Condition3 BLOB)")));
  auto lController = Controller(QStringLiteral("OldConditions"));
  EXPECT_TRUE(lController->AddCondition(Condition("4711", "7QX2", "", "")));
  EXPECT_EQ(Rows(QStringLiteral("OldConditions")),
            QStringList({"CustomerNumber=4711 PartNo=7QX2 ScaleNo=0 ScaleQty=0"}));
  EXPECT_FALSE(Controller(QStringLiteral("NoSuchTable"))->AddCondition(Condition("4711", "7QX2", "", "")));
}

TEST_F(LMRConditionsImportController, RemovalsByCustomerAndPriceGroup) {
  auto lController = Controller();
  TLMRConditionData lGroup = Condition("", "", "3RT", "");
  lGroup.CustomerPriceGroup = TAtomarString::Create("PG1");
  TLMRConditionData lHidden = Condition("4711", "", "3RT", "");
  lHidden.IsHidden = true;
  // Of these four, the first removal takes both 4711 rows, the hidden one included. The second
  // takes the PG1 row, which has no customer number, and 0815 stays.
  for (const auto& lData :
       {Condition("4711", "7QX2", "", ""), lHidden, Condition("0815", "7QX2", "", ""), lGroup})
    ASSERT_TRUE(lController->AddCondition(lData));
  EXPECT_TRUE(lController->RemoveConditionsFromCustomer(QStringLiteral("4711")));
  EXPECT_TRUE(lController->RemoveConditionsFromCustPriceGroup(QStringLiteral("PG1")));
  EXPECT_EQ(Rows(), QStringList({"CustomerNumber=0815 PartNo=7QX2 ScaleNo=0 ScaleQty=0 IsHidden=0"}));
  // A value that looks like SQL is only a value.
  EXPECT_TRUE(lController->RemoveConditionsFromCustomer(QStringLiteral("x' OR '1'='1")));
  EXPECT_EQ(Rows().size(), 1);
}

const QByteArray kIntHeader =
    "MLFB;KDNR;RABATT1;CURRENCY;STAFFEL1;LPREIS1;STAFFEL2;LPREIS2;STAFFEL3;LPREIS3\r\n";

// Ten rows: two fail (no key at all, and a scale 1 without price), eight
// give 17 scales between them, one of them for an article nobody has.
QByteArray TenRows() {
  QByteArray lBytes = kIntHeader;
  lBytes += ";4711;;EUR;1;5;;;;\r\n";
  lBytes += "7qx2 100;4711;;EUR;1;0;;;;\r\n";
  // 7qx2 200 to 7qx2 206 with two scales each make 14; the three scales of the 8new row bring the
  // total to 17.
  for (int i = 0; i < 7; ++i)
    lBytes += QByteArray("7qx2 20") + char('0' + i) + ";4711;-2;EUR;1;10;10;9;;\r\n";
  lBytes += "8new 1;4711;;EUR;1;10;10;9;100;8\r\n";
  return lBytes;
}

TEST_F(LMRConditionsImportController, ImportReplacesTheOldConditionsAndReports) {
  auto lController = Controller();
  // This is another customer than the 4711 in the file: an import clears the whole table, not just
  // the customers it names.
  ASSERT_TRUE(lController->AddCondition(Condition("0815", "7QX2 OLD", "", "")));
  TLMRConditionData lOldHidden = Condition("0815", "", "3RT", "");
  lOldHidden.IsHidden = true;
  ASSERT_TRUE(lController->AddCondition(lOldHidden));
  // With negative conditions off, the -2 in RABATT1 is stored as Condition1=0; it does not fail
  // the row.
  vSettings.insert(QStringLiteral("ConditionsImport/AllowNegativeConditions"), QStringLiteral("0"));
  ASSERT_TRUE(lController->Import(Write(QStringLiteral("ten.csv"), TenRows())));
  EXPECT_TRUE(lController->LastImportCommitted());
  ASSERT_EQ(vMessages.size(), 1);
  EXPECT_EQ(
      vMessages[0],
      "Konditionenimport|OK|Es wurden 10 Zeilen eingelesen.\r\nDavon wurden 2 Zeilen wegen Fehlern ignoriert."
      "\r\nAus den 8 fehlerfreien Zeilen wurden insgesamt 17 Rabattsätze erzeugt.\r\n\r\n"
      "Die Konditionen wurden gespeichert.");
  const QStringList lRows = Rows();
  ASSERT_EQ(lRows.size(), 17) << "the old ones, hidden too, are gone";
  // Rows come in file order, so the first is 7qx2 200 with its scale 1, upper-cased; the two
  // failed rows before it left nothing.
  EXPECT_EQ(
      lRows[0],
      "CustomerNumber=4711 PartNo=7QX2 200 ScaleNo=1 ScaleQty=1 Netprice=10 CurrencyISO=EUR Condition1=0 "
      "Condition2=0 IsHidden=0");
  // The number that PartNoExists does not know is handed on once, although its row makes three
  // conditions.
  EXPECT_EQ(vNewArticles, QStringList({"8NEW 1"}));
  EXPECT_EQ(vProgress.vStarts, 1);
  // One step per data row, failed ones included and the header left out.
  EXPECT_EQ(vProgress.vSteps, 10);
  EXPECT_EQ(vProgress.vStops, 1);
}

TEST_F(LMRConditionsImportController, BadInputLeavesTheOldConditions) {
  auto lController = Controller();
  TLMRConditionData lOld = Condition("0815", "7QX2 OLD", "", "");
  lOld.NetPrice = TAtomarCurrency::Create(Currency::FromScaled(50000));
  ASSERT_TRUE(lController->AddCondition(lOld));
  TLMRConditionData lOldHidden = Condition("0815", "", "3RT", "");
  lOldHidden.IsHidden = true;
  lOldHidden.HiddenRebate = QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
  ASSERT_TRUE(lController->AddCondition(lOldHidden));
  const QStringList lBefore = Rows();

  // The first row is a good one with a price. It stands before the overlong row, and still nothing
  // may be stored: replacing the old conditions with part of a file would lose them.
  QByteArray lLong = kIntHeader + "7qx2;4711;;EUR;1;5;;;;\r\n";
  lLong += QByteArray(100 << 20, '7') + "\r\n";
  // The length is given because the bytes contain zeros, at which a plain C string would end.
  QByteArray lTruncated("PK\x03\x04\x14\x00\x00\x00", 8);
  struct TCase {
    const char* vName;
    const char* vFile;
    QByteArray vBytes;
    bool vRecognised;
  } const lCases[] = {
      {"every row fails", "fail.csv", kIntHeader + ";4711;;EUR;1;5;;;;\r\n7qx2;4711;;EUR;1;;;;;\r\n", true},
      {"a 100 MB line", "long.csv", lLong, true},
      {"binary text", "binary.txt", QByteArray("\x00\xFF\x13\x10\x00\x01\r\n\xFE", 9), false},
      {"a truncated workbook", "book.xlsx", lTruncated, false},
      {"a workbook that is text", "text.xls", "MLFB;LPREIS1\r\n7QX2;1\r\n", false},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // The fixture keeps messages across runs, so the size check below needs an empty list for each
    // case.
    vMessages.clear();
    EXPECT_EQ(lController->Import(Write(QString::fromLatin1(c.vFile), c.vBytes)), c.vRecognised);
    EXPECT_EQ(Rows(), lBefore);
    // There are two ways to fail: a file with a usable header returns true and reports that
    // nothing was stored, while one whose layout is not recognised returns false without a
    // message.
    if (c.vRecognised) {
      EXPECT_FALSE(lController->LastImportCommitted());
      ASSERT_EQ(vMessages.size(), 1);
      EXPECT_TRUE(vMessages[0].endsWith(
          "Es wurde nichts gespeichert; die bisherigen Konditionen bleiben unverändert."));
    } else {
      EXPECT_TRUE(vMessages.isEmpty());
    }
  }
}

// libxlsxwriter prints numbers in the thread's C locale; the tests run German.
class TCNumericLocale {
 public:
  // newlocale builds a locale with the C number format, and uselocale puts it on the calling
  // thread alone, returning the one to restore later.
  TCNumericLocale() : vC(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) { vOld = uselocale(vC); }
  ~TCNumericLocale() {
    // The old locale must be back before freelocale, since freeing one still in use is undefined.
    uselocale(vOld);
    freelocale(vC);
  }

 private:
  locale_t vC;
  locale_t vOld;
};

TEST_F(LMRConditionsImportController, WorkbookWithAllThreeSheetsIsReadAsMaterialNumbers) {
  const QByteArray lPath = vDir.filePath(QStringLiteral("conditions.xlsx")).toUtf8();
  lxw_workbook* lBook = workbook_new(lPath.constData());
  // The header goes to row 0 and the values to row 1. Empty values write no cell, and pRow may be
  // shorter than the header, as for the NET sheet with 45 columns and two values.
  const auto lSheet = [&](const char* pName, const QStringList& pHeader, const QStringList& pRow) {
    lxw_worksheet* lWs = workbook_add_worksheet(lBook, pName);
    for (int c = 0; c < pHeader.size(); ++c) {
      worksheet_write_string(lWs, 0, lxw_col_t(c), pHeader[c].toUtf8().constData(), nullptr);
      if (c < pRow.size() && !pRow[c].isEmpty())
        worksheet_write_string(lWs, 1, lxw_col_t(c), pRow[c].toUtf8().constData(), nullptr);
    }
  };
  const QStringList lMat = {"SystemID", "Kennung", "GPartNr", "ErzNr", "Kurzangabe", "KMatBez", "LVerm"};
  lSheet("ZIVVKONDITION_MAT", lMat, {"VSR", "KDMA", "4711", "7qx2 214-1kg40", "", "K-1", "N"});
  QStringList lNet;
  for (int i = 0; i < 45; ++i) lNet << QStringLiteral("C%1").arg(i);
  lSheet("ZIVVKONDITION_NET", lNet, {"VSR", "KDNR"});
  // A valid price row stands here so that reading this sheet as well would leave a condition in
  // the table.
  lxw_worksheet* lImport = workbook_add_worksheet(lBook, "Import");
  worksheet_write_string(lImport, 0, 0, "MLFB", nullptr);
  worksheet_write_string(lImport, 0, 1, "LPREIS1", nullptr);
  worksheet_write_string(lImport, 1, 0, "7QX2", nullptr);
  worksheet_write_number(lImport, 1, 1, 12.5, nullptr);
  {
    // The file is written in workbook_close, so the C number format has to cover that call; with a
    // decimal comma 12.5 would not be a valid number in the sheet. The block ends it before the
    // import, which then runs German again.
    TCNumericLocale lC;
    ASSERT_EQ(workbook_close(lBook), LXW_NO_ERROR);
  }

  QStringList lCustPartNos;
  vServices.AddCustomerPartNo = [&](const QString& pPartNo, const QString& pCust) {
    lCustPartNos << pPartNo + QLatin1Char('=') + pCust;
    return true;
  };
  auto lController = Controller();
  ASSERT_TRUE(lController->Import(QString::fromUtf8(lPath)));
  // The number from ErzNr, upper-cased, is paired with the customer's own number from KMatBez.
  EXPECT_EQ(lCustPartNos, QStringList({"7QX2 214-1KG40=K-1"}));
  EXPECT_TRUE(Rows().isEmpty()) << "no other sheet is read";

  // Without the material sheet, the INT sheet's numeric cell is a price.
  const QByteArray lIntPath = vDir.filePath(QStringLiteral("int.xlsx")).toUtf8();
  // workbook_close has freed the first workbook, so both pointers are set anew.
  lBook = workbook_new(lIntPath.constData());
  lImport = workbook_add_worksheet(lBook, "Import");
  worksheet_write_string(lImport, 0, 0, "MLFB", nullptr);
  worksheet_write_string(lImport, 0, 1, "LPREIS1", nullptr);
  worksheet_write_string(lImport, 1, 0, "7QX2", nullptr);
  worksheet_write_number(lImport, 1, 1, 12.5, nullptr);
  {
    TCNumericLocale lC;
    ASSERT_EQ(workbook_close(lBook), LXW_NO_ERROR);
  }
  ASSERT_TRUE(lController->Import(QString::fromUtf8(lIntPath)));
  // The sheet has no STAFFEL or CURRENCY column: scale and quantity both come out as 1, and
  // CurrencyISO stays NULL.
  EXPECT_EQ(
      Rows(),
      QStringList({"PartNo=7QX2 ScaleNo=1 ScaleQty=1 Netprice=12.5 Condition1=0 Condition2=0 IsHidden=0"}));
}

}  // namespace

// An .xls workbook as the old spreadsheet program writes it: the INT sheet's
// numeric cell is a price, as in the .xlsx above.
TEST_F(LMRConditionsImportController, AnOldStyleWorkbookIsReadLikeTheNewOne) {
  // An empty path means no Python with xlwt was found; the test is then skipped, not failed.
  const QString lPython = testsupport::pythonWith(QStringLiteral("xlwt"));
  if (lPython.isEmpty()) GTEST_SKIP() << "python3-xlwt is not installed";
  const QString lPath = vDir.filePath(QStringLiteral("int.xls"));
  QProcess lMake;
  // The path goes to the script as sys.argv[1] and no shell is involved, so it needs no quoting.
  lMake.start(lPython, {QStringLiteral("-c"),
                        QStringLiteral("import sys, xlwt\n"
                                       "wb = xlwt.Workbook(encoding='utf-8')\n"
                                       "ws = wb.add_sheet('Import')\n"
                                       "ws.write(0, 0, 'MLFB')\n"
                                       "ws.write(0, 1, 'LPREIS1')\n"
                                       "ws.write(1, 0, '7QX2')\n"
                                       "ws.write(1, 1, 12.5)\n"
                                       "wb.save(sys.argv[1])\n"),
                        lPath});
  // The exit code means something once the process has ended, so the wait comes first; after a
  // timeout of 60 seconds && keeps it from being read.
  ASSERT_TRUE(lMake.waitForFinished(60000) && lMake.exitCode() == 0)
      << lMake.readAllStandardError().constData();
  auto lController = Controller();
  ASSERT_TRUE(lController->Import(lPath));
  EXPECT_EQ(
      Rows(),
      QStringList({"PartNo=7QX2 ScaleNo=1 ScaleQty=1 Netprice=12.5 Condition1=0 Condition2=0 IsHidden=0"}));
}
